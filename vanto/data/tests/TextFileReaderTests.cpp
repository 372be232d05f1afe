/*
 * Tests the recognition of byte order marks and the text file reader built on it. Detection is
 * checked on bare byte arrays first; then whole files in each marked encoding, and short byte
 * streams, go through the reader, which picks the decoder by the mark or else by the default
 * encoding passed in. The marked files live in one folder that is filled before the first test of
 * the suite, partly by running python3, so the tests that read those files need it installed. The
 * remaining tests cover line splitting, very short input and the default encodings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MarkedTextFixtures.h"
#include "TextFileTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/TextFileReader.h"

namespace vanto {
namespace {

using test::Bytes;
using test::streamOf;

// The default encoding only counts for bytes that carry no mark.
P<CTextFileReader> readerOf(const Bytes& bytes, std::int32_t defaultEncoding = kTextUTF8) {
    return newObject<CTextFileReader>(streamOf(bytes), defaultEncoding);
}

std::u16string textOf(ITextFileReader& reader) {
    return reader.getText().toStdU16String();
}

struct DetectionCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    Bytes bytes;
    ByteOrderMark expected;
};

class MarkDetection : public testing::TestWithParam<DetectionCase> {};

TEST_P(MarkDetection, FindsTheMarkOfTheFirstBytes) {
    const DetectionCase& c = GetParam();
    EXPECT_EQ(detectByteOrderMark(c.bytes.data(), c.bytes.size()), c.expected);
}

// Pairs the marks with near misses. The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF
// FE, so the longer one has to be tried first; FF FE 00 01 and the three bytes FF FE 00 must still
// come out as UTF-16LE. For UTF-7, 2B 2F is not enough: the third byte must be 76, so that a plain
// text starting with "+/us" is not taken for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkDetection,
    testing::Values(DetectionCase{"UTF8", {0xEF, 0xBB, 0xBF, 0x61}, kBomUTF8},
                    DetectionCase{"UTF8Alone", {0xEF, 0xBB, 0xBF}, kBomUTF8},
                    DetectionCase{"UTF16BE", {0xFE, 0xFF, 0x00, 0x41}, kBomUTF16BE},
                    DetectionCase{"UTF16LE", {0xFF, 0xFE, 0x41, 0x00}, kBomUTF16LE},
                    DetectionCase{
                        "UTF16LEThenZeroAndCharacter", {0xFF, 0xFE, 0x00, 0x01}, kBomUTF16LE},
                    DetectionCase{"UTF16LEShort", {0xFF, 0xFE, 0x00}, kBomUTF16LE},
                    DetectionCase{"UTF32BE", {0x00, 0x00, 0xFE, 0xFF}, kBomUTF32BE},
                    DetectionCase{"ZeroWithoutUTF32Mark", {0x00, 0x00, 0xFF, 0xFE}, kBomNone},
                    DetectionCase{"UTF32LE", {0xFF, 0xFE, 0x00, 0x00}, kBomUTF32LE},
                    DetectionCase{"UTF7", {0x2B, 0x2F, 0x76, 0x38}, kBomUTF7},
                    DetectionCase{"UTF7Slash", {0x2B, 0x2F, 0x76, 0x2F, 0x41}, kBomUTF7},
                    DetectionCase{"PlusSlashInPlainText", {0x2B, 0x2F, 0x75, 0x73, 0x72}, kBomNone},
                    DetectionCase{"PlusSlashAlone", {0x2B, 0x2F}, kBomNone},
                    DetectionCase{"UTF1", {0xF7, 0x64, 0x4C, 0x41}, kBomUTF1},
                    DetectionCase{"UTFEBCDIC", {0xDD, 0x73, 0x66, 0x73}, kBomUTFEBCDIC},
                    DetectionCase{"AlmostUTFEBCDIC", {0xDD, 0x73, 0x66, 0x72}, kBomNone},
                    DetectionCase{"SCSU", {0x0E, 0xFE, 0xFF, 0x41}, kBomSCSU},
                    DetectionCase{"BOCU1", {0xFB, 0xEE, 0x28}, kBomBOCU1},
                    DetectionCase{"GB18030", {0x84, 0x31, 0x95, 0x33}, kBomGB18030},
                    DetectionCase{"AlmostGB18030", {0x84, 0x31, 0x95, 0x34}, kBomNone},
                    DetectionCase{"OneByte", {0xFF}, kBomNone},
                    DetectionCase{"Empty", {}, kBomNone},
                    DetectionCase{"PlainText", {0x61, 0x62, 0x63, 0x64}, kBomNone}),
    [](const testing::TestParamInfo<DetectionCase>& info) { return info.param.name; });

// Files of the sample text with each mark. Those Python can write are written by python3 into
// a temporary folder when the test runs; the others are fixtures.
class MarkedFiles : public testing::Test {
protected:
    // Runs once before the first test of the suite. GoogleTest builds a new fixture object for
    // each test, so the folder has to be static to be shared.
    static void SetUpTestSuite() {
        s_folder = new test::CTempFolder();
        const std::string sample = String(test::kSampleText.c_str()).toStdString();
        test::writeFileBytes(*s_folder / "sample.txt", Bytes(sample.begin(), sample.end()));
        // The utf-16 and utf-32 codecs that name a byte order write no mark themselves, so the
        // script puts U+FEFF before the text and lets each codec encode it into its own mark. The
        // empty newline argument keeps Python from changing the line ends of the sample. Each
        // output file is named after its codec, which is how encodedBy finds it.
        const std::string script =
            "import sys, os\n"
            "folder = sys.argv[1]\n"
            "text = open(os.path.join(folder, 'sample.txt'), encoding='utf-8', newline='').read()\n"
            "for codec in ['utf-8', 'utf-16-be', 'utf-16-le', 'utf-32-be', 'utf-32-le', 'utf-7',\n"
            "              'gb18030']:\n"
            "    with open(os.path.join(folder, codec), 'wb') as out:\n"
            "        out.write(('\\ufeff' + text).encode(codec))\n";
        test::writeFileBytes(*s_folder / "encode.py", Bytes(script.begin(), script.end()));
        // The quotes keep a path with spaces in one piece. The folder follows the script, so the
        // script sees it as sys.argv[1].
        const std::string command = "python3 '" + (*s_folder / "encode.py").string() + "' '" +
                                    s_folder->path().string() + "'";
        // Only stored here, not checked, so that tests which do not need the Python files can
        // still run when python3 fails.
        s_pythonStatus = std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    static Bytes encodedBy(const std::string& codec) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns Bytes.
        EXPECT_EQ(s_pythonStatus, 0) << "python3 could not write the files";
        return test::readFileBytes(*s_folder / codec);
    }

    static inline test::CTempFolder* s_folder = nullptr;
    // Starts as a failure, so the files do not count as written until the command has run and
    // returned 0.
    static inline int s_pythonStatus = -1;
};

TEST_F(MarkedFiles, EveryMarkReadsBackAsWritten) {
    // These four encodings come from the fixtures. The names must match those in the table below.
    test::writeFileBytes(*s_folder / "UTF-1", test::kUTF1);
    test::writeFileBytes(*s_folder / "UTF-EBCDIC", test::kUTFEBCDIC);
    test::writeFileBytes(*s_folder / "SCSU", test::kSCSU);
    test::writeFileBytes(*s_folder / "BOCU-1", test::kBOCU1);
    ASSERT_EQ(s_pythonStatus, 0) << "python3 could not write the files";
    const struct {
        const char* file;
        ByteOrderMark mark;
    } files[] = {
        {"utf-8", kBomUTF8},        {"utf-16-be", kBomUTF16BE},    {"utf-16-le", kBomUTF16LE},
        {"utf-32-be", kBomUTF32BE}, {"utf-32-le", kBomUTF32LE},    {"utf-7", kBomUTF7},
        {"UTF-1", kBomUTF1},        {"UTF-EBCDIC", kBomUTFEBCDIC}, {"SCSU", kBomSCSU},
        {"BOCU-1", kBomBOCU1},      {"gb18030", kBomGB18030},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.file);
        const P<IURI> uri = uriOfNativePath(String((*s_folder / file.file).c_str()));
        // The default encoding must play no part.
        const P<CTextFileReader> reader = newObject<CTextFileReader>(*uri, kTextLatin1);
        EXPECT_EQ(reader->getByteOrderMark(), file.mark);
        // The mark must not appear in the text: a leftover U+FEFF would make this comparison fail,
        // and the one of the first line too.
        EXPECT_EQ(textOf(*reader), test::kSampleText);
        EXPECT_EQ(reader->countLines(), 4);
        EXPECT_EQ(reader->readLine().toStdU16String(), u"Gr\u00FC\u00DFe aus K\u00F6ln");
    }
}

TEST_F(MarkedFiles, AMissingFileIsNotFound) {
    const P<IURI> uri = uriOfNativePath(String((*s_folder / "missing.txt").c_str()));
    EXPECT_THROW(newObject<CTextFileReader>(*uri, kTextUTF8), CFileNotFoundError);
}

TEST_F(MarkedFiles, CutOffOrDamagedInputDecodesWithoutError) {
    // The encodings chosen here spread characters over several bytes or carry state from one to
    // the next, so cutting them can leave the decoder in the middle of something.
    const std::vector<Bytes> fixtures = {
        test::kUTF1,        test::kUTFEBCDIC,     test::kSCSU,           test::kBOCU1,
        encodedBy("utf-7"), encodedBy("gb18030"), encodedBy("utf-32-be")};
    for (const Bytes& full : fixtures) {
        // Starts at 4 so that even a four-byte mark is whole in the undamaged prefix. Every
        // shorter length than the full file is tried.
        for (std::size_t length = 4; length < full.size(); ++length) {
            Bytes damaged(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            // A prefix may lose characters but must not invent any, so its text cannot be longer
            // than the sample.
            EXPECT_LE(textOf(*readerOf(damaged)).size(), test::kSampleText.size());
            // Inverts the last byte. At length 4 this can hit the mark itself: 00 00 FE FF becomes
            // 00 00 FE 00, which is no mark, and the UTF-8 default takes over. What the text
            // becomes is left open; only an exception is a failure.
            damaged[length - 1] ^= 0xFF;
            EXPECT_NO_THROW(readerOf(damaged));
        }
    }
}

TEST(TextFileReader, SplitsLinesAndDropsCarriageReturns) {
    // getText keeps the line ends as they are in the file, while readLine drops both the carriage
    // return and the line feed. The last line counts although no line feed follows it.
    const P<CTextFileReader> reader = readerOf({0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 'b'});
    EXPECT_EQ(textOf(*reader), u"a\r\nb");
    EXPECT_EQ(reader->countLines(), 2);
    EXPECT_TRUE(reader->hasMoreLines());
    EXPECT_EQ(reader->readLine().toStdU16String(), u"a");
    EXPECT_EQ(reader->countLines(), 2);  // whatever has been read
    EXPECT_EQ(reader->readLine().toStdU16String(), u"b");
    EXPECT_FALSE(reader->hasMoreLines());
    // Caught by hand so that the message can be compared as well.
    try {
        reader->readLine();
        ADD_FAILURE() << "no error past the last line";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error readline. No more lines to read");
    }
    // Makes all lines available again, even after the failed read. readRemaining joins them with a
    // single line feed, so the carriage return that getText still shows is gone.
    reader->rewind();
    EXPECT_EQ(reader->readRemaining().toStdU16String(), u"a\nb");
    EXPECT_FALSE(reader->hasMoreLines());
}

TEST(TextFileReader, ReadRemainingSkipsOnlyLeadingEmptyLines) {
    EXPECT_EQ(readerOf({'\n', '\n', 'x'})->readRemaining().toStdU16String(), u"x");
    // The empty line between x and y stays, as only those before the first text are skipped. The
    // closing line feed does not come back in the result.
    EXPECT_EQ(readerOf({'x', '\n', '\n', 'y', '\n'})->readRemaining().toStdU16String(), u"x\n\ny");
    const P<CTextFileReader> reader = readerOf({'x', '\n', '\n'});
    // A line feed ends a line and does not begin another, so "x" and one empty line make 2 and not
    // 3.
    EXPECT_EQ(reader->countLines(), 2);
    reader->readLine();
    EXPECT_TRUE(reader->readLine().isNull());  // an empty line is the null text
}

TEST(TextFileReader, ShortFilesWithMarks) {
    EXPECT_EQ(textOf(*readerOf({0xFE, 0xFF, 0x00, 0x41})), u"A");
    EXPECT_EQ(textOf(*readerOf({0xFF, 0xFE, 0x41, 0x00})), u"A");
    // Nothing but a mark: it has to be recognised as UTF-32LE and not as UTF-16LE followed by a
    // zero character. The empty text that remains has no lines at all.
    const P<CTextFileReader> empty32 = readerOf({0xFF, 0xFE, 0x00, 0x00});
    EXPECT_EQ(empty32->getByteOrderMark(), kBomUTF32LE);
    EXPECT_EQ(textOf(*empty32), u"");
    EXPECT_EQ(empty32->countLines(), 0);
    // A UTF-16 text with an odd last byte keeps its whole units.
    EXPECT_EQ(textOf(*readerOf({0xFE, 0xFF, 0x00, 0x41, 0x00})), u"A");
}

struct DefaultCase {
    const char* name;
    std::int32_t encoding;
    Bytes bytes;
    std::u16string expected;
};

class DefaultEncoding : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultEncoding, DecodesFilesWithoutMark) {
    const DefaultCase& c = GetParam();
    const P<CTextFileReader> reader = readerOf(c.bytes, c.encoding);
    EXPECT_EQ(reader->getByteOrderMark(), kBomNone);
    EXPECT_EQ(textOf(*reader), c.expected);
    // Even an empty file gives an empty text here and not the null text, unlike readLine for an
    // empty line.
    EXPECT_FALSE(reader->getText().isNull());
}

// Byte 80 tells the code page, where it is the euro sign, from Latin-1, where it is U+0080; the
// unlisted value 17 must act like the code page. The UTF-32 text ends at its first zero character,
// so the b after it is dropped. The bytes 00 F6 01 00 are 1F600 in little-endian order, beyond 16
// bits, so they must become a surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultEncoding,
    testing::Values(
        DefaultCase{"CodePage", kTextCodePage, {'a', 0xE4, 0x80}, u"a\u00E4\u20AC"},
        DefaultCase{"Latin1", kTextLatin1, {'a', 0xE4, 0x80}, u"a\u00E4\u0080"},
        DefaultCase{"UTF8", kTextUTF8, {'a', 0xC3, 0xA4}, u"a\u00E4"},
        DefaultCase{"UTF16", kTextUTF16LE, {'a', 0, 0xE4, 0}, u"a\u00E4"},
        DefaultCase{"UTF32CutAtZero", kTextUTF32LE, {'a', 0, 0, 0, 0, 0, 0, 0, 'b', 0, 0, 0}, u"a"},
        DefaultCase{"UTF32BeyondThePlanes", kTextUTF32LE, {0x00, 0xF6, 0x01, 0x00}, u"\U0001F600"},
        DefaultCase{"OtherValueIsCodePage", 17, {0x80}, u"\u20AC"},
        DefaultCase{"OneByte", kTextUTF8, {'z'}, u"z"}, DefaultCase{"Empty", kTextUTF8, {}, u""},
        DefaultCase{"PlusSlashIsNoMark", kTextUTF8, {'+', '/', 'u', 's', 'r'}, u"+/usr"}),
    [](const testing::TestParamInfo<DefaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vanto
