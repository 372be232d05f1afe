// The cover-editor host in the main window over the program's application and the test cover
// editor: the wizard's steps as main-window pages walked by the wizard buttons, the editor's
// set-up, the cover projects, and the content the disc projects give the covers.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/modalhook.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "ced/testmodule/TestCoverEditor.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/CoverEditorContentProvider.h"
#include "kelvad/modulehost/CoverEditorManager.h"
#include "kelvad/modulehost/CoverEditorPage.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/modulehost/tests/StandInPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/core/String.h"
#include "vanto/win32/MountTable.h"
#include "vorx/DriveRecords.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"

namespace {

namespace fs = std::filesystem;
using ced::testmodule::CTestWizard;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int32_t kCoverType = 20;

// The text goes through a C string, so anything after an embedded null character is dropped.
std::string narrow(const std::u16string& text) {
    return vanto::String(text.c_str()).toStdString();
}

// Music for the covers: three tracks of an album.
std::unique_ptr<CCoverEditorContentProvider> albumContent() {
    auto content = std::make_unique<CCoverEditorContentProvider>(u"Audio-CD");
    content->setContentType(CCoverEditorContentProvider::kAudio);
    content->setTitle(u"Summer Evenings");
    // The order matters to the tests: the wizard's item list is expected to show "02 Slow
    // Tide.mp3" in row 1, counted from 0.
    const struct {
        const char16_t* name;
        double seconds;
    } tracks[] = {{u"01 Harbour Lights.mp3", 214.0},
                  {u"02 Slow Tide.mp3", 187.0},
                  {u"03 Lanterns.mp3", 243.0}};
    for (const auto& track : tracks) {
        CCoverEditorContentProvider::SEntry entry;
        entry.kind = CCoverEditorContentProvider::kAudio;
        entry.displayName = track.name;
        entry.file = u"/home/ann/Music/" + std::u16string(track.name);
        entry.duration = track.seconds;
        entry.size = 3'400'000;
        content->addEntry(std::move(entry));
    }
    return content;
}

// Each test gets an application and main window with the test cover editor installed beneath the
// module hosts. The tests act on the window and the manager, and read or steer the editor through
// the shared module object.
class CoverEditorHostGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    CoverEditorHostGui() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process reuse the name, which works because the destructor
        // removes the folder.
        m_folder = fs::path(::testing::TempDir()) / ("cover-host-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        module = ced::testmodule::installTestCoverEditor();
        InstallPageCallbacks(app->GetPageFactories());
        InstallModuleHosts(*app);
    }
    ~CoverEditorHostGui() override {
        // The factory is set through a free function and not held by the fixture, so an empty one
        // is put in place here to keep this test's editor from reaching the next test.
        ced::setEmbeddedCoverEditorFactory({});
        // The overload with an error code does not throw for a failed removal; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // May be called repeatedly: a test can fetch the manager to set content and then call Start(),
    // which comes through here again and is expected to find the same object. Null means that the
    // module did not provide a manager of this class.
    CCoverEditorManager* Manager() {
        EXPECT_TRUE(app->LoadModule(kModuleCoverEditor, false));
        return dynamic_cast<CCoverEditorManager*>(app->FindDocumentManager(kCoverType).get());
    }
    // Starts a cover project and answers its manager once its first step shows.
    CCoverEditorManager* Start() {
        CCoverEditorManager* const manager = Manager();
        if (manager == nullptr) {
            return nullptr;
        }
        modulehosttest::registerStandInPages(*app, kCoverType);
        const STaskRequest request{kCoverType, 1, u"tw.mainmenu.covereditor", 0};
        EXPECT_TRUE(app->StartProject(kCoverType, 1, {}, 0, request)) << allMessages();
        // The null check comes first because two null pointers would compare equal, and the wait
        // would end before there is a page.
        EXPECT_TRUE(insertpagestest::waitUpTo(8000, [&] {
            return manager->GetPageCallback().page() != nullptr &&
                   window->GetCurrentMainPage() == manager->GetPageCallback().page();
        }));
        yieldToEvents();
        return manager;
    }
    // Puts each message in brackets so that the borders between several messages stay visible in a
    // failure text.
    std::string allMessages() const {
        std::string all;
        for (const std::string& message : app->shown) {
            all += "[" + message + "]";
        }
        return all;
    }
    // Handles the pending events after the click, so that a test can check the resulting state on
    // its next line.
    void Click(int button) {
        insertpagestest::click(*window->GetWizardButton(button));
        yieldToEvents();
    }
    // Needs a wizard to exist, as nothing is checked here. There is none after the content
    // providers are replaced, until a new project makes another.
    CTestWizard& Wizard() { return *module->wizard; }

    // Holds both directions of the exchange: the calls, settings and counts recorded from the
    // editor, and switches such as refuseNext and maySaveChanges that tell it how to answer.
    std::shared_ptr<ced::testmodule::STestCoverModule> module;
    fs::path m_folder;
};

TEST_F(CoverEditorHostGui, TheWizardsStepsAreMainWindowPagesThatTheButtonsWalk) {
    CCoverEditorManager* const manager = Manager();
    ASSERT_NE(manager, nullptr) << allMessages();
    // Set ahead of Start(), because the import is expected to happen while the new project is
    // made.
    manager->SetContentProvider(albumContent());
    ASSERT_EQ(Start(), manager);
    ASSERT_NE(module->wizard, nullptr);
    CCoverEditorPageCallback& callback = manager->GetPageCallback();
    // A wizard step is found in the main window at firstIndex() plus the step. With a first index
    // of 1, step 0 stands at 1 and step 3 at 4.
    const int first = callback.firstIndex();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 0);
    EXPECT_EQ(Wizard().frame(), callback.page());
    // The new cover imported the album.
    EXPECT_EQ(narrow(Wizard().importedTitle()), "Summer Evenings");
    EXPECT_EQ(Wizard().importedItems().size(), 3u);
    EXPECT_EQ(callback.page()->GetPageTitle(), "What do you want to create?");
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    EXPECT_TRUE(window->GetButtonFlags() & wizard::kHelp);

    Click(wizard::kNext);
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 1);
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 1);
    EXPECT_EQ(callback.page()->GetPageTitle(), "Content");
    // The search starts at the page, so a list of the same name elsewhere in the window is not
    // found. A missing window or one of another class both give null.
    auto* const items =
        dynamic_cast<wxListCtrl*>(wxWindow::FindWindowByName("ced_items", callback.page()));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetItemCount(), 3);
    EXPECT_EQ(items->GetItemText(1), "02 Slow Tide.mp3");
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "host-cover-editor");

    Click(wizard::kNext);
    Click(wizard::kNext);
    // Step 3 from step 0: the page stands in four consecutive entries, the last one shown.
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 3);
    EXPECT_EQ(callback.lastIndex() - callback.firstIndex(), 3);
    // The entry before the wizard counts too: first is 1, so there are 5 entries, index 0 and the
    // wizard's 1 to 4.
    EXPECT_EQ(window->GetPageCount(), first + 4);
    // One page object stands in all four entries. A step therefore changes the window's index but
    // not its page pointer, and code that compares pages alone cannot tell the steps apart.
    for (int index = first; index <= first + 3; ++index) {
        EXPECT_EQ(window->GetPage(index), callback.page()) << index;
    }
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 3);
    // The history lists the indices left behind, without the current one: at index 4 it holds 0 to
    // 3.
    EXPECT_EQ(window->GetHistory(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(callback.GetTitlebarMode(*window), 2);

    // Back steps the wizard back.
    Click(wizard::kBack);
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 2);
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 2);
    EXPECT_EQ(callback.page()->GetPageTitle(), "Front cover");
    // The mode follows the step and not the page object, which is the same for both: 2 at step 3,
    // 1 again at step 2.
    EXPECT_EQ(callback.GetTitlebarMode(*window), 1);

    // On the last step Next goes; a step the wizard refuses keeps the page.
    Click(wizard::kNext);
    // The first click leads from step 2 to 3, the second to 4, the last step.
    Click(wizard::kNext);
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 4);
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack);
    Click(wizard::kBack);
    // Set only after Back, so that the wizard stands at step 3 where Next is offered again. The
    // refusal must hold both sides: the wizard stays at 3 and the window at first + 3, or the two
    // would drift apart.
    module->refuseNext = true;
    Click(wizard::kNext);
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 3);
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 3);
}

TEST_F(CoverEditorHostGui, AStepTheWizardTakesItselfMovesTheMainWindowWithItsHistory) {
    CCoverEditorManager* const manager = Start();
    ASSERT_NE(manager, nullptr) << allMessages();
    CCoverEditorPageCallback& callback = manager->GetPageCallback();
    const int first = callback.firstIndex();
    // No button is involved: the wizard moves itself from 0 to 3 and the window has to follow. The
    // history must come out as if Next had been clicked three times, so that Back still passes
    // through the steps that were jumped over.
    Wizard().jumpTo(3);
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 3);
    EXPECT_EQ(window->GetHistory(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    Wizard().jumpTo(1);
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 1);
    // A jump back cuts the history instead of adding to it. At index 2 only 0 and 1 remain, the
    // entries that lie before it.
    EXPECT_EQ(window->GetHistory(), (std::vector<std::int32_t>{0, 1}));
    // The entries stay: Next goes on to the next one.
    EXPECT_EQ(callback.lastIndex(), first + 3);
    Click(wizard::kNext);
    EXPECT_EQ(window->GetCurrentPageIndex(), first + 2);
    EXPECT_EQ(Wizard().getCurrentPageIndex(), 2);
}

TEST_F(CoverEditorHostGui, TheEditorIsSetUpOnceWithTheProgramsFoldersTextsAndOptions) {
    CCoverEditorManager* const manager = Start();
    ASSERT_NE(manager, nullptr) << allMessages();
    // Asserted, not just expected, since the checks below read what was recorded for this one
    // editor.
    ASSERT_EQ(module->editorsMade, 1);
    EXPECT_EQ(module->host, static_cast<ced::IParentApplication*>(manager));
    // The set-up runs in its order, init last.
    const std::vector<std::string> order = {"language",
                                            "userDataFolder",
                                            "userTemplatesFolder",
                                            "programFolder",
                                            "dataFolder",
                                            "skinFolder",
                                            "graphicsSkinFolder",
                                            "themesFolder",
                                            "userThemesFolder",
                                            "languageFolder",
                                            "setSkinProvider",
                                            "setShowMessageProvider",
                                            "setThemeDownloadTranslations",
                                            "themeDownloadUri",
                                            "themeDownloadData",
                                            "registryKey",
                                            "init"};
    // Guards the range below, as begin() plus 17 must not lie beyond the end. Further calls may
    // follow; only the first 17 are compared.
    ASSERT_GE(module->calls.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(module->calls.begin(), module->calls.begin() + order.size()),
              order);
    // at() throws when the setting was never made, which fails the test, whereas operator[] would
    // quietly insert an empty value.
    EXPECT_TRUE(narrow(module->settings.at("registryKey")).ends_with("\\covereditor"));
    EXPECT_TRUE(narrow(module->settings.at("skinFolder")).ends_with("covereditor/"));
    EXPECT_TRUE(narrow(module->settings.at("graphicsSkinFolder")).ends_with("graphics/"));
    // The theme server is a setting, empty by default: no address.
    EXPECT_EQ(module->settings.at("themeDownloadUri"), u"");
    const std::string product = narrow(module->settings.at("themeDownloadData"));
    // Each search starts where the one before it matched, so the members must appear in this
    // order. The values between them are not compared. Once one is missing, at is npos and the
    // searches after it fail as well.
    std::size_t at = 0;
    for (const char* member :
         {"{\"name\":\"", "\",\"version\":\"", "\",\"productcode\":\"", "\",\"language\":\""}) {
        at = product.find(member, at);
        EXPECT_NE(at, std::string::npos) << member << " in " << product;
    }
    EXPECT_EQ(module->themeTexts.size(), 7u);
    EXPECT_EQ(module->themeTexts.at(u"techtwskin.download"), u"Download");
    ASSERT_TRUE(module->messages);
    EXPECT_EQ(Wizard().flags(), static_cast<int>(app->GetFeatureSet().GetCoverEditorOptions()));

    // A second project and the theme notice use the same editor.
    app->CloseProject();
    ASSERT_EQ(Start(), manager);
    // With a theme reported as installed, MayStart() has to agree and leave the download count at
    // 1, while the number of editors made stays at 1 over both projects.
    module->themeInstalled = true;
    EXPECT_TRUE(manager->MayStart());
    EXPECT_EQ(module->themeDownloads, 1);
    EXPECT_EQ(module->editorsMade, 1);
}

TEST_F(CoverEditorHostGui, CoverProjectsAreSavedOpenedAndMarkedModified) {
    CCoverEditorManager* const manager = Start();
    ASSERT_NE(manager, nullptr) << allMessages();
    const std::string path = (m_folder / "Album.cedprj").string();
    manager->SetFileName(path);
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(manager->GetFileName(), path);
    // Reads the file from disk, so that the check does not rest on the answer of Save() alone.
    std::ifstream saved(path);
    std::string header;
    EXPECT_TRUE(std::getline(saved, header));
    EXPECT_EQ(header, "cedtest 1");

    // A change marks the project loaded and the application modified; the all-clear after a
    // save keeps it loaded.
    EXPECT_EQ(manager->GetStage(), 0);
    Wizard().edit();
    EXPECT_EQ(manager->GetStage(), 1);
    EXPECT_TRUE(app->IsProjectModified());
    // The two states part here: clearing the mark resets the application's modified state, but the
    // stage stays at 1.
    manager->setModified(false);
    EXPECT_EQ(manager->GetStage(), 1);
    EXPECT_FALSE(app->IsProjectModified());

    manager->SetFileName(path);
    EXPECT_TRUE(manager->Load());
    EXPECT_EQ(manager->GetStage(), 1);
    EXPECT_NE(module->wizard, nullptr);

    // A file that does not open: false, a wizard stays for the new project that follows.
    manager->SetFileName((m_folder / "missing.cedprj").string());
    EXPECT_FALSE(manager->Load());
    // The successful load before left the stage at 1, so the 0 shows that a failed load sets it
    // back.
    EXPECT_EQ(manager->GetStage(), 0);
    EXPECT_NE(module->wizard, nullptr);

    // The discard question is the wizard's.
    module->maySaveChanges = false;
    EXPECT_FALSE(manager->MayDiscard());
    EXPECT_FALSE(app->ConfirmNewProject());
    module->maySaveChanges = true;
    EXPECT_TRUE(manager->MayDiscard());

    const std::vector<kelvat::SFileType> types = manager->GetFileTypes(nullptr);
    // Must hold before types[0] is read.
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].description.toStdString(), "Quilmont CoverEditor Files");
}

TEST_F(CoverEditorHostGui, NewContentClosesTheWizardThatReadsTheOldOne) {
    CCoverEditorManager* const manager = Manager();
    ASSERT_NE(manager, nullptr);
    manager->SetContentProvider(albumContent());
    ASSERT_EQ(Start(), manager);
    const ced::IContentProvider* const old = manager->GetContentProvider();
    EXPECT_EQ(Wizard().currentProvider(), old);
    // Kept only for the failure message; after the next call the pointer may no longer be
    // followed.
    CTestWizard* const before = module->wizard;
    // Replacing the target provider is enough to close the wizard. From here to NewProject() the
    // Wizard() helper must not be used.
    manager->SetTargetProvider(albumContent());
    EXPECT_EQ(module->wizard, nullptr) << before;
    manager->SetContentProvider(nullptr);
    EXPECT_EQ(manager->GetContentProvider(), nullptr);
    EXPECT_NE(manager->GetTargetProvider(), nullptr);
    manager->NewProject();
    ASSERT_NE(module->wizard, nullptr);
    // The two providers reach the wizard separately: with the content taken away the current one
    // is null, while the last one is still the target set above.
    EXPECT_EQ(Wizard().currentProvider(), nullptr);
    EXPECT_EQ(Wizard().lastProvider(), manager->GetTargetProvider());
}

// The function is static and works on flags alone, so this needs neither the fixture nor a window.
// wxYES_NO gains the information icon, while wxYES_NO with wxICON_QUESTION comes back unchanged.
TEST(CoverEditorMessages, AStyleWithoutIconShowsTheInformationIcon) {
    using CProvider = CCoverEditorManager::CShowMessageProvider;
    const struct {
        long style;
        long shown;
    } cases[] = {
        {wxOK, wxOK | wxICON_INFORMATION},
        {wxYES_NO, wxYES_NO | wxICON_INFORMATION},
        {wxYES_NO | wxICON_QUESTION, wxYES_NO | wxICON_QUESTION},
        {wxOK | wxICON_ERROR, wxOK | wxICON_ERROR},
        {wxOK | wxICON_WARNING, wxOK | wxICON_WARNING},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(CProvider::withDefaultIcon(row.style), row.shown) << row.style;
    }
}

// -- Content --

struct SEntryFacts {
    // The content's kind as a number. The expected tables use 0 for the music disc, 1 for the
    // plain data disc and 3 for backup rules and the encrypted disc.
    int kind;
    std::string title;
    std::string displayName;
    std::string file;
};

// Copies what the interface answers item by item into plain values, so that a whole content
// compares with a table in one check, including the number and order of the items.
std::vector<SEntryFacts> factsOf(const ced::IContentProvider& content) {
    std::vector<SEntryFacts> facts;
    for (int i = 0; i < content.getItemCount(); ++i) {
        facts.push_back({content.getItemKind(i), narrow(content.getItemTitle(i)),
                         narrow(content.getItemDisplayName(i)), narrow(content.getItemFile(i))});
    }
    return facts;
}

// Comparing two vectors of facts needs this operator. It has to stand in the namespace of
// SEntryFacts, where argument-dependent lookup finds it from inside the standard library.
bool operator==(const SEntryFacts& a, const SEntryFacts& b) {
    return a.kind == b.kind && a.title == b.title && a.displayName == b.displayName &&
           a.file == b.file;
}

// GoogleTest prints values through this operator; without it a failed comparison would show raw
// bytes in place of the four fields.
std::ostream& operator<<(std::ostream& out, const SEntryFacts& facts) {
    return out << facts.kind << " [" << facts.title << "] [" << facts.displayName << "] ["
               << facts.file << "]";
}

// Callers pass get() of the returned temporary straight into a call. The temporary lives to the
// end of that full expression, so the pointer holds during the call but must not be stored by the
// caller.
vorx::Ref<vorx::IString> engineText(const std::string& text) {
    return vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(text.c_str(), -1));
}

// A data project labelled "ROAD TRIP" with two songs and a folder in its root.
vorx::Ref<vorx::IProject> musicProject(CKelvadApp& app) {
    vorx::IInterface* raw = nullptr;
    const auto& create = app.GetEngine().Entries().Project_CreateDataProject;
    // The entry point itself may be absent, so it is tested before it is called. This failure and
    // the missing interfaces below give an empty reference, on which the test asserts.
    if (!create || !create(vorx::kIdDataProject, &raw)) {
        return {};
    }
    const auto project = vorx::Ref<vorx::IInterface>::adopt(raw);
    const auto data = vorx::query<vorx::IDataProject>(project.get(), vorx::kIdDataProject);
    if (!data) {
        return {};
    }
    const auto component = vorx::Ref<vorx::IDataComponent>::adopt(data->GetDataComponent());
    if (!component) {
        return {};
    }
    component->SetLabel(engineText("ROAD TRIP").get());
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(component->GetRootDirectory());
    for (const char* song : {"Open Road.mp3", "Night Drive.mp3"}) {
        const std::string source = std::string("file:///home/ann/Music/") + song;
        vorx::Ref<vorx::IDataNode>::adopt(root->AddFile(
            engineText(song).get(), engineText(song).get(), engineText(source).get(), 4000));
    }
    // A folder counts as an entry like the songs, so the covers are expected to list three items,
    // with this one last.
    vorx::Ref<vorx::IDataDirectory>::adopt(
        root->CreateDirectory(engineText("Extras").get(), engineText("Extras").get(), nullptr));
    return vorx::query<vorx::IProject>(project.get(), vorx::kIdProject);
}

// The rules are expected to show up on the cover in the order of these calls. Recursion is on
// unless the caller turns it off, which changes the wording of a folder's entry.
void addBackupRule(bckprj::IIncExcListGenerator& rules, const std::string& base, bool including,
                   bool recursive = true) {
    const vanto::P<bckprj::IIncExcListRule> rule = rules.createRule();
    rule->getFilter()->setBaseUri(bckprj::createUri(base).get());
    rule->getFilter()->setIncluding(including);
    rule->setIncludeRecursive(recursive);
    rules.insertRule(*rule, -1);
}

TEST_F(CoverEditorHostGui, TheBuildersTellTheCoversWhatIsOnTheDisc) {
    const vorx::Ref<vorx::IProject> music = musicProject(*app);
    ASSERT_TRUE(music);
    const auto rules = bckprj::makeObject<bckprj::CIncExcListGenerator>();
    addBackupRule(*rules, "file:///home/ann/Photos/", true);
    addBackupRule(*rules, "file:///home/ann/Letters/", true, false);
    // Has the same flags as the Letters rule and differs in having no trailing slash: Letters
    // becomes a sentence about a folder, this one is shown as the bare path.
    addBackupRule(*rules, "file:///home/ann/notes.txt", true, false);
    // Exclusions get no entry of their own. Five rules give three entries, and the two exclusions
    // together add one sentence to the entry of Photos, the folder they lie in; Letters is left as
    // it is.
    addBackupRule(*rules, "file:///home/ann/Photos/raw/", false);
    addBackupRule(*rules, "file:///home/ann/Photos/tmp/", false);
    const std::string excluded = " Some files and folders are excluded.";

    // The unique_ptr makes a case movable but not copyable, which is why the loop below takes each
    // row by reference.
    struct SCase {
        const char* name;
        std::unique_ptr<CCoverEditorContentProvider> content;
        int type;
        std::string title;
        std::vector<SEntryFacts> entries;
    };
    // The first two rows are built from the same project and differ only in the subtype argument.
    // It decides the content type and also the kind of each entry, the folder included: 0 in the
    // first row, 1 in the second.
    SCase cases[] = {
        {"music data disc",
         buildEngineCoverContent(*music, "project.subtype.mp3", u"Data-%MEDIUMTYPE%"),
         CCoverEditorContentProvider::kAudio,
         "ROAD TRIP",
         {{0, "", "Open Road.mp3", "/home/ann/Music/Open Road.mp3"},
          {0, "", "Night Drive.mp3", "/home/ann/Music/Night Drive.mp3"},
          {0, "", "Extras", ""}}},
        {"plain data disc",
         buildEngineCoverContent(*music, "", u"Data-%MEDIUMTYPE%"),
         CCoverEditorContentProvider::kData,
         "ROAD TRIP",
         {{1, "", "Open Road.mp3", "/home/ann/Music/Open Road.mp3"},
          {1, "", "Night Drive.mp3", "/home/ann/Music/Night Drive.mp3"},
          {1, "", "Extras", ""}}},
        {"backup rules",
         buildBackupCoverContent(*rules, u"Ann's files", u"Backup archive"),
         CCoverEditorContentProvider::kBackup,
         "Ann's files",
         {{3, "All Files and Folders in /home/ann/Photos/." + excluded, "", "/home/ann/Photos/"},
          {3, "All Files in /home/ann/Letters/, but not the contents of its subfolders.", "",
           "/home/ann/Letters/"},
          {3, "/home/ann/notes.txt", "", "/home/ann/notes.txt"}}},
        {"encrypted disc",
         buildEncryptedDiscCoverContent(u"Image 28.12.26 21:40", u"Data"),
         CCoverEditorContentProvider::kVideo,
         "Image 28.12.26 21:40",
         {{3, "Encrypted data disc", "", ""}}},
    };
    for (const SCase& row : cases) {
        // Stops the test before a missing content is dereferenced in the checks that follow.
        ASSERT_NE(row.content, nullptr) << row.name;
        EXPECT_EQ(row.content->getContentType(), row.type) << row.name;
        EXPECT_EQ(narrow(row.content->getTitle()), row.title) << row.name;
        EXPECT_EQ(factsOf(*row.content), row.entries) << row.name;
    }
    // The sizes and durations the editor reads: known sizes, no duration on a data disc.
    const auto& disc = *cases[0].content;
    // Item 0 is "Open Road.mp3", and 4000 is the size it was added with in musicProject(); no such
    // file has to exist on disk.
    EXPECT_EQ(disc.getItemSize(0), 4000);
    EXPECT_EQ(disc.getItemDuration(0), -1.0);
    EXPECT_EQ(disc.getItemBitmap(0), nullptr);
    // The placeholder is expected to pass through the builder unreplaced.
    EXPECT_EQ(narrow(disc.getProjectName()), "Data-%MEDIUMTYPE%");
}

// Dialogs are answered with the test's answer, unseen.
class CAnswerDialogs : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so dialogs are answered just as long as
    // this object is in scope.
    explicit CAnswerDialogs(int answer) : answer(answer) { Register(); }
    ~CAnswerDialogs() override { Unregister(); }
    // Any result other than wxID_NONE makes wxWidgets skip the dialog and hand this value back
    // from ShowModal(). Without that the test would wait for a user.
    int Enter(wxDialog*) override {
        ++opened;
        return answer;
    }
    void Exit(wxDialog*) override {}
    int answer;
    int opened = 0;
};

// The disc whose content the editor imports is known to it by the folder the system mounted
// the medium of the chosen drive at.
TEST_F(CoverEditorHostGui, TheDiscToImportIsTheFolderItsMediumIsMountedAt) {
    CCoverEditorManager* const manager = Manager();
    ASSERT_NE(manager, nullptr);
    const auto drive = vorx::Ref<vorx::IDrive>::adopt(app->GetEngineManager()->GetDrive(
        static_cast<std::int32_t>(pelk2::testsupport::kDvdPlusRwWithData)));
    ASSERT_TRUE(drive);
    app->SetCurrentDrive(drive);
    vanto::win32::MountEntry other;
    other.source = "/dev/sdc1";
    other.mountPoint = "/media/ann/STICK";
    other.fsType = "vfat";
    vanto::win32::MountEntry disc;
    // Taken from the drive itself, so that the entry names the same device the manager will look
    // for. The stick's entry names another device and has to be passed over.
    disc.source = vorx::readDriveInfo(drive.get()).driveText;
    disc.mountPoint = "/media/ann/HOLIDAY 2026";
    disc.fsType = "udf";
    // An empty device text would make the match below meaningless, so the test ends here in that
    // case.
    ASSERT_FALSE(disc.source.empty());
    CAnswerDialogs dialogs(wxID_OK);
    std::vector<vanto::win32::MountEntry> mounts;
    // Captured by reference: the assignments to mounts below change what the manager reads at its
    // next call, without setting the source again. The vector has to live as long as the manager
    // may ask.
    manager->SetMountTableSource([&mounts] { return mounts; });

    mounts = std::vector<vanto::win32::MountEntry>{other, disc};
    // The folder comes back with a slash at its end that the mount entry does not have.
    EXPECT_EQ(narrow(manager->selectDrive()), "/media/ann/HOLIDAY 2026/");
    EXPECT_EQ(dialogs.opened, 1);
    // A medium the system has not mounted holds nothing to import; the user is told why.
    mounts = std::vector<vanto::win32::MountEntry>{other};
    // Emptied so that the count below covers this attempt alone.
    app->shown.clear();
    EXPECT_TRUE(manager->selectDrive().empty());
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_NE(app->shown.back().find("not mounted"), std::string::npos) << app->shown.back();
    // Cancelled: nothing, and nothing said.
    mounts = std::vector<vanto::win32::MountEntry>{other, disc};
    // The disc is mounted again, so the empty answer can only come from the cancelled dialog.
    dialogs.answer = wxID_CANCEL;
    EXPECT_TRUE(manager->selectDrive().empty());
    // Still the one message from the attempt before.
    EXPECT_EQ(app->shown.size(), 1u);
}

}  // namespace
