#include "legacy/fs/UDFNames.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint64_t kHashModulus = 281539415903521;  // 0x1000F00E00D21
constexpr uint64_t kKeyIndexOffset = 0x101121A6970FFCD7;
constexpr uint64_t kHashStart = 3512479453943;
constexpr uint64_t kHashMultiplier = 65521;
constexpr uint64_t kDigitModulus = 3512479453907;
constexpr char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_-";
constexpr uint64_t kBase = 38;
constexpr int32_t kHashedLength = 9;  // "-" and eight digits

constexpr int kKeyCount = 251;

// 251 different 16-bit keys: an odd multiplier and a constant make a bijection of the 16-bit
// values, followed by a xor-shift, which is one as well.
constexpr std::array<uint16_t, kKeyCount> makeKeys() {
    std::array<uint16_t, kKeyCount> keys{};
    for (uint32_t i = 0; i < kKeyCount; ++i) {
        uint32_t v = (i * 0x9E37u + 0x7F4Au) & 0xFFFF;
        v ^= v >> 7;
        keys[i] = static_cast<uint16_t>(v);
    }
    return keys;
}
constexpr auto kKeys = makeKeys();

bool isInvalid(char16_t c) {
    switch (c) {
        case u'*':
        case u'\\':
        case u':':
        case u';':
        case u'?':
        case u'/':
        case u'<':
        case u'>':
        case u'|':
            return true;
        default:
            return c < 0x20;
    }
}

// Appends count characters with every invalid one replaced by "_", dropping a replacement
// that would follow an "_" already written.
int32_t appendReplaced(const char16_t* from, int32_t count, char16_t* output, int32_t written) {
    for (int32_t i = 0; i < count; ++i) {
        const char16_t c = from[i];
        if (!isInvalid(c)) {
            output[written++] = c;
        } else if (written == 0 || output[written - 1] != u'_') {
            output[written++] = u'_';
        }
    }
    return written;
}

}  // namespace

bool IsValidName(const char16_t* name, int32_t length) {
    return std::none_of(name, name + std::max(length, 0), isInvalid);
}

uint64_t HashName(const char16_t* name, int32_t length) {
    const uint64_t n = static_cast<uint64_t>(std::max(length, 0));
    const uint16_t key = kKeys[(n * kHashModulus + kKeyIndexOffset) % kKeyCount];
    uint64_t h = kHashStart;
    for (uint64_t i = 0; i < n; ++i) {
        h *= kHashMultiplier;
        h = (h + (key ^ static_cast<uint64_t>(name[i]))) % kHashModulus;
    }
    return h;
}

int32_t ShortenName(const char16_t* name, int32_t length, int32_t characterWidth, uint32_t counter,
                    char16_t* output) {
    length = std::max(length, 0);
    const int32_t max = characterWidth == 8 ? 254 : 127;

    int32_t extLength = 0;
    for (int32_t i = length - 1; i > 0; --i) {
        if (name[i] == u'.') {
            extLength = length - i;
            break;
        }
    }
    const int32_t baseLength = length - extLength;

    const bool mustChange = length > max || !IsValidName(name, baseLength);
    if (!mustChange && counter == 0) {
        for (int32_t i = 0; i < length; ++i) {
            output[i] = isInvalid(name[i]) ? u'_' : name[i];
        }
        return length;
    }

    const int32_t keptExt = std::min(extLength, max - kHashedLength);
    const int32_t keptBase = std::min(max - keptExt - kHashedLength, baseLength);
    int32_t written = appendReplaced(name, keptBase, output, 0);

    uint64_t v = HashName(name, length) % kDigitModulus + counter;
    output[written++] = u'-';
    uint64_t divisor = kBase * kBase * kBase * kBase * kBase * kBase * kBase;  // 38^7
    for (int i = 0; i < 8; ++i) {
        // v stays below 38^8 for every 32-bit counter, so the digit is always in range.
        output[written++] = kDigits[std::min<uint64_t>(v / divisor, kBase - 1)];
        v %= divisor;
        divisor /= kBase;
    }
    if (extLength > 0) {
        written = appendReplaced(name + baseLength, keptExt, output, written);
    }
    return written;
}
