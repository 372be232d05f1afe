// The select-image pages in the main window over the program's application: the burn-image
// project's first page (where its path comes from, what it stores, which files let it go on,
// Browse and dropped files) and the image-browser project's page with a module manager of the
// test's own deciding for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/PageFlows.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/SelectImagePage.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "wxutil/WxText.h"

namespace {

namespace fs = std::filesystem;
using insertpagestest::click;
using insertpagestest::waitUpTo;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int32_t kBurnImageType = 4;
constexpr std::int32_t kBrowseImageType = 30;

// A page of the flow that no test here looks at.
class CStandInPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// The image-browser manager as the select page sees it: its pages (the select page and one
// after it) and answers the test sets; it records what the page tells it.
class CTestBrowseManager : public kelvat::IBrowseImageManager {
public:
    explicit CTestBrowseManager(CKelvadApp& app)
        : select(std::make_unique<CManagedSelectImagePage>(app)),
          after(std::make_unique<CStandInPage>()) {}

    void LoadProject(const STaskRequest&) override {}
    int GetPageCount() override { return 2; }
    IMainPage* GetPage(int index) override {
        return index == 0 ? static_cast<IMainPage*>(select.get()) : after.get();
    }
    int GetFirstPageIndex() override { return 0; }
    bool IsModified() override { return false; }
    void SetModified(bool, bool) override {}
    void CloseProject() override {}

    bool SetCurrentPage(IMainPage* page, bool forward) override {
        current.emplace_back(page, forward);
        if (page == select.get()) {
            select->SetImagePath(fill);
            // A module manager may name a help topic of its own while it takes the page.
            if (CMainDlg* const host = select->GetHost(); host != nullptr && !topic.empty()) {
                host->SetHelpTopic(topic);
            }
        }
        return true;
    }
    bool CanGoBack() override { return goBack; }
    bool CanGoNext() override {
        seenPath = select->GetImagePath();
        return goForward;
    }
    int GetNextPageIndex(bool) override { return nextPage; }
    int GetPreviousPageIndex() override { return previousPage; }

    std::unique_ptr<CManagedSelectImagePage> select;
    std::unique_ptr<CStandInPage> after;
    std::vector<std::pair<IMainPage*, bool>> current;
    std::u16string fill = u"/images/from-the-manager.iso";
    std::u16string seenPath;
    std::string topic = "#module-manager";
    bool goBack = true;
    bool goForward = false;
    int nextPage = -1;
    int previousPage = -1;
};

class SelectImagePageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    SelectImagePageGui() {
        InstallPageCallbacks(app->GetPageFactories());
        InstallStatusPages(*app);
        m_folder = fs::path(::testing::TempDir()) / ("select-image-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    ~SelectImagePageGui() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Starts the project of the type in the main window; the pages no test here looks at are
    // plain pages.
    void Start(std::int32_t type) {
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(type, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CStandInPage>();
                    });
            }
        }
        ASSERT_TRUE(app->StartProject(type, 1, {}, 0, STaskRequest{}));
        yieldToEvents();
    }
    CSelectImagePage& BurnPage() {
        auto* const page = dynamic_cast<CSelectImagePage*>(window->GetCurrentMainPage());
        EXPECT_NE(page, nullptr) << "the burn-image project starts on its select page";
        return *page;
    }
    std::u16string field(const CSelectImagePageBase& page) const {
        return wxutil::fromWxString(page.GetPathBox()->GetValue()).toStdU16String();
    }
    vanto::String storedPath() const {
        return app->GetSettings().GetProjectProfileString(
            vanto::String(u"SelectImage"), vanto::String(u"ImagePath"), vanto::String(u"-"));
    }
    // A small ISO image made by genisoimage.
    std::string MakeIso() {
        const fs::path content = m_folder / "content";
        fs::create_directories(content);
        std::ofstream(content / "readme.txt") << "a file on the image\n";
        const fs::path iso = m_folder / "small.iso";
        const std::string command = "genisoimage -quiet -J -o '" + iso.string() + "' '" +
                                    content.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return iso.string();
    }
    std::string MakeTextFile() {
        const fs::path text = m_folder / "notes.iso";
        std::ofstream(text) << "not a disc image\n";
        return text.string();
    }
    static std::u16string u16(const std::string& text) {
        return vanto::String::fromUTF8(text.c_str()).toStdU16String();
    }

    fs::path m_folder;
};

TEST_F(SelectImagePageGui,
       TheBurnPageFillsItsFieldFromThePendingPathThenTheProjectsImageThenTheLastPathUsed) {
    Start(kBurnImageType);
    CSelectImagePage& page = BurnPage();
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    EXPECT_EQ(window->GetWizardButton(wizard::kBack)->IsEnabled(),
              window->GetCurrentPageIndex() > 0);
    EXPECT_TRUE(window->GetWizardButton(wizard::kNext)->IsEnabled());
    EXPECT_EQ(window->GetHelpTopic(), "#20640");
    EXPECT_EQ(page.GetPathLabel()->GetLabel(), "Disc image path:");
    EXPECT_EQ(page.GetBrowseButton()->GetLabel(), "Browse...");
    EXPECT_EQ(page.GetPageTitle(), "Select Disc Image");
    // The description names the image types, no placeholder is left.
    const std::string description = page.GetDescription()->GetLabel().ToStdString(wxConvUTF8);
    EXPECT_NE(description.find("ISO"), std::string::npos) << description;
    EXPECT_EQ(description.find('%'), std::string::npos) << description;

    struct SCase {
        const char* what;
        std::u16string pending;
        std::u16string stored;
        std::u16string shown;
    };
    const SCase cases[] = {
        {"the last path used", u"", u"/discs/last.iso", u"/discs/last.iso"},
        {"the pending path wins", u"/discs/pending.iso", u"/discs/last.iso", u"/discs/pending.iso"},
        {"nothing at all", u"", u"", u""},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        app->GetSettings().WriteProjectProfileString(vanto::String(u"SelectImage"),
                                                     vanto::String(u"ImagePath"),
                                                     vanto::String::copyOf(row.stored.c_str()));
        app->SetPendingFilePath(row.pending);
        ASSERT_TRUE(page.OnActivatePage(true));
        EXPECT_EQ(field(page), row.shown);
        // The pending path is taken once.
        ASSERT_TRUE(page.OnActivatePage(true));
        EXPECT_EQ(field(page), row.stored);
    }
    // The project's own image comes before the last path used, after a pending one.
    const std::u16string iso = u16(MakeIso());
    ASSERT_TRUE(app->SetDiscImageSource(vanto::String::copyOf(iso.c_str()).toUTF8().toStdString()));
    ASSERT_TRUE(page.OnActivatePage(true));
    EXPECT_EQ(field(page), iso);
    app->SetPendingFilePath(u"/discs/pending.iso");
    ASSERT_TRUE(page.OnActivatePage(true));
    EXPECT_EQ(field(page), u"/discs/pending.iso");
}

TEST_F(SelectImagePageGui, TheBurnPageGoesOnOnlyWithAnImageTheEngineReadsAndAlwaysStoresItsField) {
    Start(kBurnImageType);
    CSelectImagePage& page = BurnPage();
    const std::string iso = MakeIso();
    struct SCase {
        const char* what;
        std::u16string path;
        bool forward;
        bool leaves;
        const char* message;
    };
    const SCase cases[] = {
        {"empty, forward", u"", true, false, "The selected file does not exist."},
        {"missing, forward", u16((m_folder / "gone.iso").string()), true, false,
         "The selected file does not exist."},
        {"not an image", u16(MakeTextFile()), true, false, "Could not read disc image."},
        {"a folder", u16(m_folder.string()), true, false, "Could not read disc image."},
        {"missing, backward", u"/nowhere/at/all.iso", false, true, nullptr},
        {"an ISO image", u16(iso), true, true, nullptr},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        app->shown.clear();
        app->styles.clear();
        page.GetPathBox()->ChangeValue(wxutil::toWxString(vanto::String::copyOf(row.path.c_str())));
        EXPECT_EQ(page.OnLeavePage(row.forward), row.leaves);
        EXPECT_EQ(storedPath().toStdU16String(), row.path);
        if (row.message != nullptr) {
            ASSERT_EQ(app->shown.size(), 1u);
            EXPECT_EQ(app->shown[0], row.message);
            EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);
        } else {
            EXPECT_TRUE(app->shown.empty());
        }
    }
    // The image the page went on with is the project's disc-image source, and it is what a
    // saved project keeps.
    EXPECT_EQ(u16(app->GetDiscImageSource()).find(u"small.iso") != std::u16string::npos, true)
        << app->GetDiscImageSource();
    page.GetPathBox()->ChangeValue(wxutil::toWxString(vanto::String::copyOf(u16(iso).c_str())));
    page.CommitToProject();
    EXPECT_NE(app->GetDiscImageSource().find("small.iso"), std::string::npos);

    // The Next button leads on from the page with the image in its field.
    page.OnActivatePage(true);
    page.GetPathBox()->ChangeValue(wxutil::toWxString(vanto::String::copyOf(u16(iso).c_str())));
    window->Raise();
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "select-image");
    const int index = window->GetCurrentPageIndex();
    app->shown.clear();
    window->GoNext();
    yieldToEvents();
    EXPECT_GT(window->GetCurrentPageIndex(), index)
        << (app->shown.empty() ? std::string("no message") : app->shown[0]);
}

TEST_F(SelectImagePageGui, BrowseOffersTheEnginesImageFormatsAndDropsTakeTheFirstName) {
    Start(kBurnImageType);
    CSelectImagePage& page = BurnPage();
    page.GetPathBox()->ChangeValue("/before.iso");
    std::vector<kelvat::SFileRequest> requests;
    std::u16string answer;
    page.SetFileChooser([&](const kelvat::SFileRequest& request) {
        requests.push_back(request);
        return answer;
    });
    // A cancelled dialog leaves the field as it was; a chosen file replaces it.
    for (const std::u16string& chosen : {std::u16string(), std::u16string(u"/chosen/disc.cue")}) {
        answer = chosen;
        click(*page.GetBrowseButton());
        EXPECT_EQ(field(page), chosen.empty() ? u"/before.iso" : chosen);
    }
    ASSERT_EQ(requests.size(), 2u);
    const kelvat::SFileRequest& request = requests[0];
    EXPECT_EQ(request.title, u"Select Disc Image");
    EXPECT_EQ(request.moduleKey, u"SelectImageBrowse");
    // The first filter holds every image format, the last one every file.
    EXPECT_EQ(request.filterText.rfind(u"All Disc Images|", 0), 0u);
    EXPECT_NE(request.filterText.find(u"*.iso"), std::u16string::npos);
    EXPECT_NE(request.filterText.find(u"*.cue"), std::u16string::npos);
    EXPECT_NE(request.filterText.find(u"|*.*||"), std::u16string::npos);

    // A drop of several names: the first one read whole goes into the field, unchecked.
    struct SCase {
        std::vector<wxString> names;
        std::u16string shown;
    };
    const SCase cases[] = {
        {{"/drop/first.iso", "/drop/second.iso"}, u"/drop/first.iso"},
        {{"", "/drop/folder"}, u"/drop/folder"},
        {{}, u"/drop/folder"},
    };
    for (const SCase& row : cases) {
        // The event owns its array of names, as the window system's drop hands it over.
        auto* const names = new wxString[row.names.size() + 1];
        std::copy(row.names.begin(), row.names.end(), names);
        wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(row.names.size()), names);
        drop.SetEventObject(&page);
        page.GetEventHandler()->ProcessEvent(drop);
        EXPECT_EQ(field(page), row.shown);
    }
}

TEST_F(SelectImagePageGui, TheBrowsePageLeavesTheDecisionsToItsModuleManager) {
    const auto manager = std::make_shared<CTestBrowseManager>(*app);
    app->RegisterWxProjectManager(kBrowseImageType, manager);
    Start(kBrowseImageType);
    CManagedSelectImagePage& page = *manager->select;
    ASSERT_EQ(window->GetCurrentMainPage(), &page);
    // The manager hears of the page and fills its field.
    ASSERT_FALSE(manager->current.empty());
    EXPECT_EQ(manager->current.back().first, &page);
    EXPECT_EQ(page.GetImagePath(), manager->fill);
    // The page's help topic is set once the manager has taken the page.
    EXPECT_EQ(window->GetHelpTopic(), "#180100");
    EXPECT_TRUE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    const std::string description = page.GetDescription()->GetLabel().ToStdString(wxConvUTF8);
    EXPECT_EQ(description.rfind("Select the disc image you would like to browse.", 0), 0u);

    // The manager refuses: the page stays and is not told it was left.
    const std::size_t told = manager->current.size();
    const int index = window->GetCurrentPageIndex();
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), index);
    EXPECT_EQ(manager->seenPath, manager->fill);
    EXPECT_EQ(manager->current.size(), told);
    // The manager agrees: the page hears it is left, and the next page is the manager's.
    manager->nextPage = 7;
    EXPECT_EQ(page.GetDefaultNextPage(false), 7);
    manager->previousPage = 3;
    EXPECT_EQ(page.GetDefaultPreviousPage(), 3);
    manager->nextPage = -1;
    manager->goForward = true;
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), index + 1);
    ASSERT_GT(manager->current.size(), told);
    EXPECT_EQ(manager->current.back(), std::make_pair(static_cast<IMainPage*>(nullptr), true));
    // Backwards the manager decides as well.
    manager->goBack = false;
    EXPECT_FALSE(page.OnLeavePage(false));
}

TEST_F(SelectImagePageGui, TheBrowsePageWithoutAManagerNeedsAnExistingFileToGoOn) {
    ASSERT_FALSE(app->GetWxProjectManager());
    // The module manager makes this page; here the test does.
    app->GetPageFactories().registerPage(
        "CManagedSelectImagePage", [](CKelvadApp& owner, const SPageArgs&) {
            return std::make_unique<CManagedSelectImagePage>(owner);
        });
    CManagedSelectImagePage& page = Show<CManagedSelectImagePage>("CManagedSelectImagePage");
    const std::u16string text = u16(MakeTextFile());
    struct SCase {
        std::u16string path;
        bool forward;
        bool exists;
        bool leaves;
    };
    const SCase cases[] = {
        {u"", true, false, false},
        {u"/nowhere/image.iso", true, false, false},
        {text, true, true, true},
        {u"/nowhere/image.iso", false, false, true},
    };
    for (const SCase& row : cases) {
        page.SetImagePath(row.path);
        EXPECT_EQ(page.ImageFileExists(), row.exists);
        EXPECT_EQ(page.OnLeavePage(row.forward), row.leaves);
    }
    EXPECT_EQ(page.GetDefaultNextPage(false), -1);
    EXPECT_EQ(page.GetDefaultPreviousPage(), -1);
}

}  // namespace
