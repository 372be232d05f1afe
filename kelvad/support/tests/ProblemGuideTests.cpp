/*
 * Checks how the guide turns engine errors into problem ids, builds addresses for them, prepares
 * its texts and fills its catalogue. Matching, addresses and text preparation are static calls
 * compared with fixed results; the catalogue tests build a guide while a fake application exists
 * and then read its entries. The last test lets several threads ask one holder for its guide at
 * the same time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "SupportTestSupport.h"
#include "kelvad/engine/PropertyBag.h"
#include "kelvad/support/ProblemGuide.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Properties.h"

namespace {

using namespace support_test;

constexpr int kNone = -999;  // property left out

// Returns a new bag that the caller must release. A key given as kNone is not set at all, which
// differs from a key set to 0.
vorx::IProperties* senseBag(int senseKey, int asc, int ascq, int lastError = kNone) {
    vorx::IProperties* bag = CreatePropertyBag();
    const auto set = [bag](const char* name, int value) {
        if (value != kNone) {
            // Going through uint32_t keeps the upper half of a 64-bit value zero; a negative int
            // cast directly would fill it with sign bits.
            bag->Set(name, static_cast<uintptr_t>(static_cast<uint32_t>(value)),
                     vorx::kPropertyInt32);
        }
    };
    set("SENSEKEY", senseKey);
    set("ASC", asc);
    set("ASCQ", ascq);
    set("LASTERROR", lastError);
    return bag;
}

TEST(ProblemGuide, MatchesEngineMessages) {
    struct Case {
        int message;
        int senseKey, asc, ascq, lastError;
        int expected;
    };
    // Message -25 shows the sense data at work: 3/0C/09 gives 7, 3/00/00 gives 6, and 5/30/05
    // gives 6 while 5/30/02 ends at 9, the result without sense data. Message -19 goes by
    // LASTERROR instead. A result of -1 means that no problem matched.
    const Case cases[] = {
        {-75, kNone, kNone, kNone, kNone, 13},
        {-73, kNone, kNone, kNone, kNone, 12},
        {-64, kNone, kNone, kNone, kNone, 8},
        {-55, 3, 0x0C, 0x09, kNone, 7},
        {-55, kNone, kNone, kNone, kNone, 7},
        {-25, 3, 0x0C, 0x09, kNone, 7},  // loss of streaming beats the medium error
        {-25, kNone, kNone, kNone, kNone, 9},
        {-25, 3, 0x00, 0x00, kNone, 6},
        {-25, 3, 0x73, 0x01, kNone, 6},
        {-74, 2, 0x73, 0x03, kNone, 6},
        {-71, 2, 0x73, 0x01, kNone, 9},
        {-70, 6, 0x29, 0x00, kNone, 6},
        {-69, 6, 0x29, 0x01, kNone, 9},
        {-68, 5, 0x0C, 0x00, kNone, 6},
        {-25, 5, 0x30, 0x05, kNone, 6},
        {-25, 5, 0x30, 0x02, kNone, 9},
        {-25, 5, 0x24, 0x00, kNone, 9},
        {-19, kNone, kNone, kNone, kNone, -1},
        {-19, kNone, kNone, kNone, 5, 14},
        {-19, kNone, kNone, kNone, 32, 14},
        {-19, kNone, kNone, kNone, 33, 14},
        {-19, kNone, kNone, kNone, 39, 15},
        {-19, kNone, kNone, kNone, 112, 15},
        {-19, kNone, kNone, kNone, 2, -1},
        {-72, 3, kNone, kNone, kNone, -1},
        {0, kNone, kNone, kNone, kNone, -1},
    };
    for (const Case& c : cases) {
        vorx::IProperties* bag = senseBag(c.senseKey, c.asc, c.ascq, c.lastError);
        // A non-fatal check, so a mismatch still reaches the Release below.
        EXPECT_EQ(CProblemGuide::MatchEngineError(c.message, bag), c.expected)
            << c.message << " " << c.senseKey << " " << c.asc << " " << c.ascq << " "
            << c.lastError;
        bag->Release();
    }
    // A null bag is accepted and gives the same result as one without properties.
    EXPECT_EQ(CProblemGuide::MatchEngineError(-25, nullptr), 9);
}

TEST(ProblemGuide, Addresses) {
    EXPECT_EQ(CProblemGuide::GetProblemAddress(15), u"problem/15");
    EXPECT_EQ(CProblemGuide::GetProblemAddress(0), u"problem/0");
    // One step past either end of the ids there is no address, only an empty string.
    EXPECT_EQ(CProblemGuide::GetProblemAddress(16), u"");
    EXPECT_EQ(CProblemGuide::GetProblemAddress(-1), u"");
    EXPECT_EQ(CProblemGuide::GetProblemsAddress({9, 7, 13}), u"problems/7,9,13");
    EXPECT_EQ(CProblemGuide::GetProblemsAddress({}), u"problems/");
}

TEST(ProblemGuide, PreparesTexts) {
    FakeApp app;
    EXPECT_EQ(CProblemGuide::PrepareText(
                  u"<a href=\"%PROBLEMREPORT_URI%\">x</a><a href=\"%PROBLEMREPORT_URI%\">y</a>"),
              u"<a href=\"command://1040\">x</a><a href=\"command://1040\">y</a>");
    // XML itself defines no auml entity, so it must become the character; %CHECKFORUPDATE% leaves
    // nothing between the bars.
    EXPECT_EQ(CProblemGuide::PrepareText(u"%OPTIONS_DRIVES_URI%|%CHECKFORUPDATE%|%APP% &auml;"),
              u"command://1070||Tarnwell \u00E4");
    EXPECT_EQ(CProblemGuide::PrepareText(u"%REPORTAEXPLANATION%"),
              u"Problem reports are usually answered within two business days.");
}

TEST(ProblemGuide, CatalogueHoldsProblemsSuggestionsAndEnglishTexts) {
    FakeApp app;
    // Must be set before the catalogue is built, because the texts are fetched then; clearing the
    // localizer afterwards shows that the guide keeps what it fetched.
    vanto::getStringLocalizer()->setText("CProblemGuide.prob_writeerror_bufferunderrun.heading",
                                         "Pufferunterlauf (%APP%)");
    CProblemGuide guide;
    guide.BuildCatalogue();
    vanto::getStringLocalizer()->clear();
    EXPECT_EQ(guide.GetProblems().size(), 14u);
    EXPECT_EQ(guide.GetSuggestions().size(), 22u);

    const CProblemGuide::ProblemEntry underrun = guide.GetProblem(7);
    EXPECT_EQ(underrun.heading, u"Pufferunterlauf (Tarnwell)");
    EXPECT_EQ(underrun.englishHeading, u"A buffer underrun occurred.");
    EXPECT_EQ(underrun.description,
              u"Your computer was not able to deliver data fast enough to record the "
              u"CD/DVD/Blu-ray.");
    // The suggestions keep their listed order and are not sorted by id.
    EXPECT_EQ(underrun.suggestions, (std::vector<std::int32_t>{1, 0, 6, 10}));
    EXPECT_EQ(guide.GetProblem(6).suggestions, (std::vector<std::int32_t>{1, 2, 6, 11, 7}));
    EXPECT_EQ(guide.GetProblem(14).description, u"");

    // An id without an entry yields an empty entry instead of failing.
    const CProblemGuide::ProblemEntry missing = guide.GetProblem(10);
    EXPECT_TRUE(missing.heading.empty() && missing.englishHeading.empty() &&
                missing.description.empty() && missing.englishDescription.empty());
    EXPECT_TRUE(missing.suggestions.empty());

    const CProblemGuide::Entry firewall = guide.GetSuggestion(18);
    EXPECT_EQ(firewall.heading, u"Firewall or Anti-virus blocked CD/DVD/Blu-ray drive access.");
    EXPECT_EQ(firewall.englishHeading,
              u"Firewall or Antivirus blocked CD/DVD/Blu-ray drive access.");
    const CProblemGuide::Entry filters = guide.GetSuggestion(17);
    // The local text is HTML with a break element, while the English one has a bare newline at the
    // same place.
    EXPECT_NE(filters.description.find(u"subkey:<br/>\nHKEY"), std::u16string::npos);
    EXPECT_NE(filters.englishDescription.find(u"subkey:\nHKEY"), std::u16string::npos);
    EXPECT_NE(filters.englishDescription.find(u"\"Save\". (This"), std::u16string::npos);
    EXPECT_NE(filters.englishDescription.find(u"necassary"), std::u16string::npos);
    EXPECT_EQ(filters.englishDescription.find(u"<br/>"), std::u16string::npos);
    EXPECT_NE(guide.GetSuggestion(22).description.find(u"command://1070"), std::u16string::npos);
    EXPECT_NE(guide.GetSuggestion(3).description.find(u"command://1040"), std::u16string::npos);
}

TEST(ProblemGuide, EveryPreparedTextIsWellFormedInOneElement) {
    FakeApp app;
    CProblemGuide guide;
    guide.BuildCatalogue();
    std::string document = "<texts>\n";
    int count = 0;
    const auto add = [&](const std::u16string& text) {
        // Each text gets its own element, so a tag opened in one text cannot be closed by another.
        document += "<t>" + wstringToUtf8(text) + "</t>\n";
        ++count;
    };
    for (const auto& [id, entry] : guide.GetProblems()) {
        add(entry.heading), add(entry.englishHeading);
        add(entry.description), add(entry.englishDescription);
    }
    for (const auto& [id, entry] : guide.GetSuggestions()) {
        add(entry.heading), add(entry.englishHeading);
        add(entry.description), add(entry.englishDescription);
    }
    document += "</texts>\n";
    // Four texts for each of 14 problems and 22 suggestions, 144 in all, which shows that neither
    // loop ran empty.
    EXPECT_EQ(count, 4 * 36);
    const TemporaryFolder folder;
    writeFile(folder.path() / "texts.xml", document);
    EXPECT_EQ(xmllintComplaints(folder.path() / "texts.xml"), "");
}

TEST(ProblemGuideHolder, BuildsOnceForConcurrentFirstUsers) {
    FakeApp app;
    CProblemGuideHolder holder;
    // Sized up front, so each thread writes its own slot without a lock and nothing is reallocated
    // meanwhile.
    std::vector<const CProblemGuide*> seen(8);
    std::vector<std::size_t> problems(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it; the references stay
        // valid since the threads are joined below.
        threads.emplace_back([&, i] {
            const CProblemGuide& guide = holder.Get();
            seen[i] = &guide;
            problems[i] = guide.GetProblems().size();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // One address for all threads means one guide, and the size each read straight after Get
        // shows that the catalogue was complete by then.
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(problems[i], 14u);
    }
}

}  // namespace
