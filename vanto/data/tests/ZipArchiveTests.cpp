// The zip writer and reader: archives they write are checked with unzip, zipinfo and Python's
// zipfile; archives that zip and Python write are read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PythonRunner.h"
#include "ZipTestSupport.h"
#include "vanto/core/Cast.h"
#include "vanto/core/TimeManager.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/ZipFileSystem.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/ZipWriter.h"

namespace vanto {
namespace {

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

// Entry path (without "/") to content, in directory order, through the reader.
std::vector<std::pair<std::string, std::string>> contentsOf(CZipReader& reader) {
    std::vector<std::pair<std::string, std::string>> result;
    // Starts from the first entry however far the reader was walked before. Afterwards the reader
    // stands at its end, so a caller that wants to walk the entries again must reset it.
    reader.reset();
    while (reader.hasMore()) {
        auto* entry = interfaceCast<IArchiveFileObject>(reader.next().get());
        const P<IURI> uri = entry->getUri();
        std::string content;
        // Folders have no stream to read and keep an empty content, which is also how kEntries
        // lists them.
        if (entry->isFile()) {
            const P<IArchiveInStream> stream = reader.createInStream(*uri);
            content = readAll(*stream);
            // Closing can raise an archive error of its own, so it is done here, where it fails
            // the calling test.
            stream->close();
        }
        // The path has a slash before the stored name, so "/img/a.png" becomes "img/a.png". A name
        // stored with a slash of its own keeps that one. An empty path would make substr throw.
        result.emplace_back(uri->getPath().toStdString().substr(1), content);
    }
    return result;
}

// Returns the reader so that loading can be written inside a call of contentsOf. The reference is
// good only as long as the caller's pointer keeps the reader alive. The cast to P<IInStream> picks
// the load that takes a stream, not the one that takes a URI.
CZipReader& load(const P<CZipReader>& reader, const std::string& bytes) {
    reader->load(P<IInStream>(memoryStream(bytes)));
    return *reader;
}

// Takes the archive and a folder to extract to. testzip returns the name of the first bad entry or
// None, so the assertion turns damage into a non-zero exit code. Each entry prints one line that
// begins with its name, and the caller relies on that order.
const std::string kListScript = R"(
import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for i in z.infolist():
        print(i.filename, i.compress_type, len(z.read(i)), hashlib.sha256(z.read(i)).hexdigest(),
              i.comment.decode('utf-8'))
    z.extractall(sys.argv[2])
)";

// The entries the writer tests use: text, a folder, data that does not compress, an empty
// file, a non-ASCII name with a comment.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"config.xml", "<config>\n" + std::string(5000, 'x') + "</config>\n"},
    {"img/", ""},
    {"img/a.png", noise(200000, 7)},
    {"empty.txt", ""},
    {"dir/\xC3\xBC-\xE2\x82\xAC.txt", "umlaut and euro"},
};

// Builds a new writer on each call, so a test can write the same entries twice. Only the empty
// file gets a comment.
P<CZipWriter> writerWithEntries() {
    const P<CZipWriter> writer = newObject<CZipWriter>();
    for (const auto& [name, content] : kEntries) {
        addEntry(*writer, name, content, name == "empty.txt" ? "nothing \xC3\xA4" : "");
    }
    return writer;
}

TEST(ZipWriter, ArchivesPassUnzipZipinfoAndPythonAndExtractEqual) {
    const TemporaryFolder folder;
    const auto archivePath = folder.path() / "out.zip";
    writerWithEntries()->writeTo(*fileUri(archivePath));

    // "unzip -t" unpacks each entry in memory and checks it against its checksum.
    const auto test = runProgram({"unzip", "-t", archivePath.string()});
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_NE(test.output.find("No errors detected"), std::string::npos) << test.output;
    const auto info = runProgram({"zipinfo", archivePath.string()});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    // The folder entry counts as a file here, so the number is the size of kEntries and must
    // change with it.
    EXPECT_NE(info.output.find("5 files"), std::string::npos) << info.output;

    const auto extracted = folder.path() / "x";
    // Must succeed before the test goes on, because everything below takes the printed lines apart
    // or looks at the extracted files.
    const auto listing = runPython(kListScript, {archivePath.string(), extracted.string()});
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    // Names (UTF-8 ones too) and comments list as written, in the order of adding.
    std::vector<std::string> names;
    // Cuts the output at line ends. The condition itself assigns "end", and a last piece without a
    // newline would be left out, but print ends each line with one.
    for (std::size_t start = 0, end; (end = listing.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = listing.output.substr(start, end - start);
        // The name is what stands before the first space, so names in kEntries must not contain
        // spaces.
        names.push_back(line.substr(0, line.find(' ')));
    }
    ASSERT_EQ(names.size(), kEntries.size()) << listing.output;
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        EXPECT_EQ(names[i], kEntries[i].first);
        // A trailing slash marks a folder, which has no bytes to compare and just has to exist on
        // disk.
        if (kEntries[i].first.back() == '/') {
            EXPECT_TRUE(std::filesystem::is_directory(extracted / kEntries[i].first));
        } else {
            EXPECT_EQ(testing::readFile(extracted / kEntries[i].first), kEntries[i].second)
                << kEntries[i].first;
        }
    }
    EXPECT_NE(listing.output.find("nothing \xC3\xA4"), std::string::npos) << listing.output;
}

// Writers that set no time leave zeros in an entry's DOS time, and damaged records hold any
// bits (month 15, day 0, 30 February): such an entry gets the earliest DOS time and the
// archive reads whole.
TEST(ZipReader, EntriesWithoutAValidTimeRead) {
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    writerWithEntries()->writeTo(*out);
    std::string bytes = bytesOf(*out);
    // The upper 16 bits are the DOS date, with the day in bits 0 to 4, the month in bits 5 to 8
    // and the years since 1980 above. 0x0020 is thus month 1 with day 0, and 0x005E is month 2
    // with day 30. Zero has neither month nor day, and all ones give month 15.
    const std::uint32_t times[] = {0, 0xFFFFFFFF, 0x00200000, 0x005E0000};
    std::size_t record = 0;
    // This signature opens a record of the central directory. Local headers begin with other bytes
    // and keep their valid times, so the reader has to cope with what the directory says.
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4), ++record) {
        // There are five entries and four values, so the last entry gets zero again.
        const std::uint32_t time = times[record % std::size(times)];
        for (int i = 0; i < 4; ++i) {
            // Time and date stand at offset 12 of the record, lowest byte first: 0x00200000 is
            // written as 00 00 20 00.
            bytes[at + 12 + i] = static_cast<char>(time >> (8 * i));
        }
    }
    // Guards the search: a signature that happened to occur in the compressed data would raise the
    // count, and some other bytes would have been overwritten.
    ASSERT_EQ(record, kEntries.size());
    const P<CZipReader> reader = newObject<CZipReader>();
    EXPECT_EQ(contentsOf(load(reader, bytes)), kEntries);
    // DOS dates count from 1980, so this is the lowest valid one. It is built without a zone
    // because DOS times carry none.
    const std::int64_t earliest =
        CDateTime(1980, 1, 1, 0, 0, 0, CDateTime::kZoneNone).toMicroseconds();
    // contentsOf left the reader at its end. Without the reset the loop would not run and nothing
    // would be checked.
    reader->reset();
    while (reader->hasMore()) {
        auto* entry = interfaceCast<IArchiveFileObject>(reader->next().get());
        EXPECT_EQ(entry->getModifiedTimeMicros(), earliest);
    }
}

TEST(ZipWriter, AnArchiveWithoutEntriesIsTheEndRecordAlone) {
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    newObject<CZipWriter>()->writeTo(*out);
    const std::string bytes = bytesOf(*out);
    // The end record has 22 bytes when the archive has no comment, so this size leaves no room for
    // anything else.
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x05\x06"));
    const P<CZipReader> reader = newObject<CZipReader>();
    load(reader, bytes);
    // Asked straight after loading, without a reset, so loading alone has to put the reader at its
    // start.
    EXPECT_FALSE(reader->hasMore());
    EXPECT_EQ(reader->getCount(), 0);
}

TEST(ZipWriter, NamesLoseOneSlashAndAnEntryAddedTwiceKeepsItsLastContent) {
    const P<CZipWriter> writer = newObject<CZipWriter>();
    // This name keeps its slash in the result, while "zip:/config.xml" comes back as "config.xml":
    // one leading slash of the path is dropped, not all of them.
    addEntry(*writer, "/a", "first");
    const P<IArchiveFileObject> entry =
        newObject<archive::CArchiveFileObject>(*uriOf("zip:/config.xml"), String(u""));
    // The same entry object is added twice with different streams. The archive must then hold a
    // single record for it, with the content of the later stream.
    writer->addEntry(entry, P<IInStream>(memoryStream("old")));
    writer->addEntry(entry, P<IInStream>(memoryStream("new")));
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    writer->writeTo(*out);
    const P<CZipReader> reader = newObject<CZipReader>();
    const auto contents = contentsOf(load(reader, bytesOf(*out)));
    const std::vector<std::pair<std::string, std::string>> expected = {{"/a", "first"},
                                                                       {"config.xml", "new"}};
    EXPECT_EQ(contents, expected);
}

// An out stream that cannot seek and keeps what it is given.
class CSequentialOut : public CObject, public IOutStream {
public:
    // Everything is appended, so the position is the number of bytes kept so far.
    std::int64_t getPosition() override { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    // Takes a block whole or not at all: the limit is tested before anything is appended. With
    // failAfter at 1000 and 990 bytes kept, a block of 10 still fits, and one of 20 throws and
    // leaves the 990 as they were.
    void write(const void* buffer, std::int32_t count) override {
        if (failAfter >= 0 && static_cast<std::int64_t>(bytes.size()) + count > failAfter) {
            throw CStreamError(String(u"disk full"), nullptr);
        }
        bytes.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
        ++writes;
    }
    // write either stores the full count or throws, so there is no partial count to return.
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}

    std::string bytes;
    // The most bytes the stream accepts in total. Any negative value means no limit, and 0 refuses
    // each block that is not empty.
    std::int64_t failAfter = -1;
    // Counts accepted blocks only. The streaming test uses it to see that the archive did not
    // arrive in one piece.
    int writes = 0;
};

TEST(ZipWriter, StreamsIntoTargetsThatCannotSeekEntryByEntry) {
    const P<CSequentialOut> out = newObject<CSequentialOut>();
    const P<CZipWriter> writer = writerWithEntries();
    writer->writeTo(*out);
    // Each entry is passed on once complete, and the directory at the end.
    EXPECT_GE(out->writes, static_cast<int>(kEntries.size()));
    const P<CZipReader> reader = newObject<CZipReader>();
    // The reader gets the bytes exactly as they were streamed, so headers that needed a later
    // correction would show up here.
    EXPECT_EQ(contentsOf(load(reader, out->bytes)), kEntries);
    // The same archive as a seekable target receives.
    const P<CMemoryIOStream> seekable = newObject<CMemoryIOStream>();
    writerWithEntries()->writeTo(*seekable);
    // Only the sizes are compared. The two archives are written one after the other, and the times
    // in their entries may differ.
    EXPECT_EQ(bytesOf(*seekable).size(), out->bytes.size());
}

TEST(ZipWriter, AFailingTargetFailsTheWrite) {
    const P<CSequentialOut> out = newObject<CSequentialOut>();
    // The entry img/a.png holds 200000 bytes of noise that does not compress, so the archive is
    // sure to pass this limit. The error thrown inside write must then reach the caller of
    // writeTo.
    out->failAfter = 1000;
    EXPECT_THROW(writerWithEntries()->writeTo(*out), CStreamError);
}

TEST(ZipWriter, ArchiveLibraryFailuresAreReported) {
    // A name longer than the 16-bit length field of a zip record.
    const P<CZipWriter> writer = newObject<CZipWriter>();
    // The length field holds at most 65535. Adding the entry stands outside the try block because
    // the failure is expected from writeTo, not from here.
    addEntry(*writer, std::string(70000, 'n'), "x");
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    try {
        writer->writeTo(*out);
        FAIL() << "written";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error writing zip archive");
        EXPECT_EQ(error.getTitle().toStdString(), "vanto.archive.zip.exception");
    }
}

// A content stream of the given bytes that claims another size (-1: unknown).
class CClaimingStream : public CObject, public IInStream {
public:
    CClaimingStream(std::string bytes, std::int64_t claimedSize)
        : m_bytes(std::move(bytes)), m_claimed(claimedSize) {}
    // Does not move while the content is read: it is -1 for an unknown size and otherwise 0.
    std::int64_t getPosition() override { return m_claimed < 0 ? -1 : 0; }
    std::int64_t getSize() override { return m_claimed; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    // The methods that throw CError are ones the writer is not expected to call. If it begins to
    // use one, the tests with this stream fail at once.
    void readFully(void*, std::int32_t) override { throw CError(); }
    // Hands out the real bytes whatever size is claimed, and returns 0 once they are used up. The
    // stream that claims 5 GiB delivers just the 14 bytes of "hello huge.bin".
    std::int32_t read(void* buffer, std::int32_t count) override {
        const auto n =
            std::min<std::size_t>(static_cast<std::size_t>(count), m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        return read(buffer, count);
    }
    void skipFully(std::int32_t) override { throw CError(); }
    std::int32_t skip(std::int32_t) override { throw CError(); }
    std::int32_t skipImmediate(std::int32_t) override { throw CError(); }
    // Goes by the bytes really held, not by the claimed size.
    bool isEndOfStream() override { return m_position == m_bytes.size(); }

private:
    std::string m_bytes;
    std::int64_t m_claimed;
    // Bytes handed out so far. read takes no more than what is left, so this stays within the size
    // of m_bytes and the unsigned subtraction there cannot wrap.
    std::size_t m_position = 0;
};

TEST(ZipWriter, ContentOfUnknownOrHugeSizeGetsZip64Records) {
    const TemporaryFolder folder;
    const auto archivePath = folder.path() / "z64.zip";
    const P<CZipWriter> writer = newObject<CZipWriter>();
    // Sizes in an ordinary zip record have 32 bits, so 4294967295 is the limit, and 5 GiB is
    // 5368709120. An unknown size might turn out as large, so it needs the wide records too. The
    // shift is done in 64 bits because 5 << 30 does not fit an int.
    const struct {
        const char* name;
        std::int64_t claimed;
        bool zip64;
    } cases[] = {{"known.txt", 11, false},
                 {"unknown.txt", -1, true},
                 {"huge.bin", std::int64_t{5} << 30, true}};
    for (const auto& c : cases) {
        writer->addEntry(
            newObject<archive::CArchiveFileObject>(*uriOf(std::string("zip:/") + c.name),
                                                   String(u"")),
            P<IInStream>(newObject<CClaimingStream>(std::string("hello ") + c.name, c.claimed)));
    }
    writer->writeTo(*fileUri(archivePath));
    // The wide records must also be accepted by unzip, for entries that turn out small.
    const auto test = runProgram({"unzip", "-t", archivePath.string()});
    EXPECT_EQ(test.exitCode, 0) << test.output;
    // The local header of an entry with zip64 records carries the zip64 extra field (0x0001).
    const auto check = runPython(R"(
import sys, zipfile, struct
with zipfile.ZipFile(sys.argv[1]) as z:
    raw = open(sys.argv[1], 'rb').read()
    for i in z.infolist():
        o = i.header_offset
        n, e = struct.unpack('<HH', raw[o + 26:o + 30])
        extra = raw[o + 30 + n:o + 30 + n + e]
        print(i.filename, z.read(i).decode(), extra[:2] == b'\x01\x00')
)",
                                 {archivePath.string()});
    // In the script, the local header has 30 fixed bytes, with the lengths of the name and of the
    // extra field at offsets 26 and 28. For "known.txt" the name takes 9 bytes, so the extra field
    // begins 39 bytes into the header. Just the id of its first block is looked at.
    ASSERT_EQ(check.exitCode, 0) << check.output;
    for (const auto& c : cases) {
        // A full line such as "huge.bin hello huge.bin True" checks the name, the content and the
        // kind of record together.
        const std::string line =
            std::string(c.name) + " hello " + c.name + " " + (c.zip64 ? "True" : "False") + "\n";
        EXPECT_NE(check.output.find(line), std::string::npos) << c.name << "\n" << check.output;
    }
}

TEST(ZipWriter, TimesReadBackAsTheyWereWrittenInAnyZone) {
    // The zones lie on UTC, west of it and east of it. The last two keep daylight saving time in
    // opposite seasons that overlap, so on any date at least one of them is in it.
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        // Must be set before the first time is taken. It spans the writing and the reading, which
        // both have to convert in the same zone.
        const testing::ScopedZone scoped(zone);
        const std::int64_t before = getTimeManager()->getCurrentTimeUs();
        const P<CZipWriter> writer = newObject<CZipWriter>();
        addEntry(*writer, "a.txt", "a");
        const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
        writer->writeTo(*out);
        const P<CZipReader> reader = newObject<CZipReader>();
        load(reader, bytesOf(*out));
        auto* entry = interfaceCast<IArchiveFileObject>(reader->next().get());
        // DOS times have two-second steps.
        EXPECT_GE(entry->getModifiedTimeMicros(), before - 2'000'000) << zone;
        // There is no allowance upwards: a time of 12:00:03 may come back as 12:00:02 but not as
        // 12:00:04, which would lie in the future.
        EXPECT_LE(entry->getModifiedTimeMicros(), getTimeManager()->getCurrentTimeUs()) << zone;
        // The entry has a single DOS time, and the reader gives it for both questions.
        EXPECT_EQ(entry->getCreatedTimeMicros(), entry->getModifiedTimeMicros());
    }
}

// An archive written by Python's zipfile (the script gets the path and writes the entries).
std::string pythonArchive(const std::filesystem::path& path, const std::string& body) {
    // The body can use sys and zipfile without importing them. The check of the exit code is not a
    // fatal one, since gtest allows those only in functions that return nothing.
    const auto result = runPython("import sys, zipfile\n" + body, {path.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return testing::readFile(path);
}

TEST(ZipReader, LooksEntriesUpByExactPathAndReadsTheirOwnData) {
    const TemporaryFolder folder;
    const std::string bytes = pythonArchive(folder.path() / "case.zip", R"(
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('dir/A.txt', 'upper')
    z.writestr('dir/a.txt', 'lower')
    z.writestr('dir/', '')
)");
    const P<CZipReader> reader = newObject<CZipReader>();
    load(reader, bytes);
    // The first two names differ only in case, and both must be found with their own data. A false
    // offset and an unrelated fragment change nothing, because the path alone decides. The folder
    // is in the archive but has no stream, so it gives null just as a missing name does.
    const struct {
        const char* uri;
        const char* content;  // null: no stream
    } cases[] = {
        {"zipfile:/dir/A.txt", "upper"},
        {"zipfile:/dir/a.txt", "lower"},
        {"zipfile:/dir/a.txt?offset=999#whatever", "lower"},
        {"zipfile:/DIR/A.TXT", nullptr},
        {"zipfile:/dir/", nullptr},
        {"zipfile:/dir/b.txt", nullptr},
    };
    for (const auto& c : cases) {
        const P<IArchiveInStream> stream = reader->createInStream(*uriOf(c.uri));
        if (!c.content) {
            EXPECT_EQ(stream, nullptr) << c.uri;
            // Nothing can be read from a null stream, so the row ends here.
            continue;
        }
        ASSERT_NE(stream, nullptr) << c.uri;
        EXPECT_EQ(readAll(*stream), c.content) << c.uri;
    }
    // A URI built without any text names no entry. The answer is null and not an exception.
    EXPECT_EQ(reader->createInStream(CURI()), nullptr);
}

TEST(ZipReader, EntryStreamsOfOneReaderReadSideBySide) {
    const P<CZipWriter> writer = newObject<CZipWriter>();
    const std::string first = noise(100000, 1);
    const std::string second = noise(100000, 2);
    addEntry(*writer, "1.bin", first);
    addEntry(*writer, "2.bin", second);
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    writer->writeTo(*out);
    const P<CZipReader> reader = newObject<CZipReader>();
    load(reader, bytesOf(*out));
    // Both streams are open before either is read. If they shared a read position or the state of
    // the decompression, the alternating reads below would mix up their data.
    const P<IArchiveInStream> one = reader->createInStream(*uriOf("zipfile:/1.bin"));
    const P<IArchiveInStream> two = reader->createInStream(*uriOf("zipfile:/2.bin"));
    std::string a, b;
    char buffer[1000];
    // Appends as many bytes as each read returned, so short reads do no harm. The loop ends only
    // when both streams give 0 in the same round, which also lets one finish before the other.
    for (;;) {
        const std::int32_t gotA = one->read(buffer, sizeof buffer);
        a.append(buffer, static_cast<std::size_t>(gotA));
        const std::int32_t gotB = two->read(buffer, sizeof buffer);
        b.append(buffer, static_cast<std::size_t>(gotB));
        if (gotA == 0 && gotB == 0) {
            break;
        }
    }
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    EXPECT_TRUE(one->isEndOfStream());
    // Position and size count unpacked bytes, not the bytes taken from the archive.
    EXPECT_EQ(one->getPosition(), 100000);
    EXPECT_EQ(one->getSize(), 100000);
    // Noise does not shrink, and deflate can store such data almost as it is, so the packed size
    // may exceed the original by a few bytes only.
    EXPECT_LT(one->getCompressedSize(), 100100);
    one->close();
    EXPECT_TRUE(one->isClosed());
    EXPECT_THROW(one->read(buffer, 1), CStreamClosedError);
}

TEST(ZipReader, SkippingThenReadingGivesTheSameBytes) {
    const P<CZipWriter> writer = newObject<CZipWriter>();
    // The first half does not compress and the second is one long run, so the skips below pass
    // through both kinds of data.
    const std::string data = noise(50000, 3) + std::string(50000, 'z');
    addEntry(*writer, "d.bin", data);
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    writer->writeTo(*out);
    const P<CZipReader> reader = newObject<CZipReader>();
    load(reader, bytesOf(*out));
    const P<IArchiveInStream> stream = reader->createInStream(*uriOf("zipfile:/d.bin"));
    // skip reports how far it went, here the full 30000. skipFully then goes on from there to
    // 70000, past the change of data at 50000.
    EXPECT_EQ(stream->skip(30000), 30000);
    stream->skipFully(40000);
    std::string rest(30000, '\0');
    // Asks for exactly the bytes that are left, 100000 less 70000, so the stream then stands at
    // its end.
    stream->readFully(rest.data(), 30000);
    EXPECT_EQ(rest, data.substr(70000));
    // The two ways of moving differ at the end: skip reports that it moved by 0, while readFully
    // throws because it cannot deliver what was asked for.
    EXPECT_EQ(stream->skip(10), 0);
    EXPECT_THROW(stream->readFully(rest.data(), 1), CEndOfStreamError);
    stream->close();
}

TEST(ZipReader, DamagedAndForeignDataRaiseArchiveErrors) {
    const P<CZipWriter> writer = newObject<CZipWriter>();
    addEntry(*writer, "t.txt", std::string(20000, 'q') + noise(20000, 9));
    const P<CMemoryIOStream> out = newObject<CMemoryIOStream>();
    writer->writeTo(*out);
    const std::string good = bytesOf(*out);

    // Returns the message of an archive error, or "no error" if the action came through.
    // Exceptions of other types are not caught and fail the test. Both returns must have the type
    // std::string, since the lambda's result type is deduced from them.
    const auto messageOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const CArchiveException& error) {
            return error.getMessage().toStdString();
        }
        return std::string("no error");
    };
    // Not an archive, an archive cut short, an archive whose directory breaks off.
    for (const std::string& bytes : {std::string("this is not a zip archive at all"),
                                     good.substr(0, good.size() / 2), std::string()}) {
        // A new reader for each input, so that nothing left over from one failed load can affect
        // the next.
        const P<CZipReader> reader = newObject<CZipReader>();
        EXPECT_EQ(messageOf([&] { load(reader, bytes); }), "Error loading zip");
    }
    // Damaged data: the bytes inflate but the checksum does not match, or they do not inflate.
    std::string flipped = good;
    // The 30 fixed bytes of the local header and the 5 of the name "t.txt" are passed over, so the
    // changed bit lies well behind them. The directory at the end of the archive stays intact, so
    // loading still works and the damage shows only when the entry is read.
    flipped[30 + 5 + 5000] ^= 0x01;  // inside the run of 'q'
    const P<CZipReader> reader = newObject<CZipReader>();
    load(reader, flipped);
    const P<IArchiveInStream> stream = reader->createInStream(*uriOf("zipfile:/t.txt"));
    // Reading and closing are one action because either may be the first to notice the damage.
    // Both messages are accepted below.
    const std::string message = messageOf([&] {
        readAll(*stream);
        stream->close();
    });
    EXPECT_TRUE(message == "Error closing zip stream" || message == "Error reading zip entry")
        << message;
    // If it was close that failed, the stream must not claim to be closed.
    EXPECT_FALSE(stream->isClosed() && message == "Error closing zip stream");
}

TEST(ZipReader, ListsEntriesWithUrisSizesAndComments) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "l.zip";
    const P<CZipWriter> writer = writerWithEntries();
    writer->writeTo(*fileUri(path));
    const P<CZipReader> reader = newObject<CZipReader>();
    reader->load(*fileUri(path));
    // The archive's own URI as text. Each entry's URI must carry it as its fragment, which ties
    // the entry to the archive it came from.
    const std::string archiveText = fileUri(path)->toString().toStdString();
    EXPECT_EQ(reader->getUri()->toString().toStdString(), archiveText);
    EXPECT_EQ(reader->getMimeType().toString().toStdString(), "application/zip");
    ASSERT_EQ(reader->getCount(), static_cast<std::int32_t>(kEntries.size()));
    // Walks the reader and kEntries side by side, so the order of the entries is checked as well.
    for (const auto& [name, content] : kEntries) {
        ASSERT_TRUE(reader->hasMore());
        auto* entry = interfaceCast<IArchiveFileObject>(reader->next().get());
        const P<IURI> uri = entry->getUri();
        EXPECT_EQ(uri->getScheme().toStdString(), "zipfile");
        EXPECT_EQ(uri->getPath().toStdString(), "/" + name);
        EXPECT_EQ(uri->getFragment().toStdString(), archiveText);
        // Only the beginning is compared, since the number after it depends on how the archive is
        // laid out.
        EXPECT_EQ(uri->getQuery().toStdString().rfind("offset=", 0), 0u);
        EXPECT_EQ(entry->getSize(), static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(entry->isFolder(), name.back() == '/');
        // The type is 1 for a folder and 0 for a file.
        EXPECT_EQ(entry->getType(), name.back() == '/' ? 1 : 0);
        EXPECT_EQ(entry->getComment().toStdString(), name == "empty.txt" ? "nothing \xC3\xA4" : "");
    }
    EXPECT_FALSE(reader->hasMore());
    // Going past the last entry throws and does not return null, so callers have to ask hasMore
    // first.
    EXPECT_THROW(reader->next(), CEndOfEnumError);
    // Makes the entries available again after the end was reached, without loading the archive a
    // second time.
    reader->reset();
    EXPECT_TRUE(reader->hasMore());
    // A missing file is the stream manager's error.
    EXPECT_THROW(reader->load(*fileUri(folder.path() / "none.zip")), CException);
}

// Archives written by zip and by Python: stored and deflated entries, UTF-8 names, zip64
// records, and a folder tree.
TEST(ZipReader, ReadsArchivesOfZipAndPythonByteForByte) {
    const TemporaryFolder folder;
    const auto tree = folder.path() / "tree";
    std::filesystem::create_directories(tree / "sub" / "deeper");
    // A map, so that the comparison at the end does not depend on the order in which a tool walks
    // the folders. It lists files only.
    const std::map<std::string, std::string> files = {
        {"plain.txt", "plain text\n"},
        {"sub/noise.bin", noise(70000, 4)},
        {"sub/deeper/\xC3\xA4\xC3\xB6.txt", std::string(3000, 'r')},
        {"empty", ""},
    };
    for (const auto& [name, content] : files) {
        testing::writeFile(tree / name, content);
    }
    // The option -9 compresses as hard as it can and -0 only stores, so both kinds of entry are
    // read.
    const struct {
        const char* label;
        std::vector<std::string> command;  // run in the tree; the archive path is appended
    } zips[] = {{"zip -9", {"zip", "-q", "-r", "-9"}}, {"zip -0", {"zip", "-q", "-r", "-0"}}};
    std::vector<std::pair<std::string, std::filesystem::path>> archives;
    for (const auto& z : zips) {
        // Cuts "zip " off the label, so "zip -9" gives the file name "-9.zip".
        const auto path = folder.path() / (std::string(z.label).substr(4) + ".zip");
        std::vector<std::string> command = z.command;
        command.push_back(path.string());
        command.push_back(".");
        const auto cwd = std::filesystem::current_path();
        // zip records names relative to the current folder, so it has to run inside the tree. The
        // setting belongs to the whole process and is put back before the exit code is checked,
        // because a failed ASSERT leaves the test at once.
        std::filesystem::current_path(tree);
        const auto result = runProgram(command);
        std::filesystem::current_path(cwd);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        archives.emplace_back(z.label, path);
    }
    // Two methods, each with and without forced zip64 records, give four archives here, and with
    // the two from zip there are six.
    for (const char* mode : {"ZIP_STORED", "ZIP_DEFLATED"}) {
        for (const char* zip64 : {"False", "True"}) {
            const auto path = folder.path() / (std::string(mode) + zip64 + ".zip");
            // The mode and the flag are pasted into the script between raw strings: the first
            // piece ends in "zipfile." and goes on with "ZIP_STORED", for example. The script
            // opens files only and adds no folder entries.
            const auto result = runPython(std::string(R"(
import sys, zipfile, os
root = sys.argv[2]
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.)") +
                                              mode + R"() as z:
    for d, _, names in os.walk(root):
        for n in names:
            full = os.path.join(d, n)
            with open(full, 'rb') as src, z.open(os.path.relpath(full, root), 'w', force_zip64=)" +
                                              zip64 + R"() as dst:
                dst.write(src.read())
)",
                                          {path.string(), tree.string()});
            ASSERT_EQ(result.exitCode, 0) << result.output;
            archives.emplace_back(std::string("python ") + mode + " zip64=" + zip64, path);
        }
    }
    for (const auto& [label, path] : archives) {
        const P<CZipReader> reader = newObject<CZipReader>();
        reader->load(*fileUri(path));
        // Through the file system over the reader and its stream factory.
        const P<archive::IArchiveFileSystem> fileSystem = reader->getFileSystem();
        const P<IStreamFactory> factory = fileSystem->createStreamFactory(CURI());
        std::vector<P<IURI>> uris;
        // The URIs are collected in a first pass, so that the lookups below do not take place
        // while the entries are being walked.
        reader->reset();
        while (reader->hasMore()) {
            uris.push_back(interfaceCast<IArchiveFileObject>(reader->next().get())->getUri());
        }
        std::map<std::string, std::string> found;
        for (const P<IURI>& uri : uris) {
            // The lookup uses the URI just as the reader gave it, with its query and fragment.
            const P<IFileObject> entry = fileSystem->createFileObject(*uri);
            ASSERT_NE(entry, nullptr) << label;
            // zip writes entries for folders too, and these have no counterpart among the expected
            // files.
            if (entry->isFolder()) {
                continue;
            }
            std::string name = uri->getPath().toStdString().substr(1);
            // The trees were packed as ".", so a name may begin with "./". Then "./sub/noise.bin"
            // becomes "sub/noise.bin", and other names stay as they are.
            name = name.rfind("./", 0) == 0 ? name.substr(2) : name;
            const P<IInStream> stream = factory->createInStream(*uri, kShareRead);
            found[name] = readAll(*stream);
            // The size the file system reports must match the bytes that were really read.
            EXPECT_EQ(entry->getSize(), static_cast<std::int64_t>(found[name].size()));
        }
        // Equal maps mean that no file is missing, none is extra and each has its exact bytes.
        EXPECT_EQ(found, files) << label;
    }
}

}  // namespace
}  // namespace vanto
