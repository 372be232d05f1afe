/*
 * Searches text with PCRE2. Each pattern is compiled for UTF-8 and for UTF-16, and the form of the
 * subject decides which program runs; a successful compile has to come before a search can find
 * anything. match checks and copies the subject, resets the walk and calls hasNext, which searches
 * for one match and buffers its groups; next hands these out one by one. The position, the buffer
 * and the engine's match data belong to the object, so two threads must not search with it at the
 * same time.
 */
#include "vanto/data/PcreRegEx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Has to stand before the include. Width 0 leaves out the generic function names, so calls carry
// the suffix _8 or _16 and both widths can be used side by side.
#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

namespace regex {

CRegExError::CRegExError(const vanto::String& message)
    : vanto::CError(message, vanto::String("Regular expression error")) {}

namespace pcre {

namespace {

bool isContinuation(unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3
    // gives 0xC0.
    return (byte & 0xC0) == 0x80;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUTF8(std::string_view text) {
    // Unsigned, so that bytes from 0x80 up do not compare as negative values.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Paths and names are ASCII mostly: eight bytes at a time while none has its top bit.
        std::uint64_t word = 0;
        // The length test stands before the copy, so nothing past the end is read. memcpy works at
        // any alignment, and byte order does not matter because the mask is the same for each
        // byte.
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) {
            p += 8;
        }
        if (p == end) {
            break;
        }
        const unsigned char b = *p;
        int extra = 0;
        char32_t c = 0;
        // An ASCII byte in the last seven, or one that shares its eight bytes with a non-ASCII
        // byte.
        if (b < 0x80) {
            ++p;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            // Lead bytes from 0xF5 up are left out, since they would give values above U+10FFFF.
            extra = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        // p[extra] must exist: with two bytes left and extra 2, the character is cut off.
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if (!isContinuation(p[i])) {
                return false;
            }
            // Each step adds six bits: 0xE2 0x82 0xAC gives 0x2, then 0x82, then 0x20AC.
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Catches what the lead byte alone does not show: 0xE0 0x80 0x80 gives 0, an overlong
        // form, and 0xED 0xA0 0x80 gives the surrogate 0xD800. Two-byte forms need no test, as
        // 0xC2 already gives at least 0x80.
        if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
            (extra == 3 && (c < 0x10000 || c > 0x10FFFF))) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

// A search that the engine could not finish: its own message.
[[noreturn]] void throwEngineError(int rc) {
    PCRE2_UCHAR8 message[256];
    // Error codes mean the same in both widths, so this call serves UTF-16 searches too. A message
    // too long for the buffer is cut and still ends in zero.
    pcre2_get_error_message_8(rc, message, sizeof message);
    throw CRegExError(vanto::String::fromUTF8(reinterpret_cast<const char*>(message)));
}

bool isValidUTF16(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            // Steps over the low half of the pair, which would be rejected if the loop met it by
            // itself.
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// Both converters take valid text.
std::string toUTF8(const char16_t* units, std::size_t count) {
    std::string out;
    // The least that is needed: a unit gives at least one byte, and a pair of units gives four.
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            // Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The increment consumes the second unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For U+00E9 the two bytes are 0xC0 | 0x3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string toUTF16(const char* bytes, std::size_t count) {
    std::u16string out;
    // Enough without growth, since a byte never gives more than one unit.
    out.reserve(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = p + count;
    while (p < end) {
        const unsigned char b = *p++;
        char32_t c = b;
        int extra = 0;
        // The tests run from the highest lead byte down, so one comparison is enough for each
        // length.
        if (b >= 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            extra = 1;
        }
        for (; extra > 0 && p < end; --extra) {
            c = (c << 6) | (*p++ & 0x3F);
        }
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
            // part 0x3D gives 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The option bits of the interface and the engine's options they stand for.
struct OptionBit {
    int bit;
    std::uint32_t pcre2;
};
// A bit paired with 0 is accepted without setting an engine option. Without its entry,
// translateOptions would refuse it as unknown.
constexpr OptionBit kOptionBits[] = {
    {0x1, PCRE2_CASELESS},
    {0x2, PCRE2_MULTILINE},
    {0x4, PCRE2_DOTALL},
    {0x8, PCRE2_EXTENDED},
    {0x10, PCRE2_ANCHORED},
    {0x20, PCRE2_DOLLAR_ENDONLY},
    {0x80, 0},
    {0x200, PCRE2_UNGREEDY},
    {0x800, 0},
    {0x1000, PCRE2_NO_AUTO_CAPTURE},
    {0x40000, PCRE2_FIRSTLINE},
    {0x80000, PCRE2_DUPNAMES},
    {0x4000000, PCRE2_NO_START_OPTIMIZE},
    {0x20000000, 0},
};
// These three bits hold one number from 0 to 7 and are not separate flags.
constexpr int kNewlineMask = 0x700000;
constexpr int kBsrAnyCrLf = 0x800000;
constexpr int kBsrUnicode = 0x1000000;

struct Settings {
    // Set for every pattern: text is matched by characters instead of code units, and classes such
    // as \w and \d go by Unicode properties.
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP;
    std::uint32_t newline = 0;
    std::uint32_t bsr = 0;
};

// Crosses known bits off a copy of the options and fails if one remains, so an unknown option is
// not silently dropped. For 0x5 it sets PCRE2_CASELESS and PCRE2_DOTALL and left ends as 0. After
// a failure out may be partly filled.
bool translateOptions(int options, Settings& out) {
    int left = options;
    for (const OptionBit& o : kOptionBits) {
        if (left & o.bit) {
            out.options |= o.pcre2;
            left &= ~o.bit;
        }
    }
    static constexpr std::uint32_t kNewlines[] = {0,
                                                  PCRE2_NEWLINE_CR,
                                                  PCRE2_NEWLINE_LF,
                                                  PCRE2_NEWLINE_CRLF,
                                                  PCRE2_NEWLINE_ANY,
                                                  PCRE2_NEWLINE_ANYCRLF};
    // For example, 0x300000 gives 3, which is PCRE2_NEWLINE_CRLF; 6 and 7 have no entry in the
    // table.
    const int newline = (left & kNewlineMask) >> 20;
    if (newline > 5) {
        return false;
    }
    out.newline = kNewlines[newline];
    left &= ~kNewlineMask;
    // The two bits demand different meanings of \R, so they cannot be combined.
    if ((left & kBsrAnyCrLf) && (left & kBsrUnicode)) {
        return false;
    }
    if (left & kBsrAnyCrLf) {
        out.bsr = PCRE2_BSR_ANYCRLF;
    } else if (left & kBsrUnicode) {
        out.bsr = PCRE2_BSR_UNICODE;
    }
    left &= ~(kBsrAnyCrLf | kBsrUnicode);
    return left == 0;
}

}  // namespace

// Owns both programs and their match data, so an early return during compilation frees whatever
// exists by then. The free functions accept null, which makes a half-filled object fine to
// destroy.
struct CRegEx::Compiled {
    pcre2_code_8* code8 = nullptr;
    pcre2_code_16* code16 = nullptr;
    pcre2_match_data_8* data8 = nullptr;
    pcre2_match_data_16* data16 = nullptr;
    std::uint32_t captureCount = 0;

    Compiled() = default;
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    ~Compiled() {
        pcre2_match_data_free_8(data8);
        pcre2_match_data_free_16(data16);
        pcre2_code_free_8(code8);
        pcre2_code_free_16(code16);
    }
};

void CMatch::getTextUTF8(std::string& out) const {
    // The text is kept as UTF-16 even when the subject was UTF-8, so it is converted here.
    out = toUTF8(m_text.data(), m_text.size());
}

CRegEx::CRegEx() = default;
CRegEx::~CRegEx() = default;

bool CRegEx::compile(const std::u16string& pattern, int options) {
    return compileBoth(&pattern, nullptr, options);
}

bool CRegEx::compile(const std::string& utf8Pattern, int options) {
    return compileBoth(nullptr, &utf8Pattern, options);
}

// One of the two pattern pointers is set and the other is null; the missing form is made by
// conversion.
bool CRegEx::compileBoth(const std::u16string* wide, const std::string* utf8, int options) {
    // The old pattern goes first, so after a failed compile searches find nothing instead of using
    // it.
    m_compiled.reset();
    m_matches.clear();
    m_nextIndex = 0;
    // There is no subject to walk until match sets one.
    m_finished = true;
    Settings settings;
    if (!translateOptions(options, settings)) {
        m_errorCode = PCRE2_ERROR_BADOPTION;
        return false;
    }
    auto compiled = std::make_unique<Compiled>();
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_compile_context_8, void (*)(pcre2_compile_context_8*)> context8(
        pcre2_compile_context_create_8(nullptr), pcre2_compile_context_free_8);
    std::unique_ptr<pcre2_compile_context_16, void (*)(pcre2_compile_context_16*)> context16(
        pcre2_compile_context_create_16(nullptr), pcre2_compile_context_free_16);
    // 0 leaves the engine's default. Both contexts get the same values, so the two programs agree
    // on what a line end is.
    if (settings.newline) {
        pcre2_set_newline_8(context8.get(), settings.newline);
        pcre2_set_newline_16(context16.get(), settings.newline);
    }
    if (settings.bsr) {
        pcre2_set_bsr_8(context8.get(), settings.bsr);
        pcre2_set_bsr_16(context16.get(), settings.bsr);
    }
    const auto compile16 = [&](const std::u16string& pattern) {
        compiled->code16 =
            pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(),
                             settings.options, &error, &errorOffset, context16.get());
        return compiled->code16 != nullptr;
    };
    const auto compile8 = [&](const std::string& pattern) {
        compiled->code8 =
            pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(pattern.data()), pattern.size(),
                            settings.options, &error, &errorOffset, context8.get());
        return compiled->code8 != nullptr;
    };
    // The pattern is compiled in the form it was given first, so that its errors (invalid
    // UTF included) are the engine's own.
    const bool ok = wide ? compile16(*wide) && compile8(toUTF8(wide->data(), wide->size()))
                         : compile8(*utf8) && compile16(toUTF16(utf8->data(), utf8->size()));
    // The second compile and its conversion run only after the first succeeded, which is also what
    // shows that the pattern is valid UTF for the converter.
    if (!ok) {
        m_errorCode = error;
        return false;
    }
    // The results are ignored because matching falls back to the interpreter when there is no JIT
    // code.
    pcre2_jit_compile_8(compiled->code8, PCRE2_JIT_COMPLETE);
    pcre2_jit_compile_16(compiled->code16, PCRE2_JIT_COMPLETE);
    // Sized from the pattern, so there is an offset pair for each group and a match does not run
    // out of room.
    compiled->data8 = pcre2_match_data_create_from_pattern_8(compiled->code8, nullptr);
    compiled->data16 = pcre2_match_data_create_from_pattern_16(compiled->code16, nullptr);
    pcre2_pattern_info_8(compiled->code8, PCRE2_INFO_CAPTURECOUNT, &compiled->captureCount);
    if (!compiled->data8 || !compiled->data16) {
        m_errorCode = PCRE2_ERROR_NOMEMORY;
        return false;
    }
    // Stored last, so m_compiled is either null or has both programs and their match data.
    m_compiled = std::move(compiled);
    m_errorCode = 0;
    return true;
}

bool CRegEx::findAll(const std::u16string& subject, Matches& out) {
    out.clear();
    if (!match(subject)) {
        return false;
    }
    // match has already buffered the first match, and getAll starts with it.
    out = getAll();
    return true;
}

bool CRegEx::findAll(const std::string& utf8Subject, Matches& out) {
    out.clear();
    if (!match(utf8Subject)) {
        return false;
    }
    out = getAll();
    return true;
}

bool CRegEx::match(const std::u16string& subject) {
    // Needed because search tells the engine to skip its own UTF check, and its behaviour on
    // invalid text is then undefined.
    if (!isValidUTF16(subject)) {
        // Ends the earlier walk too: hasNext answers false after this exception.
        m_finished = true;
        m_matches.clear();
        throw CRegExError(vanto::String("The text to search is not valid UTF-16."));
    }
    m_utf8Mode = false;
    // Copied because later searches run from hasNext, when the caller's text may have changed.
    m_wide = subject;
    m_utf8.clear();
    restart();
    return hasNext();
}

bool CRegEx::match(const std::string& utf8Subject) {
    if (!isValidUTF8(utf8Subject)) {
        m_finished = true;
        m_matches.clear();
        throw CRegExError(vanto::String("The text to search is not valid UTF-8."));
    }
    m_utf8Mode = true;
    m_utf8 = utf8Subject;
    m_wide.clear();
    restart();
    return hasNext();
}

void CRegEx::restart() {
    m_matches.clear();
    m_nextIndex = 0;
    m_offset = 0;
    m_afterEmpty = false;
    m_finished = false;
}

std::size_t CRegEx::subjectLength() const {
    return m_utf8Mode ? m_utf8.size() : m_wide.size();
}

// Expects an offset below the subject's length. With 0xC3 0xA9 at offset 0 the result is 2; a
// surrogate pair also counts as one step of 2. Stopping inside a character would break what the
// engine is promised about offsets.
std::size_t CRegEx::nextCharacter(std::size_t offset) const {
    std::size_t next = offset + 1;
    if (m_utf8Mode) {
        while (next < m_utf8.size() && isContinuation(static_cast<unsigned char>(m_utf8[next]))) {
            ++next;
        }
    } else if (m_wide[offset] >= 0xD800 && m_wide[offset] <= 0xDBFF && next < m_wide.size()) {
        ++next;
    }
    return next;
}

bool CRegEx::matchesAnywhere(std::string_view utf8Subject) {
    // Comes before the test for a pattern, so invalid text throws even when nothing was compiled.
    if (!isValidUTF8(utf8Subject)) {
        throw CRegExError(vanto::String("The text to search is not valid UTF-8."));
    }
    if (!m_compiled) {
        return false;
    }
    // Uses neither m_offset nor m_matches, so a walk in progress goes on undisturbed. It does
    // overwrite the 8-bit match data, which hasNext no longer needs once the groups are taken.
    const int rc =
        pcre2_match_8(m_compiled->code8, reinterpret_cast<PCRE2_SPTR8>(utf8Subject.data()),
                      utf8Subject.size(), 0, PCRE2_NO_UTF_CHECK, m_compiled->data8, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    if (rc < 0) {
        throwEngineError(rc);
    }
    return true;
}

int CRegEx::search(std::uint32_t matchOptions) {
    matchOptions |= PCRE2_NO_UTF_CHECK;
    if (m_utf8Mode) {
        return pcre2_match_8(m_compiled->code8, reinterpret_cast<PCRE2_SPTR8>(m_utf8.data()),
                             m_utf8.size(), m_offset, matchOptions, m_compiled->data8, nullptr);
    }
    return pcre2_match_16(m_compiled->code16, reinterpret_cast<PCRE2_SPTR16>(m_wide.data()),
                          m_wide.size(), m_offset, matchOptions, m_compiled->data16, nullptr);
}

// The pairs are offsets in units of the active form. They belong to the match data and are
// overwritten by the next search.
const std::size_t* CRegEx::ovector() const {
    return m_utf8Mode ? pcre2_get_ovector_pointer_8(m_compiled->data8)
                      : pcre2_get_ovector_pointer_16(m_compiled->data16);
}

// setGroups is one more than the highest group that took part. For (a)|(b)|(c) on "b" it is 3:
// groups 0 and 2 get text, group 1 is unset and group 3 lies beyond the count.
void CRegEx::takeGroups(int setGroups) {
    const std::size_t* pairs = ovector();
    const int groups = static_cast<int>(m_compiled->captureCount) + 1;
    for (int i = 0; i < groups; ++i) {
        const std::size_t start = pairs[2 * i];
        if (i >= setGroups || start == PCRE2_UNSET) {
            // A group without text still gets an entry, so each match fills the same number of
            // places and group i stands at index i.
            m_matches.emplace_back(i);
            continue;
        }
        // With start 5 and end 3 the end becomes 5 and the text empty; the unsigned difference
        // would otherwise wrap round.
        const std::size_t end = std::max(start, pairs[2 * i + 1]);
        std::u16string text = m_utf8Mode ? toUTF16(m_utf8.data() + start, end - start)
                                         : m_wide.substr(start, end - start);
        // Positions stay in the subject's own units although the text is UTF-16: in "éa" the "a"
        // is at 2 for UTF-8 and at 1 for UTF-16.
        m_matches.emplace_back(i, std::move(text), static_cast<int>(start),
                               static_cast<int>(end - start));
    }
}

bool CRegEx::hasNext() {
    // While groups of the current match are left, repeated calls answer from the buffer and do not
    // search.
    if (m_nextIndex < m_matches.size()) {
        return true;
    }
    m_matches.clear();
    m_nextIndex = 0;
    if (!m_compiled || m_finished) {
        return false;
    }
    const std::size_t length = subjectLength();
    // For a* on "ba": an empty match at 0, a failed retry there, a step to 1, "a" from 1 to 2, an
    // empty match at 2, and a failed retry at the end, which finishes the walk with three matches.
    for (;;) {
        // After an empty match, first a non-empty match at the same place, else one character on.
        const std::uint32_t options = m_afterEmpty ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
        const int rc = search(options);
        if (rc == PCRE2_ERROR_NOMATCH) {
            // Failure of a plain search means that no match is left. Failure of the retry after an
            // empty match rules out just this place, unless it is the end.
            if (!m_afterEmpty || m_offset >= length) {
                m_finished = true;
                return false;
            }
            m_afterEmpty = false;
            m_offset = nextCharacter(m_offset);
            continue;
        }
        if (rc < 0) {
            // Set before the throw, so a later call returns false instead of running the failing
            // search again.
            m_finished = true;
            throwEngineError(rc);
        }
        takeGroups(rc);
        const std::size_t* pairs = ovector();
        // \K may leave the end before the start; the next search never goes back.
        m_afterEmpty = pairs[1] <= pairs[0];
        m_offset = std::max(pairs[0], pairs[1]);
        return true;
    }
}

std::unique_ptr<IMatch> CRegEx::next() {
    if (!hasNext()) {
        throw CRegExError(vanto::String("There is no further match."));
    }
    // The caller gets its own copy, as the buffer is cleared when the next match is searched for.
    return m_matches[m_nextIndex++].clone();
}

// Collects what is left from the current place on, as one flat list: three matches of a pattern
// with one group give six entries.
Matches CRegEx::getAll() {
    Matches all;
    while (hasNext()) {
        all.push_back(next());
    }
    return all;
}

}  // namespace pcre
}  // namespace regex
