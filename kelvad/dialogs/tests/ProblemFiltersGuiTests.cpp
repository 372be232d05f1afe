// The filter-driver check over a registry fixture with real warning windows: a DVD43 filter
// warns once, OK with the box ticked silences it until the reset, other endings store nothing.
#include <gtest/gtest.h>

#include <wx/stattext.h>

#include "kelvad/dialogs/DontShowAgainDlg.h"
#include "kelvad/dialogs/ProblemFilters.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"

namespace {

using namespace dialogs_test;
using vanto::gui::win32::testing::yieldToEvents;

class ProblemFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.SetMachineValue(kCdromClassKey, u"LowerFilters", stringValue(u"DVD43LLH"));
        registry = fixture.Open();
    }
    void TearDown() override { yieldToEvents(); }

    // Runs the check; drive acts on the warning when one is shown.
    bool Check(const std::function<void(CDontShowAgainDlg&)>& drive) {
        return whileModal<CDontShowAgainDlg>([&] { checkProblemFilters(*registry); }, drive);
    }
    int Detections() {
        const std::string report = skin.app.report.ToString();
        int count = 0;
        for (std::size_t at = report.find("dvd43 detected."); at != std::string::npos;
             at = report.find("dvd43 detected.", at + 1)) {
            ++count;
        }
        return count;
    }

    controlstest::CShippedSkin skin;
    CRegistryFixture fixture;
    vanto::P<CRegistry> registry;
};

TEST_F(ProblemFiltersTest, ADvd43FilterWarnsUntilTheUserSilencesItAndAgainAfterTheReset) {
    // OK without the box: nothing stored, the next check warns again.
    EXPECT_TRUE(Check([](CDontShowAgainDlg& warning) {
        EXPECT_NE(utf8(warning.GetMessageText()->GetLabel()).find("\n\n DVD43 \n\n"),
                  std::string::npos);
        EXPECT_EQ(utf8(warning.GetIconName()), "warning");
        press(warning, wxID_OK);
    }));
    EXPECT_EQ(skin.app.GetProfileInt(u"Filter", u"ExtendedFilters", -1), -1);
    // The close box: nothing stored either.
    EXPECT_TRUE(Check([](CDontShowAgainDlg& warning) {
        tick(*warning.GetCheckBox());
        warning.Close();
    }));
    EXPECT_EQ(skin.app.GetProfileInt(u"Filter", u"ExtendedFilters", -1), -1);

    // Ticked and OK: the result is stored and the warning stays away, while the run report
    // still notes the filter.
    EXPECT_TRUE(Check([](CDontShowAgainDlg& warning) {
        tick(*warning.GetCheckBox());
        press(warning, wxID_OK);
    }));
    EXPECT_EQ(skin.app.GetProfileInt(u"Filter", u"ExtendedFilters", -1), 1);
    EXPECT_EQ(skin.app.GetProfileInt(u"Filter", u"ShowAgain", -1), 0);
    const int detections = Detections();
    EXPECT_FALSE(Check([](CDontShowAgainDlg& warning) { press(warning, wxID_OK); }));
    EXPECT_EQ(Detections(), detections + 1);

    // After the reset the filter still present is reported again, though "ShowAgain" is 0.
    resetProblemFilterWarning();
    EXPECT_TRUE(Check([](CDontShowAgainDlg& warning) { press(warning, wxID_OK); }));
}

TEST_F(ProblemFiltersTest, WithoutTheClassKeyNothingIsShownOrLogged) {
    CRegistryFixture empty;
    const vanto::P<CRegistry> clean = empty.Open();
    EXPECT_FALSE(
        whileModal<CDontShowAgainDlg>([&] { checkProblemFilters(*clean); },
                                      [](CDontShowAgainDlg& warning) { press(warning, wxID_OK); }));
    EXPECT_EQ(Detections(), 0);
}

}  // namespace
