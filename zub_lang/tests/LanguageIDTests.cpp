/*
 * Checks how identifiers are parsed, compared and written as tags, how the user's locale is read,
 * and whether the ISO tables hold the expected rows. Parsing and locale reading run over lists of
 * cases, each with its expected outcome, so a new case is one more row. The table check first
 * counts rows on its own and then, where the iso-codes data is installed, dumps both tables to a
 * file and lets a Python script compare them with it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "vanto/core/String.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/win32/tests/SystemTestSupport.h"
#include "zub_lang/ISOTables.h"
#include "zub_lang/LanguageID.h"

namespace {

using zub_lang::CLanguageID;

std::string utf8(const char16_t* text) {
    return text == nullptr ? std::string("<none>") : vanto::String(text).toStdString();
}

// For tags, which are strings and cannot be null: an empty tag stays "".
std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

// Validity and texts are expected separately, because a failed parse can leave texts behind:
// "de-XX" is invalid but still has the language German.
struct ParseCase {
    const char16_t* text;
    CLanguageID::EParseKind kind;
    bool valid;
    const char* language;  // English name, "<none>" when unset
    const char* country;
    const char* tag;
};

TEST(LanguageID, ParsesByEveryKind) {
    const auto kind5 = CLanguageID::ByTag;
    // "ger-DE" fails because a tag is compared with the "deu" half of "ger/deu", while
    // ByLanguageCode3 wants the whole cell and so refuses "ger". The Åland row needs case folding
    // beyond ASCII. Kind 9 is no enumerator, but the enum's fixed underlying type can hold it; it
    // matches no case of the constructor's switch, so the identifier stays invalid.
    const ParseCase cases[] = {
        {u"en-US", kind5, true, "English", "United States", "en-US"},
        {u"EN-us", kind5, true, "English", "United States", "en-US"},
        {u"eng-US", kind5, true, "English", "United States", "en-US"},
        {u"deu-DE", kind5, true, "German", "Germany", "de-DE"},
        {u"-de-DE-", kind5, true, "German", "Germany", "de-DE"},
        {u"de--de", kind5, true, "German", "Germany", "de-DE"},
        {u"ger-DE", kind5, false, "<none>", "<none>", ""},
        {u"de", kind5, false, "<none>", "<none>", ""},
        {u"de-DE-1996", kind5, false, "<none>", "<none>", ""},
        {u"", kind5, false, "<none>", "<none>", ""},
        {u"---", kind5, false, "<none>", "<none>", ""},
        {u"xx-DE", kind5, false, "<none>", "<none>", ""},
        {u"de-XX", kind5, false, "German", "<none>", "de"},
        {u"haw-US", kind5, true, "Hawaiian", "United States", "haw-US"},
        {u"ger/deu", CLanguageID::ByLanguageCode3, true, "German", "<none>", "de"},
        {u"GER/DEU", CLanguageID::ByLanguageCode3, true, "German", "<none>", "de"},
        {u"ger", CLanguageID::ByLanguageCode3, false, "<none>", "<none>", ""},
        {u"haw", CLanguageID::ByLanguageCode3, true, "Hawaiian", "<none>", "haw"},
        {u"FR", CLanguageID::ByLanguageCode2, true, "French", "<none>", "fr"},
        {u"dutch; flemish", CLanguageID::ByLanguageName, true, "Dutch; Flemish", "<none>", "nl"},
        {u"DE", CLanguageID::ByCountryCode, true, "<none>", "Germany", "DE"},
        {u"de", CLanguageID::ByCountryCode, false, "<none>", "<none>", ""},
        {u"\u00e5land islands", CLanguageID::ByCountryName, true, "<none>", "\u00c5land Islands",
         "AX"},
        {u"de-DE", static_cast<CLanguageID::EParseKind>(9), false, "<none>", "<none>", ""},
    };
    for (const ParseCase& c : cases) {
        const CLanguageID id(c.text, c.kind);
        // Adds the input and its kind to each failure reported below, since the checks themselves
        // do not show which row they belong to.
        SCOPED_TRACE(utf8(c.text) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(id.isValid(), c.valid);
        EXPECT_EQ(utf8(id.getLanguageName()), c.language);
        EXPECT_EQ(utf8(id.getCountryName()), c.country);
        EXPECT_EQ(utf8(id.toString()), c.tag);
    }
}

// Hawaiian has an empty two-letter code in its table row, which differs from the null of a field
// that was not set. The getter shows the difference, while hasLanguageCode2 gives false either
// way.
TEST(LanguageID, KeepsNoneApartFromTheEmptyTwoLetterCode) {
    const CLanguageID hawaiian(u"haw", CLanguageID::ByLanguageCode3);
    // An ASSERT rather than an EXPECT, because the next line reads through the pointer.
    ASSERT_NE(hawaiian.getLanguageCode2(), nullptr);
    EXPECT_EQ(*hawaiian.getLanguageCode2(), u'\0');
    EXPECT_FALSE(hawaiian.hasLanguageCode2());
    EXPECT_TRUE(hawaiian.hasLanguageCode3());
    EXPECT_FALSE(hawaiian.hasCountryCode());
    // This cell also has seven characters, with a hyphen instead of a slash, so the last three are
    // taken here too.
    const CLanguageID reserved(u"qaa-qtz", CLanguageID::ByLanguageCode3);
    EXPECT_EQ(utf8(reserved.getLanguageCode3()), "qtz");
    EXPECT_EQ(utf8(CLanguageID(u"ger/deu", CLanguageID::ByLanguageCode3).getLanguageCode3()),
              "deu");
}

TEST(LanguageID, ComparesLanguageAndCountryButNotValidity) {
    const CLanguageID deDE(u"de-DE", CLanguageID::ByTag);
    // "deu" and "de" lead to the same language row and the country ignores case, so this equals
    // de-DE.
    const CLanguageID deuDE(u"DEU-de", CLanguageID::ByTag);
    const CLanguageID deAT(u"de-AT", CLanguageID::ByTag);
    const CLanguageID german(u"German", CLanguageID::ByLanguageName);
    const CLanguageID neutral = CLanguageID::initDefault();
    // The language "xx" is unknown, so no text gets set at all. That is why this compares equal to
    // the neutral identifier below although only the latter is valid.
    const CLanguageID failed(u"xx-YY", CLanguageID::ByTag);
    EXPECT_EQ(deDE, deuDE);
    EXPECT_EQ(deDE, zub_lang::LANGUAGE_DE_DE);
    EXPECT_NE(deDE, deAT);
    EXPECT_TRUE(CLanguageID::sameLanguage(deDE, deAT));
    EXPECT_FALSE(CLanguageID::sameCountry(deDE, deAT));
    // The language is the same, but one side has a country and the other has none, which
    // sameCountry counts as different.
    EXPECT_NE(deDE, german);
    EXPECT_TRUE(CLanguageID::sameLanguage(deDE, german));
    EXPECT_TRUE(neutral.isValid());
    EXPECT_TRUE(neutral.isEmpty());
    EXPECT_EQ(neutral.toString(), u"");
    EXPECT_EQ(neutral, failed);
    EXPECT_NE(neutral, deDE);
}

TEST(LanguageID, ReadsTheUsersLocale) {
    struct LocaleCase {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* tag;  // null: invalid
    };
    // The cases pin the order of the variables: LC_ALL goes before LC_MESSAGES, and that before
    // LANG. "fr_FR@euro" loses its modifier and "en_GB.ISO-8859-1" its encoding. A bare "de" gives
    // a tag of one part, which parseTag refuses.
    const LocaleCase cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
        {nullptr, nullptr, "C", nullptr},
        {nullptr, nullptr, "POSIX", nullptr},
        {nullptr, nullptr, nullptr, nullptr},
        {nullptr, "fr_FR@euro", "de_DE.UTF-8", "fr-FR"},
        {"en_GB.ISO-8859-1", "fr_FR", "de_DE", "en-GB"},
        {nullptr, nullptr, "de", nullptr},
    };
    for (const LocaleCase& c : cases) {
        // Each case states all three variables, so that no result leans on what is set on the
        // machine running the tests.
        vanto::win32::testing::ScopedEnvironment environment;
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        const CLanguageID id = CLanguageID::fromUserLocale();
        SCOPED_TRACE(c.lang ? c.lang : "<unset>");
        EXPECT_EQ(id.isValid(), c.tag != nullptr);
        // Comparing a string with a null pointer is undefined, so the tag is checked only where
        // the case names one.
        if (c.tag != nullptr) {
            EXPECT_EQ(utf8(id.toString()), c.tag);
        }
    }
}

// The tables hold the rows of the named editions: checked against Debian's iso-codes.
TEST(LanguageID, TablesMatchTheISOLists) {
    using namespace zub_lang;
    // Counts the rows with a two-letter code and those whose three-letter text is a pair such as
    // "ger/deu". "qaa-qtz" has no slash and is not counted as a pair.
    int withCode2 = 0, pairs = 0;
    for (int row = 0; row < ISO639_LANGUAGE_COUNT; ++row) {
        withCode2 += *ISO639_LANGUAGES[row][1] != u'\0' ? 1 : 0;
        pairs += std::u16string(ISO639_LANGUAGES[row][0]).find(u'/') != std::u16string::npos;
    }
    // These totals need no outside data, so they are checked even where the test is skipped
    // further down. A row that is added or lost shows up here at once.
    EXPECT_EQ(ISO639_LANGUAGE_COUNT, 485);
    EXPECT_EQ(withCode2, 184);
    EXPECT_EQ(pairs, 20);
    EXPECT_EQ(ISO3166_COUNTRY_COUNT, 247);

    const std::string isoFolder = "/usr/share/iso-codes/json";
    if (!std::filesystem::exists(isoFolder + "/iso_639-2.json")) {
        // GTEST_SKIP returns from the test, so nothing below runs without the reference data.
        GTEST_SKIP() << "iso-codes is not installed";
    }
    // Lives in the test's own scope and not in the block below, because the script reads the dump
    // after that block has ended.
    vanto::testing::TemporaryFolder folder;
    const std::string dump = (folder.path() / "tables.txt").string();
    {
        // The inner block closes the stream, which flushes the dump to disk before Python opens
        // it.
        std::ofstream out(dump);
        for (int row = 0; row < ISO639_LANGUAGE_COUNT; ++row) {
            // The first field tells languages ("L") from countries ("C"). A missing two-letter
            // code leaves an empty field between two tabs, which the script's split keeps:
            // Hawaiian arrives as "L", "haw", "", "Hawaiian".
            out << "L\t" << utf8(ISO639_LANGUAGES[row][0]) << "\t" << utf8(ISO639_LANGUAGES[row][1])
                << "\t" << utf8(ISO639_LANGUAGES[row][2]) << "\n";
        }
        for (int row = 0; row < ISO3166_COUNTRY_COUNT; ++row) {
            out << "C\t" << utf8(ISO3166_COUNTRIES[row][0]) << "\t"
                << utf8(ISO3166_COUNTRIES[row][1]) << "\n";
        }
    }
    // A raw literal, so the backslashes reach Python unchanged; the script must not contain a
    // closing parenthesis followed directly by a double quote, which would end it. Languages are
    // looked up by the part after the slash and compared in full, and both tables must be sorted,
    // languages by code and countries by name. For countries it checks that certain codes are
    // present or absent and compares seven names with the list's names in title case, so "Isle of
    // Man" is expected as "Isle Of Man".
    const char* script = R"(
import json, sys
folder, dump = sys.argv[1], sys.argv[2]
langs = {e['alpha_3']: e for e in json.load(open(folder + '/iso_639-2.json'))['639-2']}
lands = {e['alpha_2']: e for e in json.load(open(folder + '/iso_3166-1.json'))['3166-1']}
rows = [l.rstrip('\n').split('\t') for l in open(dump, encoding='utf-8')]
L = [r[1:] for r in rows if r[0] == 'L']
C = [r[1:] for r in rows if r[0] == 'C']
assert [r[0] for r in L] == sorted(r[0] for r in L), 'language order'
for code, code2, name in L:
    e = langs[code.split('/')[-1]]
    assert e.get('alpha_2', '') == code2 and e['name'] == name, (code, code2, name)
    if '/' in code:
        assert e['bibliographic'] == code.split('/')[0], code
codes = {r[0] for r in C}
assert not codes & {'BQ', 'CW', 'SX', 'SS'} and {'AN', 'YU', 'ME', 'RS', 'BL', 'MF'} <= codes
assert [r[1] for r in C] == sorted(r[1] for r in C), 'country order'
for code in ('DE', 'US', 'CI', 'KP', 'IM', 'AX', 'BO'):
    name = dict(C)[code]
    assert name == lands[code]['name'].title(), (code, name)
print('ok')
)";
    // The folder and the dump arrive as sys.argv[1] and sys.argv[2]. A failed assert ends Python
    // with a nonzero exit code, and its output, with the offending row where the assert names one,
    // is shown in the test failure.
    const auto result = vanto::testing::runPython(script, {isoFolder, dump});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
