/*
 * Checks the exact bytes a text writer puts out and when it flushes, both on a stream it is given
 * and on a file it opens from a URI. The stream tests write into a counting memory stream and
 * compare its whole block, so a missing, repeated or misplaced byte order mark shows up. The file
 * tests start from old content, which must be gone afterwards. Several tests end the writer's
 * scope before they look, because its destructor flushes.
 */
#include <gtest/gtest.h>

#include <string>

#include "MemoryFileFactory.h"
#include "TextFileTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/TextFileReader.h"
#include "vanto/data/TextFileWriter.h"

namespace vanto {
namespace {

using test::Bytes;
using test::bytesOf;

// A memory stream that counts its flushes and closes.
class CCountingStream : public CMemoryIOStream {
public:
    void flush() override {
        // Counts first and then forwards, so the stream still behaves like a plain memory stream.
        ++flushes;
        CMemoryIOStream::flush();
    }
    void close() override {
        ++closes;
        CMemoryIOStream::close();
    }
    int flushes = 0;
    int closes = 0;
};

Bytes written(const P<CCountingStream>& stream) {
    return bytesOf(*stream->getMemoryBlock());
}

TEST(TextFileWriter, AStreamWriterWritesUTF8WithoutMark) {
    const P<CCountingStream> target = newObject<CCountingStream>();
    const P<CTextFileWriter> writer = newObject<CTextFileWriter>(target, false);
    writer->write(String(u"\u00E4"));
    writer->write(String(u"b"));
    // U+00E4 takes two bytes in UTF-8, C3 A4. Without a call to setEncoding there is no mark in
    // front of them.
    EXPECT_EQ(written(target), (Bytes{0xC3, 0xA4, 'b'}));
}

TEST(TextFileWriter, WritesTheMarkBeforeTheFirstTextOnly) {
    const P<CCountingStream> target = newObject<CCountingStream>();
    const P<CTextFileWriter> writer = newObject<CTextFileWriter>(target, false);
    writer->setEncoding(kBomUTF16LE);
    writer->write(String(u"A"));
    writer->write(String(u"\u20AC"));
    // The mark FF FE goes out once, then each unit with its low byte first: U+20AC becomes AC 20.
    EXPECT_EQ(written(target), (Bytes{0xFF, 0xFE, 'A', 0, 0xAC, 0x20}));

    const P<CCountingStream> utf8 = newObject<CCountingStream>();
    const P<CTextFileWriter> utf8Writer = newObject<CTextFileWriter>(utf8, false);
    utf8Writer->setEncoding(kBomUTF8);
    utf8Writer->write(String(u"a"));
    // Choosing the same encoding again after text has gone out must not put a second mark between
    // 'a' and 'b'.
    utf8Writer->setEncoding(kBomUTF8);
    utf8Writer->write(String(u"b"));
    EXPECT_EQ(written(utf8), (Bytes{0xEF, 0xBB, 0xBF, 'a', 'b'}));
}

TEST(TextFileWriter, NoMarkWritesCodePageText) {
    const P<CCountingStream> target = newObject<CCountingStream>();
    const P<CTextFileWriter> writer = newObject<CTextFileWriter>(target, false);
    writer->setEncoding(kBomNone);
    writer->write(String(u"a\u00E4\u20AC"));
    // One byte for each character: U+00E4 is E4 and the euro sign is 80, as in Windows-1252.
    // Latin-1 has no euro sign.
    EXPECT_EQ(written(target), (Bytes{'a', 0xE4, 0x80}));
}

class UnwritableMark : public testing::TestWithParam<std::int32_t> {};

TEST_P(UnwritableMark, IsRefusedWhenChosenAndChangesNothing) {
    const std::int32_t mark = GetParam();
    const P<CCountingStream> target = newObject<CCountingStream>();
    const P<CTextFileWriter> writer = newObject<CTextFileWriter>(target, false);
    // A valid choice comes first, so that a refused one that altered the writer after all would
    // change the bytes checked at the end.
    writer->setEncoding(kBomUTF16LE);
    try {
        writer->setEncoding(mark);
        // Reached only if setEncoding returned normally; the test then fails but still runs the
        // check of the bytes.
        ADD_FAILURE() << "mark " << mark << " was taken";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "CTextFileWriter::write: BOM Type not supported (" + std::to_string(mark) + ")");
    }
    // The writer goes on with what it had: no stray mark, no change of encoding.
    writer->write(String(u"A"));
    EXPECT_EQ(written(target), (Bytes{0xFF, 0xFE, 'A', 0}));
}

INSTANTIATE_TEST_SUITE_P(Marks, UnwritableMark,
                         testing::Values(kBomUTF16BE, kBomUTF32BE, kBomUTF32LE, kBomUTF7, kBomUTF1,
                                         kBomUTFEBCDIC, kBomSCSU, kBomBOCU1, kBomGB18030, 12, -1));

TEST(TextFileWriter, WriteLinesEndsEveryLineWithTheSystemSeparator) {
    const P<CCountingStream> target = newObject<CCountingStream>();
    const P<CTextFileWriter> writer = newObject<CTextFileWriter>(target, false);
    writer->writeLines(String(u"a\nb"));
    writer->writeLines(String(u"c\r\n\r\nd\n"));
    // A last line without a break gains one ("a\nb" gives two ended lines), while "d\n" gains no
    // empty line after it. Each CR LF pair becomes a single '\n', and the empty line between 'c'
    // and 'd' stays.
    EXPECT_EQ(written(target), (Bytes{'a', '\n', 'b', '\n', 'c', '\n', '\n', 'd', '\n'}));
}

TEST(TextFileWriter, FlushesWhenAskedAndOnDestructionWithoutClosing) {
    const P<CCountingStream> target = newObject<CCountingStream>();
    {
        // With true as the second argument each write flushes: two writes make 2, the explicit
        // flush makes 3 and the destructor makes 4.
        const P<CTextFileWriter> writer = newObject<CTextFileWriter>(target, true);
        writer->write(String(u"a"));
        writer->write(String(u"b"));
        EXPECT_EQ(target->flushes, 2);
        writer->flush();
        EXPECT_EQ(target->flushes, 3);
    }
    EXPECT_EQ(target->flushes, 4);
    // The caller's stream stays open when its writer goes; closing it is left to the caller.
    EXPECT_EQ(target->closes, 0);

    const P<CCountingStream> quiet = newObject<CCountingStream>();
    // The temporary writer dies at the end of this statement, so its destructor's flush is already
    // counted on the next line.
    newObject<CTextFileWriter>(quiet, false)->write(String(u"a"));
    EXPECT_EQ(quiet->flushes, 1);  // the destructor's only
}

TEST(TextFileWriter, AFileWriterCreatesTheFileAnewWithAUTF8Mark) {
    const test::CRegisteredMemoryFiles memoryFiles;
    const CURI uri(String(u"memfile:/notes.txt"));
    // An old block of three bytes under the same name, which the writer has to replace rather than
    // extend.
    memoryFiles.factory->files["memfile:/notes.txt"] = newObject<CMemoryBlock>(3);
    {
        const P<CTextFileWriter> writer = newObject<CTextFileWriter>(uri, false);
        EXPECT_EQ(memoryFiles.factory->lastShareMode, kShareNone);
        EXPECT_EQ(memoryFiles.factory->lastOpenMode, kCreateAnew);
        writer->writeLines(String(u"Gr\u00FC\u00DFe\nzwei"));
    }
    // Looked up again by name, since opening the file anew may have put another block there. The
    // unfinished last line "zwei" has gained its '\n'.
    EXPECT_EQ(bytesOf(*memoryFiles.factory->files["memfile:/notes.txt"]),
              (Bytes{0xEF, 0xBB, 0xBF, 'G', 'r', 0xC3, 0xBC, 0xC3, 0x9F, 'e', '\n', 'z', 'w', 'e',
                     'i', '\n'}));

    // Read back through the stream manager, which lets others read and write meanwhile.
    const P<CTextFileReader> reader = newObject<CTextFileReader>(uri, kTextLatin1);
    EXPECT_EQ(memoryFiles.factory->lastShareMode, kShareReadWrite);
    EXPECT_EQ(reader->getByteOrderMark(), kBomUTF8);
    EXPECT_EQ(reader->readRemaining().toStdU16String(), u"Gr\u00FC\u00DFe\nzwei");
}

TEST(TextFileWriter, WritesADiskFileAnew) {
    const test::CTempFolder folder;
    const auto path = folder / "out.txt";
    // The old text has eight bytes and the new content five, so a file that was not truncated
    // would show leftovers.
    test::writeFileBytes(path, Bytes{'o', 'l', 'd', ' ', 't', 'e', 'x', 't'});
    const P<IURI> uri = uriOfNativePath(String(path.c_str()));
    {
        const P<CTextFileWriter> writer = newObject<CTextFileWriter>(*uri, true);
        writer->write(String(u"a"));
        // Read while the writer is still open: the flush after each write has already brought the
        // mark and the 'a' to the disk.
        EXPECT_EQ(test::readFileBytes(path), (Bytes{0xEF, 0xBB, 0xBF, 'a'}));
        writer->write(String(u"b"));
    }
    EXPECT_EQ(test::readFileBytes(path), (Bytes{0xEF, 0xBB, 0xBF, 'a', 'b'}));
}

}  // namespace
}  // namespace vanto
