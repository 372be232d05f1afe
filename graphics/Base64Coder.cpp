#include "graphics/Base64Coder.h"

#include <array>
#include <bit>
#include <cstring>

namespace graphics {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two characters for every 12-bit value, so that each 3-byte group costs two table reads.
constexpr std::array<std::array<char, 2>, 4096> makePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        table[value] = {kAlphabet[value >> 6], kAlphabet[value & 0x3F]};
    }
    return table;
}

constexpr auto kPairs = makePairTable();

// Marks a character outside the alphabet; lies above the 24 bits of a decoded group.
constexpr std::uint32_t kInvalid = 0x01000000;

// For the character at position i (0-3) of a group, its 6 bits already shifted to where they
// land in the group's three bytes, read as a little-endian word (byte 0 is the first byte), or
// kInvalid. The four values of a group are or-ed; one test of the or-ed errors at the end
// replaces a branch per character.
constexpr std::array<std::uint32_t, 256> makeDecodeTable(int position) {
    std::array<std::uint32_t, 256> table{};
    table.fill(kInvalid);
    for (std::uint32_t value = 0; value < 64; ++value) {
        const auto character = static_cast<unsigned char>(kAlphabet[value]);
        std::uint32_t bits = 0;
        switch (position) {
            case 0:
                bits = value << 2;
                break;
            case 1:
                bits = (value >> 4) | ((value & 0x0F) << 12);
                break;
            case 2:
                bits = ((value >> 2) << 8) | ((value & 0x03) << 22);
                break;
            default:
                bits = value << 16;
                break;
        }
        table[character] = bits;
    }
    return table;
}

constexpr auto kDecode0 = makeDecodeTable(0);
constexpr auto kDecode1 = makeDecodeTable(1);
constexpr auto kDecode2 = makeDecodeTable(2);
constexpr auto kDecode3 = makeDecodeTable(3);

inline std::uint32_t decodeGroup(const unsigned char* in) {
    return kDecode0[in[0]] | kDecode1[in[1]] | kDecode2[in[2]] | kDecode3[in[3]];
}

inline void putPair(char* out, std::uint32_t twelveBits) {
    std::memcpy(out, kPairs[twelveBits].data(), 2);
}

}  // namespace

void encodeBase64(const std::uint8_t* bytes, std::size_t count, char* out) {
    const std::uint8_t* in = bytes;
    const std::uint8_t* const fullEnd = bytes + count / 3 * 3;
    for (; in != fullEnd; in += 3, out += 4) {
        const std::uint32_t group =
            (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        putPair(out, group >> 12);
        putPair(out + 2, group & 0xFFF);
    }
    switch (count % 3) {
        case 1:
            out[0] = kAlphabet[in[0] >> 2];
            out[1] = kAlphabet[(in[0] & 0x03) << 4];
            break;
        case 2: {
            const std::uint32_t group = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8);
            putPair(out, group >> 12);
            out[2] = kAlphabet[(group >> 6) & 0x3F];
            break;
        }
        default:
            break;
    }
}

std::optional<std::size_t> decodeBase64(const char* text, std::size_t count, std::uint8_t* out) {
    for (int pad = 0; pad < 2 && count > 0 && text[count - 1] == '='; ++pad) {
        --count;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    std::size_t groups = count / 4;
    std::uint32_t errors = 0;
    std::uint8_t* const start = out;
    if constexpr (std::endian::native == std::endian::little) {
        // Every group but the last is stored as a whole word; the fourth byte is overwritten by
        // the next group, so the buffer needs no slack.
        for (; groups > 1; --groups, in += 4, out += 3) {
            const std::uint32_t word = decodeGroup(in);
            errors |= word;
            std::memcpy(out, &word, 4);
        }
    }
    for (; groups > 0; --groups, in += 4, out += 3) {
        const std::uint32_t word = decodeGroup(in);
        errors |= word;
        out[0] = static_cast<std::uint8_t>(word);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        out[2] = static_cast<std::uint8_t>(word >> 16);
    }
    switch (count % 4) {
        case 2: {
            const std::uint32_t word = kDecode0[in[0]] | kDecode1[in[1]];
            errors |= word;
            *out++ = static_cast<std::uint8_t>(word);
            break;
        }
        case 3: {
            const std::uint32_t word = kDecode0[in[0]] | kDecode1[in[1]] | kDecode2[in[2]];
            errors |= word;
            *out++ = static_cast<std::uint8_t>(word);
            *out++ = static_cast<std::uint8_t>(word >> 8);
            break;
        }
        case 1:
            // A single last character holds no whole byte; it must still be one of the alphabet.
            errors |= kDecode0[in[0]];
            break;
        default:
            break;
    }
    if ((errors & kInvalid) != 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace graphics
