// The copy-to-USB status page in the main window: a real copy onto a stick (a folder), the
// question before the stick's contents go (No cancels and removes nothing), Stop during a copy
// that a test thread reports, and the bars' once-a-second updates in virtual time.
#include <fstream>
#include <thread>

#include "kelvad/carwizard/CopyToFatStatusPage.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/textviews/LogView.h"
#include "platform/scsi/fake/VirtualClock.h"
#include "vanto/win32/tests/VolumeFormatTestBed.h"

namespace carwizardtest {
namespace {

namespace cd = cwz::data;
using insertpagestest::CInsertWindow;

constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The stick is a folder beside the folder with the music. The tree holds three files: 01 Intro and
// 02 Song in the root and 03 Encore in Live. The page is not made here but by each test, since
// some pass a clock or set the format steps before the page is shown.
class CCopyFixture : public ::testing::Test {
protected:
    CCopyFixture() {
        // A setting of the application, switched off again in the destructor.
        window.app->SetWritingToFolder(true);
        stick = folder.path / "stick";
        fs::create_directories(stick);
        data = vanto::newObject<cd::CWizardData>(cd::kPlayerTypeRadios);
        const auto usb = medium(cd::kDriveUsb);
        data->setPlayer(player({usb}));
        data->setDrive(usb, vanto::String::fromUTF8Bytes(stick.string() + "/"), true, false);
        const auto root = vanto::newObject<cd::CVolumeDirectory>();
        const auto live = vanto::newObject<cd::CVolumeDirectory>(vanto::String(u"Live"));
        root->addChild(live);
        for (const char* name : {"01 Intro", "02 Song"}) {
            const fs::path source = folder.path / "music" / (std::string(name) + ".mp3");
            // An ofstream does not make missing folders, so the music folder must exist before the
            // first file is written.
            fs::create_directories(source.parent_path());
            std::ofstream(source) << name;
            root->addChild(
                vanto::newObject<cd::CVolumeAudioFile>(vanto::String::fromUTF8Bytes(name), source));
        }
        const fs::path encore = folder.path / "music" / "03 Encore.mp3";
        std::ofstream(encore) << "encore";
        live->addChild(vanto::newObject<cd::CVolumeAudioFile>(vanto::String(u"03 Encore"), encore));
        data->setVolume(root);
        // Answers each message from the front of the list and with No when the list is empty. A
        // question that a test does not expect is therefore declined, and a copy that asked to
        // clear the stick would end as cancelled.
        window.app->onShow = [this](const std::string& shownText) {
            window.app->answer = answers.empty() ? kIdNo : answers.front();
            if (!answers.empty()) {
                answers.pop_front();
            }
            if (onMessage) {
                onMessage(shownText);
            }
        };
    }
    ~CCopyFixture() override {
        // A test may have reset the page already, as the formatting test does at the end of each
        // round.
        if (page) {
            page->onHide();
        }
        window.window->ClearPages();
        yieldToEvents();
        // The callback uses members that are destroyed before the window, so it is removed here,
        // after the last pending events have been handled.
        window.app->onShow = {};
        window.app->SetWritingToFolder(false);
    }

    // Makes a new page for the test. Anything the copy depends on, such as the format steps, has
    // to be set between this call and show(true), which starts the copy.
    void makePage(status::TickClock clock = {}) {
        page = std::make_unique<CCarwizardCopyToFatStatusPage>(*window.app, std::move(clock));
        page->setWizard(&wizard);
    }
    // The page current in the main window and the wizard's part done (onShown starts the
    // copy; the test thread's runs leave it out).
    void show(bool startCopy) {
        page->load(*data);
        window.window->ShowPage(window.window->AddPage(page.get()), true);
        page->onBeforeShow();
        if (startCopy) {
            page->onShown();
        }
        yieldToEvents();
    }
    // Waits until the page is in exactly this state. A state that a running copy merely passes
    // through could be missed, so the tests wait for end states or for states they report
    // themselves.
    bool waitForState(std::int16_t state) {
        return insertpagestest::waitUpTo(20000, [&] { return page->GetCopyState() == state; });
    }
    std::string log() const { return page->GetStatusLog()->GetValue().utf8_string(); }
    // Looks for the part in every message since the list was last cleared, as the wording around
    // it and the order do not matter.
    bool shown(const std::string& part) const {
        for (const std::string& message : window.app->shown) {
            if (message.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The folder is declared first and so is removed last, after the page and the window are gone.
    CTestFolder folder;
    fs::path stick;
    CInsertWindow window;
    CTestWizard wizard;
    vanto::P<cd::CWizardData> data;
    std::unique_ptr<CCarwizardCopyToFatStatusPage> page;
    std::deque<int> answers;
    std::function<void(const std::string&)> onMessage;
};

TEST_F(CCopyFixture, CopiesTheTreeOntoTheStick) {
    makePage();
    show(true);
    // No answers are given and the stick is empty: a question about its contents would get No and
    // end in kCopyCancelled instead.
    ASSERT_TRUE(waitForState(cd::kCopyDone)) << log();
    EXPECT_TRUE(fs::exists(stick / "01 Intro.mp3"));
    // The tree's sub-folder becomes a folder on the stick, and the volume name gets its .mp3
    // extension.
    EXPECT_TRUE(fs::exists(stick / "Live" / "03 Encore.mp3"));
    EXPECT_TRUE(shown("Usb device created successfully."));
    for (const char* line :
         {"Preparation started", "Checking destination drive", "Formating destination drive",
          "Copying files to destination drive", "Done"}) {
        EXPECT_NE(log().find(line), std::string::npos) << line;
    }
    EXPECT_EQ(page->GetStatusLine()->GetLabel(), "Done.");
    EXPECT_TRUE(page->canLeave(*data, false, false));
    EXPECT_TRUE(wizard.menuEnabled);
    // Stop after the end asks nothing.
    window.app->shown.clear();
    // The cleared list shows that a finished copy brings up neither the abort question nor another
    // message.
    page->OnExitPressed();
    EXPECT_TRUE(window.app->shown.empty());
}

TEST_F(CCopyFixture, NoToClearingTheStickCancelsAndRemovesNothing) {
    // A single file of the user on the stick is enough to bring up the question.
    std::ofstream(stick / "letter.odt") << "keep me";
    answers = {kIdNo};
    makePage();
    show(true);
    ASSERT_TRUE(waitForState(cd::kCopyCancelled)) << log();
    EXPECT_TRUE(shown("will be deleted before the music is copied"));
    EXPECT_TRUE(shown("Copying data aborted successfully."));
    EXPECT_TRUE(fs::exists(stick / "letter.odt"));
    EXPECT_FALSE(fs::exists(stick / "01 Intro.mp3"));
    EXPECT_EQ(page->GetStatusLine()->GetLabel(), "Aborted successfully.");
    // The formatting phase was not even logged: the question comes before anything on the stick is
    // touched.
    EXPECT_EQ(log().find("Formating destination drive"), std::string::npos);
}

TEST_F(CCopyFixture, YesToClearingTheStickReplacesItsContents) {
    std::ofstream(stick / "letter.odt") << "old";
    answers = {kIdYes};
    makePage();
    show(true);
    ASSERT_TRUE(waitForState(cd::kCopyDone)) << log();
    EXPECT_FALSE(fs::exists(stick / "letter.odt"));
    EXPECT_TRUE(fs::exists(stick / "02 Song.mp3"));
}

// A stick that is a device's mount point: Yes formats it with the volume label (the test
// bed's image) before the copy; a step that fails shows its cause and copies nothing.
TEST_F(CCopyFixture, YesFormatsAStickWithTheLabelOrShowsWhyNot) {
    using vanto::win32::testing::CVolumeFormatTestBed;
    // The empty string stands for the round in which no step fails; the other rounds name the step
    // that fails.
    for (const char* failStep : {"", "unmount", "format"}) {
        // Removes what the round before left on the stick. The test bed is made next, and
        // letter.odt is written into the folder after that.
        fs::remove_all(stick);
        const fs::path image = folder.path / "sdx1.img";
        const auto bed = std::make_shared<CVolumeFormatTestBed>(stick, image);
        bed->failStep = failStep;
        std::ofstream(stick / "letter.odt") << "old";
        answers = {kIdYes};
        window.app->shown.clear();
        makePage();
        // Has to come before show(true), as the copy starts there. The test keeps its own share of
        // the bed to read the recorded steps afterwards.
        page->SetFormatSteps(bed);
        show(true);
        const bool failed = *failStep != '\0';
        ASSERT_TRUE(waitForState(failed ? cd::kCopyFailed : cd::kCopyDone)) << failStep << log();
        // The old file is gone after a successful format and still there after a failure in either
        // step.
        EXPECT_EQ(fs::exists(stick / "letter.odt"), failed) << failStep;
        ASSERT_FALSE(bed->steps().empty()) << failStep;
        // Unmounting comes first in all three rounds, also when that step is the one that fails.
        EXPECT_EQ(bed->steps().front(), "unmount /dev/sdx1") << failStep;
        if (failed) {
            // The cause is found in the log, while the message box just says that errors occurred.
            EXPECT_NE(log().find("the device is busy"), std::string::npos) << failStep << log();
            EXPECT_TRUE(shown("Some errors occurred during the copy process.")) << failStep;
            EXPECT_FALSE(fs::exists(stick / "01 Intro.mp3")) << failStep;
            EXPECT_EQ(page->GetStatusLine()->GetLabel(), "Error") << failStep;
        } else {
            // The formatted device is mounted again at the same folder before the copy, so the
            // files land on the new file system. The fixture sets no volume label, and the stick
            // is then named MY MUSIC.
            EXPECT_EQ(bed->steps(),
                      (std::vector<std::string>{"unmount /dev/sdx1", "format /dev/sdx1 MY MUSIC",
                                                "mount /dev/sdx1 " + stick.string()}));
            // Reads the label from the image itself, so the check does not rest on the recorded
            // command alone.
            EXPECT_EQ(vanto::win32::testing::fatLabelOfImage(image), "MY MUSIC");
            EXPECT_TRUE(fs::exists(stick / "Live" / "03 Encore.mp3"));
            EXPECT_TRUE(shown("Usb device created successfully."));
        }
        // The same order as in the destructor: the window lets go of the page and pending events
        // are handled before the page is deleted, and the next round makes its own.
        page->onHide();
        window.window->ClearPages();
        yieldToEvents();
        page.reset();
    }
}

TEST_F(CCopyFixture, StopAsksWhileACopyRuns) {
    makePage();
    // The copy is left out, so the page stays in its waiting state until the test reports another
    // one.
    show(false);
    // In the waiting state Stop asks nothing.
    page->OnExitPressed();
    EXPECT_TRUE(window.app->shown.empty());
    // The reports come from a second thread, as those of a real copy would, so the page's state is
    // waited for after the join.
    std::thread([&] {
        page->onCopyStateChanged(cd::kCopyChecking, nullptr, 0);
        page->onCopyStateChanged(cd::kCopyCopying, nullptr, 1);
    }).join();
    ASSERT_TRUE(waitForState(cd::kCopyCopying));
    answers = {kIdNo};
    page->OnExitPressed();
    ASSERT_EQ(window.app->shown.size(), 1u);
    EXPECT_EQ(window.app->shown[0], "Do you really want to abort the copy process?");
    EXPECT_EQ(window.app->styles[0], 0x124u);
    // No changes nothing: the copy counts as running, and the page cannot be left.
    EXPECT_FALSE(page->WasAborted());
    EXPECT_FALSE(page->canLeave(*data, false, false));
    answers = {kIdYes};
    page->OnExitPressed();
    // Yes marks the page as aborted. The closing message follows when the copy reports
    // kCopyCancelled, which the test's thread does here.
    EXPECT_TRUE(page->WasAborted());
    std::thread([&] { page->onCopyStateChanged(cd::kCopyCancelled, nullptr, 1); }).join();
    ASSERT_TRUE(waitForState(cd::kCopyCancelled));
    EXPECT_TRUE(shown("Copying data aborted successfully."));
}

// The clock goes from 5000 ms to 6001, 6501 and 7002. The bar moves at 6001, ignores the report
// 500 ms later and moves again at 7002, which is 1001 ms after its last change.
TEST_F(CCopyFixture, TheBarsFollowAtMostOneReportASecond) {
    platform::scsi::fake::CVirtualClock clock;
    clock.advance(std::chrono::milliseconds(5000));
    makePage([&clock] {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now()).count());
    });
    show(false);
    // From the second report on, the state is already kCopyCopying and the wait ends at once, so
    // yieldToEvents() is what gives the page time to take the report.
    const auto report = [&](std::int16_t state, std::int32_t copied) {
        std::thread([&] { page->onCopyStateChanged(state, nullptr, copied); }).join();
        insertpagestest::waitUpTo(2000, [&] { return page->GetCopyState() == state; });
        yieldToEvents();
    };
    // 3 files in the tree: copying with 3 copied is 0.1 + 0.9 * 2 / 3 = 70 %.
    clock.advance(std::chrono::milliseconds(1001));
    report(cd::kCopyCopying, 3);
    EXPECT_EQ(page->GetProgressBar()->GetPos(), 70);
    // Within the second: the bar stays.
    clock.advance(std::chrono::milliseconds(500));
    report(cd::kCopyCopying, 4);
    EXPECT_EQ(page->GetProgressBar()->GetPos(), 70);
    // 500 + 501 = 1001 ms since the bar last moved. The skipped report did not restart the second;
    // otherwise 501 ms would be too short.
    clock.advance(std::chrono::milliseconds(501));
    report(cd::kCopyCopying, 4);
    // With 4 reported the share is 0.1 + 0.9 * 3 / 3, the full bar.
    EXPECT_EQ(page->GetProgressBar()->GetPos(), 100);
}

}  // namespace
}  // namespace carwizardtest
