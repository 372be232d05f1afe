// A converted-audio compilation reached again from an earlier page with changed conversion
// settings adds its files again: local files come back under the names the user gave them;
// files whose source lies on the disc of an earlier session cannot be added again and stay.
#include <set>
#include "kelvad/datadisc/tests/PageTestSupport.h"

#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/volumes/ProjectVolume.h"

namespace pagetest {
namespace {

// Conversion settings that report one change.
class CChangedSettings : public IMultiFormatSettings {
public:
    bool TakeChangedFlag() override { return std::exchange(m_changed, false); }
    std::int32_t GetConversionMode() override { return 0; }
    std::int32_t GetUnreadableFileCount() override { return 0; }
    std::u16string GetUnreadableFile(std::int32_t) override { return {}; }
    void ClearUnreadableFiles() override {}

private:
    bool m_changed = true;
};

class DataDiscReinsert : public ::testing::Test, public CDataDiscFlow {
protected:
    // The converted compilation's page, made by the program's factory, with conversion
    // settings that report one change.
    std::unique_ptr<IMainPage> makeConvertedPage() {
        SPageArgs args;
        args.values = {0, 1, 0x48};
        std::unique_ptr<IMainPage> made =
            app->GetPageFactories().makePage("CAddFilesPage", *app, args);
        if (auto* const page = dynamic_cast<CAddFilesAndDirsDlg*>(made.get())) {
            SAudioServices audio;
            audio.conversion = std::make_shared<CChangedSettings>();
            page->SetAudioServices(audio);
        }
        return made;
    }
};

TEST_F(DataDiscReinsert, LocalFilesComeBackAndFilesOfEarlierSessionsStay) {
    CAddFilesAndDirsDlg* const first = startDataDisc();
    ASSERT_NE(first, nullptr);
    const stdfs::path src = source({{"a.txt", "a\n"}, {"b.txt", "b\n"}});
    EXPECT_EQ(addByDialog(*first, {{src / "a.txt", src / "b.txt"}}).size(), 1u);
    ASSERT_TRUE(first->OnListEndLabelEdit(1, u"renamed.txt"));
    // A file of the disc's earlier session, as a continued disc brings it.
    const auto data = app->DataComponent();
    ASSERT_TRUE(data);
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const auto name = app->MakeEngineString(u"OLD.TXT");
    const auto embedded =
        app->MakeEngineString(u"embobj:file:///tmp/disc.iso#fs@0:/joliet/OLD.TXT");
    ASSERT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(
        root->AddFile(name.get(), name.get(), embedded.get(), 4)));
    const auto layer = vorx::query<IP2VLayer>(app->GetProjectVolume().get(), kIdP2VLayer);
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->SetProject(app->GetEngineProject().get()));
    first->SetCurrentDirectory(
        vorx::Ref<vorx::IDirectory>::adopt(first->GetVolume()->GetRootDirectory()));
    ASSERT_EQ(rowNames(*first), (std::vector<std::string>{"a.txt", "OLD.TXT", "renamed.txt"}));
    std::map<std::string, vorx::INode*> before;
    for (const auto& entry : first->GetEntries()) {
        before[vanto::String::copyOf(datadisc::nodeName(entry.get()).c_str()).toStdString()] =
            entry.get();
    }

    // The converted compilation's page, entered forwards after the first page.
    const std::unique_ptr<IMainPage> made = makeConvertedPage();
    auto* const converted = dynamic_cast<CAddFilesAndDirsDlg*>(made.get());
    ASSERT_NE(converted, nullptr);
    window->ShowPage(window->AddPage(converted), true);
    vanto::gui::win32::testing::yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), converted);

    std::map<std::string, vorx::INode*> after;
    for (const auto& entry : converted->GetEntries()) {
        after[vanto::String::copyOf(datadisc::nodeName(entry.get()).c_str()).toStdString()] =
            entry.get();
    }
    ASSERT_EQ(after.size(), 3u) << "nothing was lost";
    EXPECT_TRUE(after.count("a.txt"));
    EXPECT_TRUE(after.count("renamed.txt")) << "the name the user gave stays";
    ASSERT_TRUE(after.count("OLD.TXT")) << "the earlier session's file stays";
    EXPECT_NE(after["a.txt"], before["a.txt"]) << "added again";
    EXPECT_NE(after["renamed.txt"], before["renamed.txt"]) << "added again";
    EXPECT_EQ(datadisc::nodeSourceText(after["OLD.TXT"]),
              u"embobj:file:///tmp/disc.iso#fs@0:/joliet/OLD.TXT");
    window->ClearPages();
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// Cancel while the files are added again: every file is still in the compilation, those not
// reached yet as they were.
TEST_F(DataDiscReinsert, ACancelKeepsTheFilesNotReachedYet) {
    CAddFilesAndDirsDlg* const first = startDataDisc();
    ASSERT_NE(first, nullptr);
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 300; ++i) {
        files.emplace_back("songs/track" + std::to_string(1000 + i) + ".mp3", "x");
    }
    const stdfs::path src = source(files);
    EXPECT_EQ(addByDialog(*first, {{src / "songs"}}).size(), 1u);
    const auto songsOf = [](CAddFilesAndDirsDlg& page) {
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(page.GetVolume()->GetRootDirectory());
        const auto songs = datadisc::findChildDirectory(root.get(), u"songs");
        std::set<vorx::INode*> nodes;
        for (const auto& child : datadisc::childrenOf(songs.get(), vorx::kEnumFiles)) {
            nodes.insert(child.get());
        }
        return nodes;
    };
    const std::set<vorx::INode*> before = songsOf(*first);
    ASSERT_EQ(before.size(), 300u);

    const std::unique_ptr<IMainPage> made = makeConvertedPage();
    auto* const converted = dynamic_cast<CAddFilesAndDirsDlg*>(made.get());
    ASSERT_NE(converted, nullptr);
    // Cancels the wait window once some of the files were added again.
    bool cancelled = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (cancelled || !converted->GetVolume()) {
            return;
        }
        const std::set<vorx::INode*> now = songsOf(*converted);
        const bool someAgain = std::any_of(
            now.begin(), now.end(), [&](vorx::INode* node) { return before.count(node) == 0; });
        if (!someAgain) {
            return;
        }
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const wait = dynamic_cast<CPleaseWaitDlg*>(window);
            if (!cancelled && wait && wait->IsShown()) {
                cancelled = true;
                wait->OnCancel();
            }
        }
    });
    watch.Start(10);
    window->ShowPage(window->AddPage(converted), true);
    vanto::gui::win32::testing::yieldToEvents();
    watch.Stop();
    ASSERT_TRUE(cancelled) << "the wait window showed while the files were added again";

    const std::set<vorx::INode*> after = songsOf(*converted);
    EXPECT_EQ(after.size(), 300u) << "nothing was lost";
    std::size_t untouched = 0;
    for (vorx::INode* const node : after) {
        untouched += before.count(node);
    }
    EXPECT_GT(untouched, 0u) << "the files after the cancel were left as they were";
    EXPECT_LT(untouched, 300u) << "the files before it were added again";
    window->ClearPages();
}

}  // namespace
}  // namespace pagetest
