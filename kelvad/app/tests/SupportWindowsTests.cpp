// The support windows the program installs: the troubleshooting window over the guide's pages
// and the statistics dialog of the tools command, with the stored totals.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kelvad/app/SupportWindows.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/guide/ProblemGuideBrowser.h"
#include "kelvad/statistics/StatisticsDialog.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

// The folder is emptied before the application is made over it, so files left by an earlier run do
// not count. Each test passes a name of its own to keep the folders apart.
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
    // The page of ShowProblemGuide came third, after "problem/6" and the empty address that -1
    // leads to; the refused topic 7 added nothing.
    EXPECT_EQ(browser->GetHistory().GetEntries().size(), 3u);
}

// The place of the window among the screen's top-level windows, the lowest first; -1 when the
// X server does not list it.
int stackingPlace(wxWindow& window) {
    GdkWindow* const own = gtk_widget_get_window(window.GetHandle());
    if (own == nullptr) {
        return -1;
    }
    Display* const display = GDK_WINDOW_XDISPLAY(own);
    // XQueryTree below lists only direct children of the root, so the id of the outermost GDK
    // window is needed; one that a window manager has put inside its own frame is not found.
    const Window wanted = GDK_WINDOW_XID(gdk_window_get_toplevel(own));
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return -1;
    }
    // Xlib gives the children from bottom to top, which makes the index the height in the stack.
    // The list belongs to the caller: it is copied here and then released with XFree.
    const std::vector<Window> stack(children, children + count);
    XFree(children);
    const auto found = std::find(stack.begin(), stack.end(), wanted);
    return found == stack.end() ? -1 : static_cast<int>(found - stack.begin());
}

// The troubleshooting window comes to the front whenever it is asked for, also over a window
// raised after it.
TEST(SupportWindows, TheTroubleshootingWindowOpensInFront) {
    const ShellTestAppPtr app = supportApp("guide-front");
    app->GetSettings().SetShowProblemGuide(true);
    EXPECT_TRUE(app->ShowProblemGuideTopic(6));
    ASSERT_NE(app->GetProblemGuideWindow(), nullptr);
    wxWindow& guide = *app->GetProblemGuideWindow()->GetWindow();
    auto* const other = new wxFrame(nullptr, wxID_ANY, "Other", wxPoint(0, 0), wxSize(400, 300));
    other->Show();
    other->Raise();
    // The new order takes effect only some time after Raise, so it is awaited. The result is not
    // used because the assertion after it tests the same condition and stops the test.
    vanto::gui::win32::testing::waitFor(
        [&] { return stackingPlace(*other) > stackingPlace(guide); });
    ASSERT_GT(stackingPlace(*other), stackingPlace(guide));
    app->ShowProblemGuide();
    EXPECT_TRUE(vanto::gui::win32::testing::waitFor([&] {
        return stackingPlace(guide) > stackingPlace(*other);
    })) << "the troubleshooting window stays behind";
    // Destroy only marks a frame for deletion; the yield at the end of the test lets it happen.
    other->Destroy();
    app->GetSettings().SetShowProblemGuide(false);
    yieldToEvents();
}

TEST(SupportWindows, TheStatisticsCommandShowsTheStoredTotals) {
    const ShellTestAppPtr app = supportApp("statistics");
    // One byte more than three times 1048576; the dialog shows whole megabytes, so "3 MB" is
    // expected.
    app->GetSettings().WriteProfileInt64(vanto::String(u"Statistics"),
                                         vanto::String(u"WrittenBytes"), 3 * 1048576 + 1);
    app->GetSettings().WriteProfileInt64(vanto::String(u"Statistics"),
                                         vanto::String(u"WrittenTracks"), 12);
    wxString data;
    wxString tracks;
    // The dialog is modal and holds up OnToolsCommand until it is closed. The function is
    // therefore queued beforehand: the dialog's own event loop runs it, and it reads the texts
    // while the dialog exists and then ends it.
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
    // Runs the queued function if no dialog did, while the two strings it writes to by reference
    // still exist.
    yieldToEvents();
    EXPECT_EQ(data, "3 MB");
    EXPECT_EQ(tracks, "12");
}

}  // namespace
