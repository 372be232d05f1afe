// The audio compilations' paths of the page with the audio side of the test: chosen paths go
// through the playlist resolver, and the files a conversion could not read are reported.
#include <fstream>

#include "kelvad/audio/tests/CdAudioWav.h"
#include "kelvad/datadisc/MultiFormatAudioServices.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"

namespace pagetest {
namespace {

// Replaces a ".m3u" file by the lines it holds and keeps only the accepted types (".mp3").
class CTestResolver : public IAudioPlaylistResolver {
public:
    explicit CTestResolver(std::vector<std::u16string>& filters) : m_filters(filters) {}
    void setFileTypeFilter(const std::u16string& filter) override { m_filters.push_back(filter); }
    void addPath(const std::u16string& path) override {
        const std::string local = vanto::String::copyOf(path.c_str()).toStdString();
        if (local.size() > 4 && local.compare(local.size() - 4, 4, ".m3u") == 0) {
            std::ifstream list(local);
            for (std::string line; std::getline(list, line);) {
                m_files.push_back(vanto::String::fromUTF8Bytes(line).toStdU16String());
            }
        } else if (local.size() > 4 && local.compare(local.size() - 4, 4, ".mp3") == 0) {
            m_files.push_back(path);
        }
    }
    std::vector<std::u16string> getFileList() override {
        std::sort(m_files.begin(), m_files.end());
        return m_files;
    }

private:
    std::vector<std::u16string>& m_filters;
    std::vector<std::u16string> m_files;
};

// Settings whose conversion could not read seven files of the selection: the list fills after
// the page cleared it for the second time (the dialog opened, the selection started).
class CUnreadableSettings : public IMultiFormatSettings {
public:
    bool TakeChangedFlag() override { return false; }
    std::int32_t GetConversionMode() override { return 1; }
    std::int32_t GetUnreadableFileCount() override { return static_cast<std::int32_t>(m_count); }
    std::u16string GetUnreadableFile(std::int32_t n) override {
        return n >= 0 && static_cast<std::size_t>(n) < m_count
                   ? u"/music/bad" + std::u16string(1, static_cast<char16_t>(u'1' + n)) + u".wav"
                   : std::u16string();
    }
    void ClearUnreadableFiles() override { m_count = ++m_clears == 2 ? 7 : 0; }

private:
    std::size_t m_count = 0;
    int m_clears = 0;
};

class DataDiscAudio : public ::testing::Test, public CDataDiscFlow {
protected:
    // A page of the flags in the running data project, shown after the task's page.
    CAddFilesAndDirsDlg* showAudioPage(std::int32_t flags, SAudioServices audio) {
        SPageArgs args;
        args.values = {0, 0, flags};
        args.texts = {u"", u"", u"Audio|*.mp3||", u"", u""};
        m_page = app->GetPageFactories().makePage("CAddFilesPage", *app, args);
        auto* const page = dynamic_cast<CAddFilesAndDirsDlg*>(m_page.get());
        if (page) {
            page->SetAudioServices(std::move(audio));
            window->ShowPage(window->AddPage(page), true);
            vanto::gui::win32::testing::yieldToEvents();
        }
        return page;
    }
    void TearDown() override { window->ClearPages(); }

    std::unique_ptr<IMainPage> m_page;
};

TEST_F(DataDiscAudio, ChosenPathsGoThroughThePlaylistResolver) {
    ASSERT_NE(startDataDisc(), nullptr);
    const stdfs::path src =
        source({{"b.mp3", "b"}, {"a.mp3", "a"}, {"cover.jpg", "c"}, {"other.mp3", "o"}});
    std::ofstream(src / "list.m3u") << (src / "b.mp3").string() << "\n"
                                    << (src / "a.mp3").string() << "\n";
    std::vector<std::u16string> filters;
    SAudioServices audio;
    audio.makeResolver = [&filters] { return std::make_unique<CTestResolver>(filters); };
    CAddFilesAndDirsDlg* const page = showAudioPage(0x42, audio);
    ASSERT_NE(page, nullptr);
    // A music compilation of folders only is empty.
    page->OnNewFolder();
    page->GetContentList()->Window()->EndEditLabel(true);
    EXPECT_FALSE(page->CheckCompilationNotEmpty());
    EXPECT_TRUE(shownMessage("Please add at least one audio file to the list.")) << allMessages();

    ASSERT_TRUE(drop(*page, {src / "list.m3u", src / "cover.jpg"}));
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"New Folder/", "a.mp3", "b.mp3"}));
    EXPECT_EQ(filters, (std::vector<std::u16string>{u"Audio|*.mp3||"}));
    EXPECT_TRUE(page->CheckCompilationNotEmpty());
}

TEST_F(DataDiscAudio, FilesTheConversionCouldNotReadAreReported) {
    ASSERT_NE(startDataDisc(), nullptr);
    const stdfs::path src = source({{"song.mp3", "s"}});
    auto settings = std::make_shared<CUnreadableSettings>();
    SAudioServices audio;
    audio.conversion = settings;
    CAddFilesAndDirsDlg* const page = showAudioPage(0x01, audio);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(addByDialog(*page, {{src / "song.mp3"}}).size(), 1u);
    EXPECT_TRUE(
        shownMessage("Could not read the following files:\n/music/bad1.wav\n"
                     "/music/bad2.wav\n/music/bad3.wav\n/music/bad4.wav\n"
                     "/music/bad5.wav\n(...)\n/music/bad7.wav"))
        << allMessages();
    EXPECT_FALSE(shownMessage("Some files or folders could not be added"));
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"song.mp3"}));
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// One second of CD-format silence as a WAV file.
void writeSecondOfSilence(const stdfs::path& path) {
    cdaudiowav::write(path, cdaudiowav::silence(44100));
}

TEST_F(DataDiscAudio, TheMp3DiscPageWorksWithTheProgramsConversionServices) {
    ASSERT_NE(startDataDisc(), nullptr);
    const stdfs::path src = source({{"notes.txt", "n"}});
    writeSecondOfSilence(src / "tone.wav");
    // The page the program makes for the MP3/WMA disc, with the program's services.
    SPageArgs args;
    args.values = {0, 1, 0x48};
    m_page = app->GetPageFactories().makePage("CAddFilesPage", *app, args);
    auto* const page = dynamic_cast<CAddFilesAndDirsDlg*>(m_page.get());
    ASSERT_NE(page, nullptr);
    window->ShowPage(window->AddPage(page), true);
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(page->GetPageTitle().ToStdString(wxConvUTF8), "Add Audio Files");

    // Converting, a file that is not audio is taken as well (it goes on the disc as it is).
    EXPECT_EQ(addByDialog(*page, {{src / "tone.wav", src / "notes.txt"}}).size(), 1u);
    ASSERT_EQ(treeOf(*page), (std::vector<std::string>{"notes.txt", "tone.wav"}));
    const SAudioServices services = makeMultiFormatAudioServices(*app);
    ASSERT_EQ(rowNames(*page), (std::vector<std::string>{"notes.txt", "tone.wav"}));
    EXPECT_NEAR(services.playingTime(page->GetEntries()[1].get()), 1.0, 0.01);
    EXPECT_EQ(services.playingTime(page->GetEntries()[0].get()), -1.0);
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(page->GetVolume()->GetRootDirectory());
    EXPECT_EQ(services.playingTime(root.get()), -1.0);

    // The page's view of the settings is the program's one object.
    vorx::IMultiFormatSettings& settings = app->GetMultiFormatSettings();
    settings.AddProblemFile(u"/music/broken.flac", 2);
    EXPECT_EQ(services.conversion->GetUnreadableFileCount(), 1);
    EXPECT_EQ(services.conversion->GetUnreadableFile(0), u"/music/broken.flac");
    services.conversion->ClearUnreadableFiles();
    EXPECT_EQ(settings.GetProblemFileCount(), 0);
    settings.TakeChanged();
    settings.SetBitrate(settings.GetBitrate() == 128000 ? 160000 : 128000);
    EXPECT_TRUE(services.conversion->TakeChangedFlag());
    EXPECT_FALSE(services.conversion->TakeChangedFlag());
    EXPECT_EQ(services.titleSource->GetFileTypeFilter(), u"");
    EXPECT_EQ(services.titleSource->GetFilterText(), settings.GetFilterText());

    // Chosen loose files come back in natural order.
    const std::unique_ptr<IAudioPlaylistResolver> resolver = services.makeResolver();
    resolver->setFileTypeFilter(u"Audio|*.wav||");
    resolver->addPath(u"/music/track10.wav");
    resolver->addPath(u"/music/track9.wav");
    EXPECT_EQ(resolver->getFileList(),
              (std::vector<std::u16string>{u"/music/track9.wav", u"/music/track10.wav"}));
}

}  // namespace
}  // namespace pagetest
