#include "vanto/core/HexBase64.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"

namespace vanto {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of every byte value; bytes outside the alphabet (and "=") read as 0.
constexpr std::array<std::uint8_t, 256> makeBase64Values() {
    std::array<std::uint8_t, 256> values{};
    for (std::uint8_t i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
    }
    return values;
}
constexpr std::array<std::uint8_t, 256> kBase64Values = makeBase64Values();

// Characters are looked up by their unsigned code; every code beyond the table is 0.
template <class Char>
std::uint32_t base64Value(Char c) {
    const auto code = static_cast<std::make_unsigned_t<Char>>(c);
    return code < kBase64Values.size() ? kBase64Values[code] : 0;
}

std::int32_t hexValue(std::uint32_t c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::int32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::int32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::int32_t>(c - 'A' + 10);
    }
    return -1;
}

// The length of an encoded text as a string length; longer texts cannot be represented.
std::int32_t encodedLength(std::int64_t length, const char* function) {
    if (length > std::numeric_limits<std::int32_t>::max()) {
        throw std::length_error(std::string(function) + ": the text would be too long");
    }
    return static_cast<std::int32_t>(length);
}

template <class Char>
P<IMemoryBlock> decodeBase64(const Char* characters, std::int32_t length,
                             IMemoryManager* memoryManager) {
    const std::int32_t groups = characters && length > 0 ? length / 4 : 0;
    const std::int32_t capacity = groups * 3;
    P<IMemoryBlock> block;
    if (memoryManager) {
        block = memoryManager->getMemoryBlock(capacity);
    } else {
        newMemoryBlock(capacity, block);
    }
    block->fill(0);
    std::uint8_t* out = block->getData();
    std::int32_t produced = 0;
    for (std::int32_t group = 0; group < groups; ++group) {
        const Char* in = characters + 4 * group;
        const std::uint32_t bits = base64Value(in[0]) << 18 | base64Value(in[1]) << 12 |
                                   base64Value(in[2]) << 6 | base64Value(in[3]);
        const std::int32_t count = in[2] == Char('=') ? 1 : (in[3] == Char('=') ? 2 : 3);
        out[produced++] = static_cast<std::uint8_t>(bits >> 16);
        if (count > 1) {
            out[produced++] = static_cast<std::uint8_t>(bits >> 8);
        }
        if (count > 2) {
            out[produced++] = static_cast<std::uint8_t>(bits);
        }
    }
    block->setSize(produced);
    return block;
}

}  // namespace

String hexEncode(const void* bytes, std::int32_t length) {
    const std::int32_t count = bytes && length > 0 ? length : 0;
    std::string text(static_cast<std::size_t>(encodedLength(2 * std::int64_t{count}, "hexEncode")),
                     '\0');
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    for (std::int32_t i = 0; i < count; ++i) {
        text[2 * i] = kHexDigits[in[i] >> 4];
        text[2 * i + 1] = kHexDigits[in[i] & 0x0F];
    }
    return String::fromLatin1(text.data(), static_cast<std::int32_t>(text.size()));
}

void hexDecode(const String& text, IMemoryBlock& block, std::int32_t offset) {
    const std::int32_t count = text.getLength() / 2;
    block.setSize(offset + count);
    std::uint8_t* out = block.getData() + offset;
    CharCursor cursor = CharCursor::over(*text);
    for (std::int32_t i = 0; i < count; ++i) {
        cursor.read();
        const std::int32_t high = hexValue(cursor.current());
        cursor.read();
        const std::int32_t low = hexValue(cursor.current());
        if (high < 0 || low < 0) {
            throw CParseError(String("Error parsing hex data."));
        }
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
}

String base64Encode(const void* bytes, std::int32_t length) {
    const std::int32_t count = bytes && length > 0 ? length : 0;
    const std::int64_t groups = (std::int64_t{count} + 2) / 3;
    std::string text(static_cast<std::size_t>(encodedLength(4 * groups, "base64Encode")), '=');
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::size_t at = 0;
    for (std::int32_t i = 0; i < count; i += 3) {
        const std::int32_t n = count - i < 3 ? count - i : 3;
        const std::uint32_t bits = std::uint32_t{in[i]} << 16 |
                                   (n > 1 ? std::uint32_t{in[i + 1]} << 8 : 0) |
                                   (n > 2 ? std::uint32_t{in[i + 2]} : 0);
        text[at] = kBase64Alphabet[bits >> 18 & 0x3F];
        text[at + 1] = kBase64Alphabet[bits >> 12 & 0x3F];
        if (n > 1) {
            text[at + 2] = kBase64Alphabet[bits >> 6 & 0x3F];
        }
        if (n > 2) {
            text[at + 3] = kBase64Alphabet[bits & 0x3F];
        }
        at += 4;
    }
    return String::fromLatin1(text.data(), static_cast<std::int32_t>(text.size()));
}

P<IMemoryBlock> base64Decode(const char* characters, std::int32_t length,
                             IMemoryManager* memoryManager) {
    return decodeBase64(characters, length, memoryManager);
}

P<IMemoryBlock> base64Decode(const char16_t* characters, std::int32_t length,
                             IMemoryManager* memoryManager) {
    return decodeBase64(characters, length, memoryManager);
}

}  // namespace vanto
