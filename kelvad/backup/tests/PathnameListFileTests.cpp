/*
 * Checks how CPathnameListFile turns UTF-16 bytes into a list of paths, taken from memory through
 * LoadFromBytes or from disk through Load. The helper utf16 builds the input in either byte order,
 * and pathsOf reads the result back through GetCount and GetAt to compare it with the expected
 * paths. The tests that need real files share a fixture that makes a folder, writes the bytes
 * there and removes the folder afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/backup/PathnameListFile.h"
#include "vanto/core/Exception.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The text as UTF-16 bytes in the byte order given, with a byte-order mark in front when asked.
Bytes utf16(const std::u16string& text, bool bigEndian, bool mark) {
    Bytes bytes;
    // Splits the unit by arithmetic instead of copying memory, so the result does not depend on
    // the byte order of the machine: 0xFEFF becomes FF FE in little-endian and FE FF in
    // big-endian.
    const auto put = [&](char16_t unit) {
        const auto low = static_cast<std::uint8_t>(unit & 0xFF);
        const auto high = static_cast<std::uint8_t>(unit >> 8);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    };
    if (mark) {
        put(0xFEFF);
    }
    for (const char16_t unit : text) {
        put(unit);
    }
    return bytes;
}

std::vector<std::u16string> pathsOf(CPathnameListFile& list) {
    std::vector<std::u16string> paths;
    for (int i = 0; i < list.GetCount(); ++i) {
        paths.push_back(list.GetAt(i));
    }
    return paths;
}

std::string utf8(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return out;
}

struct ListCase {
    const char* name;
    Bytes bytes;
    std::vector<std::u16string> paths;
};

TEST(PathnameListFile, ReadsBothByteOrdersTrimsLinesAndKeepsAnUnmarkedFirstCharacter) {
    // The last path holds a character beyond 16 bits, which takes two units; both have to come
    // through in order.
    const std::u16string lines = u"/home/anna/Fotos\n/media/usb/Größe 日本\n/tmp/a\U0001F600b";
    const std::vector<std::u16string> expected = {u"/home/anna/Fotos", u"/media/usb/Größe 日本",
                                                  u"/tmp/a\U0001F600b"};
    // The mark and five units make 12 bytes. The 13th is half a unit and must not add a character
    // to "/b".
    Bytes odd = utf16(u"/a\n/b", false, true);
    odd.push_back(0x41);
    const ListCase cases[] = {
        {"little-endian with mark", utf16(lines, false, true), expected},
        {"big-endian with mark", utf16(lines, true, true), expected},
        // Without a mark the first character belongs to the first path.
        {"little-endian without mark", utf16(lines, false, false), expected},
        {"CR LF, blank lines and lines of spaces",
         utf16(u"\r\n  /home/anna/Fotos  \r\n\r\n   \r\n\t/media/x\r\n\n", false, true),
         {u"/home/anna/Fotos", u"/media/x"}},
        {"big-endian CR LF", utf16(u"/a\r\n/b\r\n", true, true), {u"/a", u"/b"}},
        {"an odd final byte is ignored", odd, {u"/a", u"/b"}},
        {"only the mark", utf16(u"", false, true), {}},
        {"one byte", Bytes{0x2F}, {}},
        {"empty", Bytes{}, {}},
    };
    for (const ListCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        CPathnameListFile list;
        list.LoadFromBytes(entry.bytes.data(), entry.bytes.size());
        const std::vector<std::u16string> paths = pathsOf(list);
        // The loop below indexes the expected paths by the count of the paths read, so a different
        // count has to end the test here.
        ASSERT_EQ(paths.size(), entry.paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i], entry.paths[i]) << utf8(paths[i]);
        }
    }
}

class PathnameListFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_folder =
            std::filesystem::temp_directory_path() / ("tw-pathlist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::u16string Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path file = m_folder / name;
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before its path is returned. With no bytes the file is still created, empty.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file.u16string();
    }

    std::filesystem::path m_folder;
};

TEST_F(PathnameListFileOnDisk, LoadsFilesAppendsAndRefusesWhatCannotBeRead) {
    const std::u16string lines = u"/srv/Daten\r\n/home/björn/Musik\r\n";
    CPathnameListFile little;
    ASSERT_TRUE(little.Load(Write("le.txt", utf16(lines, false, true))));
    CPathnameListFile big;
    ASSERT_TRUE(big.Load(Write("list with spaces.txt", utf16(lines, true, true))));
    EXPECT_EQ(pathsOf(little), pathsOf(big));
    ASSERT_EQ(little.GetCount(), 2);
    EXPECT_EQ(little.GetAt(1), u"/home/björn/Musik");

    // A second file appends its paths.
    ASSERT_TRUE(little.Load(Write("more.txt", utf16(u"/opt/x", false, true))));
    EXPECT_EQ(little.GetCount(), 3);
    EXPECT_EQ(little.GetAt(2), u"/opt/x");

    CPathnameListFile empty;
    EXPECT_TRUE(empty.Load(Write("empty.txt", {})));
    EXPECT_EQ(empty.GetCount(), 0);

    CPathnameListFile refused;
    EXPECT_FALSE(refused.Load((m_folder / "missing.txt").u16string()));
    EXPECT_FALSE(refused.Load(m_folder.u16string())) << "a folder is no list";
    EXPECT_EQ(refused.GetCount(), 0);
}

// With one path in the list 0 is the only valid index; 1 equals the count and is already outside.
TEST(PathnameListFile, AnIndexOutOfRangeIsRefused) {
    CPathnameListFile list;
    const Bytes bytes = utf16(u"/a", false, true);
    list.LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_EQ(list.GetAt(0), u"/a");
    EXPECT_THROW(list.GetAt(-1), vanto::CInvalidArgError);
    EXPECT_THROW(list.GetAt(1), vanto::CInvalidArgError);
}

}  // namespace
