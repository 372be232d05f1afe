/*
 * Checks the base64 functions of the graphics library, from raw bytes to text and back. Two
 * helpers size their buffers with the library's own length functions and then run the coder, so a
 * wrong length shows up in the round trips as well. A fixed table pins exact texts, a sweep with a
 * fixed random seed pins round trips over many lengths, and a last table pins which irregular
 * texts still decode and which give an empty optional.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "graphics/Base64Coder.h"

namespace {

// The text gets its full length first, because the coder writes through a raw pointer and cannot
// make the string grow.
std::string encode(const std::vector<std::uint8_t>& bytes) {
    std::string text(graphics::base64EncodedLength(bytes.size()), '\0');
    graphics::encodeBase64(bytes.data(), bytes.size(), text.data());
    return text;
}

// The buffer is sized from the text length alone, then cut to the count the decoder reports, which
// padding can make smaller. An empty optional means the text was refused; an empty vector is a
// valid result, as for "=".
std::optional<std::vector<std::uint8_t>> decode(const std::string& text) {
    std::vector<std::uint8_t> bytes(graphics::base64DecodedLength(text.size()));
    const auto length = graphics::decodeBase64(text.data(), text.size(), bytes.data());
    if (!length) {
        return std::nullopt;
    }
    bytes.resize(*length);
    return bytes;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Base64Coder, EncodesWithoutPaddingAndDecodesBack) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // One, two and three bytes need 2, 3 and 4 characters. The bytes above 0x7f reach the last two
    // characters of the alphabet: 0xfb 0xef splits into the six-bit values 62, 62 and 60, which
    // are "++8".
    const Case cases[] = {
        {"", ""},
        {"M", "TQ"},
        {"Ma", "TWE"},
        {"Man", "TWFu"},
        {"Many", "TWFueQ"},
        {"Many ", "TWFueSA"},
        {"\xff\xfe\xfd", "//79"},
        {"\xfb\xef", "++8"},
        {"any carnal pleasure.", "YW55IGNhcm5hbCBwbGVhc3VyZS4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(encode(bytesOf(c.plain)), c.encoded);
        EXPECT_EQ(decode(c.encoded), bytesOf(c.plain));
    }
}

TEST(Base64Coder, LengthsFollowEightBitsPerSixBits) {
    for (std::size_t n = 0; n < 40; ++n) {
        // Adding 5 before dividing rounds up: 1 byte gives 13 / 6 = 2 characters, 3 bytes give 29
        // / 6 = 4.
        EXPECT_EQ(graphics::base64EncodedLength(n), (8 * n + 5) / 6) << n;
    }
    // Every length of input through the word-wise middle and the byte-wise tails.
    std::mt19937 random(7);
    for (std::size_t n = 0; n < 300; ++n) {
        std::vector<std::uint8_t> bytes(n);
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        const std::string text = encode(bytes);
        ASSERT_EQ(decode(text), bytes) << n;
    }
}

// Other coders pad with "="; such text reads as the same bytes. A character outside the
// alphabet gives no result at all rather than wrong bytes.
TEST(Base64Coder, IgnoresPaddingAndRefusesForeignCharacters) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // Padding counts only at the end and up to two signs. In "TWFuT" the lone last character
    // carries six bits, too few for a byte, so it is dropped without an error.
    const Case cases[] = {
        {"TQ==", "M"},
        {"TWE=", "Ma"},
        {"TWFu", "Man"},
        {"TWFueQ==", "Many"},
        {"TQ===", std::nullopt},
        {"T=Q", std::nullopt},
        {"TW=u", std::nullopt},
        {"TWFu TWFu", std::nullopt},
        {"TWFu\nTWFu", std::nullopt},
        {"TW-u", std::nullopt},
        {"TWF_", std::nullopt},
        {"TWFu\xc3\xa4", std::nullopt},
        {"TWFuT", "Man"},
        {"TWFu!", std::nullopt},
        {"=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = decode(c.text);
        if (c.bytes) {
            EXPECT_EQ(decoded, bytesOf(*c.bytes));
        } else {
            EXPECT_EQ(decoded, std::nullopt);
        }
    }
    // A foreign character deep inside a long text, in the word-wise middle.
    std::string longText = encode(std::vector<std::uint8_t>(3000, 0x5a));
    // 3000 bytes make 4000 characters, so index 1001 lies far from both ends.
    longText[1001] = '*';
    EXPECT_EQ(decode(longText), std::nullopt);
}

}  // namespace
