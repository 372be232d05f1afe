#include "kelvad/engine/WideText.h"

#include <algorithm>

#include "kelvad/engine/DiscFormat.h"

int32_t WideCompare(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int32_t>(static_cast<uint16_t>(*a)) -
           static_cast<int32_t>(static_cast<uint16_t>(*b));
}

size_t WideLength(const char16_t* text) {
    return std::char_traits<char16_t>::length(text);
}

namespace {

// Writes count units of source at dest, 0s once source ends.
void copyPadded(char16_t* dest, const char16_t* source, size_t count) {
    size_t i = 0;
    for (; i < count && source[i]; ++i) {
        dest[i] = source[i];
    }
    std::fill(dest + i, dest + count, u'\0');
}

}  // namespace

bool WideCopy(char16_t* dest, size_t capacity, const char16_t* source) {
    const size_t length = WideLength(source);
    if (length >= capacity) {
        if (capacity > 0) {
            dest[0] = u'\0';
        }
        return false;
    }
    std::copy(source, source + length + 1, dest);
    return true;
}

bool WideCopyN(char16_t* dest, size_t capacity, const char16_t* source, size_t count) {
    if (count > capacity) {
        if (capacity > 0) {
            dest[0] = u'\0';
        }
        return false;
    }
    copyPadded(dest, source, count);
    return true;
}

bool WideAppend(char16_t* dest, size_t capacity, const char16_t* source) {
    const size_t used = std::find(dest, dest + capacity, u'\0') - dest;
    const size_t length = WideLength(source);
    if (used == capacity || length >= capacity - used) {
        return false;
    }
    std::copy(source, source + length + 1, dest + used);
    return true;
}

bool WideAppendN(char16_t* dest, size_t capacity, const char16_t* source, size_t count) {
    const size_t used = std::find(dest, dest + capacity, u'\0') - dest;
    if (used == capacity || count > capacity - used) {
        return false;
    }
    copyPadded(dest + used, source, count);
    return true;
}

const char16_t* WideFindFirstOf(const char16_t* text, const char16_t* set) {
    const size_t setLength = WideLength(set);
    for (; *text; ++text) {
        if (std::char_traits<char16_t>::find(set, setLength, *text)) {
            return text;
        }
    }
    return nullptr;
}

const char16_t* WideFindLastOf(const char16_t* text, const char16_t* set) {
    const char16_t* last = nullptr;
    const size_t setLength = WideLength(set);
    for (; *text; ++text) {
        if (std::char_traits<char16_t>::find(set, setLength, *text)) {
            last = text;
        }
    }
    return last;
}

namespace {

void assignLimited(std::u16string* out, std::u16string_view text) {
    if (out) {
        *out = text.substr(0, kMaxPathPartLength);
    }
}

}  // namespace

void SplitPathStrings(std::u16string_view path, std::u16string* folder, std::u16string* name,
                      std::u16string* extension) {
    std::u16string drive, directory, namePart, extensionPart;
    SplitPath(path, &drive, &directory, &namePart, &extensionPart);
    assignLimited(folder, drive + directory);
    assignLimited(name, namePart);
    assignLimited(extension, extensionPart);
}

std::u16string GetExtension(std::u16string_view path) {
    std::u16string extension;
    SplitPathStrings(path, nullptr, nullptr, &extension);
    return extension;
}
