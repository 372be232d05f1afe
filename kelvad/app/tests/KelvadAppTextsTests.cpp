// The application object's user texts: its placeholder values, content and disc-number texts,
// names through the bound engine, and numbers in the user's locale.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/support/AppServices.h"

namespace {

// Converts to std::string so that results compare with plain literals and a failed check prints
// readable text.
std::string s(const vanto::String& text) {
    return text.toStdString();
}

// The session report is initialised before LoadEngine. The check is EXPECT_TRUE and not
// ASSERT_TRUE because a fatal assertion cannot be used in a function that returns a value, so the
// app is returned even when the engine did not load.
ShellTestAppPtr boundApp() {
    ShellTestAppPtr app = makeShellTestApp(std::string(::testing::TempDir()) + "kelvad-texts");
    app->GetSessionReport().Init();
    EXPECT_TRUE(app->LoadEngine());
    return app;
}

TEST(KelvadAppTexts, TheApplicationsOwnPlaceholders) {
    const ShellTestAppPtr app = boundApp();
    EXPECT_EQ(s(app->ExpandString(vanto::String("%APPNAME% %APPVER% by %COMPANY%"))),
              "Quilmont Tarnwell Suite 2017 18.0.0 by Quilmont");
    // Once a text uses the dollar form, its percent signs are ordinary characters:
    // %APPVERSIONLONG% stays as written here, while the percent-only text of the next check
    // expands both names.
    EXPECT_EQ(s(app->ExpandString(vanto::String("$APPDISPLAYVER$ - %APPVERSIONLONG%"))),
              "18.0.0 - %APPVERSIONLONG%");
    EXPECT_EQ(s(app->ExpandString(vanto::String("%APPDISPLAYVER% - %APPVERSIONLONG%"))),
              "18.0.0 - 18.0.0.12 (4910)");
    EXPECT_EQ(s(app->ExpandString(vanto::String("Burn %DTCLIST%? %DTCANDLIST%!"))),
              "Burn CD, DVD or Blu-ray Disc? CDs, DVDs and Blu-ray Discs!");
    // No project: every kind is important; before the drives are known media are CDs.
    EXPECT_EQ(s(app->ExpandString(vanto::String("%IMPORTANTDTCS% %IMPORTANTDTCS_PLURAL%"))),
              "CD/DVD/Blu-ray Disc CDs/DVDs/Blu-ray Discs");
    EXPECT_EQ(s(app->ExpandString(vanto::String("Insert a %MEDIUMTYPE%"))), "Insert a CD");
    // The second argument gives the disc type for this one call: 5 turns the CD of the line above
    // into a DVD.
    EXPECT_EQ(s(app->ExpandString(vanto::String("Insert a %MEDIUMTYPE%"), 5)), "Insert a DVD");
    // A known placeholder without a value becomes empty text and is not left standing in the
    // message.
    EXPECT_EQ(s(app->ExpandString(vanto::String("[%PROJECTTYPE%] [%DRIVE%]"))), "[] []");
    // The support services expand through the application.
    EXPECT_EQ(expandString(u"%APP% %IMPORTANTDTCS%", -1),
              u"Quilmont Tarnwell Suite 2017 CD/DVD/Blu-ray Disc");
}

TEST(KelvadAppTexts, ContentAndDiscNumberTexts) {
    const ShellTestAppPtr app = boundApp();
    // The hint is a disc type that completes names open to several media: type 1 with hint 5 gives
    // Data-DVD, type 3 with hint 14 a Blu-ray Disc copy. Types 0 and 27 carry their medium in the
    // name, so type 0 stays Audio-CD even with the DVD hint 5.
    const struct {
        std::int32_t type;
        std::int32_t hint;
        const char* text;
    } contents[] = {
        {0, 5, "Audio-CD"},      {1, 5, "Data-DVD"},        {3, 14, "Blu-ray Disc copy"},
        {4, 1, "CD image"},      {6, -1, "VideoCD"},        {10, 5, "DVD"},
        {26, 5, "Video Medium"}, {27, -1, "Video Blu-ray"}, {31, 1, "MP3- or WMA-CD"},
        {35, 5, "Medium"},
    };
    for (const auto& c : contents) {
        EXPECT_EQ(s(app->GetContentTypeName(c.type, c.hint)), c.text) << c.type;
    }
    // The total is state of the application that both texts below read. A number of -1 asks for
    // the count text instead of the position of one disc.
    app->SetTotalDiscCount(3);
    EXPECT_EQ(s(app->GetDiscNumberStatus(2)), "CD #2 of 3");
    EXPECT_EQ(s(app->GetDiscNumberStatus(-1)), "Number of CD(s): 3");
}

TEST(KelvadAppTexts, NamesAndCapacitiesThroughTheEngine) {
    const ShellTestAppPtr app = boundApp();
    EXPECT_EQ(s(app->GetMediumTypeNameOfDiscType(16)), "Blu-ray Disc");
    EXPECT_EQ(s(app->GetMediumTypeNameOfDiscType(18)), "HD-DVD");
    // A disc type without a name of its own falls back to CD.
    EXPECT_EQ(s(app->GetMediumTypeNameOfDiscType(99)), "CD");
    EXPECT_TRUE(app->IsDiscTypeOfSupportedCategory(14));
    // Type 18 has a name, as HD-DVD above, yet its category is not supported: having a name says
    // nothing about support.
    EXPECT_FALSE(app->IsDiscTypeOfSupportedCategory(18));
    EXPECT_FALSE(CKelvadApp::IsSupportedCategory(3));
    EXPECT_EQ(app->GetPrimaryDiscType(10), 7);
    // For type 1 a single speed is 176 KB/s, so 1760 / 176 gives 10.
    EXPECT_DOUBLE_EQ(app->KBSSpeedToXSpeed(1, 1760), 10.0);
    EXPECT_EQ(s(app->JoinWithAnd({vanto::String("ISO"), vanto::String("CUE/BIN")})),
              "ISO and CUE/BIN");
    // The capacity in bytes is the sector count times the 2048 bytes of a data sector.
    EXPECT_EQ(app->GetMaximumDiscCapacity(5, -1), app->GetMaximumDiscCapacitySectors(5, -1) * 2048);
    EXPECT_EQ(app->GetMaximumDiscCapacity(0, -1), 0);
}

TEST(KelvadAppTexts, ADriveBoxWithoutDrivesNamesTheMissingDrive) {
    const ShellTestAppPtr app = boundApp();
    wxFrame* const frame = new wxFrame(nullptr, wxID_ANY, "Drives");
    wxChoice* const box = new wxChoice(frame, wxID_ANY);
    // An entry from before the call shows that filling empties the box even when no drive is found
    // to put in it.
    box->Append("stale entry");
    app->FillDriveList(*box, 12);
    EXPECT_EQ(box->GetCount(), 0u);
    EXPECT_EQ(app->shown, std::vector<std::string>{"No compatible CD reader found."});
    EXPECT_EQ(app->styles, std::vector<std::uint32_t>{CKelvadApp::kMbIconWarning});
    // The frame is a top-level window, so wx deletes it after Destroy, and the box goes with it as
    // its child.
    frame->Destroy();
}

TEST(KelvadAppTexts, NumbersFollowTheUserLocaleOrReportTheFailure) {
    const ShellTestAppPtr app = boundApp();
    const char* const oldAll = std::getenv("LC_ALL");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // that oldAll only tells whether the variable was set at all, which an empty copy could not.
    const std::string saved = oldAll ? oldAll : "";
    ::setenv("LC_ALL", "C", 1);
    // The C locale has no thousands separator, so the digits come out ungrouped.
    EXPECT_EQ(s(app->FormatNumber(1234567)), "1234567");
    EXPECT_EQ(s(app->FormatNumberDouble(-2.345, 1)), "-2.3");
    ::setenv("LC_ALL", "xx_YY.UTF-8", 1);
    // An unknown locale gives empty text and not a number in some other format; the reason goes to
    // the session report, searched below for one entry per function.
    EXPECT_EQ(s(app->FormatNumber(1234567)), "");
    EXPECT_EQ(s(app->FormatNumberDouble(1.5, 1)), "");
    const std::string report = app->GetSessionReport().ToString();
    EXPECT_NE(report.find("FormatNumberi64 error"), std::string::npos);
    EXPECT_NE(report.find("FormatNumberDouble error"), std::string::npos);
    if (oldAll) {
        ::setenv("LC_ALL", saved.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

}  // namespace
