#pragma once

#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace bckprj {

// One regular expression compiled for UTF-8 text, ignoring case. Owns the compiled code and
// its match data. Not thread-safe: one matcher per thread.
class CCompiledPattern {
public:
    // Raises CInvalidURIPattern: reason 0 for the engine's internal errors and lack of memory,
    // 2 for an expression that is not valid UTF-8, 1 for every other error.
    explicit CCompiledPattern(std::string_view expression);
    ~CCompiledPattern();
    CCompiledPattern(const CCompiledPattern&) = delete;
    CCompiledPattern& operator=(const CCompiledPattern&) = delete;

    // Whether the expression matches anywhere in the text. A text that is not valid UTF-8 (a
    // file name is any bytes) is matched with each bad byte read as U+FFFD. Raises
    // CInternalError when the engine fails. validUtf8 tells that the caller has checked the
    // text already, so that the engine does not check it once more.
    bool matches(std::string_view text, bool validUtf8 = false);

private:
    pcre2_real_code_8* m_code = nullptr;
    pcre2_real_match_data_8* m_matchData = nullptr;
};

// Reason of CInvalidURIPattern for an expression engine compile error code.
int reasonOfCompileError(int errorCode) noexcept;

// Whether every byte of the text is ASCII (which is valid UTF-8).
bool isAscii(std::string_view text) noexcept;

// The text with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8Of(std::string_view text);

}  // namespace bckprj
