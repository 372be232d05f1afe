/*
 * Checks the reader and the stream writer from three sides: short documents against their plain
 * text, the run formats of one richer document, and RTF in the program's own forms against what
 * unrtf reads from it. Texts are compared as UTF-8 through utf8Of. The last test joins both parts,
 * as the control does: rtfStreamBytes makes the bytes and readRtf reads them.
 */
#include "kelvad/textviews/RtfReader.h"

#include <gtest/gtest.h>

#include "kelvad/textviews/RtfStream.h"
#include "kelvad/textviews/tests/UnrtfPeer.h"

namespace {

using textviewstest::unrtfReadableRtf;
using textviewstest::unrtfTabs;
using textviewstest::unrtfText;
using textviewstest::utf8Of;

TEST(RtfReader, TextOfTheControlWordsItKnowsAndSkipsTheRest) {
    struct Case {
        const char* rtf;
        std::u16string text;
    };
    const Case cases[] = {
        {R"({\rtf1 one\par two})", u"one\ntwo"},
        {R"({\rtf1 a\line b\tab c\par})", u"a\nb\tc\n"},
        {"{\\rtf1 raw\r\nlines\n}", u"rawlines"},
        {R"({\rtf1 \\ \{ \} \~x})", u"\\ { } \u00A0x"},
        {R"({\rtf1\ansi caf\'e9 \'80 \'9c})", u"caf\u00E9 \u20AC \u0153"},
        {"{\\rtf1 raw \xE4\x80}", u"raw \u00E4\u20AC"},
        {R"({\rtf1 \u20013?x})", u"\u4E2Dx"},
        {R"({\rtf1\uc0 \u228 rchen})", u"\u00E4rchen"},
        {R"({\rtf1\uc2 \u-3\'41\'42c})", u"\uFFFDc"},
        {R"({\rtf1 \u55357?\u56832?!})", u"\U0001F600!"},
        {R"({\rtf1 a{\*\generator Word;}b{\info{\title T}}c})", u"abc"},
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}text})", u"text"},
        {R"({\rtf1 a\unknownword12 b\q c})", u"abc"},
        {R"({\rtf1 cut \b)", u"cut "},
    };
    for (const Case& c : cases) {
        // The RTF is printed on failure to show which row broke.
        EXPECT_EQ(utf8Of(readRtf(c.rtf).PlainText()), utf8Of(c.text)) << c.rtf;
    }
}

TEST(RtfReader, FormatsFollowGroupsPlainAndTheTables) {
    // The first paragraph splits into the runs "n", "bold", "it", "u", "blue" and "end". The \i0
    // in the bold group changes nothing, so it starts no run.
    const SRtfDocument document = readRtf(
        R"({\rtf1{\fonttbl{\f0\fnil MS Sans Serif;}{\f4\fswiss\fprq2 Microsoft Sans Serif;}})"
        R"({\colortbl\red0\green0\blue0;\red0\green102\blue204;}\plain\f4\fs16 )"
        R"(\pard\tx2820 n{\b bold\i0 }\i it\i0\ul u\ulnone\cf1 blue\plain end\par x})");
    // An assertion rather than an expectation, because the lines below index the paragraphs; the
    // same goes for the run count.
    ASSERT_EQ(document.paragraphs.size(), 2u);
    const SRtfParagraph& first = document.paragraphs[0];
    EXPECT_EQ(first.tabStops, (std::vector<std::int32_t>{2820}));
    ASSERT_EQ(first.runs.size(), 6u);
    EXPECT_EQ(first.runs[0].format.fontName, u"Microsoft Sans Serif");
    EXPECT_EQ(first.runs[0].format.halfPoints, 16);
    EXPECT_TRUE(first.runs[1].format.bold);
    EXPECT_FALSE(first.runs[2].format.bold) << "the group ended";
    EXPECT_TRUE(first.runs[2].format.italic);
    EXPECT_TRUE(first.runs[3].format.underline);
    EXPECT_TRUE(first.runs[4].format.hasColour);
    // \cf1 picks the second entry, as this table has no leading ";" and black is entry 0.
    EXPECT_EQ(first.runs[4].format.colour, 0x0066CCu);
    EXPECT_EQ(first.runs[5].format, (SRtfCharFormat{.fontName = u"Microsoft Sans Serif"}))
        << "\\plain keeps the font only";
    EXPECT_EQ(document.paragraphs[1].tabStops, first.tabStops) << "until \\pard";
    // The "x" has no \par after it.
    EXPECT_FALSE(document.paragraphs[1].ended);
}

TEST(RtfStream, CodePageCharactersAreBytesAndOthersEscapes) {
    EXPECT_EQ(rtfStreamBytes(u"a\u00E4\u20AC"), "a\xE4\x80");
    EXPECT_EQ(rtfStreamBytes(u"\u4E2D!"), "\\u20013?!");
    EXPECT_EQ(rtfStreamBytes(u"\U0001F600"), "\\u55357?\\u56832?");
}

// What the program writes: the about box's form (\uc0, "\u%d " escapes, tab stops, bold,
// paragraphs) and the control's own form (Windows-1252 bytes, "\u%d?" escapes).
TEST(RtfReader, ShowsWhatUnrtfReadsFromTheProgramsRtf) {
    struct Case {
        std::u16string rtf;
        bool skipCharacters;
        std::u16string expected;
    };
    const std::u16string aboutHead =
        u"{\\rtf1\\ansi\\ud\\uc0\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}"
        u"{\\f4\\fswiss\\fprq2 Microsoft Sans Serif;}}{\\colortbl\\red0\\green0\\blue0;}"
        u"\\deflang1033\\plain\\f4\\fs16 ";
    const Case cases[] = {
        {aboutHead +
             u"\\pard\\plain\\f4\\fs16 \\plain\\f4\\fs16\\b Tarnwell - Version 3\\plain\\f4\\fs16 "
             u"\n\\par Copyright \\u169  2026 M\\u228 rchen \\u8364 \\u20013 \\par\n\\par"
             u"\\pard\\plain\\f4\\fs16 \\tx2820\\tab Disc\\tab engine\\par\n\\par}\n",
         false,
         u"Tarnwell - Version 3\nCopyright \u00A9 2026 M\u00E4rchen \u20AC\u4E2D\n\n\tDisc\t"
         u"engine\n\n"},
        {u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Gr\u00FC\u00DFe, \u4E2D\u6587 \u20AC"
         u"\\line na\u00EFve\\par}",
         true, u"Gr\u00FC\u00DFe, \u4E2D\u6587 \u20AC\nna\u00EFve\n"},
    };
    for (const Case& c : cases) {
        const std::string bytes = rtfStreamBytes(c.rtf);
        const std::u16string shown = readRtf(bytes).PlainText();
        // The exact check, including the line breaks at the end, made before unrtf is asked.
        EXPECT_EQ(utf8Of(shown), utf8Of(c.expected));
        std::string error;
        const std::string peer =
            unrtfText(unrtfReadableRtf(bytes, c.skipCharacters), c.expected, error);
        // A failure of the peer ends the test here, so its output is not compared.
        ASSERT_TRUE(error.empty()) << error;
        // Both sides lose their ends, so differences there show only in the exact check above. Our
        // text passes through unrtfTabs first to match the peer's form.
        EXPECT_EQ(textviewstest::trimEnd(peer), textviewstest::trimEnd(utf8Of(unrtfTabs(shown))))
            << bytes;
    }
}

}  // namespace
