#pragma once

#include <cstdint>
#include <cstring>

#include "vanto/core/IBase.h"

namespace vanto {

// A place in one text: the index of a character (code point) and the offset of its first
// byte in the text's stored bytes. {0, 0} is the start; {-1, -1} is the end marker (as an
// argument the end of the text, as a search result "no occurrence"). A position belongs to
// the text that produced it.
struct StringPosition {
    std::int32_t charIndex = 0;
    std::int32_t byteOffset = 0;

    static constexpr StringPosition end() { return {-1, -1}; }
    constexpr bool isEnd() const { return charIndex == -1 && byteOffset == -1; }
    friend constexpr bool operator==(StringPosition, StringPosition) = default;
};

namespace detail {

template <class T>
std::int32_t countUpToZero(const T* items) {
    std::int32_t n = 0;
    if (items) {
        while (items[n] != T{}) {
            ++n;
        }
    }
    return n;
}

}  // namespace detail

// A set of characters: char (read as Latin-1), char16_t (UTF-16) or std::uint32_t (code
// points). A count of -1 means "up to the first zero element"; it is computed on first use
// and stored back.
template <class T>
struct TCharList {
    const T* chars = nullptr;
    mutable std::int32_t count = -1;

    std::int32_t getCount() const {
        if (count < 0) {
            count = detail::countUpToZero(chars);
        }
        return count;
    }
};

// A list of texts: const char* (Latin-1), const char16_t* (UTF-16) or IString* items. A count
// of -1 means "up to the first null item"; it is computed on first use and stored back.
template <class T>
struct TTextList {
    const T* items = nullptr;
    mutable std::int32_t count = -1;

    std::int32_t getCount() const {
        if (count < 0) {
            count = detail::countUpToZero(items);
        }
        return count;
    }
};

// Objects that order themselves against other objects.
class IComparable : public virtual IBase {
public:
    // Negative, zero or positive; other must not be null.
    virtual std::int32_t compareTo(const IBase* other) const = 0;
};

}  // namespace vanto
