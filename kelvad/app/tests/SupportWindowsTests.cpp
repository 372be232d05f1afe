// The support windows the program installs: the troubleshooting window over the guide's pages
// and the statistics dialog of the tools command, with the stored totals.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <filesystem>
#include <string>

#include "kelvad/app/SupportWindows.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/guide/ProblemGuideBrowser.h"
#include "kelvad/statistics/StatisticsDialog.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

ShellTestAppPtr supportApp(const char* name) {
    const std::string folder = std::string(::testing::TempDir()) + "kelvad-support-" + name;
    std::filesystem::remove_all(folder);
    ShellTestAppPtr app = makeShellTestApp(folder, CFeatureSet::ThisBuild());
    app->GetSessionReport().Init();
    InstallSupportWindows(*app);
    return app;
}

TEST(SupportWindows, TheTroubleshootingWindowShowsTheGuidesPages) {
    const ShellTestAppPtr app = supportApp("guide");
    // The settings store outlives an application object: another test may have switched it off.
    app->GetSettings().SetShowProblemGuide(true);
    EXPECT_TRUE(app->ShowProblemGuideTopic(6));
    ASSERT_NE(app->GetProblemGuideWindow(), nullptr);
    auto* const browser =
        dynamic_cast<CProblemGuideBrowser*>(app->GetProblemGuideWindow()->GetWindow());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsShown());
    EXPECT_EQ(browser->GetTitle(), "Troubleshooting");
    EXPECT_EQ(browser->GetHTMLControl()->GetErrorText(), "");
    // A later request reuses the window with its history.
    EXPECT_TRUE(app->ShowProblemGuideTopic(-1));
    EXPECT_EQ(browser->GetHistory().GetEntries(), (std::vector<std::u16string>{u"problem/6", u""}));
    app->ShowProblemGuide();
    EXPECT_NE(app->GetProblemPageText().find(u"Troubleshooting: Table of Contents"),
              std::u16string::npos);
    app->GetSettings().SetShowProblemGuide(false);
    EXPECT_FALSE(app->ShowProblemGuideTopic(7));
    EXPECT_EQ(browser->GetHistory().GetEntries().size(), 3u);
}

TEST(SupportWindows, TheStatisticsCommandShowsTheStoredTotals) {
    const ShellTestAppPtr app = supportApp("statistics");
    app->GetSettings().WriteProfileInt64(vanto::String(u"Statistics"),
                                         vanto::String(u"WrittenBytes"), 3 * 1048576 + 1);
    app->GetSettings().WriteProfileInt64(vanto::String(u"Statistics"),
                                         vanto::String(u"WrittenTracks"), 12);
    wxString data;
    wxString tracks;
    wxTheApp->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* const dialog = dynamic_cast<CStatisticsDialog*>(window)) {
                data = dialog->GetDataText();
                tracks = dialog->GetTracksText();
                dialog->EndModal(wxID_OK);
            }
        }
    });
    EXPECT_TRUE(app->OnToolsCommand(kCmdStatistics));
    yieldToEvents();
    EXPECT_EQ(data, "3 MB");
    EXPECT_EQ(tracks, "12");
}

}  // namespace
