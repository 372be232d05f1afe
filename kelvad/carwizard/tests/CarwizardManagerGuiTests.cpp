// The car wizard's host manager over a test module in the main window: its sixteen pages and
// their ids, buttons, titles and help, the start by the request's variant, the project kept in
// the project's resources, the data project of a disc write, and the questions of the host.
#include <fstream>
#include <stdexcept>

#include "cwz/data/PageFlow.h"
#include "kelvad/audiopages/AudioPreviewPlayer.h"
#include "kelvad/carwizard/CarwizardManager.h"
#include "kelvad/carwizard/ParentApplication.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"
#include "kelvad/carwizard/tests/TestModule.h"
#include "vanto/core/Exception.h"

namespace carwizardtest {
namespace {

namespace cd = cwz::data;
using insertpagestest::CInsertWindow;

// Gives each test a window with its application, the test module and a manager. The manager is
// built in the constructor body because it needs window.app; tests that need pages call
// CreatePages themselves.
class CManagerFixture : public ::testing::Test {
protected:
    CManagerFixture() { manager = std::make_unique<kelvat::CCarwizardManager>(*window.app); }
    // The order counts: the project is closed and the window's pages are cleared while the manager
    // still exists, then the manager goes. Pending events are handled while window is still alive,
    // since members are destroyed only after this body.
    ~CManagerFixture() override {
        manager->CloseProject();
        window.window->ClearPages();
        manager.reset();
        yieldToEvents();
    }
    // The variant travels in info: 4 leads to the filter for radios, 8 to the one for portable
    // players.
    STaskRequest request(std::int32_t variant) {
        STaskRequest made;
        made.type = 35;
        made.featureKey = u"tw.mainmenu.music.carwizard";
        made.info = variant;
        return made;
    }

    CInsertWindow window;
    CTestModule module;
    std::unique_ptr<kelvat::CCarwizardManager> manager;
};

TEST_F(CManagerFixture, PagesIdsButtonsAndTitles) {
    manager->CreatePages(*window.window);
    EXPECT_EQ(manager->GetPageCount(), 16);
    EXPECT_EQ(manager->GetPage(16), nullptr);
    EXPECT_EQ(manager->GetPage(-1), nullptr);
    for (int id = 0; id < 16; ++id) {
        ASSERT_NE(manager->GetPage(id), nullptr) << id;
        EXPECT_EQ(manager->PageIdOf(manager->GetPage(id)), id);
    }
    CPanelPage other;
    EXPECT_EQ(manager->PageIdOf(&other), -1);
    EXPECT_NE(manager->GetInsertMediumPage(), nullptr);

    // The buttons are told apart by single bits; the calls below show 2 as Back and 4 as Next.
    // Button 1 is off from the start.
    EXPECT_FALSE(manager->IsButtonEnabled(1));
    EXPECT_TRUE(manager->IsButtonEnabled(2));
    EXPECT_TRUE(manager->IsButtonEnabled(4));
    EXPECT_TRUE(manager->IsButtonEnabled(8));
    manager->EnableNext(false);
    EXPECT_FALSE(manager->IsButtonEnabled(4));
    // The wizard's request reaches the same state.
    manager->GetApplication().enableBack(false);
    EXPECT_FALSE(manager->IsButtonEnabled(2));
    manager->EnableNext(true);
    manager->EnableBack(true);

    // Without a current page.
    EXPECT_TRUE(manager->GetPageTitle().empty());
    EXPECT_TRUE(manager->GetHelpTopic().empty());
    EXPECT_EQ(manager->GetPreviousPageIndex(), -1);
    manager->OnExitPressed();
    EXPECT_TRUE(manager->CanGoNext());

    // Outside the insert-medium page the disc filter takes CDs and DVDs.
    EXPECT_TRUE(manager->IsDiscCategoryAccepted(0));
    EXPECT_TRUE(manager->IsDiscCategoryAccepted(1));
    EXPECT_FALSE(manager->IsDiscCategoryAccepted(2));

    manager->LoadProject(request(4));
    EXPECT_EQ(cwz::CApp::instance().getOpenPlayerDatabaseFilter(), cd::kPlayerTypeRadios);
    // A fresh project starts and resumes at 0; a stored one resumes at 1, as a later test shows.
    EXPECT_EQ(manager->GetFirstPageIndex(), 0);
    EXPECT_EQ(manager->GetResumePageIndex(), 0);
    ASSERT_TRUE(manager->SetCurrentPage(manager->GetPage(0), true));
    EXPECT_EQ(manager->GetPageTitle(), "Radio selection");
    EXPECT_EQ(manager->GetHelpTopic(), "cwz-test-0");
    EXPECT_EQ(manager->GetPageSubtitle(), "");
    // The copy run: the player page leads to the medium page (main-window index 2).
    EXPECT_EQ(manager->GetNextPageIndex(true), 2);
    // Asking for the previous page also commits the current one backwards, which the last log
    // entry shows.
    EXPECT_EQ(manager->GetPreviousPageIndex(), 1);
    EXPECT_EQ(module.log.back(), "0 commit back");

    // The filter is read from the CApp singleton, so a second load has to replace the one left by
    // the first.
    manager->LoadProject(request(8));
    EXPECT_EQ(cwz::CApp::instance().getOpenPlayerDatabaseFilter(), cd::kPlayerTypePortables);
}

TEST_F(CManagerFixture, WithoutTheModulesPagesTheModuleDoesNotLoad) {
    cwz::CApp::instance().unregisterPages();
    try {
        manager->CreatePages(*window.window);
        FAIL() << "no error";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Could not initialize module.");
    }
}

TEST_F(CManagerFixture, TheProjectTravelsInTheProjectsResources) {
    startDataProject(*window.app);
    manager->CreatePages(*window.window);
    manager->LoadProject(request(4));
    const vanto::P<cd::CWizardData> data = manager->GetApplication().getData();
    data->setVolumeLabel(vanto::String(u"ROAD TRIP"));
    manager->SetModified(true, true);
    EXPECT_TRUE(manager->IsModified());
    EXPECT_TRUE(window.app->IsProjectModified());
    ASSERT_TRUE(manager->SaveProject());
    EXPECT_FALSE(manager->IsModified());

    // Loaded through a request for portable players: the stored filter wins.
    manager->LoadProject(request(8));
    const vanto::P<cd::CWizardData> loaded = manager->GetApplication().getData();
    // Holding the old object keeps its address in use, so a different pointer proves that the
    // label was read back into new data and not found in the same object.
    ASSERT_NE(loaded.get(), data.get());
    EXPECT_EQ(loaded->getVolumeLabel().toStdString(), "ROAD TRIP");
    EXPECT_EQ(loaded->getPlayerTypeFilter(), cd::kPlayerTypeRadios);
    EXPECT_EQ(cwz::CApp::instance().getOpenPlayerDatabaseFilter(), cd::kPlayerTypeRadios);
    // A stored project resumes at the medium page.
    EXPECT_EQ(manager->GetResumePageIndex(), 1);
}

TEST_F(CManagerFixture, PrepareWriteFillsTheDataProjectAndFinishWriteEmptiesIt) {
    CTestFolder folder;
    startDataProject(*window.app);
    manager->CreatePages(*window.window);
    manager->LoadProject(request(4));
    // Without a tree nothing is written.
    EXPECT_FALSE(manager->PrepareWrite());
    const vanto::P<cd::CWizardData> data = manager->GetApplication().getData();
    const auto cdDrive = medium(cd::kDriveCd);
    data->setPlayer(player({cdDrive}));
    data->setDrive(cdDrive, vanto::String(u"/dev/sr0/"), true, false);
    const auto root = vanto::newObject<cd::CVolumeDirectory>();
    const fs::path song = folder.path / "song.mp3";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tree refers to it.
    std::ofstream(song) << "music";
    root->addChild(vanto::newObject<cd::CVolumeAudioFile>(vanto::String(u"SONG"), song));
    data->setVolume(root);
    ASSERT_TRUE(manager->PrepareWrite());
    const auto project =
        vorx::query<vorx::IDataProject>(window.app->GetEngineProject().get(), vorx::kIdDataProject);
    const auto component = vorx::Ref<vorx::IDataComponent>::adopt(project->GetDataComponent());
    // The same root is held across both calls: one child after PrepareWrite, none after
    // FinishWrite. The emptying is therefore seen on the very directory that was filled.
    const auto engineRoot = vorx::Ref<vorx::IDataDirectory>::adopt(component->GetRootDirectory());
    EXPECT_EQ(engineRoot->GetChildCount(), 1);
    EXPECT_TRUE(manager->FinishWrite());
    EXPECT_EQ(engineRoot->GetChildCount(), 0);
}

TEST_F(CManagerFixture, ClosingLeavesThePageWithoutLeavingTheProgram) {
    manager->CreatePages(*window.window);
    manager->LoadProject(request(4));
    ASSERT_TRUE(manager->SetCurrentPage(manager->GetPage(0), true));
    // Cleared so that the comparison covers closing alone. The exact list shows that the page is
    // hidden without a commit.
    module.log.clear();
    manager->CloseProject();
    EXPECT_EQ(module.log, (std::vector<std::string>{"0 hide"}));
    EXPECT_TRUE(manager->GetPageTitle().empty());
    // The program's loop still runs: events are handled.
    bool handled = false;
    window.window->CallAfter([&] { handled = true; });
    EXPECT_TRUE(waitFor([&] { return handled; }));
}

TEST_F(CManagerFixture, MessagesAndTheKindOfTarget) {
    kelvat::CCarwizardParentApplication& wizard = manager->GetApplication();
    std::vector<long> styles;
    int answer = wxID_NO;
    // Captures by reference, so changing answer steers the next call, and styles collects what
    // reached the box.
    wizard.setMessageBox([&](wxWindow*, const wxString&, const wxString&, long style) {
        styles.push_back(style);
        return answer;
    });
    // wxOK is replaced by wxYES_NO, and the No answer comes back as 4 << 32 = 17179869184.
    EXPECT_EQ(wizard.showMessage(nullptr, "Question", "", wxOK, 4), std::int64_t{4} << 32);
    EXPECT_NE(styles.back() & wxYES_NO, 0);
    answer = wxID_YES;
    EXPECT_EQ(wizard.showMessage(nullptr, "Question", "", wxOK, 16), std::int64_t{16} << 32);
    // Only No was asked for as an extra answer, so Yes returns as the plain wx id.
    EXPECT_EQ(wizard.showMessage(nullptr, "Question", "", wxYES_NO, 4), wxID_YES);
    answer = wxID_OK;
    EXPECT_EQ(wizard.showMessage(nullptr, "Note", "", wxOK | wxICON_ERROR, 0), wxID_OK);
    EXPECT_EQ(styles.back(), wxOK | wxICON_ERROR);

    wizard.setOpticalTarget(false);
    EXPECT_TRUE(window.app->IsWritingWithoutDisc());
    wizard.setOpticalTarget(true);
    EXPECT_FALSE(window.app->IsWritingWithoutDisc());
}

// The player of the test: records what it was given to play and whether the window it plays
// over was enabled meanwhile.
class CRecordingPreviewPlayer : public IAudioPreviewPlayer {
public:
    struct SPlayed {
        std::string caption;
        std::size_t bytes = 0;
        bool parentEnabled = true;
    };
    // The records live in the test, because playAudioFile destroys the player before it returns.
    explicit CRecordingPreviewPlayer(std::vector<SPlayed>& played) : m_played(played) {}
    // playAudioFile needs playModal alone; an exception from here would be caught there and leave
    // played empty.
    IAudioPreviewPanel& createPanel(wxWindow*) override { throw std::logic_error("no panel"); }
    void playModal(wxWindow* parent, vanto::P<moviedisc::IAudioExtractor> source,
                   const wxString& caption) override {
        // Read during playback, as the window is enabled again afterwards. A null parent counts as
        // enabled, so it cannot pass for a disabled window.
        SPlayed played{caption.utf8_string(), 0, parent == nullptr || parent->IsEnabled()};
        // Drains the source to its end and counts the bytes; a null source counts as 0.
        while (source && source->readNextChunk()) {
            played.bytes += static_cast<std::size_t>(source->getCurrentChunk()->getByteCount());
        }
        m_played.push_back(played);
    }

private:
    std::vector<SPlayed>& m_played;
};

// One second of CD audio (44,100 stereo 16-bit frames) as a WAV file.
void writeWav(const fs::path& path) {
    // Each of the 44100 frames holds two 16-bit samples, 4 bytes, which makes 176400 bytes.
    const std::uint32_t data = 44100 * 4;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the machine's own byte order; WAV fields are little-endian, so the file
    // comes out right on a little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 further header bytes and 176400
    // of samples give 176436, for a file of 176444.
    u32(36 + data);
    out << "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM, 2 channels, 44100 frames a second, 176400 bytes a
    // second, 4 bytes a frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out << "data";
    u32(data);
    // Writes 88200 samples, left and right in turn. The mask keeps them between 0 and 16383, a
    // rising saw that starts again near zero: i = 169 gives 16393 & 0x3fff = 9.
    for (std::uint32_t i = 0; i < data / 2; ++i) {
        u16(static_cast<std::uint16_t>((i * 97) & 0x3fff));
    }
}

TEST_F(CManagerFixture, ASongIsPreviewedAsTheEnginesCdAudioOverTheDisabledWindow) {
    // Without a device playAudioFile returns before it reaches the player, so the later checks
    // would fail for the wrong reason.
    ASSERT_TRUE(window.app->CheckAudioDevice(true)) << "the test display has no audio output";
    CTestFolder folder;
    const fs::path song = folder.path / "Song One.wav";
    writeWav(song);
    std::vector<CRecordingPreviewPlayer::SPlayed> played;
    kelvat::CCarwizardParentApplication& wizard = manager->GetApplication();
    wizard.setPreviewPlayerFactory(
        [&played] { return std::make_unique<CRecordingPreviewPlayer>(played); });
    wxWindow* const top = window.app->GetTopWindow();
    ASSERT_NE(top, nullptr);

    wizard.playAudioFile(wxString::FromUTF8(song.string()));
    ASSERT_EQ(played.size(), 1u) << (window.app->shown.empty() ? "" : window.app->shown.back());
    EXPECT_EQ(played[0].caption, "Song One.wav");
    // The engine's CD audio of the song: its one second of frames.
    EXPECT_EQ(played[0].bytes, 44100u * 4);
    EXPECT_FALSE(played[0].parentEnabled);
    EXPECT_TRUE(top->IsEnabled());
    // A file that is not there, or that the engine cannot decode, plays nothing, quietly.
    const fs::path notAudio = folder.path / "notes.wav";
    std::ofstream(notAudio) << "not a sound";
    window.app->shown.clear();
    // gone.wav stops at the check for the file; notes.wav exists and so gets past it. Both must
    // leave the count at 1 and the window enabled.
    for (const fs::path& path : {folder.path / "gone.wav", notAudio}) {
        wizard.playAudioFile(wxString::FromUTF8(path.string()));
    }
    EXPECT_EQ(played.size(), 1u);
    EXPECT_TRUE(window.app->shown.empty());
    EXPECT_TRUE(top->IsEnabled());
}

TEST(CarwizardParentApplicationTest, HelpFilesAndFileUris) {
    EXPECT_EQ(kelvat::CCarwizardParentApplication::helpFileOf("car-wizard-page"),
              "car_wizard_page.htm");
    EXPECT_EQ(kelvat::CCarwizardParentApplication::audioFileUri("/home/a/My Song#1.mp3"),
              "file:///home/a/My%20Song%231.mp3");
    // The percent sign itself has to be escaped (0x25), or a reader would take what follows it for
    // an escape.
    EXPECT_EQ(kelvat::CCarwizardParentApplication::audioFileUri("/music/x%.mp3"),
              "file:///music/x%25.mp3");
}

}  // namespace
}  // namespace carwizardtest
