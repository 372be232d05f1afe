/*
 * Pins down the identifiers that the naming rules give to file, directory and label names when a
 * disc is written. A test picks a rule, gets a converter through its factory and asks for names
 * under a key, which is the address of an int that stands for one entry. A converter remembers
 * what it gave a key and which identifiers are taken, so the order of calls decides who keeps a
 * plain name and who gets a counter, and independent cases start with a fresh converter. Later
 * tests go a level deeper: reserved and claimed names, counter placeholders, the cost of the
 * search and reference counts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "legacy/fs/ISONameConverters.h"
#include "vorx/Component.h"
#include "vorx/tests/TestObjects.h"

namespace {

using vorx::Ref;
using vorxtest::Text;
using vorxtest::WideText;

enum class Rule { Level1, Level2, Romeo, Joliet, JolietRestricted, Udf, Null };

// The switch has no default, so a new Rule needs its own case here; without one, f stays null and
// make() would call through a null reference. The returned Ref takes over the reference that new
// created.
Ref<vorx::INameConverterFactory> factoryFor(Rule rule, vorx::IManager* engine) {
    vorx::INameConverterFactory* f = nullptr;
    switch (rule) {
        case Rule::Level1:
            f = new CISOFilesystem::CISOLevel1NameConverterFactory(engine);
            break;
        case Rule::Level2:
            f = new CISOFilesystem::CISOLevel2NameConverterFactory(engine);
            break;
        case Rule::Romeo:
            f = new CISOFilesystem::CISORomeoNameConverterFactory(engine);
            break;
        case Rule::Joliet:
            f = new CISOFilesystem::CISOJolietNameConverterFactory(engine);
            break;
        case Rule::JolietRestricted:
            f = new CISOFilesystem::CISOJolietRestrictedNameConverterFactory(engine);
            break;
        case Rule::Udf:
            f = new CISOFilesystem::CUDFRestrictedNameConverterFactory(engine);
            break;
        case Rule::Null:
            f = new CISOFilesystem::CISONullNameConverterFactory(engine);
            break;
    }
    return Ref<vorx::INameConverterFactory>::adopt(f);
}

// Must agree with the byte form the converter writes: a rule put on the wrong side makes written()
// read two characters as one, or one as two.
bool isWide(Rule rule) {
    return rule == Rule::Joliet || rule == Rule::JolietRestricted || rule == Rule::Udf;
}

// The identifier as written, decoded from big-endian UCS-2 for the wide rules.
std::u16string written(vorx::INameConverter* c, const void* key, vorx::IString* name, int32_t kind,
                       bool wide) {
    // The length counts bytes, not characters, so "a.txt;1" is 7 for a narrow rule and 14 for a
    // wide one. Asking for it first also settles the identifier for this key, which WriteName must
    // then repeat to fit the buffer.
    const int32_t length = c->GetNameLength(key, name, kind);
    if (length < 0) {
        // No case expects this text, so a refused name shows up as a failed comparison instead of
        // a huge buffer size from a negative length.
        return u"<none>";
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(length));
    EXPECT_TRUE(c->WriteName(key, buffer.data(), name, kind));
    std::u16string out;
    if (wide) {
        // The bound i + 1 keeps an odd last byte from being paired with one past the end. The high
        // byte comes first: 0x00 0x61 gives 0x0061, 'a'.
        for (size_t i = 0; i + 1 < buffer.size(); i += 2) {
            out.push_back(static_cast<char16_t>(buffer[i] << 8 | buffer[i + 1]));
        }
    } else {
        // Unsigned bytes keep values from 0x80 up as 0x80 to 0xFF; a signed char would be
        // sign-extended when widened to char16_t.
        for (unsigned char b : buffer) {
            out.push_back(b);
        }
    }
    return out;
}

class ConverterTest : public ::testing::Test {
protected:
    // The factory is released when this returns, so the converter has to live on without it. Each
    // call gives a converter with no names taken yet.
    Ref<vorx::INameConverter> make(Rule rule) {
        auto f = factoryFor(rule, engine.get());
        return Ref<vorx::INameConverter>::adopt(f->CreateNameConverter());
    }
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    // Just the addresses count, as distinct keys; the values are not read here. The array bounds
    // how many entries one test can name, and the largest run uses 3000.
    int keys[4096] = {};
};

// In the cases, kind 0 is a file name, 1 a directory name and 2 a label. The expected text
// includes the version where the rule writes one.
struct NameCase {
    Rule rule;
    int32_t kind;
    std::u16string name;
    std::u16string expected;
};

TEST_F(ConverterTest, SingleNamesFollowTheirRule) {
    // Both bases are longer than the limits they test, 64 characters for Joliet and 127 for UDF.
    const std::u16string longBase(100, u'n');
    const std::u16string udfBase(300, u'u');
    // The limits count the dot and extension but not ";1". Level 1 gives 8 + 3, level 2 gives 27 +
    // ".TEX" = 31, Joliet 60 + ".txt" = 64, and UDF 125 + ".t" = 127, where the extension is cut
    // as well. The last dot starts the extension, so "archive.tar.gz" becomes ARCHIVE_TAR, cut to
    // ARCHIVE_, plus GZ. "jpeg" and "MPEG" become JPG and MPG, which a plain cut to three letters
    // would not give.
    const std::vector<NameCase> cases = {
        {Rule::Level1, 0, u"readme.txt", u"README.TXT;1"},
        {Rule::Level1, 0, u"photo.jpeg", u"PHOTO.JPG;1"},
        {Rule::Level1, 0, u"clip.MPEG", u"CLIP.MPG;1"},
        {Rule::Level1, 0, u"archive.tar.gz", u"ARCHIVE_.GZ;1"},
        {Rule::Level1, 0, u"Makefile", u"MAKEFILE.;1"},
        // '\\' and ':' are characters of the name, never a path or a drive to cut away.
        {Rule::Level1, 0, u"c:\\docs\\sub\\report.html", u"C__DOCS_.HTM;1"},
        {Rule::Level1, 0, u"d\\e.txt", u"D_E.TXT;1"},
        {Rule::Level2, 0, u"c:\\docs\\report.html", u"C__DOCS_REPORT.HTML;1"},
        {Rule::Romeo, 0, u"c:\\x.txt", u"C__X.TXT"},
        // Joliet forbids '*', '/', ':', ';', '?' and '\\' in both of its forms.
        {Rule::Joliet, 0, u"d\\e.txt", u"d_e.txt;1"},
        {Rule::Joliet, 0, u"c:x.txt", u"c_x.txt;1"},
        {Rule::Joliet, 0, u"semi;colon.txt", u"semi_colon.txt;1"},
        {Rule::Joliet, 1, u"x:y", u"x_y"},
        {Rule::JolietRestricted, 0, u"d\\e.txt", u"d_e.txt;1"},
        {Rule::Udf, 0, u"c:\\x.txt", u"c:\\x.txt"},
        {Rule::Udf, 1, u"a:b\\c", u"a:b\\c"},
        {Rule::Level1, 0, u"\u00e9t\u00e9 \u00fc.txt", u"ETE_U.TXT;1"},
        {Rule::Level1, 1, u"my.dir", u"MY_DIR"},
        {Rule::Level1, 1, u"verylongdirectory", u"VERYLONG"},
        {Rule::Level1, 2, u"my disc.v2", u"MY_DISC.V2"},
        {Rule::Level2, 0, u"a.b.c", u"A_B.C;1"},
        {Rule::Level2, 0, u"a_very_long_file_name_for_level_two.text",
         u"A_VERY_LONG_FILE_NAME_FOR_L.TEX;1"},
        {Rule::Level2, 0, u"noextension", u"NOEXTENSION.;1"},
        {Rule::Romeo, 0, u"long name?.txt", u"LONG NAME_.TXT"},
        {Rule::Romeo, 1, u"my.dir", u"MY.DIR"},
        {Rule::Joliet, 0, u"x*y?.txt", u"x_y_.txt;1"},
        {Rule::Joliet, 0, u"a<b>.txt", u"a<b>.txt;1"},
        {Rule::JolietRestricted, 0, u"a<b>.txt", u"a_b_.txt;1"},
        {Rule::JolietRestricted, 0, u"c:Mixed Case.Txt", u"c_Mixed Case.Txt;1"},
        {Rule::Joliet, 0, longBase + u".txt", std::u16string(60, u'n') + u".txt;1"},
        {Rule::Joliet, 0, u"x" + std::u16string(59, u'n') + u".extension",
         u"x" + std::u16string(59, u'n') + u".ext;1"},
        {Rule::Joliet, 1, u"dir.with.dots", u"dir.with.dots"},
        // A Joliet name without extension carries no dot and may take all 64 characters.
        {Rule::Joliet, 0, u"limits", u"limits;1"},
        {Rule::Joliet, 0, std::u16string(64, u'n'), std::u16string(64, u'n') + u";1"},
        {Rule::Joliet, 0, std::u16string(65, u'n'), std::u16string(64, u'n') + u";1"},
        // Readers drop one dot before the version: a name ending in one gets a second.
        {Rule::Joliet, 0, u"name.", u"name..;1"},
        {Rule::Joliet, 0, u"two..", u"two...;1"},
        {Rule::Joliet, 0, std::u16string(63, u'n') + u".", std::u16string(60, u'n') + u"..;1"},
        {Rule::Joliet, 1, u"dir.", u"dir."},
        {Rule::Udf, 0, u"name.", u"name."},
        // UDF identifiers carry no version suffix, and long names stay within 127 characters.
        {Rule::Udf, 0, u"name.txt", u"name.txt"},
        {Rule::Udf, 0, u"Makefile", u"Makefile"},
        {Rule::Udf, 0, udfBase, std::u16string(127, u'u')},
        {Rule::Udf, 0, udfBase + u".txt", std::u16string(125, u'u') + u".t"},
        {Rule::Udf, 1, udfBase, std::u16string(127, u'u')},
        {Rule::Null, 0, u"anything.txt", u"DUMMY123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorxtest::WideText(c.name)->GetText());
        // A converter shared between cases would hand out counters for names that an earlier case
        // already took.
        auto conv = make(c.rule);
        auto name = WideText(c.name);
        EXPECT_EQ(written(conv.get(), &keys[0], name.get(), c.kind, isWide(c.rule)), c.expected);
        // Asks under the key that written() has just used, so the text form must match the bytes.
        // A second claim of the same name would come back with a counter.
        auto asText = Ref<vorx::IString>::adopt(conv->GetNameString(&keys[0], name.get(), c.kind));
        // A null string has to end the test here, because the next line reads through it.
        ASSERT_TRUE(asText);
        EXPECT_EQ(std::u16string(asText->GetWideText()), c.expected);
    }
}

// A directory claims the names its rule keeps before it asks for the others: the name the rule
// must change then takes the counter, whichever comes first in the directory.
TEST_F(ConverterTest, AClaimedValidNameStaysAndTheChangedOneTakesTheCounter) {
    // valid is given without its version, which the loop adds; changedBecomes is the full
    // identifier.
    struct ClaimCase {
        Rule rule;
        std::u16string changed, valid, changedBecomes;
    };
    // In each pair the changed name turns into exactly the valid one: "a*b" becomes "a_b", which
    // is taken, so it ends as "a_b2". The counter goes before the extension, as in "star_2.txt".
    const std::vector<ClaimCase> cases = {
        {Rule::Joliet, u"a*b", u"a_b", u"a_b2;1"},
        {Rule::Joliet, u"star*.txt", u"star_.txt", u"star_2.txt;1"},
        {Rule::Level1, u"a*b.txt", u"A_B.TXT", u"A_B2.TXT;1"},
        {Rule::Udf, u"q?.txt", u"q_.txt", u"q_2.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorxtest::WideText(c.changed)->GetText());
        auto conv = make(c.rule);
        // ClaimUnchangedName is called through the level 1 class, so the Joliet and UDF converters
        // must derive from it too. A failed cast gives null and stops the test at the next line.
        auto* rule = dynamic_cast<CISOFilesystem::CISOLevel1NameConverter*>(conv.get());
        ASSERT_NE(rule, nullptr);
        auto changed = WideText(c.changed);
        auto valid = WideText(c.valid);
        // The order is the point of the test. The changed name comes first but its claim is
        // refused, then the valid name claims its identifier, and identifiers are asked for after
        // both. If the refused claim still took "a_b", the valid name would lose it.
        EXPECT_FALSE(rule->ClaimUnchangedName(&keys[0], changed.get(), 0));
        EXPECT_TRUE(rule->ClaimUnchangedName(&keys[1], valid.get(), 0));
        EXPECT_EQ(written(conv.get(), &keys[0], changed.get(), 0, isWide(c.rule)),
                  c.changedBecomes);
        const std::u16string version = c.rule == Rule::Udf ? u"" : u";1";
        EXPECT_EQ(written(conv.get(), &keys[1], valid.get(), 0, isWide(c.rule)), c.valid + version);
    }
}

TEST_F(ConverterTest, CollidingNamesGetCounters) {
    // The index is the position among equal names asked for in turn, so index 1 is keys[0] and
    // gets the plain name.
    struct SeqCase {
        Rule rule;
        int32_t kind;
        std::u16string name;
        std::vector<std::pair<int, std::u16string>> expected;  // (1-based index, identifier)
    };
    // Counters start at 2, and a round power of ten uses one digit fewer: the 10th name is README0
    // and the 100th README00, while the 101st needs three digits and cuts the base, READM101, to
    // stay within 8. Where the base is already full, a digit replaces its last characters: 60
    // letters become 59 + "2", then 58 + "11".
    const std::vector<SeqCase> cases = {
        {Rule::Level1,
         0,
         u"Readme.txt",
         {{1, u"README.TXT;1"},
          {2, u"README2.TXT;1"},
          {9, u"README9.TXT;1"},
          {10, u"README0.TXT;1"},
          {11, u"README11.TXT;1"},
          {100, u"README00.TXT;1"},
          {101, u"READM101.TXT;1"}}},
        {Rule::Level1, 1, u"folder", {{1, u"FOLDER"}, {2, u"FOLDER2"}, {11, u"FOLDER11"}}},
        {Rule::Joliet, 0, u"a.txt", {{1, u"a.txt;1"}, {2, u"a2.txt;1"}, {12, u"a12.txt;1"}}},
        {Rule::Romeo, 0, u"b", {{1, u"B."}, {3, u"B3."}}},
        {Rule::Udf, 0, u"c.dat", {{1, u"c.dat"}, {2, u"c2.dat"}}},
        {Rule::Udf, 0, u"README", {{1, u"README"}, {2, u"README2"}}},
        // A Joliet identifier stays within 64 characters before its version, counter included.
        {Rule::Joliet,
         0,
         std::u16string(70, u'n') + u".txt",
         {{1, std::u16string(60, u'n') + u".txt;1"},
          {2, std::u16string(59, u'n') + u"2.txt;1"},
          {11, std::u16string(58, u'n') + u"11.txt;1"}}},
        {Rule::Joliet,
         0,
         std::u16string(64, u'n'),
         {{1, std::u16string(64, u'n') + u";1"},
          {2, std::u16string(63, u'n') + u"2;1"},
          {11, std::u16string(62, u'n') + u"11;1"}}},
        // Level 2 identifiers stay within 31 characters before the version, also when the
        // name already took all of them.
        {Rule::Level2,
         0,
         std::u16string(31, u'a'),
         {{1, std::u16string(30, u'A') + u".;1"},
          {2, std::u16string(29, u'A') + u"2.;1"},
          {11, std::u16string(28, u'A') + u"11.;1"}}},
        {Rule::Level2,
         0,
         std::u16string(27, u'b') + u".txt",
         {{1, std::u16string(27, u'B') + u".TXT;1"},
          {2, std::u16string(26, u'B') + u"2.TXT;1"},
          {11, std::u16string(25, u'B') + u"11.TXT;1"}}},
        {Rule::Level2,
         0,
         std::u16string(26, u'c') + u".txt",
         {{1, std::u16string(26, u'C') + u".TXT;1"},
          {2, std::u16string(26, u'C') + u"2.TXT;1"},
          {11, std::u16string(25, u'C') + u"11.TXT;1"}}},
        {Rule::Joliet,
         0,
         std::u16string(58, u'n') + u".extensionlong",
         {{1, std::u16string(58, u'n') + u".exten;1"},
          {2, std::u16string(57, u'n') + u"2.exten;1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vorxtest::WideText(c.name)->GetText());
        auto conv = make(c.rule);
        auto name = WideText(c.name);
        std::vector<std::u16string> got;
        // The last pair says how many names to ask for, so each list must be non-empty and in
        // rising order of index. A larger index earlier in the list would read past the end of got
        // below.
        for (int i = 0; i < c.expected.back().first; ++i) {
            got.push_back(written(conv.get(), &keys[i], name.get(), c.kind, isWide(c.rule)));
        }
        for (const auto& [index, id] : c.expected) {
            EXPECT_EQ(got[index - 1], id) << "name " << index;
        }
        // Also covers the positions that are not listed, such as the 3rd to 8th README: a repeated
        // identifier would make the set smaller than the vector.
        EXPECT_EQ(std::set<std::u16string>(got.begin(), got.end()).size(), got.size());
    }
}

// A unit from D800 to DBFF must be followed by one from DC00 to DFFF, and one of the latter may
// not stand alone. U+1F600, for example, is D83D DE00, and cutting between the two leaves a broken
// half on either side.
bool hasBrokenPair(const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The end of the string is tested first, so s[i + 1] is not read for a high half in
            // last place.
            if (i + 1 == s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) {
                return true;
            }
            // Steps over the low half of a whole pair, which the branch below would otherwise
            // report as standing alone.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// Characters outside the basic plane are UTF-16 pairs: wherever a length limit or a counter
// falls, a pair stays whole, and colliding names stay distinct and within their limits.
TEST_F(ConverterTest, LimitsNeverSplitACharacterPair) {
    const std::u16string pair = u"\U0001F600";
    for (Rule rule : {Rule::Joliet, Rule::JolietRestricted, Rule::Udf}) {
        const size_t limit = rule == Rule::Udf ? 127 : 64;
        // Moves the two pairs across the limit one unit at a time. With limit 64 and no extension,
        // 56 + 4 units fit, at 61 the second pair takes positions 63 and 64 so that a cut at 64
        // units would split it, and at 66 both pairs lie beyond the limit.
        for (size_t before = limit - 8; before <= limit + 2; ++before) {
            for (const std::u16string& ext : {std::u16string(u".txt"), std::u16string()}) {
                SCOPED_TRACE(std::to_string(before) + (ext.empty() ? " no ext" : " .txt"));
                auto conv = make(rule);
                auto name = WideText(std::u16string(before, u'n') + pair + pair + ext);
                std::set<std::u16string> seen;
                // Twelve equal names bring in counters of one digit and, from the 11th on, of two,
                // which moves the cut further to the left.
                for (int i = 0; i < 12; ++i) {
                    auto id = written(conv.get(), &keys[i], name.get(), 0, true);
                    EXPECT_FALSE(hasBrokenPair(id)) << i;
                    // The limit holds for the identifier before its version. UDF identifiers have
                    // none and are left as they are.
                    if (id.size() > 2 && id.substr(id.size() - 2) == u";1") {
                        id.erase(id.size() - 2);
                    }
                    EXPECT_LE(id.size(), limit) << i;
                    EXPECT_TRUE(seen.insert(id).second) << i;
                }
            }
        }
    }
}

TEST_F(ConverterTest, SameKeyKeepsItsIdentifier) {
    for (Rule rule : {Rule::Level1, Rule::Joliet}) {
        auto conv = make(rule);
        auto first = Text("Same.txt");
        auto other = Text("other.txt");
        const auto id = written(conv.get(), &keys[0], first.get(), 0, isWide(rule));
        // These two calls are made for their effect: they put further names into the converter, so
        // the last check shows that the first key's answer outlasts later requests.
        written(conv.get(), &keys[1], first.get(), 0, isWide(rule));
        written(conv.get(), &keys[2], other.get(), 0, isWide(rule));
        // Asked again, even with another name, the key answers what it got first.
        EXPECT_EQ(written(conv.get(), &keys[0], other.get(), 0, isWide(rule)), id);
    }
}

TEST_F(ConverterTest, ReservedNamesAreNotGivenOut) {
    auto level1 = make(Rule::Level1);
    auto* l1 = static_cast<CISOFilesystem::CISOLevel1NameConverter*>(level1.get());
    // The reserved name is given in its final form, upper case and without ";1". The temporary Ref
    // lives until the end of the statement, which covers the call.
    l1->ReserveName(Text("README.TXT").get());
    EXPECT_EQ(written(level1.get(), &keys[0], Text("readme.txt").get(), 0, false),
              u"README2.TXT;1");

    auto joliet = make(Rule::Joliet);
    auto* j = static_cast<CISOFilesystem::CISOJolietNameConverter*>(joliet.get());
    j->ReserveName(Text("Boot.cat").get());
    EXPECT_EQ(written(joliet.get(), &keys[0], Text("Boot.cat").get(), 0, true), u"Boot2.cat;1");
}

TEST_F(ConverterTest, NameWithoutVersion) {
    auto level1 = make(Rule::Level1);
    auto* l1 = static_cast<CISOFilesystem::CISOLevel1NameConverter*>(level1.get());
    // The same request through GetNameString would end in ";1". A directory identifier, checked
    // next, has no version to begin with.
    auto s = Ref<vorx::IString>::adopt(
        l1->GetNameStringWithoutVersion(&keys[0], Text("readme.txt").get(), 0));
    EXPECT_STREQ(s->GetText(), "README.TXT");
    auto dir =
        Ref<vorx::IString>::adopt(l1->GetNameStringWithoutVersion(&keys[1], Text("docs").get(), 1));
    EXPECT_STREQ(dir->GetText(), "DOCS");

    // A UDF identifier has no version to drop.
    auto udf = make(Rule::Udf);
    auto* u = static_cast<CISOFilesystem::CUDFNameConverter*>(udf.get());
    auto us = Ref<vorx::IString>::adopt(
        u->GetNameStringWithoutVersion(&keys[0], Text("name.txt").get(), 0));
    EXPECT_EQ(std::u16string(us->GetWideText()), u"name.txt");
}

TEST_F(ConverterTest, ApplyCounterFillsPlaceholders) {
    CISOFilesystem::CISOLevel1NameConverter c(engine.get());
    // The byte 0x01 marks a place for one digit. A \x escape swallows all hex digits after it, so
    // a letter from A to F placed right behind one would change the byte; the '.' in a case below
    // ends it.
    const std::string one = "A\x01";
    const std::string two = "A\x01\x01";
    const std::string four = "A\x01\x01\x01\x01";
    struct Case {
        std::string candidate;
        uint64_t counter;
        bool ok;
        std::string out;
    };
    // In these cases one placeholder takes counters up to 10 and writes 10 as "0"; two take 100 as
    // "00"; none takes just 1. Spare places are filled to two digits with '0' and beyond that with
    // '_', so 5 in four places is "__05". Digits may be spread over the dot: 23 gives "A2.B3". The
    // last case sets an upper end, as 1000000000 is refused even with nine places.
    const std::vector<Case> cases = {
        {one, 2, true, "A2"},
        {one, 10, true, "A0"},
        {one, 11, false, ""},
        {two, 5, true, "A05"},
        {four, 5, true, "A__05"},
        {"A", 1, true, "A"},
        {"A", 2, false, ""},
        {two, 100, true, "A00"},
        {"A\x01.B\x01", 23, true, "A2.B3"},
        {std::string(9, '\x01'), 1000000000ULL, false, ""},
    };
    for (const auto& k : cases) {
        std::string out;
        EXPECT_EQ(c.ApplyCounter(k.candidate, k.counter, out), k.ok) << k.counter;
        // The output is compared just for an accepted counter; what a refused one leaves in it is
        // not fixed here.
        if (k.ok) {
            EXPECT_EQ(out, k.out);
        }
    }
}

// Counts the candidates tried, to see how much work the uniqueness search does.
class CountingLevel1 : public CISOFilesystem::CISOLevel1NameConverter {
public:
    using CISOLevel1NameConverter::CISOLevel1NameConverter;
    // The uniqueness search has to reach ApplyCounter through the virtual call for this count to
    // mean anything; the result itself is passed on unchanged.
    bool ApplyCounter(const std::string& candidate, uint64_t counter, std::string& out) override {
        ++tries;
        return CISOLevel1NameConverter::ApplyCounter(candidate, counter, out);
    }
    long tries = 0;
};

TEST_F(ConverterTest, ManyCollidingNamesCostLinearWork) {
    auto conv = Ref<CountingLevel1>::adopt(new CountingLevel1(engine.get()));
    auto name = Text("photo_of_the_day.jpeg");
    std::set<std::string> seen;
    // Must stay within the size of keys. It also fixes the expected last name below: 3000 has four
    // digits, which leaves four letters of the base, PHOT.
    const int count = 3000;
    std::string last;
    for (int i = 0; i < count; ++i) {
        const int32_t length = conv->GetNameLength(&keys[i], name.get(), 0);
        // Has to come before the conversion to size_t, where a negative length would become an
        // enormous string.
        ASSERT_GT(length, 0);
        std::string id(static_cast<size_t>(length), '\0');
        ASSERT_TRUE(conv->WriteName(&keys[i], id.data(), name.get(), 0));
        seen.insert(id);
        last = id;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(count));
    EXPECT_EQ(last, "PHOT3000.JPG;1");
    // A search that started over at 1 for every name would try about count^2 / 2 candidates.
    EXPECT_LT(conv->tries, 10L * count);
}

TEST_F(ConverterTest, PlaceholdersStayWithinLimits) {
    auto conv = make(Rule::Level1);
    auto* l1 = static_cast<CISOFilesystem::CISOLevel1NameConverter*>(conv.get());
    std::string candidate = std::string(11, '\x01');
    // A label made only of placeholders has no room for another one.
    EXPECT_FALSE(l1->AddLabelPlaceholder(candidate));
    candidate = "ABCDEFGH";
    // The candidate is edited in place. Eight characters already fill a directory name, so the
    // placeholder replaces the H.
    EXPECT_TRUE(l1->AddDirectoryPlaceholder(candidate));
    EXPECT_EQ(candidate, "ABCDEFG\x01");
    candidate = "ABCDEFGH.TXT;1";
    // The place goes at the end of the base, before the dot, and leaves the extension and version
    // alone. A full base of 8 gives up its last letter, while "AB" in the next case has room and
    // grows.
    EXPECT_TRUE(l1->AddFilePlaceholder(candidate));
    EXPECT_EQ(candidate, "ABCDEFG\x01.TXT;1");
    candidate = "AB.;1";
    EXPECT_TRUE(l1->AddFilePlaceholder(candidate));
    EXPECT_EQ(candidate, "AB\x01.;1");
}

TEST_F(ConverterTest, ObjectsAnswerTheirInterfaceIds) {
    auto f = factoryFor(Rule::Level1, engine.get());
    void* out = nullptr;
    EXPECT_TRUE(f->QueryInterface(30, &out));
    // A successful query adds a reference. Without this Release the factory would outlive
    // f.reset(), and the engine's count at the end would stay above 1.
    static_cast<vorx::IInterface*>(out)->Release();
    EXPECT_FALSE(f->QueryInterface(29, &out));
    auto conv = Ref<vorx::INameConverter>::adopt(f->CreateNameConverter());
    EXPECT_TRUE(conv->QueryInterface(29, &out));
    static_cast<vorx::IInterface*>(out)->Release();
    EXPECT_FALSE(conv->QueryInterface(30, &out));
    // The factory and each converter hold the engine.
    EXPECT_EQ(vorxtest::References(engine.get()), 3);
    conv.reset();
    f.reset();
    EXPECT_EQ(vorxtest::References(engine.get()), 1);
}

}  // namespace
