/*
 * Checks the buffered file class DC_File on real files in a temporary folder. Most tests choose a
 * small buffer, so that a few dozen bytes cross buffer borders, and compare the bytes on disk or
 * read back with a counting pattern. A subclass makes chosen buffer writes fail, to show when an
 * error reaches the caller: in the write that fills a buffer, or only in the close that flushes
 * the rest.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/scsi/DC_File.h"

namespace {

namespace fsys = std::filesystem;

class DCFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test programs that run at the same time out of each
        // other's folders.
        m_folder = fsys::temp_directory_path() /
                   ("tw-dcfile-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fsys::remove_all(m_folder);
        fsys::create_directories(m_folder);
    }
    void TearDown() override { fsys::remove_all(m_folder); }

    std::string path(const char* name) const { return (m_folder / name).string(); }
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // vector.
    static std::vector<uint8_t> contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Each byte is start plus its offset, wrapping after 255, so in data of up to 256 bytes a
    // value tells its position.
    static std::vector<uint8_t> counting(size_t n, uint8_t start = 0) {
        std::vector<uint8_t> data(n);
        std::iota(data.begin(), data.end(), start);
        return data;
    }

    fsys::path m_folder;
};

// A file whose buffer writes fail as scripted (by call number, from 1).
class CFailingFile : public DC_File {
public:
    std::vector<int> failingCalls;
    int calls = 0;

protected:
    bool writeAt(int64_t offset, const uint8_t* data, size_t length) override {
        // Counted before the lookup, so the first write is call 1. Calls that are not listed go to
        // the real write.
        ++calls;
        if (std::find(failingCalls.begin(), failingCalls.end(), calls) != failingCalls.end()) {
            // The error has to be set before returning false, since getLastErrorText is expected
            // to give its text.
            setFileError(ENOSPC);
            return false;
        }
        return DC_File::writeAt(offset, data, length);
    }
};

TEST_F(DCFileTest, ClosedFileRefusesReadsAndWrites) {
    DC_File file;
    uint8_t bytes[10] = {};
    EXPECT_FALSE(file.write(bytes, 10));
    EXPECT_FALSE(file.read(bytes, 10));
    EXPECT_EQ(file.tell(), -1);
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.open(path("missing/x"), DC_File::openRead));
    EXPECT_NE(file.getLastErrorText(), "");
}

TEST_F(DCFileTest, WritingOneAndAHalfBuffersLeavesExactlyThatLength) {
    const auto data = counting(96);
    DC_File file;
    ASSERT_TRUE(file.open(path("a.bin"), DC_File::openCreate, 64));
    ASSERT_TRUE(file.write(data.data(), 40));
    // The first 40 bytes stay in the 64-byte buffer. These 56 fill it with 24 and leave 32 for
    // close to flush; a close that wrote the whole buffer would make the file 128 bytes long, not
    // 96.
    ASSERT_TRUE(file.write(data.data() + 40, 56));
    EXPECT_EQ(file.tell(), 96);
    ASSERT_TRUE(file.close());
    EXPECT_EQ(contents(path("a.bin")), data);
}

TEST_F(DCFileTest, ReadsPastTheEndGiveZerosAndSucceed) {
    const auto data = counting(100, 1);
    std::ofstream(path("r.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), 100);
    DC_File file;
    ASSERT_TRUE(file.open(path("r.bin"), DC_File::openRead, 32));
    // The EEh filling proves that read itself stores the 50 zeros past the end instead of leaving
    // the caller's bytes alone.
    std::vector<uint8_t> back(150, 0xEE);
    ASSERT_TRUE(file.read(back.data(), 150));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_TRUE(std::all_of(back.begin() + 100, back.end(), [](uint8_t b) { return b == 0; }));
    // The position counts the zeros too and so lies beyond the 100 bytes of the file.
    EXPECT_EQ(file.tell(), 150);
}

TEST_F(DCFileTest, SeekFromTheCurrentPositionAfterReading) {
    const auto data = counting(200);
    std::ofstream(path("s.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), 200);
    DC_File file;
    ASSERT_TRUE(file.open(path("s.bin"), DC_File::openRead, 64));
    uint8_t ten[10];
    ASSERT_TRUE(file.read(ten, 10));
    EXPECT_EQ(file.tell(), 10);
    // The second argument is the origin: 0 start, 1 current position, 2 end. The current position
    // is the caller's 10, not the 64 bytes a filled buffer would have taken from disk, so the
    // target is 110.
    ASSERT_TRUE(file.seek(100, 1));
    EXPECT_EQ(file.tell(), 110);
    uint8_t one = 0;
    ASSERT_TRUE(file.read(&one, 1));
    EXPECT_EQ(one, 110);
    ASSERT_TRUE(file.seek(-5, 2));
    ASSERT_TRUE(file.read(&one, 1));
    EXPECT_EQ(one, 195);
    EXPECT_FALSE(file.seek(-1, 0));
    ASSERT_TRUE(file.rewind());
    ASSERT_TRUE(file.read(&one, 1));
    EXPECT_EQ(one, 0);
    // The single read after the rewind moved the position to 1, so the block starts with the value
    // 1.
    const uint8_t* block = file.readBlock(20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(file.readBlock(0x10000), nullptr);
}

TEST_F(DCFileTest, OverwriteInTheMiddleKeepsTheRestAndAppendAtTheEnd) {
    const auto data = counting(100);
    std::ofstream(path("u.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), 100);
    DC_File file;
    ASSERT_TRUE(file.open(path("u.bin"), DC_File::openUpdate, 16));
    // Offset 40 lies inside the 16-byte stretch from 32 to 47, so the 13 bytes around the mark
    // must survive the buffer's write.
    ASSERT_TRUE(file.seek(40, 0));
    const uint8_t mark[3] = {0xA1, 0xA2, 0xA3};
    ASSERT_TRUE(file.write(mark, 3));
    ASSERT_TRUE(file.seekToEnd());
    ASSERT_TRUE(file.write(mark, 3));
    ASSERT_TRUE(file.close());
    auto expected = data;
    std::copy(mark, mark + 3, expected.begin() + 40);
    expected.insert(expected.end(), mark, mark + 3);
    EXPECT_EQ(contents(path("u.bin")), expected);
}

// A failed buffer write makes the write fail even when later buffers succeed.
TEST_F(DCFileTest, WriteReportsEveryFailedBufferNotOnlyTheLast) {
    CFailingFile file;
    file.failingCalls = {1};
    ASSERT_TRUE(file.open(path("f.bin"), DC_File::openCreate, 8));
    const auto data = counting(30);
    // 30 bytes fill three buffers of 8 and leave 6. The failed first one does not stop the other
    // two, hence 3 calls, but its error still decides the result.
    EXPECT_FALSE(file.write(data.data(), 30)) << "the first of three buffers failed";
    EXPECT_EQ(file.calls, 3);
    EXPECT_EQ(file.getLastErrorText(), std::strerror(ENOSPC));
    // Two more bytes bring the remaining 6 to a full buffer of 8, and that write is not on the
    // failing list.
    EXPECT_TRUE(file.write(data.data(), 2)) << "later writes start clean";
    EXPECT_TRUE(file.close());
}

// A failed final write is reported, and the file is closed all the same.
TEST_F(DCFileTest, CloseAfterAFailedFinalWriteClosesAndReports) {
    CFailingFile file;
    file.failingCalls = {1};
    ASSERT_TRUE(file.open(path("c.bin"), DC_File::openCreate, 64));
    const auto data = counting(10);
    // Succeeds because 10 bytes fit into the 64-byte buffer; the first write to disk, the one that
    // fails, comes with close.
    ASSERT_TRUE(file.write(data.data(), 10));
    EXPECT_FALSE(file.close());
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.close()) << "nothing left to do";
}

TEST_F(DCFileTest, SizesDeletionAndTheNoWaitCommands) {
    DC_File file;
    ASSERT_TRUE(file.open(path("d.bin"), DC_File::openCreate, 16));
    const auto data = counting(40);
    ASSERT_TRUE(file.write(data.data(), 40));
    // The size is that on disk: of 40 bytes, 2 * 16 are written and 8 still wait in the buffer.
    EXPECT_EQ(file.fileSize(), 32u) << "two full buffers are on disk, the rest is buffered";
    EXPECT_GT(file.freeDiskSpace(), 0u);
    EXPECT_EQ(file.fileName(), path("d.bin"));
    EXPECT_EQ(file.baseName(), "d");
    EXPECT_EQ(file.extension(), ".bin");
    file.SetNoWait();
    EXPECT_EQ(file.PollCommand(), 0);
    EXPECT_TRUE(file.closeAndDelete());
    EXPECT_FALSE(fsys::exists(path("d.bin")));
    // The file is closed and gone by now, so a second deletion reports failure.
    EXPECT_FALSE(file.closeAndDelete());
}

}  // namespace
