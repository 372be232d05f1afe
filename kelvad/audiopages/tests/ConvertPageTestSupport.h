#pragma once
// The conversion page in the program's main window over the application with its engine and
// the default skin, in a running data project whose tree the test fills from files below the
// test folder: conversion settings and a converting populator of the test (the engine's plain
// populator underneath, so the files really go out and come back), the page shown between two
// plain pages, and the page's texts and buttons read as a user sees them.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/audio/tests/CdAudioWav.h"
#include "kelvad/audiopages/MultiformatConvertStatusPage.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "vorx/Project.h"
#include "vorx/engine/LocatorText.h"

namespace convertpagetest {

namespace stdfs = std::filesystem;
using vorx::Ref;

// Conversion settings that record what the page set and asked.
class CTestSettings : public vorx::IMultiFormatSettings, public vorx::IMultiFormatSettingsEx {
public:
    std::u16string GetFilterText() override { return u"MP3 Files(*.MP3)|*.MP3||"; }
    std::u16string GetExtensionFilter() override { return u".MP3||"; }
    std::u16string GetDialogTitle() override { return u"Add Audio Files"; }
    std::u16string GetDialogDescription() override { return {}; }
    std::int32_t GetFormatCount() override { return 2; }
    bool IsFormatAvailable(std::int32_t) override { return true; }
    bool SetFileType(std::int32_t) override { return false; }
    std::int32_t GetFileType() override { return vorx::kMultiFormatMp3; }
    bool SetSampleRate(std::int32_t) override { return false; }
    std::int32_t GetSampleRate() override { return 44100; }
    bool SetChannels(std::int32_t) override { return false; }
    std::int32_t GetChannels() override { return 2; }
    bool SetBitrate(std::int32_t) override { return false; }
    std::int32_t GetBitrate() override { return 192000; }
    bool IsConversionEnabled() override { return true; }
    bool NeedsConversion(const std::u16string&) override { return true; }
    void Save() override {}
    void Load() override {}
    void GetBitrates(std::vector<std::int32_t>&) override {}
    std::int32_t GetSampleRates(std::vector<std::int32_t>&) override { return 0; }
    std::u16string GetFormatName(std::int32_t) override { return u"MP3"; }
    std::u16string GetSampleRateText(std::int32_t) override { return {}; }
    std::u16string GetChannelsText(std::int32_t) override { return {}; }
    std::u16string GetBitrateText(std::int32_t) override { return {}; }
    std::u16string GetExtension(std::int32_t) override { return u".mp3"; }
    bool CheckMP3Codecs() override { return true; }
    std::int32_t GetConversionMode() override { return mode; }
    std::int32_t SetConversionMode(std::int32_t value) override {
        modes.push_back(value);
        return mode.exchange(value);
    }
    bool TakeChanged() override { return false; }
    void AddProblemFile(const std::u16string& path, std::int32_t) override {
        std::lock_guard guard(lock);
        problems.push_back(vanto::String::copyOf(path.c_str()).toStdString());
    }
    std::int32_t GetProblemFileCount() override {
        std::lock_guard guard(lock);
        return static_cast<std::int32_t>(problems.size());
    }
    std::u16string GetProblemFile(std::int32_t) override { return {}; }
    void ClearProblemFiles() override {}

    bool SetNormalizeValue(double) override { return false; }
    double GetNormalizeValue() override { return 89.0; }
    std::int32_t SetNormalizeMode(std::int32_t value) override { return normalize.exchange(value); }
    std::int32_t GetNormalizeMode() override { return normalize; }
    void SetProgressHandler(vorx::IProgressHandler* value) override { handler = value; }
    bool OnProgress(double fraction) override {
        vorx::IProgressHandler* const current = handler;
        return current != nullptr && current->OnProgress(fraction);
    }

    std::atomic<std::int32_t> mode{vorx::kConversionModeAdding};
    std::atomic<std::int32_t> normalize{0};
    std::atomic<vorx::IProgressHandler*> handler{nullptr};
    std::vector<std::int32_t> modes;
    std::mutex lock;
    std::vector<std::string> problems;
};

// A converting populator of the test: every add is recorded (its text, the update flag and the
// conversion mode), the test's step runs before it (it reports progress, waits or raises), and
// the engine's plain populator does the add.
class CTestPopulator
    : public vorx::CThreadSafeInterface_Impl<vorx::IPopulateDirectory, vorx::kIdPopulateDirectory> {
public:
    struct SAdd {
        std::string text;
        bool update = false;
        std::int32_t mode = 0;
    };
    using Step = std::function<void(const std::string& text, std::int32_t mode)>;

    CTestPopulator(vorx::IManager* manager, CTestSettings& settings)
        : m_inner(Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(manager))),
          m_settings(settings) {}

    vorx::IFile* CreateFileNode(vorx::IReadStreamLocator* locator, vorx::IDirectory* directory,
                                vorx::IPopulateDirectoryFeedback* feedback,
                                vorx::IString* name) override {
        return m_inner->CreateFileNode(locator, directory, feedback, name);
    }
    bool Populate(vorx::IString* sourcePath, vorx::IDirectory* directory, std::int32_t flags,
                  vorx::IPopulateDirectoryFeedback* feedback, vorx::ILocatorTranslator* translator,
                  bool reportProgress) override {
        const std::string text = vanto::String::copyOf(sourcePath->GetWideText()).toStdString();
        {
            std::lock_guard guard(m_lock);
            adds.push_back(SAdd{text, reportProgress, m_settings.GetConversionMode()});
        }
        if (step) {
            step(text, m_settings.GetConversionMode());
        }
        return m_inner->Populate(sourcePath, directory, flags, feedback, translator,
                                 reportProgress);
    }
    bool CopyDirectory(vorx::IDirectory* source, vorx::IDirectory* destination, std::int32_t flags,
                       vorx::IPopulateDirectoryFeedback* feedback) override {
        return m_inner->CopyDirectory(source, destination, flags, feedback);
    }
    vorx::IStringToInterfaceMap* MapChildren(vorx::IDirectory* directory) override {
        return m_inner->MapChildren(directory);
    }
    bool MergeNode(vorx::IDirectory* directory, vorx::INode** node,
                   vorx::IStringToInterfaceMap* index,
                   vorx::IPopulateDirectoryFeedback* feedback) override {
        return m_inner->MergeNode(directory, node, index, feedback);
    }
    vorx::IInterface* GetManager() override { return m_inner->GetManager(); }

    std::vector<SAdd> Adds() {
        std::lock_guard guard(m_lock);
        return adds;
    }

    Step step;

private:
    Ref<vorx::IPopulateDirectory> m_inner;
    CTestSettings& m_settings;
    std::mutex m_lock;
    std::vector<SAdd> adds;
};

// The plain page the window shows before and after the page under test.
class CPlainPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// The main menu's command of the MP3/WMA disc task and its project type.
// A WAV file of silent CD audio lasting the seconds: the MP3/WMA disc's volume reads every
// audio file it takes through a converter, which needs a sound the engine can decode.
inline std::string silentWav(int seconds) {
    return cdaudiowav::silence(static_cast<std::uint32_t>(seconds) * 44100u);
}

inline constexpr int kCmdMp3Disc = 32842;
inline constexpr std::int32_t kTypeMp3Disc = 31;

class CConvertPageFlow : public statusflowtest::CStatusFlow {
public:
    CConvertPageFlow() {
        populator =
            Ref<CTestPopulator>::adopt(new CTestPopulator(app->GetEngineManager().get(), settings));
    }
    ~CConvertPageFlow() {
        // A step that holds the worker lets it go before the page waits for it.
        release = true;
        window->ClearPages();
    }

    // A file node of a source locator text (any scheme, "null:" too) and its name.
    struct SNode {
        std::string name;
        std::string source;
    };

    // A data project whose tree holds the nodes, then the files (relative path -> contents)
    // below the test folder's "src", added by the engine's populator as the compilation page
    // adds them; its root folder.
    vorx::IDirectory* startProject(const std::vector<std::pair<std::string, std::string>>& files,
                                   const std::vector<SNode>& nodes = {}) {
        EXPECT_TRUE(start(statusflowtest::kCmdDataDisc, statusflowtest::kTypeData));
        const auto volume =
            vorx::query<vorx::IVolume>(app->GetProjectVolume().get(), vorx::kIdVolume);
        if (!volume) {
            ADD_FAILURE() << "the data project has no volume";
            return nullptr;
        }
        if (!nodes.empty()) {
            addNodes(nodes);
            // The volume's tree is made again from the project, with the new nodes.
            const auto layer = vorx::query<IP2VLayer>(volume.get(), kIdP2VLayer);
            const auto project = Ref<vorx::IInterface>::adopt(layer->GetProject());
            layer->SetProject(project.get());
        }
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        if (!files.empty()) {
            statusflowtest::writeTree(folder / "src", files);
            const auto plain = Ref<vorx::IPopulateDirectory>::adopt(
                createDirectoryPopulator(app->GetEngineManager().get()));
            EXPECT_TRUE(plain->Populate(
                app->MakeEngineString(utf16((folder / "src").string() + "/*")).get(), root.get(), 0,
                nullptr, nullptr, true));
        }
        return root.get();
    }

    // The MP3/WMA disc task with the page made for the test's services, its tree filled with
    // the files as in startProject; Next is clicked through the pages before it (the settings
    // and compilation pages stand in as plain pages here). The page, or null.
    CMultiformatConvertStatusPage* startMp3Disc(
        const std::vector<std::pair<std::string, std::string>>& files) {
        app->GetPageFactories().registerPage(
            "CMultiformatConvertStatusPage",
            [this](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                return std::make_unique<CMultiformatConvertStatusPage>(
                    owner, SMultiformatServices{populator.get(), &settings, &settings});
            });
        EXPECT_TRUE(start(kCmdMp3Disc, kTypeMp3Disc));
        const auto volume =
            vorx::query<vorx::IVolume>(app->GetProjectVolume().get(), vorx::kIdVolume);
        if (!volume) {
            ADD_FAILURE() << "the MP3/WMA disc project has no volume";
            return nullptr;
        }
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        statusflowtest::writeTree(folder / "src", files);
        const auto plain = Ref<vorx::IPopulateDirectory>::adopt(
            createDirectoryPopulator(app->GetEngineManager().get()));
        EXPECT_TRUE(
            plain->Populate(app->MakeEngineString(utf16((folder / "src").string() + "/*")).get(),
                            root.get(), 0, nullptr, nullptr, true));
        return nextUntil<CMultiformatConvertStatusPage>(3);
    }

    // Shows the page in the running flow, as its pages show theirs; a plain page follows it.
    CMultiformatConvertStatusPage& showPage() {
        vanto::gui::win32::testing::yieldToEvents();
        SMultiformatServices services{populator.get(), &settings, &settings};
        auto page = std::make_unique<CMultiformatConvertStatusPage>(*app, services);
        CMultiformatConvertStatusPage& shown = *page;
        m_pages.push_back(std::move(page));
        pageIndex = window->AddPage(m_pages.back().get());
        m_pages.push_back(std::make_unique<CPlainPage>());
        nextIndex = window->AddPage(m_pages.back().get());
        window->ShowPage(pageIndex, true);
        EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
        return shown;
    }

    bool waitDone(CMultiformatConvertStatusPage& page, int ms = 10000) {
        return waitUpTo(ms, [&] { return page.IsDone(); });
    }

    // The names below a folder as "a/", "a/b.txt", sorted.
    static std::vector<std::string> treeOf(vorx::IDirectory* folder,
                                           const std::string& prefix = "") {
        std::vector<std::string> names;
        for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
            const std::string name =
                prefix +
                vanto::String::copyOf(datadisc::nodeName(child.get()).c_str()).toStdString();
            if (const auto sub = datadisc::asDirectory(child.get())) {
                names.push_back(name + "/");
                for (const std::string& below : treeOf(sub.get(), name + "/")) {
                    names.push_back(below);
                }
            } else {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void addNodes(const std::vector<SNode>& nodes) {
        const auto data = app->DataComponent();
        ASSERT_TRUE(data);
        const auto top = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        for (const SNode& node : nodes) {
            const auto label = app->MakeEngineString(utf16(node.name));
            const auto text = app->MakeEngineString(utf16(node.source));
            EXPECT_TRUE(
                Ref<vorx::IDataNode>::adopt(top->AddFile(label.get(), label.get(), text.get(), 4)));
        }
    }

    static std::u16string utf16(const std::string& text) {
        return vanto::String::fromUTF8Bytes(text).toStdU16String();
    }
    static std::string text(const wxString& text) { return text.utf8_string(); }

    CTestSettings settings;
    Ref<CTestPopulator> populator;
    Ref<vorx::IDirectory> root;
    int pageIndex = -1;
    int nextIndex = -1;
    // Opened by the test (or at its end) for a step that holds the worker; set by a step.
    std::atomic<bool> release{false};
    std::atomic<bool> reported{false};

private:
    std::vector<std::unique_ptr<CMainPage>> m_pages;
};

}  // namespace convertpagetest
