// The main window's command path over the running application: which handler each command
// reaches, in the order of the path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "common/dialog/wx/LanguageDialog.h"
#include "kelvad/about/AboutBox.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/mainwnd/MainCommands.h"
#include "kelvad/mainwnd/tests/MainWndTestApp.h"
#include "kelvad/settingsdlg/GeneralSettingsDlg.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;

// Records the calls CMainCommands makes on its window as text in call order, so that a test can
// compare a command's whole route with one list. GetCurrentPageIndex and GetWindow leave no entry,
// so the lists say nothing about how often those are asked.
class CRecordingCommandWindow : public IMainCommandWindow {
public:
    // The entry is written before the answer, so an offer the page refuses is in the log too. The
    // whole wParam is compared: a command with a notification code in its upper half does not
    // match the plain id.
    bool OfferToPage(std::int32_t wParam, std::int32_t) override {
        log.push_back("page " + std::to_string(wParam));
        return pageTakes == wParam;
    }
    int GetCurrentPageIndex() const override { return pageIndex; }
    void EndMainWindow(int result) override { log.push_back("end " + std::to_string(result)); }
    void StopAutosaveTimer() override { log.push_back("stop timer"); }
    void RestartAutosaveTimer() override { log.push_back("restart timer"); }
    void OnExitButton() override { log.push_back("exit"); }
    // False sends the command on: in the statistics test the application's handler runs after this
    // entry.
    bool RouteToWindow(int id) override {
        log.push_back("window " + std::to_string(id));
        return false;
    }
    wxWindow* GetWindow() override { return window; }

    std::vector<std::string> log;
    // No command of these tests is -1, so the page refuses everything until a test names a command
    // here.
    std::int32_t pageTakes = -1;
    int pageIndex = 0;
    // Not owned; null until RunApp points it at the dialog the application runs.
    wxWindow* window = nullptr;
};

// Closes the first modal dialog of the type once it is shown; true when it was seen.
template <class Dialog>
std::shared_ptr<bool> closeWhenShown(std::function<void(Dialog&)> look = {}) {
    // Shared, because the queued call runs after this function has returned and the caller reads
    // the flag later still.
    auto seen = std::make_shared<bool>(false);
    // Call this before the command that opens the dialog. The command blocks in the dialog's modal
    // loop, and that loop is what runs the queued call; queued afterwards, it would never get its
    // turn.
    wxTheApp->CallAfter([seen, look] {
        vanto::gui::win32::testing::waitFor([&] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* const dialog = dynamic_cast<Dialog*>(window);
                // A dialog can be in the top-level list before its modal loop has begun, and
                // EndModal is only valid on a dialog that is running modally.
                if (dialog != nullptr && dialog->IsModal() && dialog->IsShown()) {
                    *seen = true;
                    // Runs while the dialog is still open, so its controls can be read here. An
                    // empty function tests false and is skipped.
                    if (look) {
                        look(*dialog);
                    }
                    dialog->EndModal(wxID_CANCEL);
                    return true;
                }
            }
            return false;
        });
    });
    return seen;
}

// Gives each test a folder and an application of its own, and runs the test's body inside the
// application's GUI run, where modal dialogs can open.
class MainCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart.
        root = fs::temp_directory_path() /
               ("kelvad-maincommands-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The check runs inside onRun. A failing ASSERT in it leaves only the check, and a failing
    // LoadEngine leaves only RunApp, so nothing that relies on the application should follow a
    // RunApp call in a test.
    template <class Check>
    void RunApp(const Check& check) {
        app = makeMainWndTestApp((root / "home").string(), CFeatureSet{61});
        ASSERT_TRUE(app->LoadEngine());
        // Without this flag a run that never called onRun would return 0 and pass with no check
        // made.
        bool ran = false;
        app->onRun = [&](wxDialog& mainWindow) {
            ran = true;
            window.window = &mainWindow;
            CMainCommands commands(*app, window);
            check(commands);
        };
        EXPECT_EQ(app->RunGui(), 0);
        EXPECT_TRUE(ran);
    }

    fs::path root;
    MainWndTestAppPtr app;
    CRecordingCommandWindow window;
};

TEST_F(MainCommands, SettingsOpenOnlyOnTheStartPageWithTheAutosaveTimerStopped) {
    RunApp([&](CMainCommands& commands) {
        window.pageIndex = 2;
        EXPECT_TRUE(commands.OnCommand(kCmdGeneralSettings, 0));
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_NE(app->shown[0].find("not possible while editing"), std::string::npos);
        EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);
        // No timer entry: the refusal comes before the timer is touched.
        EXPECT_EQ(window.log, std::vector<std::string>{"page 1015"});

        window.pageIndex = 0;
        window.log.clear();
        const auto seen = closeWhenShown<CGeneralSettingsDlg>();
        EXPECT_TRUE(commands.OnCommand(kCmdGeneralSettings, 0));
        EXPECT_TRUE(*seen);
        // The timer is restarted although the dialog was cancelled.
        EXPECT_EQ(window.log,
                  (std::vector<std::string>{"page 1015", "stop timer", "restart timer"}));
    });
}

TEST_F(MainCommands, APageThatTakesACommandKeepsItFromTheWindow) {
    RunApp([&](CMainCommands& commands) {
        // The page index stays 0, where this command would otherwise open the settings, so the
        // single log entry shows that the page's answer ended the route.
        window.pageTakes = kCmdGeneralSettings;
        EXPECT_TRUE(commands.OnCommand(kCmdGeneralSettings, 0));
        EXPECT_EQ(window.log, std::vector<std::string>{"page 1015"});
        EXPECT_TRUE(app->shown.empty());
    });
}

TEST_F(MainCommands, TheOwnCommandsReachTheirHandlers) {
    RunApp([&](CMainCommands& commands) {
        int statistics = 0;
        SToolsDialogs dialogs;
        // The counter is captured by reference and lives only as long as this check.
        dialogs.statistics = [&](wxWindow*) { ++statistics; };
        app->SetToolsDialogs(std::move(dialogs));
        std::vector<std::u16string> guidePages;

        // The parent is checked while the box is open: it must be the window that GetWindow
        // returns.
        const auto about = closeWhenShown<CAboutBox>(
            [&](CAboutBox& box) { EXPECT_EQ(box.GetParent(), window.window); });
        EXPECT_TRUE(commands.OnCommand(kCmdAboutBox, 0));
        EXPECT_TRUE(*about);

        // The report is written into the log folder and the user is told where it is.
        const std::size_t before = app->shown.size();
        EXPECT_TRUE(commands.OnCommand(kCmdProblemReport, 0));
        const std::string report = app->GetLastProblemReport();
        ASSERT_FALSE(report.empty());
        EXPECT_TRUE(fs::is_regular_file(report)) << report;
        ASSERT_EQ(app->shown.size(), before + 1);
        // The quotes are part of the search, so the message must hold the complete path and not
        // just a longer one that contains it.
        EXPECT_NE(app->shown.back().find("\"" + report + "\""), std::string::npos)
            << app->shown.back();
        EXPECT_EQ(app->styles.back(), CKelvadApp::kMbIconInformation);

        EXPECT_TRUE(commands.OnCommand(kCmdClose, 0));
        EXPECT_EQ(window.log.back(), "exit");

        // The statistics are the application's: through the standard routing.
        window.log.clear();
        commands.OnCommand(kCmdStatistics, 0);
        EXPECT_EQ(statistics, 1);
        // Page first, then window; both decline, and only then does the application's own dialog
        // run.
        EXPECT_EQ(window.log, (std::vector<std::string>{"page 32840", "window 32840"}));

        // Languages without the services' binding show nothing.
        const std::size_t shown = app->shown.size();
        commands.OnCommand(kCmdLanguages, 0);
        // Compared with the count just before, since the problem report has already added a
        // message.
        EXPECT_EQ(app->shown.size(), shown);
    });
}

// The language command over the services of the program: the dialog lists the suite's own
// English, preselected, and offers no button whose link leads nowhere.
TEST_F(MainCommands, TheLanguageDialogListsEnglishAndNoDeadLink) {
    RunApp([&](CMainCommands& commands) {
        if (app->GetInetHelper() == nullptr) {
            app->CreateInetHelper(window.window);
        }
        ASSERT_NE(app->GetInetHelper(), nullptr);
        std::vector<std::string> rows;
        std::string preselected;
        // Starts as true so that the last check can only pass when the button was really looked
        // at.
        bool moreLanguages = true;
        const auto seen = closeWhenShown<common::dialog::wx::CLanguageDialog>(
            [&](common::dialog::wx::CLanguageDialog& dialog) {
                wxListCtrl& list = *dialog.getLanguageList();
                // Both columns are joined into one string, so a single comparison covers the
                // number of rows, their order and their texts.
                for (long row = 0; row < list.GetItemCount(); ++row) {
                    rows.push_back(list.GetItemText(row, 0).utf8_string() + " | " +
                                   list.GetItemText(row, 1).utf8_string());
                }
                // Searching from -1 includes row 0. The result is -1 when nothing is selected,
                // which leaves the text empty and fails the comparison below.
                const long selected = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
                preselected = selected >= 0 ? list.GetItemText(selected).utf8_string() : "";
                moreLanguages = dialog.getAdditionalLanguageButton()->IsShown();
                // Raised and given its events first, so that the picture shows the dialog painted
                // and in front.
                dialog.Raise();
                vanto::gui::win32::testing::yieldToEvents();
                vanto::gui::win32::testing::saveScreenshot(
                    vanto::gui::win32::testing::captureWindow(dialog), "language-dialog");
            });
        commands.OnCommand(kCmdLanguages, 0);
        ASSERT_TRUE(*seen);
        EXPECT_EQ(rows,
                  std::vector<std::string>{"English - United States | English - United States"});
        EXPECT_EQ(preselected, "English - United States");
        EXPECT_FALSE(moreLanguages);
    });
}

TEST_F(MainCommands, ACommandWithANotificationCodeIsNoneOfTheWindowsOwn) {
    RunApp([&](CMainCommands& commands) {
        // The upper 16 bits hold the code 1, the lower the id: 65536 + 1015 = 66551. Compared as a
        // whole, this is no longer the settings command, although its low half is.
        const std::int32_t accelerated = (1 << 16) | kCmdGeneralSettings;
        EXPECT_FALSE(commands.OnCommand(accelerated, 0));
        EXPECT_EQ(window.log, (std::vector<std::string>{"page " + std::to_string(accelerated),
                                                        "window " + std::to_string(accelerated)}));
        EXPECT_TRUE(app->shown.empty());
    });
}

TEST_F(MainCommands, TroubleshootingOpensTheGuideWindow) {
    RunApp([&](CMainCommands& commands) {
        int made = 0;
        app->SetProblemGuideWindowFactory(
            [&](const CProblemGuide&, wxWindow*,
                const wxString&) -> std::unique_ptr<IProblemGuideWindow> {
                // The null window is enough here: the command still counts as handled, and the
                // test only needs to know that the factory was asked once.
                ++made;
                return nullptr;
            });
        EXPECT_TRUE(commands.OnCommand(kCmdTroubleshooting, 0));
        EXPECT_EQ(made, 1);
    });
}

}  // namespace
