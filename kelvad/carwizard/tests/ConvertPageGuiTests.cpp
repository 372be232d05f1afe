// The convert page in the main window with a converter of the test: the automatic move on
// when every file is converted (also before the page shows), the questions about failed files,
// the capacity check and the abort question.
#include <thread>

#include "kelvad/carwizard/ConvertPage.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"

namespace carwizardtest {
namespace {

namespace cd = cwz::data;
using insertpagestest::CInsertWindow;

// The main window's message boxes are answered with these numbers, the IDYES and IDNO of Win32,
// not with the wxID_YES and wxID_NO that CTestWizard's own questions take.
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Three files of 100 bytes each on a stick of 300 bytes, so the tree fits to the byte. The tests
// report the files' states themselves through convert(), and the page reacts to them as to reports
// from the converter's workers.
class CConvertFixture : public ::testing::Test {
protected:
    CConvertFixture() {
        converter = vanto::newObject<cd::CAudioConverter>();
        page = std::make_unique<CCarwizardConvertPage>(*window.app, converter);
        page->setWizard(&wizard);
        data = vanto::newObject<cd::CWizardData>(cd::kPlayerTypeRadios);
        const auto stick = medium(cd::kDriveUsb);
        data->setPlayer(player({stick}));
        data->setDrive(stick, vanto::String(u"/media/stick/"), true, false);
        root = vanto::newObject<cd::CVolumeDirectory>();
        for (const char* name : {"01 Intro", "02 Song", "03 Outro"}) {
            const fs::path source = folder.path / (std::string(name) + ".mp3");
            // The stream is a temporary that closes at the end of the statement, so the 100 bytes
            // are on disk before the volume file is made from the path.
            std::ofstream(source) << std::string(100, 'x');
            const auto file =
                vanto::newObject<cd::CVolumeAudioFile>(vanto::String::fromUTF8Bytes(name), source);
            root->addChild(file);
            // Kept here as well as in the tree, so a test can still reach a file that the page has
            // removed from the tree.
            files.push_back(file);
        }
        data->setVolume(root);
        setCapacity(300);
    }
    // The window was given a plain pointer to a page that the fixture owns, so the page is taken
    // out of the window before the unique_ptr deletes it. Pending events are handled while the
    // page still exists.
    ~CConvertFixture() override {
        page->onHide();
        window.window->ClearPages();
        yieldToEvents();
    }

    void setCapacity(std::uint64_t bytes) {
        const auto limits = data->getDrive()->getLimits();
        // This is a copy; the new capacity takes effect when it is written back.
        auto settings = limits->getFilesystemSettings();
        settings.maxCapacity = bytes;
        limits->setFilesystemSettings(settings);
    }
    // The page shown as the host shows it.
    void show() {
        page->load(*data);
        window.window->ShowPage(window.window->AddPage(page.get()), true);
        page->onBeforeShow();
        page->onShown();
        yieldToEvents();
    }
    // The report is made on the calling thread: tests call this from a thread of their own to
    // stand for a converter worker, or directly from the test's thread.
    void convert(std::size_t index, std::int32_t state) {
        converter->notify(files[index]->getName(), state, files[index].get());
    }
    // Called before show(), this gives the page unfinished work, so it waits instead of asking for
    // the next page at once.
    void queueAll() {
        for (const auto& file : files) {
            converter->enqueue(file);
        }
    }

    // Members are destroyed in reverse order: the page goes before the wizard and the window it
    // refers to, and the folder with the source files goes last.
    CTestFolder folder;
    CInsertWindow window;
    CTestWizard wizard;
    vanto::P<cd::CAudioConverter> converter;
    std::unique_ptr<CCarwizardConvertPage> page;
    vanto::P<cd::CWizardData> data;
    vanto::P<cd::CVolumeDirectory> root;
    std::vector<vanto::P<cd::CVolumeAudioFile>> files;
};

TEST_F(CConvertFixture, MovesOnWhenEveryFileIsConverted) {
    queueAll();
    show();
    EXPECT_EQ(wizard.nextRequests, 0);
    EXPECT_FALSE(wizard.nextEnabled);
    EXPECT_FALSE(wizard.backEnabled);
    EXPECT_EQ(page->GetDescription(), "Converting files...");
    // The converter's workers report from their own thread.
    std::thread worker([&] {
        convert(0, cd::kAudioConverting);
        convert(0, cd::kAudioConverted);
        convert(1, cd::kAudioConverted);
    });
    // After the join the reports are made, but the page's text may follow later, hence the wait.
    // Two of the three files are converted by then, and the text names the file reported last.
    worker.join();
    ASSERT_TRUE(waitFor([&] { return page->GetDescription() == "Working on file : 02 Song"; }));
    // With one file outstanding the page refuses to be left and says why, and it has not asked the
    // wizard to go on.
    EXPECT_FALSE(page->canLeave(*data, false, false));
    EXPECT_EQ(window.app->shown.back(), "Please wait until all files are checked and converted.");
    EXPECT_EQ(wizard.nextRequests, 0);
    std::thread([&] { convert(2, cd::kAudioConverted); }).join();
    ASSERT_TRUE(waitFor([&] { return wizard.nextRequests == 1; }));
    EXPECT_EQ(wizard.backRequests, 0);
    EXPECT_TRUE(page->canLeave(*data, false, false));
    EXPECT_TRUE(page->canCancel());
}

TEST_F(CConvertFixture, FilesConvertedBeforeThePageShowsMoveOnAtOnce) {
    // The page exists but is neither loaded nor shown when these reports come, so the result must
    // be kept until show() for the page to move on.
    for (std::size_t index = 0; index < files.size(); ++index) {
        convert(index, cd::kAudioConverted);
    }
    show();
    ASSERT_TRUE(waitFor([&] { return wizard.nextRequests == 1; }));
}

TEST_F(CConvertFixture, FailedFilesAreOfferedForRemoval) {
    // In these cases 4 is the state of a failed file: {3, 4, 3} answered with Yes leaves two files
    // and goes on, with No keeps all three and goes back. When all three fail, Yes empties the
    // tree, and the page goes back after a second message.
    struct SCase {
        const char* name;
        std::vector<std::int32_t> states;
        std::vector<int> answers;
        int next;
        int back;
        std::size_t filesLeft;
        const char* lastMessage;
    };
    const std::vector<SCase> cases{
        {"kept", {3, 4, 3}, {kIdNo}, 0, 1, 3, "Should these files be deleted?"},
        {"removed", {3, 4, 3}, {kIdYes}, 1, 0, 2, "Should these files be deleted?"},
        {"all failed", {4, 4, 4}, {kIdYes}, 0, 1, 0, "No files left after clean up."},
    };
    for (const SCase& item : cases) {
        SCOPED_TRACE(item.name);
        // A fresh root with all three files, since the case before may have removed some; their
        // states are reset so that nothing carries over.
        root = vanto::newObject<cd::CVolumeDirectory>();
        for (const auto& file : files) {
            file->setState(cd::kAudioNew);
            root->addChild(file);
        }
        data->setVolume(root);
        wizard.nextRequests = wizard.backRequests = 0;
        window.app->shown.clear();
        std::deque<int> answers(item.answers.begin(), item.answers.end());
        // Sets the answer for the message being shown, No once the list is used up. It refers to
        // the local answers, so it is taken off again before the end of the round.
        window.app->onShow = [&](const std::string&) {
            window.app->answer = answers.empty() ? kIdNo : answers.front();
            if (!answers.empty()) {
                answers.pop_front();
            }
        };
        for (std::size_t index = 0; index < files.size(); ++index) {
            convert(index, item.states[index]);
        }
        show();
        // The page must ask for exactly one move, forward or back; which one is checked below.
        ASSERT_TRUE(waitFor([&] { return wizard.nextRequests + wizard.backRequests == 1; }));
        EXPECT_EQ(wizard.nextRequests, item.next);
        EXPECT_EQ(wizard.backRequests, item.back);
        EXPECT_EQ(root->countAudioFiles(), item.filesLeft);
        ASSERT_FALSE(window.app->shown.empty());
        EXPECT_NE(window.app->shown.back().find(item.lastMessage), std::string::npos);
        // The same page object is added again by the next round's show(), so it is hidden and
        // taken out of the window first.
        page->onHide();
        window.window->ClearPages();
        window.app->onShow = {};
    }
}

TEST_F(CConvertFixture, TheTreeMustFitTheMedium) {
    for (std::size_t index = 0; index < files.size(); ++index) {
        convert(index, cd::kAudioConverted);
    }
    page->load(*data);
    // 300 bytes on a medium of 300 bytes still fit: the limit itself is allowed.
    EXPECT_TRUE(page->canLeave(*data, false, false));
    setCapacity(299);
    page->load(*data);
    // Now 300 - 299 = 1 byte is too much, which is the number the message names.
    EXPECT_FALSE(page->canLeave(*data, false, false));
    EXPECT_EQ(window.app->shown.back(),
              "Media capacity of 299 bytes reached.\nPlease remove at least 1 bytes.");
    // With the second argument true the page may be left although the tree is still too large.
    EXPECT_TRUE(page->canLeave(*data, true, false));
}

TEST_F(CConvertFixture, CancellingWhileConvertingAsks) {
    queueAll();
    show();
    window.app->answer = kIdNo;
    // No keeps the conversion and the page as they are; after Yes the page itself also asks the
    // wizard to go back, once.
    EXPECT_FALSE(page->canCancel());
    EXPECT_EQ(window.app->shown.back(), "Do you really want to abort the conversion process?");
    EXPECT_EQ(wizard.backRequests, 0);
    window.app->answer = kIdYes;
    EXPECT_TRUE(page->canCancel());
    EXPECT_EQ(wizard.backRequests, 1);
}

TEST_F(CConvertFixture, Screenshot) {
    queueAll();
    show();
    std::thread([&] {
        convert(0, cd::kAudioConverted);
        convert(1, cd::kAudioConverting);
    }).join();
    ASSERT_TRUE(waitFor([&] { return page->GetDescription() == "Working on file : 02 Song"; }));
    // The feedback sink passes one progress report each third of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    convert(1, cd::kAudioConverting);
    // The condition is never met, so this waits the full time and lets the page take in the last
    // report before the picture.
    insertpagestest::waitUpTo(1000, [] { return false; });
    vanto::gui::win32::testing::saveScreenshot(
        vanto::gui::win32::testing::captureWindow(*window.window), "carwizard-convert-page");
}

}  // namespace
}  // namespace carwizardtest
