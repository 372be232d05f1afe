// The ripping page in the main window over the application's rip settings bound to an audio CD
// in a fake drive: progress and Stop while it rips, the next steps after success, the thread's
// questions answered through the application's message box, and a read error that shows its
// text and goes back with no partial file left.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipEncoders.h"
#include "kelvad/rip/pages/RipPages.h"
#include "kelvad/rip/pages/RipStatusPage.h"
#include "kelvad/rip/tests/RipFileBytes.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "vorx/Drive.h"

namespace {

namespace stdfs = std::filesystem;
using pelk2::testsupport::kEmptyDrive;
using riptest::readBytes;
using riptest::wavData;
using simplepagestest::CGate;
using simplepagestest::waitUpTo;
using vanto::gui::win32::testing::yieldToEvents;

// Passes the blocks on; the hook runs before each (counting from 0) and may refuse it.
class CGatedEncoder : public IAudioSink {
public:
    CGatedEncoder(std::unique_ptr<IAudioSink> inner, std::function<void(int)> hook)
        : m_inner(std::move(inner)), m_hook(std::move(hook)) {}
    bool Open(const std::u16string& path, int rate, int channels, bool wma, double quality,
              int bitRate, const CTagMap* tags) override {
        return m_inner->Open(path, rate, channels, wma, quality, bitRate, tags);
    }
    bool Write(const void* samples, int frames) override {
        m_hook(m_blocks++);
        return m_inner->Write(samples, frames);
    }
    bool Close() override { return m_inner->Close(); }
    void Abort() override { m_inner->Abort(); }

private:
    std::unique_ptr<IAudioSink> m_inner;
    std::function<void(int)> m_hook;
    int m_blocks = 0;
};

class RipStatusGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    void SetUp() override {
        std::string pattern = (stdfs::path(::testing::TempDir()) / "rip-page.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        app->GetRipAudioContext().Reset();
        std::error_code ignored;
        stdfs::remove_all(m_dir, ignored);
    }

    // A pressed audio CD of tracks of the lengths (blocks) in the empty fake drive, bound to
    // the application's rip settings: WAV, numbered names, into the test's folder.
    void InsertCd(const std::vector<std::uint32_t>& lengths) {
        platform::scsi::fake::CFakeMmcDrive& fake = drives.drive(kEmptyDrive);
        std::uint32_t blocks = 0;
        for (const std::uint32_t length : lengths) {
            blocks += length;
        }
        m_bin.resize(static_cast<std::size_t>(blocks) * 2352);
        for (std::size_t i = 0; i < m_bin.size(); ++i) {
            m_bin[i] = static_cast<std::uint8_t>((i * 31) ^ (i >> 9));
        }
        fake.insertDisc(platform::scsi::fake::FakeDisc::audioCd(lengths));
        fake.writeRawBlocks(0, m_bin);
        const vorx::Ref<vorx::IDrive> drive = DriveOf(kEmptyDrive);
        ASSERT_TRUE(drive);
        const auto device = vorx::query<vorx::IDriveDevice>(drive.get(), vorx::kIdDriveDevice);
        ASSERT_TRUE(device);
        const auto disc = vorx::Ref<vorx::IDisc>::adopt(device->GetDisc());
        ASSERT_TRUE(disc);
        m_audio = vorx::Ref<vorx::IAudioDisc>::adopt(static_cast<vorx::IAudioDisc*>(
            disc->GetInfoObject(vorx::kInfoAudio, vorx::kIdAudioDisc)));
        ASSERT_TRUE(m_audio);
        CRipAudioContext& context = app->GetRipAudioContext();
        context.SetDisc(m_audio.get());
        context.SetFormat(kRipFormatWav);
        context.SetSampleRate(44100);
        context.SetChannels(2);
        context.SetOutputPath(std::u16string(m_dir.u16string()) + u"/");
        context.SetAlbum(u"Harbour Lights");
        context.SetAlbumArtist(u"The Lanterns");
        m_lengths = lengths;
    }
    stdfs::path OutputFile(std::int32_t index) const {
        CRipAudioContext& context = app->GetRipAudioContext();
        const std::u16string path = context.GetOutputFolder() + context.GetOutputFileName(index) +
                                    CRipAudioContext::GetFormatExtension(kRipFormatWav);
        return stdfs::path(std::string(path.begin(), path.end()));
    }
    bool Finished(const CRipStatusPage& page) {
        return waitUpTo(20000, [&] { return page.IsFinished(); });
    }
    bool Enabled(int button) const { return window->GetWizardButton(button)->IsEnabled(); }

    stdfs::path m_dir;
    std::vector<std::uint8_t> m_bin;
    std::vector<std::uint32_t> m_lengths;
    vorx::Ref<vorx::IAudioDisc> m_audio;
};

TEST_F(RipStatusGui, ShowsProgressWhileRippingAndOffersTheNextStepsAfterwards) {
    InsertCd({150, 150, 75});
    auto page = std::make_unique<CRipStatusPage>(*app);
    CGate gate;
    std::atomic<int> encoders = 0;
    std::promise<void> halfway;
    page->SetEncoderFactory([&](std::int32_t format) -> std::unique_ptr<IAudioSink> {
        const bool second = ++encoders == 2;
        return std::make_unique<CGatedEncoder>(makeRipEncoder(format), [&, second](int block) {
            // A pause before the second track's first block lets the feedback sink pass the
            // progress that follows it (one in a third of a second); the next block waits.
            if (second && block == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            if (second && block == 1) {
                halfway.set_value();
                gate.Wait();
            }
        });
    });
    CRipStatusPage& shown = Host(std::move(page));
    // The page before this one reads "&Rip >" on its Next button.
    wxString caption;
    ASSERT_TRUE(shown.GetNextButtonCaption(caption, 0));
    EXPECT_EQ(caption, "&Rip >");
    ASSERT_EQ(halfway.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // While the rip runs: Exit reads Stop and comes to the page, Back is off, the bar moves
    // to 60 % (the first track's two seconds and the second track's first: three of five).
    EXPECT_EQ(shown.GetPageTitle(), "Ripping...");
    EXPECT_EQ(shown.GetStatusText(), "Saving audio files...");
    EXPECT_EQ(shown.GetButtonText(wizard::kExit, 0), "S&top");
    EXPECT_TRUE(window->GetButtonFlags() & wizard::kExit);
    EXPECT_FALSE(Enabled(wizard::kBack));
    EXPECT_FALSE(shown.AreNextStepsShown());
    EXPECT_TRUE(waitUpTo(5000, [&] {
        yieldToEvents();
        return shown.GetProgressBar()->GetPos() == 6000;
    })) << shown.GetProgressBar()->GetPos();
    Shoot(nullptr, "rip-running");
    gate.Open();

    ASSERT_TRUE(Finished(shown));
    yieldToEvents();
    EXPECT_FALSE(shown.IsFailed())
        << std::string(shown.GetErrorText().begin(), shown.GetErrorText().end());
    EXPECT_EQ(shown.GetStatusText(), "Ripping completed successfully!");
    EXPECT_TRUE(shown.GetPageTitle().empty());
    EXPECT_TRUE(shown.AreNextStepsShown());
    EXPECT_TRUE(Enabled(wizard::kBack));
    EXPECT_FALSE(window->GetButtonFlags() & wizard::kExit);
    const auto& items = dynamic_cast<CMenuDescriptor&>(shown.GetNextStepMenu()).GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(app->shown.empty());
    std::uint32_t start = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::string data = wavData(OutputFile(i));
        const std::size_t bytes = m_lengths[static_cast<std::size_t>(i)] * 2352;
        ASSERT_EQ(data.size(), bytes);
        const std::string expected(m_bin.begin() + start * 2352,
                                   m_bin.begin() + start * 2352 + bytes);
        EXPECT_TRUE(data == expected) << i;
        start += m_lengths[static_cast<std::size_t>(i)];
    }
    // The rip is one "read-data" process of the run report.
    const std::string report = app->GetSessionReport().ToString();
    EXPECT_NE(report.find("type=\"read-data\""), std::string::npos);
    Shoot(shown.GetAnimation(), "rip-done");

    // "Rip another CD" shows the flow's insert page again.
    app->GetProjectState().sameProjectPage = 0;
    EXPECT_TRUE(shown.OnMainCommand(ripstatuscmd::kRipAnother));
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), 0);
}

// The overwrite question reaches the user through the application's message box; No keeps the
// file. Then Exit (Stop) while the question is open keeps it too, and the rip fails.
TEST_F(RipStatusGui, QuestionsGoToTheUserAndStopAnswersThemNo) {
    InsertCd({75, 75});
    stdfs::create_directories(OutputFile(0).parent_path());
    std::ofstream(OutputFile(1)) << "kept";
    app->answer = CKelvadApp::kIdNo;
    CRipStatusPage& page = Host(std::make_unique<CRipStatusPage>(*app));
    ASSERT_TRUE(Finished(page));
    yieldToEvents();
    EXPECT_FALSE(page.IsFailed());
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->styles[0], 36u);
    EXPECT_EQ(app->shown[0], "The file '" + OutputFile(1).string() +
                                 "' already exists.\nDo you want to overwrite the file?");
    EXPECT_EQ(readBytes(OutputFile(1)), "kept");

    // Both files exist now: the first question is open when the user presses Stop.
    app->shown.clear();
    app->styles.clear();
    const std::string first = readBytes(OutputFile(0));
    app->onShow = [&](const std::string& text) {
        if (text.find("already exists") != std::string::npos) {
            window->OnExitButton();
        }
    };
    window->GoBack();
    yieldToEvents();
    window->GoNext();
    ASSERT_TRUE(Finished(page));
    yieldToEvents();
    app->onShow = nullptr;
    EXPECT_TRUE(page.IsFailed());
    EXPECT_EQ(std::string(page.GetErrorText().begin(), page.GetErrorText().end()),
              "User aborted process.");
    ASSERT_EQ(app->shown.size(), 2u);
    EXPECT_EQ(app->shown[1], "User aborted process.");
    EXPECT_EQ(app->styles[1], CKelvadApp::kMbIconError);
    EXPECT_EQ(readBytes(OutputFile(0)), first);
    EXPECT_EQ(readBytes(OutputFile(1)), "kept");
    // A failure goes back to the page before.
    EXPECT_NE(window->GetCurrentPageIndex(), pageIndex);
}

TEST_F(RipStatusGui, AReadErrorShowsItsTextAndLeavesNoPartialFile) {
    InsertCd({75, 150});
    drives.drive(kEmptyDrive).addMediumError(75 + 100);
    CRipStatusPage& page = Host(std::make_unique<CRipStatusPage>(*app));
    ASSERT_TRUE(Finished(page));
    yieldToEvents();
    EXPECT_TRUE(page.IsFailed());
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], "Error reading audio data from disc.");
    EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);
    EXPECT_TRUE(stdfs::exists(OutputFile(0)));
    EXPECT_FALSE(stdfs::exists(OutputFile(1)));
    EXPECT_NE(window->GetCurrentPageIndex(), pageIndex);
}

// Leaving the page while it rips stops the rip; its end is not shown on the page left.
TEST_F(RipStatusGui, LeavingWhileRippingStopsTheRipQuietly) {
    InsertCd({75, 75});
    auto made = std::make_unique<CRipStatusPage>(*app);
    CGate gate;
    std::promise<void> started;
    made->SetEncoderFactory([&](std::int32_t format) -> std::unique_ptr<IAudioSink> {
        return std::make_unique<CGatedEncoder>(makeRipEncoder(format), [&](int block) {
            if (block == 0) {
                started.set_value();
                gate.Wait();
            }
        });
    });
    CRipStatusPage& page = Host(std::move(made));
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.Open();
    });
    EXPECT_TRUE(page.OnLeavePage(false));
    opener.join();
    yieldToEvents();
    EXPECT_TRUE(app->shown.empty());
    EXPECT_FALSE(stdfs::exists(OutputFile(0)));
    EXPECT_FALSE(stdfs::exists(OutputFile(1)));
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
}

// The rip flow's last page is made by the program's factory of its class.
TEST_F(RipStatusGui, TheInstallerRegistersThePage) {
    InstallRipPages(*app);
    const std::unique_ptr<IMainPage> page =
        app->GetPageFactories().makePage("CRipStatusPage", *app, SPageArgs{});
    EXPECT_NE(dynamic_cast<CRipStatusPage*>(page.get()), nullptr);
}

}  // namespace
