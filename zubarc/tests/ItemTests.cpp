/*
 * Checks how files on disk are described as archive items and read as streams, along with the path
 * and time conversions behind that. The conversions are tested with fixed values at their limits,
 * the rest with real files, links and pipes in a TempFolder that vanishes with the test. Items
 * take size, times and attributes when they are built and open the content only in createStream(),
 * so the errors of the two steps are tested apart.
 */
#include "zubarc/Error.h"
#include "zubarc/FileItems.h"
#include "zubarc/FileStreams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace zubarc::test {
namespace {

// A folder of its own for each test, removed with all its content when the object goes out of
// scope, also after a failed ASSERT.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp() writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zubarc-items-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

TEST(LongPaths, rewritingTable) {
    // 3 + 237 = 240 characters. The UNC path (9 + 231) and the prefixed one (7 + 233) have the
    // same length, so the added x makes each of them 241.
    const std::wstring drive = L"C:\\" + std::wstring(237, L'a');
    const std::wstring unc = L"\\\\server\\" + std::wstring(231, L'b');
    const std::wstring prefixed = L"\\\\?\\C:\\" + std::wstring(233, L'c');
    struct Case {
        std::wstring in;
        std::wstring out;
    };
    // Short paths stay as they are, and so do relative ones and those that already carry the
    // prefix. A long UNC path loses one of its two leading backslashes, since the other one
    // separates UNC from the server name.
    const Case cases[] = {
        {drive.substr(0, 239), drive.substr(0, 239)},
        {drive + L"x", L"\\\\?\\" + drive + L"x"},
        {unc + L"x", L"\\\\?\\UNC" + unc.substr(1) + L"x"},
        {prefixed + L"x", prefixed + L"x"},
        {std::wstring(240, L'r'), std::wstring(240, L'r')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toLongPath(c.in), c.out) << c.in.size();
    }
}

TEST(ItemTimes, conversions) {
    // Archive times count nanoseconds from the start of 1900, which is -2208988800 in Unix time.
    // One second earlier cannot be expressed and becomes 0.
    EXPECT_EQ(unixTimeToArchiveTime(-2208988801LL, 0), 0u);
    EXPECT_EQ(unixTimeToArchiveTime(-2208988800LL, 5), 5u);
    EXPECT_EQ(unixTimeToArchiveTime(0, 1), 2208988800ULL * 1000000000ULL + 1);
    EXPECT_EQ(fileTimeToArchiveTime(94354848000000000ULL - 1), 0u);
    // File times count steps of 100 ns from 1601; 94354848000000000 of them lead up to 1900. Three
    // steps more are 300 ns.
    EXPECT_EQ(fileTimeToArchiveTime(94354848000000000ULL + 3), 300u);
    // Too large for the range, so the result stops at the largest multiple of 100 that a signed
    // 64-bit number can hold instead of wrapping around.
    EXPECT_EQ(fileTimeToArchiveTime(~0ULL), 92233720368547758ULL * 100);
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    archiveTimeToUnix(unixTimeToArchiveTime(1700000000, 123456789), seconds, nanoseconds);
    EXPECT_EQ(seconds, 1700000000);
    EXPECT_EQ(nanoseconds, 123456789u);
}

TEST(FileItems, describeFilesFoldersAndLinks) {
    TempFolder temp;
    const std::string file = temp.path() + "/.hidden";
    std::ofstream(file) << "twelve bytes";
    chmod(file.c_str(), 0440);
    // utimensat() takes the access time first and the write time second. The times are set after
    // the content is written, because writing would move them again.
    const timespec times[2] = {{1000, 1}, {2000, 999999999}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
    const CWin32FileArchiveItem item(file, "dir/.hidden");
    EXPECT_EQ(item.getKind(), kItemFile);
    EXPECT_EQ(item.getSize(), 12u);
    EXPECT_EQ(item.getLastWriteTime(), unixTimeToArchiveTime(2000, 999999999));
    EXPECT_EQ(item.getLastAccessTime(), unixTimeToArchiveTime(1000, 1));
    const ItemFacts facts = readItemFacts(item.getExtraData());
    // Read-only comes from the mode 0440, which has no write bit, and hidden from the dot that
    // starts the name.
    EXPECT_EQ(facts.attributes, kAttrArchive | kAttrReadOnly | kAttrHidden);
    EXPECT_TRUE(facts.hasMode);
    EXPECT_EQ(facts.mode, 0440u);
    const ExtraDataEntry* windows = item.getExtraData().find(kBlockStandard, kBlockWindows);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(loadU32(windows->data.data() + 4), kNoSddl);

    const CWin32FolderArchiveItem folder(temp.path() + "/", "top");
    // The slash at the end of the given path is dropped.
    EXPECT_EQ(folder.getPath(), temp.path());
    EXPECT_EQ(folder.getKind(), kItemFolder);
    EXPECT_EQ(readItemFacts(folder.getExtraData()).attributes & kAttrDirectory, kAttrDirectory);

    // The target does not exist, so the item must describe the link itself and not follow it. Its
    // size is the length of the target's text, 14, and its stream delivers that text.
    symlink("target/of/link", (temp.path() + "/link").c_str());
    CWin32FileArchiveItem link(temp.path() + "/link", "link");
    EXPECT_EQ(link.getSize(), 14u);
    EXPECT_EQ(readItemFacts(link.getExtraData()).attributes & kAttrReparsePoint, kAttrReparsePoint);
    // Streams are given back through release(), hence the deleter in place of a plain delete.
    std::unique_ptr<IStream, void (*)(IStream*)> stream(link.createStream(),
                                                        [](IStream* s) { s->release(); });
    char text[32] = {};
    EXPECT_EQ(stream->read(text, 32), 14);
    EXPECT_STREQ(text, "target/of/link");

    try {
        CWin32FileArchiveItem missing(temp.path() + "/missing", "missing");
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 6);
        EXPECT_STREQ(error.getMessage(), "CWin32FileArchiveItem: Error opening file.");
    }
}

TEST(FileStreams, partsOfFiles) {
    TempFolder temp;
    const std::string nine = temp.path() + "/nine";
    std::ofstream(nine) << "ZUBBACKUP";
    CWin32MultiPartFileStream stream;
    // A part that starts at offset 9 of a 9-byte file: valid, and empty. The -1 takes the file
    // from the offset to its end.
    stream.setPart(nine, false, 9, -1);
    stream.beginPart(-1);
    EXPECT_EQ(stream.getSize(), 0);
    EXPECT_TRUE(stream.isAtEnd());
    // The second argument marks the last part. Offset 2 leaves 7 of the 9 bytes.
    stream.setPart(nine, true, 2, -1);
    stream.beginPart(-1);
    EXPECT_EQ(stream.getPartNumber(), 1);
    char text[8] = {};
    EXPECT_EQ(stream.read(text, 7), 7);
    EXPECT_STREQ(text, "BBACKUP");
    EXPECT_TRUE(stream.isEndOfStream());
    // Positions count from the start of the part, not of the file: 3 in the part is byte 5 of the
    // file, the C.
    stream.seek(3);
    EXPECT_EQ(stream.read(text, 1), 1);
    EXPECT_EQ(text[0], 'C');
    try {
        // The part has 7 bytes, so 8 lies past its end even though the file itself is 9 bytes
        // long.
        stream.seek(8);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 1);
    }
    try {
        stream.beginPart(-1);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 8);
        EXPECT_STREQ(error.getMessage(), "CWin32MultiPartFileStream: no more parts");
    }
    CWin32MultiPartFileStream missing;
    // Naming a file that does not exist is no error yet; it is opened, and fails, in beginPart().
    missing.setPart(temp.path() + "/none", true, 0, -1);
    try {
        missing.beginPart(-1);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 6);
    }
}

// A named pipe in a tree to back up has no bytes of its own: opening it for reading would wait
// for a writer that never comes, and the backup with it. Only regular files are opened.
TEST(FileStreams, aNamedPipeIsRefusedAtOnce) {
    TempFolder temp;
    const std::string pipe = temp.path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Should the open wait after all, a writer comes after two seconds and the test fails
    // instead of hanging.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // With O_NONBLOCK this open fails at once when no reader has the pipe open, so the thread
        // cannot hang in the good case.
        const int handle = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (handle >= 0) {
            ::close(handle);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    CWin32FileStream stream;
    try {
        stream.open(pipe);
        ADD_FAILURE() << "a named pipe was opened as a file";
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), kOpenFailed);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Stands outside the try block: a pipe can be described as an item, and only asking for its
    // stream is refused.
    CWin32FileArchiveItem item(pipe, "pipe");
    try {
        std::unique_ptr<IStream, void (*)(IStream*)> opened(
            item.createStream(), [](IStream* stream) { stream->release(); });
        ADD_FAILURE() << "the item of a named pipe gave a stream";
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), kOpenFailed);
    }
    // Joined after the time has been checked, as the thread sleeps for two seconds in any case.
    writer.join();
    // A regular file still opens, and an empty one reads as empty.
    const std::string empty = temp.path() + "/empty";
    std::ofstream(empty).close();
    CWin32FileStream regular;
    regular.open(empty);
    char byte = 0;
    EXPECT_EQ(regular.read(&byte, 1), 0);
}

}  // namespace
}  // namespace zubarc::test
