// Trimming: slices without a run of given characters at the start, at the end or both.
#include "vanto/core/CString.h"
#include "vanto/core/CaseFolding.h"
#include "vanto/core/CharCursor.h"

namespace vanto {
namespace {

// Removes one code point, exactly or with both sides folded to lower case.
template <bool IgnoreCase>
class OneChar {
public:
    explicit OneChar(std::uint32_t c) : m_c(IgnoreCase ? foldCase(c) : c) {}
    bool removes(std::uint32_t c) { return (IgnoreCase ? foldCase(c) : c) == m_c; }

private:
    std::uint32_t m_c;
};

// Removes the characters of a set, exactly or with both sides folded to lower case.
template <bool IgnoreCase, class T>
class CharSet {
public:
    explicit CharSet(const TCharList<T>& set) : m_set(CharCursor::over(set)) {}
    bool removes(std::uint32_t c) {
        const std::uint32_t folded = IgnoreCase ? foldCase(c) : c;
        m_set.rewind();
        while (m_set.read()) {
            const std::uint32_t entry = m_set.current();
            if (entry == c || (IgnoreCase && foldCase(entry) == folded)) {
                return true;
            }
        }
        return false;
    }

private:
    CharCursor m_set;
};

// The result when every character is removed: a new empty Latin-1 string over a constant
// empty text, not terminated.
P<IString> emptyTrimResult() {
    static constexpr char kEmpty[1] = {};
    return newObject<CLatin1String>(kEmpty, 0, StorageMode::reference);
}

template <class Removes>
P<IString> trimmed(const CString& self, Removes removes, bool atStart, bool atEnd) {
    StringPosition start{};
    StringPosition end = StringPosition::end();
    if (atStart) {
        start = StringPosition::end();
        CharCursor cursor = CharCursor::over(self);
        while (cursor.read()) {
            if (!removes.removes(cursor.current())) {
                start = cursor.currentPosition();
                break;
            }
        }
        if (start.isEnd()) {
            return emptyTrimResult();
        }
    }
    if (atEnd) {
        // The last character that stays: read backwards from the end where the encoding can,
        // otherwise remember the last one of a forward pass.
        StringPosition last = StringPosition::end();
        if (self.canMoveBackward()) {
            CharCursor cursor = CharCursor::over(self, StringPosition::end(), false);
            while (cursor.read()) {
                if (!removes.removes(cursor.current())) {
                    last = cursor.currentPosition();
                    break;
                }
            }
        } else {
            CharCursor cursor = CharCursor::over(self, start);
            while (cursor.read()) {
                if (!removes.removes(cursor.current())) {
                    last = cursor.currentPosition();
                }
            }
        }
        if (last.isEnd()) {
            return emptyTrimResult();
        }
        end = self.offsetPosition(last, 1);
    }
    return self.slice(start, end);
}

template <bool IgnoreCase, class T>
P<IString> trimSet(const CString& self, const TCharList<T>& set, bool atStart, bool atEnd) {
    return trimmed(self, CharSet<IgnoreCase, T>(set), atStart, atEnd);
}

template <bool IgnoreCase>
P<IString> trimChar(const CString& self, std::uint32_t c, bool atStart, bool atEnd) {
    return trimmed(self, OneChar<IgnoreCase>(c), atStart, atEnd);
}

}  // namespace

P<IString> CString::trim(std::uint32_t c) const {
    return trimChar<false>(*this, c, true, true);
}
P<IString> CString::trimIgnoreCase(std::uint32_t c) const {
    return trimChar<true>(*this, c, true, true);
}
P<IString> CString::trimStart(std::uint32_t c) const {
    return trimChar<false>(*this, c, true, false);
}
P<IString> CString::trimStartIgnoreCase(std::uint32_t c) const {
    return trimChar<true>(*this, c, true, false);
}
P<IString> CString::trimEnd(std::uint32_t c) const {
    return trimChar<false>(*this, c, false, true);
}
P<IString> CString::trimEndIgnoreCase(std::uint32_t c) const {
    return trimChar<true>(*this, c, false, true);
}

P<IString> CString::trim(const TCharList<char16_t>& chars) const {
    return trimSet<false>(*this, chars, true, true);
}
P<IString> CString::trim(const TCharList<char>& chars) const {
    return trimSet<false>(*this, chars, true, true);
}
P<IString> CString::trim(const TCharList<std::uint32_t>& chars) const {
    return trimSet<false>(*this, chars, true, true);
}
P<IString> CString::trimIgnoreCase(const TCharList<char16_t>& chars) const {
    return trimSet<true>(*this, chars, true, true);
}
P<IString> CString::trimIgnoreCase(const TCharList<char>& chars) const {
    return trimSet<true>(*this, chars, true, true);
}
P<IString> CString::trimIgnoreCase(const TCharList<std::uint32_t>& chars) const {
    return trimSet<true>(*this, chars, true, true);
}
P<IString> CString::trimStart(const TCharList<char16_t>& chars) const {
    return trimSet<false>(*this, chars, true, false);
}
P<IString> CString::trimStart(const TCharList<char>& chars) const {
    return trimSet<false>(*this, chars, true, false);
}
P<IString> CString::trimStart(const TCharList<std::uint32_t>& chars) const {
    return trimSet<false>(*this, chars, true, false);
}
P<IString> CString::trimStartIgnoreCase(const TCharList<char16_t>& chars) const {
    return trimSet<true>(*this, chars, true, false);
}
P<IString> CString::trimStartIgnoreCase(const TCharList<char>& chars) const {
    return trimSet<true>(*this, chars, true, false);
}
P<IString> CString::trimStartIgnoreCase(const TCharList<std::uint32_t>& chars) const {
    return trimSet<true>(*this, chars, true, false);
}
P<IString> CString::trimEnd(const TCharList<char16_t>& chars) const {
    return trimSet<false>(*this, chars, false, true);
}
P<IString> CString::trimEnd(const TCharList<char>& chars) const {
    return trimSet<false>(*this, chars, false, true);
}
P<IString> CString::trimEnd(const TCharList<std::uint32_t>& chars) const {
    return trimSet<false>(*this, chars, false, true);
}
P<IString> CString::trimEndIgnoreCase(const TCharList<char16_t>& chars) const {
    return trimSet<true>(*this, chars, false, true);
}
P<IString> CString::trimEndIgnoreCase(const TCharList<char>& chars) const {
    return trimSet<true>(*this, chars, false, true);
}
P<IString> CString::trimEndIgnoreCase(const TCharList<std::uint32_t>& chars) const {
    return trimSet<true>(*this, chars, false, true);
}

}  // namespace vanto
