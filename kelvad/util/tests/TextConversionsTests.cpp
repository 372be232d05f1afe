/*
 * Checks text, time and identifier conversions, using Python and xmllint as independent judges
 * where a fixed table would prove less. Such a test builds one script for all its inputs, runs it
 * once and compares the printed lines by index, so the script must print exactly one line per
 * input. Binary text travels as hexadecimal digits to keep the script plain ASCII. Case mapping
 * and comparison use fixed tables instead.
 */
#include "kelvad/util/TextConversions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "kelvad/util/tests/PeerSupport.h"

namespace {

using utiltest::runPython;

std::string hexOf(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: with a signed char, 0xC3 would shift to a negative index. Here
    // it gives 12 and 3, so "c3".
    for (const unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

TEST(TextConversions, GuidTextsAreRandomUuidsAsPythonReadsThem) {
    std::vector<std::u16string> texts;
    std::ostringstream script;
    script << "import uuid\n";
    for (int i = 0; i < 8; ++i) {
        texts.push_back(createGuidString());
        script << "u = uuid.UUID('" << wstringToUtf8(texts.back()) << "')\n"
               << "print(str(u), u.variant == uuid.RFC_4122, u.version)\n";
    }
    // A set drops duplicates, so equal sizes mean that the eight texts all differ.
    EXPECT_EQ(std::set<std::u16string>(texts.begin(), texts.end()).size(), texts.size());
    const std::vector<std::string> answers = runPython(script.str(), "uuids");
    ASSERT_EQ(answers.size(), texts.size());
    // Each answer holds the identifier, whether its variant is RFC 4122, and its version, where 4
    // means random.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Python prints the canonical form: 36 lower-case characters with dashes.
        EXPECT_EQ(answers[i], wstringToUtf8(texts[i]) + " True 4");
    }
}

TEST(TextConversions, ArchiveTimesMatchPythonsDatetime) {
    // (year, month, day, hour, minute, second, microsecond) of instants between 1601 and 2200.
    const std::vector<std::string> instants = {
        "1601, 1, 1, 0, 0, 0, 0",   "1899, 12, 31, 23, 59, 59, 999999",
        "1900, 1, 1, 0, 0, 0, 0",   "1900, 1, 1, 0, 0, 0, 1",
        "1970, 1, 1, 0, 0, 0, 0",   "2017, 6, 1, 12, 30, 5, 250000",
        "2038, 1, 19, 3, 14, 8, 0", "2192, 4, 11, 23, 47, 16, 854775",
        "2200, 1, 1, 0, 0, 0, 0"};
    std::ostringstream script;
    // The clamp counts ticks of 100 ns; times 100 it is 9223372036854775800, the largest multiple
    // of 100 that fits in a signed 64-bit integer.
    script << "import datetime\nD = datetime.datetime\nus = datetime.timedelta(microseconds=1)\n"
              "clamp = 92233720368547758\n";
    for (const std::string& instant : instants) {
        // Whole microseconds times 10 give the file time in ticks since 1601. The second value
        // counts nanoseconds from 1900, so 1601 and 1899 are raised to 0, while one microsecond
        // past 1900 gives 10 ticks and 1000 ns.
        script << "d = D(" << instant << ")\n"
               << "ft = (d - D(1601, 1, 1)) // us * 10\n"
               << "ns = max(0, min(ft - (D(1900, 1, 1) - D(1601, 1, 1)) // us * 10, clamp)) * 100\n"
               << "print(ft, ns)\n";
    }
    const std::vector<std::string> answers = runPython(script.str(), "archive");
    ASSERT_EQ(answers.size(), instants.size());
    for (std::size_t i = 0; i < instants.size(); ++i) {
        std::istringstream line(answers[i]);
        FileTimeValue fileTime = 0;
        std::int64_t ns = 0;
        line >> fileTime >> ns;
        EXPECT_EQ(fileTimeToNs1900(fileTime), ns) << instants[i];
        // Clamped values have lost their instant and cannot be converted back. This leaves out
        // everything up to the start of 1900 and the last two instants, since the range ends on 10
        // April 2192.
        if (ns > 0 && ns < 92'233'720'368'547'758LL * 100) {
            EXPECT_EQ(ns1900ToFileTime(ns), fileTime) << instants[i];
        }
    }
    EXPECT_EQ(fileTimeToNs1900(0), 0);
    // The largest signed tick count must end at the clamp rather than overflow when multiplied by
    // 100.
    EXPECT_EQ(fileTimeToNs1900(~std::uint64_t{0} >> 1), 92'233'720'368'547'758LL * 100);
}

TEST(TextConversions, Utf8DecodingSkipsWhatPythonIgnores) {
    // The literal with 0xFF is split because "b" is a hexadecimal digit and would otherwise join
    // the escape. The inputs cover overlong forms, surrogates, values above U+10FFFF, stray
    // continuation bytes and sequences cut short; the valid text around them must survive.
    const std::vector<std::string> inputs = {"plain",
                                             "\xC3\xA9t\xC3\xA9",
                                             "\xF0\x9F\x98\x80 smile",
                                             "a\xFF"
                                             "b",
                                             "\xC0\xAF overlong",
                                             "\xE0\x80\xAF overlong",
                                             "\xED\xA0\x80 surrogate",
                                             "\xF4\x90\x80\x80 above",
                                             "\xE2\x82 truncated",
                                             "\x80\x80 continuations",
                                             "\xF8\x88\x80\x80\x80 five",
                                             "end \xE2\x82\xAC",
                                             "cut \xF0\x9F\x98"};
    std::ostringstream script;
    script << "import codecs\n";
    for (const std::string& input : inputs) {
        script << "print(codecs.decode(bytes.fromhex('" << hexOf(input)
               << "'), 'utf-8', errors='ignore').encode('utf-16-le').hex())\n";
    }
    const std::vector<std::string> answers = runPython(script.str(), "utf8");
    ASSERT_EQ(answers.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::u16string wide = utf8ToWstring(inputs[i]);
        std::string bytes;
        for (const char16_t unit : wide) {
            // Low byte first, to match the utf-16-le encoding the script prints.
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        EXPECT_EQ(hexOf(bytes), answers[i]) << hexOf(inputs[i]);
    }
    // Unpaired surrogates are skipped on the way back.
    EXPECT_EQ(wstringToUtf8(u"a\xD800z\xDC00"), "az");
}

TEST(TextConversions, LowerCaseFollowsTheCharacterTable) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    // Mapping works on whole code points: the Deseret letter is a surrogate pair that must be
    // joined, mapped and split again.
    const Case cases[] = {
        {u"ABC xyz 123", u"abc xyz 123"},
        {u"\u00C0\u00C9\u00DE", u"\u00E0\u00E9\u00FE"},
        {u"\u03A3\u0391", u"\u03C3\u03B1"},
        {u"\u0416\u0401", u"\u0436\u0451"},
        {u"a\xD800"
         u"b",
         u"ab"},  // an unpaired high surrogate is dropped
        {u"\xDC00", u""},
        {u"\U00010400", u"\U00010428"},  // Deseret capital long I, outside the BMP
        {u"\u0130", u"i"},               // simple mapping of capital I with dot
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toLowerUnicode(c.input), c.expected) << wstringToUtf8(c.input);
    }
}

TEST(TextConversions, LocaleComparisonTellsOrderAndCase) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool caseSensitive;
        int expected;
    };
    const Case cases[] = {
        {u"apple", u"banana", true, -1}, {u"banana", u"apple", true, 1},
        {u"same", u"same", true, 0},     {u"Same", u"same", false, 0},
        {u"ABC", u"abd", false, -1},     {u"", u"", true, 0},
        {u"", u"a", false, -1},
    };
    for (const Case& c : cases) {
        // The result is exactly -1, 0 or 1, not just a sign, and without case sensitivity "Same"
        // equals "same".
        EXPECT_EQ(compareTextLocale(c.a, c.b, c.caseSensitive), c.expected)
            << wstringToUtf8(c.a) << " / " << wstringToUtf8(c.b);
    }
    // Which case sorts first depends on the locale, so only a difference is required.
    EXPECT_NE(compareTextLocale(u"Same", u"same", true), 0);
}

TEST(TextConversions, SanitizedTextIsWellFormedXmlForXmllint) {
    const std::string hostile =
        "tab\tLF\nCR\r ctl\x01\x1F bad\xFF lone\x80 fffe\xEF\xBF\xBE keep\xEF\xBF\xBD "
        "max\xF4\x8F\xBF\xBF nul";
    std::string input = hostile;
    // The NUL is appended on its own, because building the string from a literal would stop at it.
    input += '\0';
    input += " end";
    bool changed = false;
    const std::string clean = sanitizeXmlText(input, '?', &changed);
    EXPECT_TRUE(changed);
    // One bad character gives one replacement: the three bytes of U+FFFE become a single question
    // mark. U+FFFD and U+10FFFF are allowed in XML and stay, as do tab, LF and CR.
    EXPECT_EQ(clean,
              "tab\tLF\nCR\r ctl?? bad? lone? fffe? keep\xEF\xBF\xBD max\xF4\x8F\xBF\xBF nul? end");
    // A replacement of 0 removes the characters instead of inserting NUL bytes.
    EXPECT_EQ(sanitizeXmlText(input, 0),
              "tab\tLF\nCR\r ctl bad lone fffe keep\xEF\xBF\xBD "
              "max\xF4\x8F\xBF\xBF nul end");
    for (const char replacement : {'?', '\0'}) {
        const std::string file = std::string(::testing::TempDir()) + "tw-util-sanitized.xml";
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // xmllint reads it.
        std::ofstream(file, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>"
                                              << sanitizeXmlText(input, replacement) << "</r>\n";
        EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0) << int(replacement);
    }
}

TEST(TextConversions, FrameworkTextsBecomeUtf16) {
    EXPECT_EQ(cstringFromString(vanto::String::fromUTF8("gr\xC3\xBC\xC3\x9F")), u"gr\u00FC\u00DF");
    EXPECT_EQ(cstringFromString(vanto::String()), u"");
}

}  // namespace
