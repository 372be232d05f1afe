/*
 * Checks the about text's conversion without a display: the RTF of single elements, the seven-bit
 * form, a whole document against a golden file, and the text that two RTF readers get back from
 * it. kTestAbout feeds both the golden and the reader test, so a change to it affects both. The
 * remaining tests cover the main program's XML, the greetings by day and the choice of links,
 * which are only judged and not opened.
 */
#include "kelvad/about/AboutBoxText.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "kelvad/about/AboutBadges.h"
#include "kelvad/about/AboutLinks.h"
#include "kelvad/textviews/RtfReader.h"
#include "kelvad/textviews/RtfStream.h"
#include "kelvad/textviews/tests/UnrtfPeer.h"

namespace {

using textviewstest::utf8Of;

// Runs the handler without the template, so a case states only what its elements add. The text is
// copied out before release ends the handler.
std::string rtfOf(const std::u16string& xml) {
    auto* const handler = new CAboutBoxText::AboutXML;
    minixml::parse(xml, handler);
    const std::string rtf = utf8Of(handler->GetRtf());
    handler->release();
    return rtf;
}

TEST(AboutXml, ElementsBecomeTheirRtf) {
    struct Case {
        std::u16string xml;
        std::string rtf;
    };
    // Stops are truncated parts of 5640 twips: pos 1 gives 56, 99 gives 5583. Positions 0 and 100
    // lie outside the range and "x" has no digit, so these give a plain tab. An unclosed "<br>" is
    // no empty tag and adds nothing, and an unknown entity disappears.
    const Case cases[] = {
        {u"<about>x</about>", "x"},
        {u"<B>bold</B>", "\\plain\\f4\\fs16\\b bold\\plain\\f4\\fs16 "},
        {u"<p>one</p>", "\\pard\\plain\\f4\\fs16 one\\par\n\\par"},
        {u"a<br/>b<BR />c", "a\n\\par b\n\\par c"},
        {u"<tab pos=\"50\"/>", "\\tx2820\\tab "},
        {u"<tab POS=\"1\"/><tab pos=\"99\"/>", "\\tx56\\tab \\tx5583\\tab "},
        {u"<tab pos=\"0\"/><tab pos=\"100\"/><tab/><tab pos=\"x\"/>", "\\tab \\tab \\tab \\tab "},
        {u"<tab pos=\"33\">t</tab>", "\\tx1861\\tab t"},
        {u"<i>other</i><br>open", "otheropen"},
        {u"  lead  and   inner \n\t runs  ", "lead and inner runs "},
        {u"back\\slash {braces}", "back\\\\slash \\{braces\\}"},
        {u"&lt;&amp;&gt; &auml;&#8364;&unknown;!", "<&> \u00E4\u20AC!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtfOf(c.xml), c.rtf) << utf8Of(c.xml);
    }
}

TEST(AboutXml, TheRtfIsSevenBit) {
    // U+1F600 does not fit one UTF-16 unit, so it comes as two surrogates, 55357 and 56832, each
    // with its own code.
    EXPECT_EQ(utf8Of(CAboutBoxText::MakeSevenBit(u"a\u00E4\u4E2D\U0001F600")),
              "a\\u228 \\u20013 \\u55357 \\u56832 ");
}

// The about text of a test product, its RTF kept as a golden file, and what readers make of it.
const std::u16string kTestAbout =
    u"<about><p><b>Tarnwell Suite - Version 18.0 - [18.0.1.7]</b><br/>Copyright &copy; 2026 "
    u"Quilmont<br/>https://www.tarnwell.example/</p></about>"
    u"<about><p>Credits:<tab pos=\"50\"/>Disc engine<br/><tab/>M&auml;rchen &amp; Co. "
    u"{x} \\y &euro; \u4E2D</p></about>";

// A file that cannot be opened gives an empty string, so the golden test then fails on the
// comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Covers the template too: a change to it or to the handler's RTF shows up here.
TEST(AboutXml, TheTestAboutTextGivesTheGoldenRtf) {
    const std::u16string rtf = CAboutBoxText::MakeSevenBit(CAboutBoxText::MakeRtf(kTestAbout));
    EXPECT_EQ(utf8Of(rtf), readFile(std::string(TW_ABOUT_TEST_DATA) + "about-test.rtf"));
}

TEST(AboutXml, UnrtfAndOurReaderShowTheExpectedText) {
    // Each closed p ends in two line breaks, hence the empty line before "Credits:" and the one at
    // the end.
    const std::u16string expected =
        u"Tarnwell Suite - Version 18.0 - [18.0.1.7]\nCopyright \u00A9 2026 Quilmont\n"
        u"https://www.tarnwell.example/\n\nCredits:\tDisc engine\n\tM\u00E4rchen & Co. {x} \\y "
        u"\u20AC \u4E2D\n\n";
    const std::string bytes =
        rtfStreamBytes(CAboutBoxText::MakeSevenBit(CAboutBoxText::MakeRtf(kTestAbout)));
    const SRtfDocument document = readRtf(bytes);
    EXPECT_EQ(utf8Of(document.PlainText()), utf8Of(expected));
    ASSERT_GE(document.paragraphs.size(), 5u);
    EXPECT_EQ(document.paragraphs[4].tabStops, (std::vector<std::int32_t>{2820}));
    std::string error;
    const std::string peer =
        textviewstest::unrtfText(textviewstest::unrtfReadableRtf(bytes, false), expected, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(textviewstest::trimEnd(peer),
              textviewstest::trimEnd(utf8Of(textviewstest::unrtfTabs(expected))));
}

TEST(AboutXml, TheMainProgramsAboutXmlNamesTheProductAndTheMaker) {
    const std::u16string xml = buildAboutXml(u"https://www.tarnwell.example/");
    EXPECT_EQ(xml.find(u"<about><p><b>%APPNAME% - Version %APPDISPLAYVER% - [%APPVERSIONLONG%]"
                       u"</b><br/>%COPYRIGHTYEARCOMPANY%<br/>"),
              0u);
    EXPECT_NE(xml.find(u"<br/>https://www.tarnwell.example/</p></about><about><p>"),
              std::u16string::npos);
}

TEST(AboutLinks, OnlyWebAddressesAndTextFilesAreOpened) {
    struct Case {
        std::u16string link;
        const char* argument;  // null: not opened
    };
    const Case cases[] = {
        {u"https://www.tarnwell.example/news", "https://www.tarnwell.example/news"},
        {u"http://tarnwell.example", "http://tarnwell.example"},
        {u"file:///opt/tarnwell/license-curl.txt", "/opt/tarnwell/license-curl.txt"},
        {u"file:///opt/tarnwell/READ%20ME.TXT", "/opt/tarnwell/READ ME.TXT"},
        {u"file:///opt/tarnwell/tarnwellapp", nullptr},
        {u"file:///usr/share/doc/libcurl4/copyright", "/usr/share/doc/libcurl4/copyright"},
        {u"file:///usr/share/common-licenses/LGPL-2.1", "/usr/share/common-licenses/LGPL-2.1"},
        {u"file:///usr/share/doc/copyright", nullptr},
        {u"file:///usr/share/doc/libcurl4/../../../../etc/passwd", nullptr},
        {u"file:///usr/share/doc/libcurl4/%2E%2E/%2E%2E/bin/sh/copyright", nullptr},
        {u"file:///usr/share/doc/libcurl4/changelog.gz", nullptr},
        {u"file:///usr/share/common-licenses/GPL/sub", nullptr},
        {u"file://otherhost/share/a.txt", nullptr},
        {u"/opt/tarnwell/license.txt", nullptr},
        {u"javascript:alert(1)", nullptr},
        {u"smb://host/a.txt", nullptr},
        {u"https://", nullptr},
        {u"www.tarnwell.example", nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<vanto::String> argument = aboutLinkOpenArgument(c.link);
        if (c.argument == nullptr) {
            EXPECT_FALSE(argument) << utf8Of(c.link);
        } else {
            ASSERT_TRUE(argument) << utf8Of(c.link);
            EXPECT_EQ(argument->toStdString(), c.argument);
        }
    }
}

TEST(AboutBadges, TheLastMatchingGreetingRowWins) {
    EXPECT_EQ(aboutGreetingName(2, 11), u"Ilka");
    EXPECT_EQ(aboutGreetingName(9, 30), u"Toni");
    EXPECT_EQ(aboutGreetingName(2, 12), u"");
    // Month and day of the first case swapped: 2 November has no greeting.
    EXPECT_EQ(aboutGreetingName(11, 2), u"");
}

}  // namespace
