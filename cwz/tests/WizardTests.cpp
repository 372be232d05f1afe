// The car wizard's wizard over pages that record what they were asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cwz/App.h"
#include "cwz/Wizard.h"

namespace cwz {
namespace {

// Writes its calls to a log shared by the pages, so one vector shows the order across pages. Only
// load, reset, hide and the cancel question are logged; the other calls leave no trace.
class CRecordingPage : public CWizardPage {
public:
    CRecordingPage(std::vector<std::string>& log, std::string name, bool cancellable = true)
        : m_log(log), m_name(std::move(name)), m_cancellable(cancellable) {}
    // Leaving is always allowed and going back never blocked, so the pages do not hold up the
    // wizard.
    bool canLeave(data::CWizardData&, bool, bool) override { return true; }
    bool blocksBack(bool) override { return false; }
    void commit(data::CWizardData&, bool, bool) override {}
    void load(data::CWizardData&) override { m_log.push_back(m_name + " load"); }
    void refresh() override {}
    void reset() override { m_log.push_back(m_name + " reset"); }
    void onBeforeShow() override {}
    void onShown() override {}
    void onHide() override { m_log.push_back(m_name + " hide"); }
    bool canCancel() override {
        // Logged before answering, so a test can also tell that a page was not asked.
        m_log.push_back(m_name + " asked");
        return m_cancellable;
    }
    wxString getPageId() const override { return wxString::FromUTF8(m_name); }

private:
    // Only a reference: the log has to be declared before the pages so that it outlives them.
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_cancellable;
};

// Replaces the window side of the wizard with stubs and keeps just the button states and the last
// help topic for the checks.
class CTestWizard : public CWizard {
public:
    void enableMenu(bool) override {}
    void setBusy(bool) override {}
    void enableNext(bool enable) override { next = enable; }
    void enableBack(bool enable) override { back = enable; }
    bool goNext() override { return true; }
    bool goBack() override { return true; }
    std::int64_t showMessage(wxWindow*, const wxString&, const wxString&, long, long) override {
        return 0;
    }
    std::vector<wxString> showFileDialog(wxWindow*, const wxString&, const wxString&,
                                         const wxString&, long) override {
        return {};
    }
    void showHelp(const wxString& topic) override { help = topic; }
    void setOpticalTarget(bool) override {}
    void playAudioFile(const wxString&) override {}

    bool next = false;
    bool back = false;
    wxString help;
};

TEST(WizardTest, StartLoadsTheFlowsFirstPageAndCloseLeavesIt) {
    std::vector<std::string> log;
    CRecordingPage radio(log, "radio");
    CRecordingPage medium(log, "medium", false);
    CTestWizard wizard;
    wizard.addPage(nullptr, &radio, "Radio selection", 0);
    wizard.addPage(nullptr, &medium, "Select destination", 1);

    wizard.start(1, nullptr);
    // All pages are reset, in the order they were added, before the first one is loaded.
    EXPECT_EQ(log, (std::vector<std::string>{"radio reset", "medium reset", "radio load"}));
    EXPECT_TRUE(wizard.next && wizard.back);
    EXPECT_EQ(wizard.getCurrentIndex(), 0);
    // Without stored data the wizard makes its own and puts the first argument of start into it as
    // the filter.
    EXPECT_EQ(wizard.getData()->getPlayerTypeFilter(), 1);

    // A stored run resumes at the medium page.
    log.clear();
    const auto stored = vanto::newObject<data::CWizardData>(2);
    wizard.start(1, stored);
    EXPECT_EQ(wizard.getStartPageId(), 1);
    // The wizard works on the stored object itself and not on a copy.
    EXPECT_EQ(wizard.getData().get(), stored.get());
    EXPECT_EQ(log.back(), "medium load");

    EXPECT_TRUE(wizard.handleHelpCommand(kHelpCommand));
    // The topic passed to showHelp is the current page's id.
    EXPECT_EQ(wizard.help, "medium");
    EXPECT_FALSE(wizard.handleHelpCommand(16500));

    // The medium page refuses a cancel: canQuit says so, a forced close leaves it anyway.
    EXPECT_FALSE(wizard.canQuit());
    // Also drops the "medium asked" entry that canQuit has just caused.
    log.clear();
    wizard.close(true);
    // No "medium asked" appears here: a forced close hides the page without putting the question.
    EXPECT_EQ(log, (std::vector<std::string>{"medium hide"}));
    // With no current page left, nothing can refuse to quit, and the help command is declined for
    // want of a topic.
    EXPECT_EQ(wizard.getCurrentIndex(), -1);
    EXPECT_TRUE(wizard.canQuit());
    EXPECT_FALSE(wizard.handleHelpCommand(kHelpCommand));
}

// The wizard has no pages here; start still creates data, which begins unmodified.
TEST(WizardTest, ModifiedFlagIsTheDatas) {
    CTestWizard wizard;
    wizard.start(3, nullptr);
    EXPECT_FALSE(wizard.isModified());
    wizard.setModified(true);
    EXPECT_TRUE(wizard.getData()->isModified());
}

TEST(AppTest, InitNeedsEveryModulePage) {
    CApp& app = CApp::instance();
    // The instance is shared by the whole program, so pages registered elsewhere are removed
    // first.
    app.unregisterPages();
    EXPECT_FALSE(app.init("en", ""));
    // init accepts factories that would return an empty page. The ids 1, 3, 13 and 14 are not
    // registered, and init succeeds without them.
    for (const std::int32_t id : {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}) {
        app.registerPage(id, [](wxWindow*) { return CApp::SPage{}; });
    }
    EXPECT_TRUE(app.init("en", ""));
    // A key without a root gets HKEY_CURRENT_USER put in front; one that already has it stays
    // unchanged.
    app.setSettingsKey("Software\\Tarnwell\\carwizard");
    EXPECT_EQ(app.getSettingsKey(), "HKEY_CURRENT_USER\\Software\\Tarnwell\\carwizard");
    app.setSettingsKey("HKEY_CURRENT_USER\\x");
    EXPECT_EQ(app.getSettingsKey(), "HKEY_CURRENT_USER\\x");
    // The same prefix and extension must still give a new name on each call.
    const auto first = app.newTemporaryFile("cwz", ".m3u");
    EXPECT_NE(first, app.newTemporaryFile("cwz", ".m3u"));
    EXPECT_EQ(first.extension(), ".m3u");
    app.releaseWorkingObjects();
    EXPECT_FALSE(std::filesystem::exists(first.parent_path()));
    app.unregisterPages();
}

// A run that ends without releasing its working objects leaves no temporary folder either.
TEST(AppTest, TheTemporaryFolderGoesWithTheProgram) {
    // The name is built before EXPECT_EXIT starts its child process, so parent and child agree on
    // the file although they have different process ids.
    const std::filesystem::path marker =
        std::filesystem::temp_directory_path() / ("cwz-folder-" + std::to_string(::getpid()));
    // The child cannot hand back a value in memory, so it writes the folder's path to the marker.
    // The temporary stream closes at the end of its statement, and std::exit runs the static
    // destructors, which _exit would skip.
    EXPECT_EXIT(
        {
            std::ofstream(marker) << CApp::instance().getTemporaryFolder().string();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::string folder;
    std::getline(std::ifstream(marker), folder);
    std::filesystem::remove(marker);
    // An empty path would make the next check pass without proving anything.
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

}  // namespace
}  // namespace cwz
