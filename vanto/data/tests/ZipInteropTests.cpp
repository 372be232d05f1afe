// Zip archives exchanged with outside tools as users' files would be: archives that Python's
// zipfile writes (zip64 ones too, with more than 65,535 entries or an entry past 4 GiB) read
// back byte for byte; archives the writer makes pass unzip, bsdtar and Python; damaged
// archives give archive errors, never wrong bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PythonRunner.h"
#include "ZipTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/ZipWriter.h"

namespace vanto {
namespace {

namespace fs = std::filesystem;
using archive::CArchiveException;
using archive::IArchiveFileObject;
using archive::IArchiveInStream;
using archive::zip::CZipReader;
using archive::zip::CZipWriter;
using testing::addEntry;
using testing::bytesOf;
using testing::fileUri;
using testing::memoryStream;
using testing::noise;
using testing::readAll;
using testing::runProgram;
using testing::runPython;
using testing::TemporaryFolder;
using testing::uriOf;

// Entry name to content; names ending in "/" are folders.
using Entries = std::map<std::string, std::string>;

// Files and folders of every kind the archives must carry: text and data, an empty file,
// UTF-8 names, empty folders (one inside another folder).
const Entries kTree = {
    {"readme.txt", "plain text\n"},
    {"data/noise.bin", noise(150000, 11)},
    {"data/text.log", std::string(40000, 'l') + "end\n"},
    {"empty.txt", ""},
    {"\xC3\xBC"
     "bersicht/\xE2\x82\xAC-\xE6\x97\xA5\xE6\x9C\xAC.txt",
     "euro and nihon"},
    {"empty-folder/", ""},
    {"outer/inner-empty/", ""},
};

// What a reader lists: every entry with the content of its stream.
Entries entriesOf(CZipReader& reader) {
    // Collects into a map, so the order of the entries in the archive plays no part when the
    // result is compared with kTree.
    Entries found;
    // Starts from the first entry, even if the caller has already moved the reader on.
    reader.reset();
    while (reader.hasMore()) {
        auto* entry = interfaceCast<IArchiveFileObject>(reader.next().get());
        const P<IURI> uri = entry->getUri();
        // Drops the leading slash of the path: "/data/text.log" becomes "data/text.log". A folder
        // keeps its closing slash and so matches the form used in Entries.
        const std::string name = uri->getPath().toStdString().substr(1);
        if (entry->isFolder()) {
            found[name] = "";
            continue;
        }
        const P<IArchiveInStream> stream = reader.createInStream(*uri);
        found[name] = readAll(*stream);
        stream->close();
        // The size that the entry declares must agree with the bytes its stream delivered; the
        // comparison with kTree alone would not notice a wrong declared size.
        EXPECT_EQ(entry->getSize(), static_cast<std::int64_t>(found[name].size())) << name;
    }
    return found;
}

// What an extracted folder holds, in the same form: files with content, folders with "/".
Entries treeOf(const fs::path& root) {
    // The walk takes in subfolders, and each folder gets an item of its own, even when it only
    // holds files. Compare the result with withParentFolders(), not with the bare entries.
    Entries found;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(item.path(), root).string();
        if (item.is_directory()) {
            found[name + "/"] = "";
        } else {
            found[name] = testing::readFile(item.path());
        }
    }
    return found;
}

// The entries with the folders that their paths imply, as extraction creates them.
Entries withParentFolders(const Entries& entries) {
    Entries all = entries;
    for (const auto& [name, content] : entries) {
        // Each slash that is not the last character ends the name of a parent. In
        // "outer/inner-empty/" (18 characters) the slash at 5 adds "outer/"; the one at 17 fails
        // 17 + 1 < 18 and ends the loop, as that folder is in the map already.
        for (std::size_t slash = name.find('/');
             slash != std::string::npos && slash + 1 < name.size();
             slash = name.find('/', slash + 1)) {
            all[name.substr(0, slash + 1)] = "";
        }
    }
    return all;
}

// Names must not be empty, because back() is called on them. Parents are made for every file, so
// the order of the entries does not matter.
void writeTree(const fs::path& root, const Entries& entries) {
    for (const auto& [name, content] : entries) {
        if (name.back() == '/') {
            fs::create_directories(root / name);
        } else {
            fs::create_directories((root / name).parent_path());
            testing::writeFile(root / name, content);
        }
    }
}

P<CZipWriter> writerWith(const Entries& entries) {
    const P<CZipWriter> writer = newObject<CZipWriter>();
    for (const auto& [name, content] : entries) {
        addEntry(*writer, name, content);
    }
    return writer;
}

// Python writes the folder's tree: empty folders as folder entries, files stored or deflated
// in turn (or as the method says). With small zip64 limits it writes zip64 extra fields and
// end records even for a small archive.
const std::string kPythonWriteTree = R"(
import os, sys, zipfile
archive, root, method, small_limits = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == '1'
if small_limits:
    zipfile.ZIP64_LIMIT = 10
    zipfile.ZIP_FILECOUNT_LIMIT = 2
methods = {'stored': [zipfile.ZIP_STORED], 'deflated': [zipfile.ZIP_DEFLATED],
           'mixed': [zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED]}[method]
with zipfile.ZipFile(archive, 'w') as z:
    count = 0
    for d, dirs, names in sorted(os.walk(root)):
        if not dirs and not names and d != root:
            z.write(d, os.path.relpath(d, root))
        for n in sorted(names):
            full = os.path.join(d, n)
            z.write(full, os.path.relpath(full, root), compress_type=methods[count % len(methods)])
            count += 1
)";

TEST(ZipInterop, ReadsWhatPythonWritesByteForByte) {
    const TemporaryFolder folder;
    writeTree(folder.path() / "tree", kTree);
    // With "1", Python's limits drop to 10 bytes and 2 files. The tree has seven entries and files
    // longer than 10 bytes, so both zip64 size fields and zip64 end records appear.
    const struct {
        const char* method;
        const char* smallZip64Limits;
        bool prefixed;  // a program stands before the archive, as in self-extracting ones
    } cases[] = {{"stored", "0", false}, {"deflated", "0", false}, {"mixed", "0", false},
                 {"mixed", "1", false},  {"mixed", "0", true},     {"mixed", "1", true}};
    for (const auto& c : cases) {
        // The label also names the archive file, so it has to differ from case to case.
        const std::string label = std::string(c.method) + " zip64=" + c.smallZip64Limits +
                                  (c.prefixed ? " prefixed" : "");
        const fs::path archive = folder.path() / (label + ".zip");
        const auto result = runPython(
            kPythonWriteTree,
            {archive.string(), (folder.path() / "tree").string(), c.method, c.smallZip64Limits});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        if (c.prefixed) {
            // The offsets inside the archive still count from its old start and are now all 4321
            // bytes short. The reader has to work out the shift by itself. The archive is read
            // completely before the same file is written anew.
            testing::writeFile(archive, noise(4321, 5) + testing::readFile(archive));
        }
        const P<CZipReader> reader = newObject<CZipReader>();
        reader->load(*fileUri(archive));
        EXPECT_EQ(entriesOf(*reader), kTree) << label;
    }
}

// The content Python and the tests agree on for entry i of a large archive.
std::string manyName(int i) {
    // For example, 65535 gives "d35/n65535-", then u with diaeresis as two UTF-8 bytes, then
    // ".txt". The Python scripts below build the same names, so both sides must change together.
    return "d" + std::to_string(i % 100) + "/n" + std::to_string(i) + "-\xC3\xBC.txt";
}

// The number is repeated i % 5 times: 7 gives "7:7:", and each multiple of 5 gives an empty file.
// Content that names its entry shows at once when a stream belongs to another one.
std::string manyContent(int i) {
    std::string content;
    for (int k = 0; k < i % 5; ++k) {
        content += std::to_string(i) + ":";
    }
    return content;
}

// Above 65,535, the most that the 16-bit count in the plain end record can express, so the true
// count has to come from the zip64 record.
constexpr int kManyEntries = 70000;

TEST(ZipInterop, ReadsSeventyThousandEntriesThatPythonWrites) {
    const TemporaryFolder folder;
    const fs::path archive = folder.path() / "many.zip";
    // Entries with an odd number are deflated, the others stored, so both ways of reading are used
    // on both sides of the 65,535 line.
    const auto result = runPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for i in range(int(sys.argv[2])):
        z.writestr('d%d/n%d-\u00fc.txt' % (i % 100, i), ('%d:' % i) * (i % 5),
                   compress_type=zipfile.ZIP_DEFLATED if i % 2 else zipfile.ZIP_STORED)
)",
                                  {archive.string(), std::to_string(kManyEntries)});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const P<CZipReader> reader = newObject<CZipReader>();
    reader->load(*fileUri(archive));
    ASSERT_EQ(reader->getCount(), kManyEntries);
    // Counts along with the reader: entries must come in the order in which they were written, as
    // entry i is compared with the name and content made from i.
    int i = 0;
    int wrong = 0;
    while (reader->hasMore()) {
        auto* entry = interfaceCast<IArchiveFileObject>(reader->next().get());
        const std::string name = entry->getUri()->getPath().toStdString().substr(1);
        const P<IArchiveInStream> stream = reader->createInStream(*entry->getUri());
        const std::string content = readAll(*stream);
        stream->close();
        if (name != manyName(i) || content != manyContent(i)) {
            ADD_FAILURE() << "entry " << i << ": " << name;
            // Stops after ten bad entries so that a general fault does not print 70,000 failures.
            // The break comes before ++i, so the count check after the loop fails too.
            if (++wrong == 10) {
                break;
            }
        }
        ++i;
    }
    EXPECT_EQ(i, kManyEntries);
    // Entries are found by path, whatever their place.
    for (const int k : {0, 65535, 65536, kManyEntries - 1}) {
        const P<IArchiveInStream> stream =
            reader->createInStream(*uriOf("zipfile:/" + manyName(k)));
        ASSERT_NE(stream, nullptr) << k;
        EXPECT_EQ(readAll(*stream), manyContent(k));
    }
}

// An entry a little past 4 GiB: zero bytes with marks at the start, across the 4 GiB line
// and at the end, so that a size or offset cut to 32 bits shows.
constexpr std::int64_t kHugeSize = (std::int64_t{4} << 30) + (std::int64_t{3} << 20) + 5;
// "ACROSS" starts two bytes below 4 GiB: "AC" lies under the line and "ROSS" begins exactly on it.
// "end" fills the last three bytes, so writing the marks alone gives a file of kHugeSize bytes.
const std::vector<std::pair<std::int64_t, std::string>> kHugeMarks = {
    {0, "start"}, {(std::int64_t{1} << 32) - 2, "ACROSS"}, {kHugeSize - 3, "end"}};

// Whether the folder's disk can take the huge archives (they are sparse where the file system
// allows, but need not be).
bool roomForHugeArchives(const fs::path& folder) {
    // Six GiB leave some room above the entry of a little over four. Callers skip their test when
    // this is false.
    return fs::space(folder).available > (std::int64_t{6} << 30);
}

// Reads the huge entry through the stream and checks every byte against the marks.
void expectHugeContent(IInStream& stream) {
    // Works through the stream in blocks of up to 1 MiB, since the whole entry should not be held
    // in memory. For each block the expected bytes are built from the marks and compared at once.
    std::vector<char> buffer(1 << 20);
    std::vector<char> expected(buffer.size());
    std::int64_t position = 0;
    // A read may deliver less than the buffer holds, so everything below uses got and not the
    // buffer size. Zero or a negative result ends the loop.
    for (std::int32_t got;
         (got = stream.read(buffer.data(), static_cast<std::int32_t>(buffer.size()))) > 0;) {
        std::fill(expected.begin(), expected.begin() + got, '\0');
        for (const auto& [at, mark] : kHugeMarks) {
            for (std::size_t k = 0; k < mark.size(); ++k) {
                // Turns a place in the entry into one in this block. If the block starts at
                // 4293918720 and is full, the "C" of "ACROSS" falls on 1048575, the last byte; the
                // "R" would be 1048576, is left out here and becomes byte 0 of the next block.
                const std::int64_t place = at + static_cast<std::int64_t>(k) - position;
                if (place >= 0 && place < got) {
                    expected[static_cast<std::size_t>(place)] = mark[k];
                }
            }
        }
        // A fatal check leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_EQ(std::memcmp(buffer.data(), expected.data(), static_cast<std::size_t>(got)), 0)
            << "in the megabyte at " << position;
        position += got;
    }
    // Catches a stream that ends early without an error. A size cut to 32 bits, for example, would
    // stop at 3145733 instead of 4298113029.
    EXPECT_EQ(position, kHugeSize);
}

TEST(ZipInterop, ReadsAnEntryPast4GiBThatPythonWrites) {
    const TemporaryFolder folder;
    if (!roomForHugeArchives(folder.path())) {
        GTEST_SKIP() << "not enough free disk space for an archive past 4 GiB";
    }
    const fs::path archive = folder.path() / "huge.zip";
    // Stored, so the archive is the entry's bytes; runs of zeros are left as holes.
    const auto result = runPython(R"(
import sys, zipfile
size, chunk = int(sys.argv[2]), 16 << 20
marks = [(int(p), m.encode()) for p, m in zip(sys.argv[3::2], sys.argv[4::2])]
zero = bytes(chunk)
class Sparse:
    def __init__(self, f): self.f = f
    def write(self, b):
        if len(b) == chunk and b == zero:
            self.f.seek(chunk, 1)
            return chunk
        return self.f.write(b)
    def __getattr__(self, name): return getattr(self.f, name)
with open(sys.argv[1], 'wb') as raw:
    with zipfile.ZipFile(Sparse(raw), 'w', zipfile.ZIP_STORED) as z:
        z.writestr('before.txt', 'before')
        with z.open('huge.bin', 'w', force_zip64=True) as out:
            for pos in range(0, size, chunk):
                n = min(chunk, size - pos)
                inside = [(at, mark) for at, mark in marks if at < pos + n and at + len(mark) > pos]
                if n == chunk and not inside:
                    out.write(zero)
                    continue
                block = bytearray(n)
                for at, mark in inside:
                    for k, c in enumerate(mark):
                        if pos <= at + k < pos + n:
                            block[at + k - pos] = c
                out.write(block)
        z.writestr('after.txt', 'after')
    raw.truncate()
)",
                                  {archive.string(), std::to_string(kHugeSize), "0", "start",
                                   std::to_string((std::int64_t{1} << 32) - 2), "ACROSS",
                                   std::to_string(kHugeSize - 3), "end"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const P<CZipReader> reader = newObject<CZipReader>();
    reader->load(*fileUri(archive));
    ASSERT_EQ(reader->getCount(), 3);
    // Steps over before.txt; the huge entry is the second of three.
    reader->next();
    auto* huge = interfaceCast<IArchiveFileObject>(reader->next().get());
    EXPECT_EQ(huge->getSize(), kHugeSize);
    // The entry is stored, so both sizes are the same number, and both have to come through
    // without being cut to 32 bits.
    EXPECT_EQ(huge->getCompressedSize(), kHugeSize);
    const P<IArchiveInStream> stream = reader->createInStream(*uriOf("zipfile:/huge.bin"));
    expectHugeContent(*stream);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(stream->getPosition(), kHugeSize);
    stream->close();
    // The entry after it: its local header lies past 4 GiB.
    const P<IArchiveInStream> after = reader->createInStream(*uriOf("zipfile:/after.txt"));
    EXPECT_EQ(readAll(*after), "after");
    after->close();
}

TEST(ZipInterop, AnEntryPast4GiBThatTheWriterWritesPassesUnzip) {
    const TemporaryFolder folder;
    if (!roomForHugeArchives(folder.path())) {
        GTEST_SKIP() << "not enough free disk space for an entry past 4 GiB";
    }
    // The content: a sparse file with the marks.
    const fs::path source = folder.path() / "huge.bin";
    {
        // Seeking past the end before writing leaves a gap that reads as zeros. The block closes
        // the stream, so all bytes are in the file before its size is checked.
        std::ofstream out(source, std::ios::binary);
        for (const auto& [at, mark] : kHugeMarks) {
            out.seekp(at);
            out.write(mark.data(), static_cast<std::streamsize>(mark.size()));
        }
    }
    ASSERT_EQ(static_cast<std::int64_t>(fs::file_size(source)), kHugeSize);
    const fs::path archive = folder.path() / "huge.zip";
    const P<CZipWriter> writer = newObject<CZipWriter>();
    addEntry(*writer, "before.txt", "before");
    P<IURI> entryUri;
    newURIFromParts(entryUri, String(u"zip"), String(u"/huge.bin"), String(null), String(null),
                    String(null), String(null), String(null));
    // The content is given as a file URI and not as bytes in memory, which an entry of this size
    // calls for. The source file therefore stays in place until writeTo has returned.
    writer->addEntry(newObject<archive::CArchiveFileObject>(*entryUri, String(u"")),
                     *fileUri(source));
    addEntry(*writer, "after.txt", "after");
    writer->writeTo(*fileUri(archive));
    // Frees the disk space before the tools run; from here on only the archive is needed.
    fs::remove(source);

    // unzip -t unpacks each entry and checks it against its checksum, so sizes and data are tested
    // without extracting 4 GiB to disk.
    const auto test = runProgram({"unzip", "-t", archive.string()});
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;
    const auto listing = runPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print(i.filename, i.file_size, i.header_offset)
    print(z.read('after.txt').decode())
)",
                                   {archive.string()});
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    EXPECT_NE(listing.output.find("huge.bin " + std::to_string(kHugeSize)), std::string::npos)
        << listing.output;
    // The line breaks on both sides matter: they match the printed content "after" alone and not
    // the listing line that begins with "after.txt".
    EXPECT_NE(listing.output.find("\nafter\n"), std::string::npos) << listing.output;
}

// Checks what Python sees of the writer's entries: made on Unix with permission bits, the
// UTF-8 flag exactly on the names that need it. Prints one line per fault.
const std::string kPythonCheckAttributes = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        mode = i.external_attr >> 16
        wanted = 0o40755 if i.is_dir() else 0o100644
        if i.create_system != 3 or mode != wanted:
            print('attributes', i.filename, i.create_system, oct(mode))
        if bool(i.flag_bits & 0x800) != (not i.filename.isascii()):
            print('utf-8 flag', i.filename, hex(i.flag_bits))
)";

TEST(ZipInterop, WrittenArchivesPassOutsideToolsAndExtractAlike) {
    const TemporaryFolder folder;
    const fs::path archive = folder.path() / "tree.zip";
    writerWith(kTree)->writeTo(*fileUri(archive));

    const auto unzipTest = runProgram({"unzip", "-t", archive.string()});
    EXPECT_EQ(unzipTest.exitCode, 0) << unzipTest.output;
    const auto pythonTest = runProgram({"python3", "-m", "zipfile", "-t", archive.string()});
    EXPECT_EQ(pythonTest.exitCode, 0) << pythonTest.output;
    const auto attributes = runPython(kPythonCheckAttributes, {archive.string()});
    EXPECT_EQ(attributes.exitCode, 0) << attributes.output;
    // The script prints only faults, so empty output means that it found none.
    EXPECT_EQ(attributes.output, "");

    // The archive has no entries for data/ or outer/, but the tools create these folders on
    // extraction, so they are added to what is expected.
    const Entries expected = withParentFolders(kTree);
    const struct {
        const char* tool;
        // Each command ends just where its tool expects the target folder: after -d, after -C, or
        // after the archive name for Python. The UTF-8 locale lets unzip and bsdtar write the
        // names that are not ASCII.
        std::vector<std::string> command;  // the target folder is appended
    } extractors[] = {
        {"unzip", {"env", "LC_ALL=C.UTF-8", "unzip", "-q", archive.string(), "-d"}},
        {"bsdtar", {"env", "LC_ALL=C.UTF-8", "bsdtar", "-x", "-f", archive.string(), "-C"}},
        {"python", {"python3", "-m", "zipfile", "-e", archive.string()}},
    };
    for (const auto& e : extractors) {
        const fs::path target = folder.path() / e.tool;
        // bsdtar changes into the folder given with -C, so the folder must exist before the tool
        // starts.
        fs::create_directories(target);
        std::vector<std::string> command = e.command;
        command.push_back(target.string());
        const auto result = runProgram(command);
        ASSERT_EQ(result.exitCode, 0) << e.tool << ": " << result.output;
        EXPECT_EQ(treeOf(target), expected) << e.tool;
    }
    // Extracted files keep the permission bits.
    EXPECT_EQ(fs::status(folder.path() / "unzip" / "readme.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST(ZipInterop, WrittenArchivesOfSeventyThousandEntriesPassOutsideTools) {
    const TemporaryFolder folder;
    const fs::path archive = folder.path() / "many.zip";
    {
        // The inner block releases the writer with its 70,000 entries before the outside tools
        // start.
        const P<CZipWriter> writer = newObject<CZipWriter>();
        for (int i = 0; i < kManyEntries; ++i) {
            addEntry(*writer, manyName(i), manyContent(i));
        }
        writer->writeTo(*fileUri(archive));
    }
    const auto unzipTest = runProgram({"unzip", "-qq", "-t", archive.string()});
    // Only the first 2000 characters are shown, since a failure could bring a line for each of the
    // 70,000 entries.
    EXPECT_EQ(unzipTest.exitCode, 0) << unzipTest.output.substr(0, 2000);
    const auto pythonCheck = runPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    infos = z.infolist()
    print(len(infos), z.testzip())
    for i, info in enumerate(infos):
        if info.filename != 'd%d/n%d-\u00fc.txt' % (i % 100, i) or z.read(info) != (('%d:' % i) * (i % 5)).encode():
            print('wrong', i, info.filename)
            break
)",
                                       {archive.string()});
    EXPECT_EQ(pythonCheck.exitCode, 0) << pythonCheck.output;
    // testzip() gives None when each entry passes its checksum, so a good archive prints "70000
    // None" and nothing more. A line starting with "wrong" would change the output and fail here.
    EXPECT_EQ(pythonCheck.output, std::to_string(kManyEntries) + " None\n");
    const auto listing =
        runProgram({"env", "LC_ALL=C.UTF-8", "bsdtar", "-t", "-f", archive.string()});
    EXPECT_EQ(listing.exitCode, 0) << listing.output.substr(0, 2000);
    // bsdtar lists one name per line and no name contains a line break, so the number of line
    // breaks is the number of entries.
    EXPECT_EQ(std::count(listing.output.begin(), listing.output.end(), '\n'), kManyEntries);
    EXPECT_NE(listing.output.find(manyName(kManyEntries - 1) + "\n"), std::string::npos);

    const P<CZipReader> reader = newObject<CZipReader>();
    reader->load(*fileUri(archive));
    EXPECT_EQ(reader->getCount(), kManyEntries);
    // The last entry is number 69999, "d99/n69999-..." with "69999:" four times. It lies beyond
    // what a 16-bit count reaches.
    const P<IArchiveInStream> last =
        reader->createInStream(*uriOf("zipfile:/" + manyName(kManyEntries - 1)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(readAll(*last), manyContent(kManyEntries - 1));
}

// Only archive errors are turned into text. Any other exception passes through and fails the test,
// so the type of the error is checked along with its message.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CArchiveException& error) {
        return error.getMessage().toStdString();
    }
    return "no error";
}

TEST(ZipInterop, EntriesInMethodsTheReaderCannotDecodeAreRefused) {
    const TemporaryFolder folder;
    const std::string content(3000, 'm');
    const struct {
        const char* label;
        const char* method;  // Python's name for it
        bool encrypted;      // the entry is marked encrypted afterwards
    } cases[] = {
        {"bzip2", "ZIP_BZIP2", false},
        {"lzma", "ZIP_LZMA", false},
        {"encrypted", "ZIP_DEFLATED", true},
    };
    for (const auto& c : cases) {
        const fs::path path = folder.path() / (std::string(c.label) + ".zip");
        // The method name is spliced in right after "zipfile.", which gives zipfile.ZIP_BZIP2, for
        // example, as the third argument.
        const auto result = runPython(std::string(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.)") +
                                          c.method + R"() as z:
    z.writestr('m.txt', sys.argv[2])
)",
                                      {path.string(), content});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        std::string bytes = testing::readFile(path);
        if (c.encrypted) {
            // The flag's low bit in the central directory record.
            const std::size_t record = bytes.find("PK\x01\x02");
            ASSERT_NE(record, std::string::npos);
            // The flags stand 8 bytes into the record, after the signature and two version fields
            // of two bytes each. Only this copy changes; the local header still says that the
            // entry is not encrypted.
            bytes[record + 8] = static_cast<char>(bytes[record + 8] | 1);
        }
        const P<CZipReader> reader = newObject<CZipReader>();
        reader->load(P<IInStream>(memoryStream(bytes)));
        // Loading and listing must still work for such an archive, with the right size. The
        // refusal comes only when the entry is opened.
        ASSERT_EQ(reader->getCount(), 1) << c.label;
        EXPECT_EQ(interfaceCast<IArchiveFileObject>(reader->next().get())->getSize(), 3000);
        EXPECT_EQ(messageOf([&] { reader->createInStream(*uriOf("zipfile:/m.txt")); }),
                  "Error creating stream from entry")
            << c.label;
    }
}

// What happens when every entry of a (possibly damaged) archive is read: whether an archive
// error came up anywhere, and whether an entry read without error gave other bytes than the
// sound archive holds.
struct Survey {
    bool error = false;
    std::string firstError;
    std::vector<std::string> wrong;  // entries read as good with other bytes
};

Survey survey(const std::string& bytes, const Entries& sound) {
    Survey result;
    // Keeps the first message, because later errors often follow from the first one.
    const auto noteError = [&result](const std::string& message) {
        if (!result.error) {
            result.firstError = message;
        }
        result.error = true;
    };
    const P<CZipReader> reader = newObject<CZipReader>();
    try {
        reader->load(P<IInStream>(memoryStream(bytes)));
    } catch (const CArchiveException& error) {
        noteError(error.getMessage().toStdString());
        // Without a directory there is nothing to read, so wrong stays empty and only the error is
        // reported.
        return result;
    }
    // Goes by the entries that should be there and not by what the reader lists; otherwise an
    // entry lost through damage would go unnoticed.
    for (const auto& [name, content] : sound) {
        if (name.back() == '/') {
            continue;
        }
        try {
            const P<IArchiveInStream> stream = reader->createInStream(*uriOf("zipfile:/" + name));
            if (!stream) {
                // A damaged name makes the lookup return null without an exception. That counts as
                // an error, since the caller is told that the entry is not there.
                noteError("missing " + name);
                continue;
            }
            const std::string read = readAll(*stream);
            // Closing comes before the comparison on purpose: bytes count as read without error
            // only if both the reading and the closing raised nothing. An error from either one
            // goes to the handler and skips the check.
            stream->close();
            if (read != content) {
                result.wrong.push_back(name);
            }
        } catch (const CArchiveException& error) {
            // The loop goes on after a bad entry, so one error does not hide wrong bytes in an
            // entry further on.
            noteError(error.getMessage().toStdString());
        }
    }
    return result;
}

// Places of the records in an archive.
std::vector<std::size_t> findAll(const std::string& bytes, const char* signature) {
    std::vector<std::size_t> places;
    // The length 4 is passed explicitly, so the signature must have four bytes. Places come in
    // ascending order, which makes index 0 the first record in the archive.
    for (std::size_t at = bytes.find(signature, 0, 4); at != std::string::npos;
         at = bytes.find(signature, at + 1, 4)) {
        places.push_back(at);
    }
    return places;
}

// Adds to a little-endian number of width bytes in place. With width 2 and delta 1, the bytes FF
// 00 (255) become 00 01 (256). A negative delta is widened with its sign, and whatever exceeds the
// width is dropped, so 0 minus 1 in two bytes gives FF FF.
void addTo(std::string& bytes, std::size_t at, int delta, int width) {
    std::uint64_t value = 0;
    for (int k = width - 1; k >= 0; --k) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    }
    value += static_cast<std::uint64_t>(static_cast<std::int64_t>(delta));
    for (int k = 0; k < width; ++k) {
        bytes[at + k] = static_cast<char>(value >> (8 * k));
    }
}

TEST(ZipInterop, DamagedArchivesGiveErrorsNeverWrongBytes) {
    const TemporaryFolder folder;
    writeTree(folder.path() / "tree", kTree);
    // The writer's archive (deflated entries) and Python's with zip64 fields and records.
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    writerWith(kTree)->writeTo(*out);
    const fs::path zip64Path = folder.path() / "zip64.zip";
    const auto result = runPython(
        kPythonWriteTree, {zip64Path.string(), (folder.path() / "tree").string(), "mixed", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::map<std::string, std::string> archives = {{"writer", bytesOf(*out)},
                                                         {"zip64", testing::readFile(zip64Path)}};
    for (const auto& [label, bytes] : archives) {
        // Both archives must read without fault before they are damaged. Otherwise an error that
        // was there from the start would let each mutation below pass.
        const Survey sound = survey(bytes, kTree);
        ASSERT_FALSE(sound.error) << label << ": " << sound.firstError;
        ASSERT_TRUE(sound.wrong.empty()) << label;
    }

    // Mutations of the records: each must end in an archive error.
    using Mutation = std::function<void(std::string&)>;
    // at() throws if there is no record with that number, so a mutation cannot quietly miss its
    // target. In the writer's archive, record 0 is data/noise.bin and record 1 is data/text.log.
    const auto local = [](const std::string& b, int i) { return findAll(b, "PK\x03\x04").at(i); };
    const auto central = [](const std::string& b, int i) { return findAll(b, "PK\x01\x02").at(i); };
    // The end record stands at the end of the archive, so the last match is the right one even if
    // the same four bytes occur in some entry's data.
    const auto end = [](const std::string& b) { return findAll(b, "PK\x05\x06").back(); };
    const auto zip64End = [](const std::string& b) { return findAll(b, "PK\x06\x06").back(); };
    // A place inside the data of a stored entry: the noise or the run of letters appears
    // as it is.
    const auto storedData = [](const std::string& b) {
        // Python stores and deflates files in turn. In the mixed archive the noise is the third
        // file, after empty.txt and readme.txt, and so is stored; its bytes can be found by
        // looking for a piece of the content.
        const std::size_t noiseAt = b.find(kTree.at("data/noise.bin").substr(1000, 64));
        return noiseAt != std::string::npos ? noiseAt : b.find(std::string(64, 'l'));
    };
    const auto field16 = [](const std::string& b, std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) |
                                        (static_cast<unsigned char>(b[at + 1]) << 8));
    };
    // Fields are reached by their fixed distance from the start of a record, in bytes. The size
    // mutations change the central record and leave the local header as it is, so the two also
    // disagree. The zip64 locator is 20 bytes long and stands right before the end record, which
    // puts its first byte at end(b) - 20.
    const struct {
        const char* label;
        const char* archive;
        Mutation mutate;
    } mutations[] = {
        {"local header signature", "writer", [&](std::string& b) { b[local(b, 0)] = 'X'; }},
        {"local name length", "writer", [&](std::string& b) { addTo(b, local(b, 1) + 26, 1, 2); }},
        {"central record signature", "writer", [&](std::string& b) { b[central(b, 1) + 3] = 9; }},
        {"unknown method", "writer", [&](std::string& b) { b[central(b, 0) + 10] = 99; }},
        {"checksum", "writer", [&](std::string& b) { addTo(b, central(b, 1) + 16, 1, 4); }},
        {"compressed size shorter", "writer",
         [&](std::string& b) { addTo(b, central(b, 1) + 20, -2, 4); }},
        {"size larger", "writer", [&](std::string& b) { addTo(b, central(b, 1) + 24, 1, 4); }},
        {"size smaller", "writer", [&](std::string& b) { addTo(b, central(b, 1) + 24, -1, 4); }},
        {"name length", "writer", [&](std::string& b) { addTo(b, central(b, 0) + 28, 1, 2); }},
        {"extra length", "writer",
         [&](std::string& b) { addTo(b, central(b, 0) + 30, 0xFFFF, 2); }},
        {"local header offset", "writer",
         [&](std::string& b) { addTo(b, central(b, 1) + 42, 1, 4); }},
        {"local header offset past the end", "writer",
         [&](std::string& b) { addTo(b, central(b, 1) + 42, 0x7FFFFFFF, 4); }},
        {"entry count up", "writer", [&](std::string& b) { addTo(b, end(b) + 10, 1, 2); }},
        {"entry count down", "writer", [&](std::string& b) { addTo(b, end(b) + 10, -1, 2); }},
        {"directory size", "writer", [&](std::string& b) { addTo(b, end(b) + 12, -1, 4); }},
        {"directory offset up", "writer", [&](std::string& b) { addTo(b, end(b) + 16, 1, 4); }},
        {"directory offset down", "writer", [&](std::string& b) { addTo(b, end(b) + 16, -1, 4); }},
        {"comment past the end", "writer", [&](std::string& b) { addTo(b, end(b) + 20, 5, 2); }},
        // The writer's archive is mostly the deflated noise.
        {"deflated data", "writer", [&](std::string& b) { b[b.size() / 2] ^= 0x55; }},
        {"stored data", "zip64", [&](std::string& b) { b[storedData(b) + 7] ^= 0x01; }},
        // The first value of the zip64 extra field, the first field after the name.
        {"zip64 size", "zip64",
         [&](std::string& b) {
             // Skips the 46 fixed bytes, the name, and the 4 bytes of the extra field's id and
             // length. Record 1 is readme.txt in Python's order; its 11 bytes exceed the lowered
             // limit of 10, so it has a zip64 field, and its size becomes 12.
             addTo(b, central(b, 1) + 46 + field16(b, central(b, 1) + 28) + 4, 1, 8);
         }},
        {"zip64 end record signature", "zip64", [&](std::string& b) { b[zip64End(b)] = 'X'; }},
        {"zip64 entry count", "zip64", [&](std::string& b) { addTo(b, zip64End(b) + 32, 1, 8); }},
        {"zip64 directory size", "zip64",
         [&](std::string& b) { addTo(b, zip64End(b) + 40, -1, 8); }},
        {"zip64 directory offset", "zip64",
         [&](std::string& b) { addTo(b, zip64End(b) + 48, 1, 8); }},
        {"zip64 locator", "zip64", [&](std::string& b) { b[end(b) - 20] = 'X'; }},
    };
    for (const auto& m : mutations) {
        // Each mutation works on a fresh copy, so damage does not add up and an error belongs to
        // the one change named by the label.
        std::string bytes = archives.at(m.archive);
        m.mutate(bytes);
        const Survey found = survey(bytes, kTree);
        EXPECT_TRUE(found.error) << m.label;
        // The message calls front(), which needs a list that is not empty. The macro evaluates it
        // only when the check has failed, so it must not be moved out of this statement.
        EXPECT_TRUE(found.wrong.empty()) << m.label << ": " << found.wrong.front();
    }

    // Every archive cut short; any single byte changed (a changed byte may be harmless, as in
    // a time field, but never turns into wrong content read as good).
    std::mt19937 random(15);
    for (const auto& [label, sound] : archives) {
        // The step keeps the number of cuts to at most 1500, however large the archive is: 150,000
        // bytes give a step of 101. Length 0 is included and the full length is not, so each cut
        // loses at least the last byte of the end record.
        for (std::size_t length = 0; length < sound.size(); length += 1 + sound.size() / 1500) {
            const Survey found = survey(sound.substr(0, length), kTree);
            EXPECT_TRUE(found.error) << label << " cut to " << length;
        }
        for (int round = 0; round < 600; ++round) {
            std::string bytes = sound;
            const std::size_t at = random() % bytes.size();
            // The mask runs from 1 to 255. A mask of 0 would leave the byte as it was and waste
            // the round.
            bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
            const Survey found = survey(bytes, kTree);
            EXPECT_TRUE(found.wrong.empty())
                << label << ": byte " << at << " changed, " << found.wrong.front() << " read wrong";
        }
    }
}

}  // namespace
}  // namespace vanto
