/*
 * Tests hex and Base64 conversion in both directions, first against fixed tables and then against
 * the system's own tools. The fixed cases pin what happens to odd lengths, misplaced padding and
 * foreign characters: hex decoding throws on a bad digit, while Base64 decoding reads unknown
 * characters as zero. Results arrive in memory blocks, which bytesOf() copies into vectors for
 * comparison. The last test writes random bytes to a temporary file, lets shell commands encode it
 * and compares both directions.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const IMemoryBlock& block) {
    const std::uint8_t* data = block.getData();
    // An empty block may have a null data pointer, which gives an empty vector.
    return data ? Bytes(data, data + block.getSize()) : Bytes();
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

P<IMemoryBlock> decode(const std::string& text) {
    // The length is passed on explicitly, so a zero byte in the text does not end it.
    return base64Decode(text.data(), static_cast<std::int32_t>(text.size()));
}

// The output of a shell command, or nullopt when it fails.
std::optional<std::string> run(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    // Reads until the command closes its output; appending by count keeps zero bytes.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    // The shell's exit status decides, which for a pipeline is that of its last command. A command
    // that does not exist also ends up here, since popen() itself succeeds for it.
    return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

TEST(Hex, EncodesAndDecodes) {
    EXPECT_EQ(hexEncode(Bytes{0x00, 0xAB, 0xFF}.data(), 3).toStdString(), "00abff");
    EXPECT_EQ(hexEncode(nullptr, 0).toStdString(), "");

    // The block ends up with the offset plus one byte for each full pair. With "0102" at offset 2
    // that is 4 bytes, the first two untouched; with "7" at offset 1 no pair is complete and one
    // old byte remains.
    const struct {
        const char16_t* text;
        std::int32_t offset;
        Bytes expected;  // the whole block afterwards
    } cases[] = {
        {u"00ABff", 0, {0x00, 0xAB, 0xFF}},
        {u"abc", 0, {0xAB}},  // the unpaired c is ignored
        {u"", 0, {}},
        {u"0102", 2, {0xEE, 0xEE, 0x01, 0x02}},
        {u"7", 1, {0xEE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(c.text) << "'");
        const P<CMemoryBlock> block = newObject<CMemoryBlock>(5);
        // The filler shows which bytes before the offset were kept.
        block->fill(0xEE);
        hexDecode(String(c.text), *block, c.offset);
        EXPECT_EQ(bytesOf(*block), c.expected);
    }
}

TEST(Hex, ABadDigitIsAParseErrorAfterTheBytesBeforeIt) {
    // The last two texts hold characters whose low byte is an ASCII hex digit: U+0661 ends in
    // 0x61, "a", and U+0141 in 0x41, "A". Cutting a character to a byte before the check would
    // accept them.
    for (const char16_t* text : {u"0g", u"12 4", u"00\u0661\u0662", u"0\u01411"}) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(text) << "'");
        const P<CMemoryBlock> block = newObject<CMemoryBlock>(0);
        try {
            hexDecode(String(text), *block, 0);
            ADD_FAILURE() << "no error";
        } catch (const CParseError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "Error parsing hex data.");
        }
        EXPECT_EQ(block->getSize(), String(text).getLength() / 2) << "the size is set first";
    }
    const P<CMemoryBlock> block = newObject<CMemoryBlock>(0);
    EXPECT_THROW(hexDecode(String(u"ab12zz"), *block, 0), CParseError);
    EXPECT_EQ(block->getData()[0], 0xAB);
    EXPECT_EQ(block->getData()[1], 0x12);
}

TEST(Base64, EncodesAndDecodes) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string bytes = c.bytes;
        const String text = base64Encode(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // Empty input gives an empty string, not a null one.
        EXPECT_FALSE(text.isNull());
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_EQ(bytesOf(*decode(c.text)), bytesOf(bytes));
    }
}

TEST(Base64, DecodesCompleteGroupsOnly) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"YWJjZ", "abc"},  // a trailing incomplete group is ignored
        {"YWJ", ""},          {"", ""},
        {"YQ==YWJj", "aabc"},  // padding in the middle ends only its own group
        {"YW=j", "a"},         // a third "=" gives one byte whatever follows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bytesOf(*decode(c.text)), bytesOf(c.bytes));
    }
    // The same decoder also takes UTF-16 text.
    const std::u16string wide = u"YWJj";
    EXPECT_EQ(bytesOf(*base64Decode(wide.data(), 4)), bytesOf("abc"));
    // The cast picks the char form, as a bare nullptr carries no character type. A null text gives
    // an empty block even with a count of 8.
    EXPECT_EQ(bytesOf(*base64Decode(static_cast<const char*>(nullptr), 8)), Bytes());
}

// Characters outside the alphabet are not reported; they decode as the value 0, also when
// their code is beyond the byte range or negative as a char.
TEST(Base64, CharactersOutsideTheAlphabetDecodeAsZero) {
    // In the line break case the characters count as 0 and 16, so the first byte takes six zero
    // bits and the top two bits of 010000, which makes 0x01. U+0142 has the low byte 0x42, "B",
    // and would give other bytes if its code were cut down.
    const struct {
        const char* name;
        std::u16string text;
        Bytes bytes;
    } cases[] = {
        {"bytes above 127", u"\u00FF\u00FF\u00FF\u00FF", {0, 0, 0}},
        {"line break", u"\nQ==", {0x01}},
        {"code beyond a byte", u"\u0142\u0142\u0142\u0142", {0, 0, 0}},
        {"highest code", u"\uFFFF\uFFFFAB", {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytesOf(*base64Decode(c.text.data(), static_cast<std::int32_t>(c.text.size()))),
                  c.bytes);
    }
    std::string allBytes;
    for (int c = 0; c < 256; ++c) {
        allBytes.push_back(static_cast<char>(c));
    }
    // Every byte value, as signed chars: no lookup outside the table, the size is exact.
    EXPECT_EQ(decode(allBytes)->getSize(), 192);
    EXPECT_EQ(bytesOf(*decode("\x80\xFF\xC3\xA9")), (Bytes{0, 0, 0}));
}

// Hands out owned blocks and remembers the sizes asked for.
class CRecordingMemoryManager : public CObject, public IMemoryManager {
public:
    P<IMemoryBlock> getMemoryBlock(std::int32_t size) override {
        requests.push_back(size);
        P<IMemoryBlock> block = newObject<CMemoryBlock>(size);
        block->fill(0xCD);
        // Holding a reference keeps the block alive, so the later comparison of addresses is
        // meaningful.
        last = block;
        return block;
    }
    void releaseCachedBlocks() override {}
    std::uint32_t getCachedSize() override { return 0; }

    std::vector<std::int32_t> requests;
    P<IMemoryBlock> last;
};

TEST(Base64, DecodesIntoABlockOfTheMemoryManager) {
    const P<CRecordingMemoryManager> manager = newObject<CRecordingMemoryManager>();
    const P<IMemoryBlock> block = base64Decode("YWI=YQ==", 8, manager.get());
    // The block is asked for once, at 3 bytes for each of the two groups, before padding is taken
    // into account. The same block is then returned with only the 3 decoded bytes.
    EXPECT_EQ(manager->requests, std::vector<std::int32_t>{6});
    EXPECT_EQ(block.get(), manager->last.get());
    EXPECT_EQ(bytesOf(*block), bytesOf("aba"));
}

// Random data of many lengths, encoded and decoded here and by coreutils.
TEST(HexBase64, AgreeWithCoreutils) {
    if (!run("command -v base64 od")) {
        GTEST_SKIP() << "coreutils base64 and od are not available";
    }
    // The process id in the name keeps test processes that run in parallel apart.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("vanto-hexbase64-" + std::to_string(static_cast<long>(::getpid())) + ".bin");
    // The fixed seed repeats the same data in each run, so a failing length can be reproduced.
    std::mt19937 random(20240607);
    std::vector<std::size_t> lengths;
    // Lengths 0 to 20 meet every remainder modulo 3 and thus each form of padding.
    for (std::size_t n = 0; n <= 20; ++n) {
        lengths.push_back(n);
    }
    for (const std::size_t n : {255u, 256u, 257u, 1000u, 4096u, 65537u}) {
        lengths.push_back(n);
    }
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(::testing::Message() << length << " bytes");
        Bytes data(length);
        for (auto& byte : data) {
            byte = static_cast<std::uint8_t>(random());
        }
        {
            // The inner scope closes the stream, so the bytes are in the file before a command
            // reads it.
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(data.data()),
                      static_cast<std::streamsize>(data.size()));
        }
        const auto size = static_cast<std::int32_t>(data.size());
        // Without -w0 the tool would break its output into lines. For od, -v prints repeated rows
        // instead of shortening them to "*", -An leaves out the offsets, and tr removes the
        // separators.
        const std::optional<std::string> base64 = run("base64 -w0 '" + file.string() + "'");
        const std::optional<std::string> hex =
            run("od -An -v -tx1 '" + file.string() + "' | tr -d ' \\n'");
        ASSERT_TRUE(base64 && hex);

        EXPECT_EQ(base64Encode(data.data(), size).toStdString(), *base64);
        EXPECT_EQ(bytesOf(*decode(*base64)), data);
        EXPECT_EQ(hexEncode(data.data(), size).toStdString(), *hex);
        const P<CMemoryBlock> block = newObject<CMemoryBlock>(0);
        hexDecode(String::fromLatin1(hex->data(), static_cast<std::int32_t>(hex->size())), *block,
                  0);
        EXPECT_EQ(bytesOf(*block), data);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace vanto
