#pragma once
// The display-free rules of the add dialog's name box: how a selection is shown in it, how a
// typed text splits into names, and when an OK repeats the one before it.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvat {

// The names as the name box shows them: separated by single spaces, each in double quotes
// when there are several; empty names are left out.
std::u16string joinSelectionNames(const std::vector<std::u16string>& names);

// The names of a typed text. Before every name but the first white space is skipped; a name
// that starts with a double quote runs to the next one (or the end) and the closing quote is
// passed; a name without quote takes the whole rest of the text. Spaces after a name are
// skipped. Empty names are dropped.
std::vector<std::u16string> splitTypedNames(const std::u16string& text);

// Remembers the name-box text of the last accepted OK and when it came; an OK with the same
// text not more than kWindowMs later is a repeat. Times are steady milliseconds.
class CRepeatGuard {
public:
    static constexpr std::int64_t kWindowMs = 4000;

    // Whether the text repeats the last accepted one at the time.
    bool IsRepeat(const std::u16string& text, std::int64_t nowMs) const;
    void Accepted(const std::u16string& text, std::int64_t nowMs);
    // The OK button's own path: the next OK is never a repeat of the last text.
    void Forget() { m_text.clear(); }

private:
    std::u16string m_text;
    std::int64_t m_timeMs = 0;
    bool m_any = false;
};

}  // namespace kelvat
