/*
 * Compiles one expression with PCRE2 and searches texts for it. The constructor turns the engine's
 * compile errors into CInvalidURIPattern with a reason. matches() tries the text as it is and,
 * only if the engine reports bad UTF-8, repairs a copy with validUtf8Of() and matches again. A
 * caller who already knows a text to be valid, for instance through isAscii(), can spare the
 * engine's check.
 */
#include "bckprj/CompiledPattern.h"

// Has to stand before the include: it makes the plain pcre2_ names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bckprj/Errors.h"

namespace bckprj {

namespace {

// The codes are negative and run downwards from ERR1 to ERR21, so ERR1 is the upper bound.
bool isUtfError(int code) noexcept {
    return code <= PCRE2_ERROR_UTF8_ERR1 && code >= PCRE2_ERROR_UTF8_ERR21;
}

// Length of the valid UTF-8 sequence at the text's start, 0 when it is none.
std::size_t validSequenceLength(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Reads the first byte unchecked, so the text must not be empty.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Some lead bytes narrow the second byte's range: E0 and F0 to shut out overlong forms, ED
        // surrogates, and F4 anything above U+10FFFF. ED A0 80 therefore gives 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

int reasonOfCompileError(int errorCode) noexcept {
    if (isUtfError(errorCode)) {
        return kInvalidUtf8;
    }
    switch (errorCode) {
        case PCRE2_ERROR_HEAP_FAILED:
        case PCRE2_ERROR_INTERNAL_UNEXPECTED_REPEAT:
        case PCRE2_ERROR_INTERNAL_CODE_OVERFLOW:
        case PCRE2_ERROR_INTERNAL_STUDY_ERROR:
        case PCRE2_ERROR_INTERNAL_OVERRAN_WORKSPACE:
        case PCRE2_ERROR_INTERNAL_MISSING_SUBPATTERN:
        case PCRE2_ERROR_INTERNAL_UNKNOWN_NEWLINE:
        case PCRE2_ERROR_INTERNAL_PARSED_OVERFLOW:
        case PCRE2_ERROR_INTERNAL_BAD_CODE_LOOKBEHINDS:
        case PCRE2_ERROR_INTERNAL_BAD_CODE_AUTO_POSSESS:
        case PCRE2_ERROR_INTERNAL_BAD_CODE:
        case PCRE2_ERROR_INTERNAL_BAD_CODE_IN_SKIP:
            return kInvalidString;
        default:
            return kSyntaxError;
    }
}

std::string validUtf8Of(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = validSequenceLength(text);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Only one byte is dropped, and the scan starts again at the next. E2 82 followed by
            // "b" becomes two U+FFFD and then "b".
            text.remove_prefix(1);
        } else {
            valid.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return valid;
}

CCompiledPattern::CCompiledPattern(std::string_view expression) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(),
                           PCRE2_UTF | PCRE2_CASELESS, &errorCode, &errorOffset, nullptr);
    if (!m_code) {
        throw CInvalidURIPattern(reasonOfCompileError(errorCode));
    }
    // The compiled machine code is only faster; the interpreter serves where it is missing.
    pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
    // One offset pair is enough, as only whether there is a match is asked.
    m_matchData = pcre2_match_data_create(1, nullptr);
    if (!m_matchData) {
        // The destructor does not run when the constructor throws, so the code is freed here.
        pcre2_code_free(m_code);
        throw CInvalidURIPattern(kInvalidString);
    }
}

CCompiledPattern::~CCompiledPattern() {
    pcre2_match_data_free(m_matchData);
    pcre2_code_free(m_code);
}

bool isAscii(std::string_view text) noexcept {
    // Eight bytes at a time.
    std::size_t at = 0;
    // A text of 20 bytes takes two words here and leaves 4 bytes to the loop below.
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            return false;
        }
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80U) == 0; });
}

bool CCompiledPattern::matches(std::string_view text, bool validUtf8) {
    // With validUtf8 set the engine skips its check, and its behaviour on a bad text is then
    // undefined, so callers must be sure.
    int result = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                             validUtf8 ? PCRE2_NO_UTF_CHECK : 0, m_matchData, nullptr);
    if (isUtfError(result)) {
        const std::string valid = validUtf8Of(text);
        result = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(valid.data()), valid.size(), 0,
                             PCRE2_NO_UTF_CHECK, m_matchData, nullptr);
    }
    // A result of 0 is a match too: it means the single pair could not hold all the groups.
    if (result >= 0) {
        return true;
    }
    if (result == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    // Other failures, such as a reached match limit, must not pass for "no match".
    throw CInternalError();
}

}  // namespace bckprj
