// The "Next File" prompt as a real window over the program's application and main window: the
// part already there, the part copied in while the prompt waits, a medium that comes with it
// (a volume event of the main window), a wrong part refused with the restore's reason while the
// prompt keeps waiting, and Browse.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/backup/restore/PromptForPart.h"
#include "kelvad/backup/restore/tests/FakePartSource.h"
#include "kelvad/mainwnd/DriveEvents.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using partsearchtest::CFakePartSource;
using vanto::gui::win32::testing::yieldToEvents;

std::u16string wide(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

// A label's text with the lines it was wrapped into joined again: a line ending in a path separator
// continues the name on the next line, any other line break stood for a blank.
std::string unwrapped(const wxString& value) {
    std::string joined;
    for (const char c : text(value)) {
        if (c != '\n') {
            joined += c;
        } else if (joined.empty() || (joined.back() != '/' && joined.back() != '\\')) {
            joined += ' ';
        }
    }
    return joined;
}

class PromptForPartGui : public ::testing::Test {
protected:
    PromptForPartGui()
        : root(fs::path(::testing::TempDir()) / ("part-prompt-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "backups");
        fs::create_directories(root / "elsewhere");
    }
    ~PromptForPartGui() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::u16string folder(const std::string& name) const {
        return wide((root / name).string() + "/");
    }
    void add(const std::string& path) const { std::ofstream(root / path) << "part"; }

    // Prompts; action runs once the window's loop is there. A prompt that does not end ends
    // after twenty seconds as cancelled.
    bool prompt(CPromptForPart& dialog, bool tryFirst, std::function<void()> action) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            if (dialog.IsModal()) {
                dialog.EndModal(wxID_CANCEL);
            }
        });
        guard.StartOnce(20000);
        insertpagestest::whenInitialised(dialog, std::move(action));
        const bool result = dialog.Prompt(tryFirst);
        guard.Stop();
        return result;
    }

    insertpagestest::CInsertWindow window;
    fs::path root;
    CFakePartSource source;
};

TEST_F(PromptForPartGui, APartThatIsThereAlreadyNeedsNoWindow) {
    add("backups/HOME.002.ZUBBAK");
    source.requiredPart = 1;
    source.partPath = folder("backups") + u"Home.002.zubbak";
    CPromptForPart dialog(*window.app, source);
    bool shown = false;
    EXPECT_TRUE(prompt(dialog, true, [&] { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialog.GetFoundPath(), folder("backups") + u"HOME.002.ZUBBAK");
    // Shown all the same, the window ends by itself at once.
    EXPECT_TRUE(prompt(dialog, false, [] {}));
}

TEST_F(PromptForPartGui, ThePromptEndsByItselfWhenThePartIsCopiedIn) {
    source.requiredPart = 1;
    source.knownPartCount = 3;
    source.partPath = folder("backups") + u"Home.002.zubbak";
    CPromptForPart dialog(*window.app, source);
    EXPECT_EQ(dialog.GetTexts().windowTitle, u"Looking for part 002");
    bool ok = true;
    std::string status;
    std::string heading;
    const bool found = prompt(dialog, true, [&] {
        ok = dialog.GetControls().ok->IsEnabled();
        status = unwrapped(dialog.GetControls().mediumText->GetLabel());
        heading = unwrapped(dialog.GetControls().heading->GetLabel());
        EXPECT_EQ(text(dialog.GetTitle()), "Looking for part 002");
        EXPECT_TRUE(dialog.IsWatching());
        insertpagestest::waitUpTo(3000,
                                  [&] { return dialog.GetControls().animation->IsRunning(); });
        vanto::gui::win32::testing::saveScreenshot(
            vanto::gui::win32::testing::captureWindow(dialog), "restore-part-prompt");
        add("backups/Home.002.zubbak");
    });
    EXPECT_TRUE(found);
    EXPECT_FALSE(ok);
    EXPECT_EQ(heading, "Cannot find 'Home.002.zubbak'");
    EXPECT_EQ(status,
              "Could not find file " + (root / "backups" / "Home.002.zubbak").string() + ".");
    EXPECT_EQ(dialog.GetFoundPath(), folder("backups") + u"Home.002.zubbak");
}

TEST_F(PromptForPartGui, AMediumThatComesWithThePartIsReadAtItsMountPoint) {
    fs::create_directories(root / "disc1");
    add("disc1/Home.001.zubbak");
    source.requiredPart = 1;
    source.partPath = folder("disc1") + u"Home.002.zubbak";
    CPromptForPart dialog(*window.app, source);
    // The set's parts lie at the root of their discs.
    SFolderPlace place;
    place.mountPoint = folder("disc1");
    place.kind = PartDriveKind::kDisc;
    dialog.GetSearch().SetPlace(place);
    // The next disc of the set, mounted under its own label, with the part in capitals.
    fs::create_directories(root / "disc2");
    add("disc2/HOME.002.ZUBBAK");
    vanto::win32::MountEntry disc;
    disc.mountPoint = (root / "disc2").string();
    disc.fsType = "iso9660";
    disc.source = "/dev/sr7";
    const bool found = prompt(dialog, true, [&] {
        EXPECT_EQ(dialog.GetState(), promptstate::kFileNotFound);
        window.window->GetDriveEvents().OnVolumeChanged(disc.rootPath(), true, {disc});
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(dialog.GetFoundPath(), folder("disc2") + u"HOME.002.ZUBBAK");
    // The prompt listens to the main window only while it is shown.
    fs::create_directories(root / "disc3");
    add("disc3/Home.002.zubbak");
    vanto::win32::MountEntry third = disc;
    third.mountPoint = (root / "disc3").string();
    window.window->GetDriveEvents().OnVolumeChanged(third.rootPath(), true, {third});
    EXPECT_EQ(dialog.GetSearch().GetFolder(), folder("disc2"));
}

TEST_F(PromptForPartGui, AWrongPartIsRefusedWithTheReasonAndThePromptWaitsOn) {
    add("backups/Home.003.zubbak");
    source.requiredPart = 1;
    source.partPath = folder("backups") + u"Home*.zubbak";
    const std::u16string wrong = folder("backups") + u"Home.003.zubbak";
    source.refusals[wrong] = partsearch::kReasonWrongPart;
    CPromptForPart dialog(*window.app, source);
    std::string status;
    bool stillOpen = false;
    const bool found = prompt(dialog, true, [&] {
        status = unwrapped(dialog.GetControls().mediumText->GetLabel());
        // OK tells the reason and the prompt stays.
        insertpagestest::click(*dialog.GetControls().ok);
        stillOpen = dialog.IsModal();
        // Another backup's part with the same name.
        source.refusals[wrong] = partsearch::kReasonOtherArchive;
        dialog.Evaluate();
        EXPECT_EQ(unwrapped(dialog.GetControls().mediumText->GetLabel()),
                  (root / "backups" / "Home.003.zubbak").string() +
                      " is not a part of the current archive.");
        // The right part turns up.
        source.refusals.clear();
    });
    const std::string reason = (root / "backups" / "Home.003.zubbak").string() + " is not part 2.";
    EXPECT_EQ(status, reason);
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(window.app->shown.empty());
    EXPECT_EQ(window.app->shown.front(), reason);
    EXPECT_EQ(window.app->styles.front(), CKelvadApp::kMbIconError);
    EXPECT_TRUE(found);
    EXPECT_EQ(dialog.GetFoundPath(), wrong);
}

TEST_F(PromptForPartGui, BrowseTakesAFileElsewhereAndCancelEndsWithout) {
    add("elsewhere/Home.002.zubbak");
    source.requiredPart = 1;
    source.partPath = folder("backups") + u"Home.002.zubbak";
    CPromptForPart dialog(*window.app, source);
    window.app->openPath = folder("elsewhere") + u"Home.002.zubbak";
    EXPECT_TRUE(
        prompt(dialog, false, [&] { insertpagestest::click(*dialog.GetControls().extra); }));
    EXPECT_EQ(window.app->projectDialogs, 1);
    EXPECT_EQ(dialog.GetFoundPath(), folder("elsewhere") + u"Home.002.zubbak");
    // Asked again (the restore refused it): Cancel ends the prompt without a file.
    source.refusals[folder("elsewhere") + u"Home.002.zubbak"] = partsearch::kReasonOtherArchive;
    window.app->openPath.clear();
    EXPECT_FALSE(prompt(dialog, false, [&] {
        insertpagestest::click(*dialog.GetControls().extra);
        EXPECT_TRUE(dialog.IsModal());
        insertpagestest::click(*dialog.GetControls().cancel);
    }));
}

}  // namespace
