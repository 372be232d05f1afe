// The autorun host in the main window over the program's application and the test autorun
// module: pages and their texts, the two modes and where Next and Back lead, the project kept
// in the project file's resources, and the module's start files in the engine's data project
// for a write.
#include <gtest/gtest.h>

#include <wx/hyperlink.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "aed/testmodule/TestModule.h"
#include "kelvad/app/WxAutoStartModePage.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/AutoStartManager.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/modulehost/tests/HostTestSupport.h"
#include "kelvad/modulehost/tests/StandInPages.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/String.h"
#include "vanto/win32/Registry.h"
#include "vorx/Project.h"

namespace {

namespace fs = std::filesystem;
using AutorunProject = aed::data::CProject;
using kelvat::CAutoStartManager;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int32_t kAutorunType = 25;

// Fixture shared by the tests. The constructor prepares a clean start, Start() then opens the
// project and returns its host, and the remaining helpers either drive the window or read the
// engine's volume and data project directly. Reading the engine directly lets a test compare the
// host's claims with what is really stored. The window, the application and the work folder come
// from CHostWindow.
class AutoStartHostGui : public ::testing::Test, public modulehosttest::CHostWindow {
protected:
    AutoStartHostGui() : CHostWindow(CFeatureSet::ThisBuild(), "autostart-host-") {
        // The remembered mode of an earlier test of the program is forgotten.
        vanto::win32::RegistryPath path =
            vanto::win32::splitRegistryPath(vanto::String(app->GetRegistryKeyText().c_str()));
        // The type name and the ModePage suffix are split into levels and appended one by one,
        // because the registry object takes a path as a list of levels and not as one string with
        // backslashes.
        for (const vanto::String& level : vanto::win32::splitRegistryPath(
                 app->GetProjectTypeName(kAutorunType) + vanto::String(u"\\ModePage"))) {
            path.push_back(level);
        }
        // Without this removal the outcome would depend on test order: BothModesByClicks ends with
        // the extended mode remembered, while the resources test expects its first project to be
        // in the simple format.
        vanto::globalObject<vanto::win32::CRegistry>()->removeValue(
            vanto::win32::RegistryRoot::kCurrentUser, path, vanto::String(u"FormatType"));
        // The module gets a work folder inside the fixture's own folder, which the base class has
        // already set up here. It has to be installed before Start(), since the host is created
        // there and the tests expect it to use this module.
        module =
            aed::testmodule::installTestModule(wxString::FromUTF8((m_folder / "work").string()));
    }
    // A destructor body runs before members and base classes are destroyed, so the module is
    // uninstalled while the base's window and application still exist.
    ~AutoStartHostGui() override { aed::testmodule::uninstallTestModule(); }

    // Starts an autostart project and answers its host.
    CAutoStartManager* Start() {
        modulehosttest::registerStandInPages(*app, kAutorunType);
        STaskRequest request{kAutorunType, 1, u"tw.mainmenu.filesfolders.autorun", 0};
        // EXPECT and not ASSERT, because ASSERT macros only work in functions that return void. A
        // failed start is therefore recorded here, and the caller stops on its own null check.
        EXPECT_TRUE(app->StartProject(kAutorunType, 1, {}, 0, request)) << allMessages();
        yieldToEvents();
        // Makes sure the data project and its volume exist, which Root(), Data() and FileSystems()
        // read later.
        app->EnsureDataProjectAndVolume();
        // The result is null when the current project manager is of another class, so each test
        // asserts it before use. The pointer does not own the host.
        return dynamic_cast<CAutoStartManager*>(app->GetWxProjectManager().get());
    }
    // Polls for the page change and gives up at the limit. It returns false then, so the calling
    // test decides whether to stop; the index is the main window's, not the host's page number.
    bool WaitForIndex(int index) {
        return insertpagestest::waitUpTo(8000,
                                         [&] { return window->GetCurrentPageIndex() == index; });
    }
    // The mode page's radio button of the mode, clicked.
    void ChooseMode(CAutoStartManager& host, bool simple) {
        std::vector<wxRadioButton*> buttons;
        for (wxWindow* child : host.GetModePanel()->GetChildren()) {
            if (auto* const button = dynamic_cast<wxRadioButton*>(child)) {
                buttons.push_back(button);
            }
        }
        // A failed ASSERT leaves only this helper, not the test that called it. The count also
        // guards the indexing below, which relies on there being exactly two buttons.
        ASSERT_EQ(buttons.size(), 2u);
        // The menu's choice comes first in the form, the autoplay's second.
        wxRadioButton* const chosen = buttons[simple ? 1 : 0];
        // Setting the value from code does not make wxWidgets send an event, so the click is
        // completed by building the radio button event by hand and passing it to the button's
        // handler.
        chosen->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, chosen->GetId());
        event.SetEventObject(chosen);
        event.SetInt(1);
        chosen->GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }
    // Looks only below the given parent, which matters because names repeat: both the simple and
    // the editor panel have a TitleText. The result is null when nothing has that name or the
    // window is not a T.
    template <class T>
    T* find(wxWindow* parent, const char* name) {
        return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
    }
    // Pending events are handled first, so the picture shows the window after its outstanding
    // repaints.
    void shoot(const std::string& name) {
        yieldToEvents();
        saveScreenshot(captureWindow(*window), name);
    }
    // Gives an empty reference when the project has no volume; callers assert it before use.
    vorx::Ref<vorx::IDirectory> Root() {
        const auto volume =
            vorx::query<vorx::IVolume>(app->GetProjectVolume().get(), vorx::kIdVolume);
        return volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                      : vorx::Ref<vorx::IDirectory>();
    }
    // Reaches the data component through the engine project in the application's state, not
    // through the volume as Root() does. Empty when the engine project offers no data project
    // interface.
    vorx::Ref<vorx::IDataComponent> Data() {
        const auto data = vorx::query<vorx::IDataProject>(
            app->GetProjectState().engineProject.get(), vorx::kIdDataProject);
        return data ? vorx::Ref<vorx::IDataComponent>::adopt(data->GetDataComponent())
                    : vorx::Ref<vorx::IDataComponent>();
    }
    std::vector<std::string> FileSystems() {
        std::vector<std::string> names;
        const auto data = Data();
        // The loop condition also tests the component, so a missing one gives an empty list. The
        // names keep the engine's order, which makes a comparison of two lists check the order as
        // well.
        for (std::int32_t i = 0; data && i < data->GetFilesystemCount(); ++i) {
            names.push_back(
                vanto::String(
                    vorx::Ref<vorx::IString>::adopt(data->GetFilesystem(i))->GetWideText())
                    .toStdString());
        }
        return names;
    }
    // The tree below the folder; the nodes the autorun host added end in "*".
    std::vector<std::string> Names(vorx::IDirectory& folder, const std::string& prefix = "") {
        // Walks the tree depth first and returns full paths, such as "autorun/readme.txt" for a
        // file in the folder "autorun". A folder is listed itself and then its contents.
        std::vector<std::string> names;
        const auto children = vorx::Ref<vorx::IEnum>::adopt(folder.Enumerate(vorx::kEnumAll));
        while (children && children->HasMore()) {
            const auto node = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
            const auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
            const std::string text = prefix + vanto::String(name->GetWideText()).toStdString();
            // Ownership is read from the node's tag. A node without the IP2VNode interface, or
            // with another tag, counts as not added by the host and gets no star.
            const auto own = vorx::query<IP2VNode>(node.get(), kIdP2VNode);
            names.push_back(text +
                            (own && own->GetTag() == CAutoStartManager::kOwnerTag ? "*" : ""));
            if (const auto inner = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
                for (const std::string& child : Names(*inner, text + "/")) {
                    names.push_back(child);
                }
            }
        }
        // Sorting makes the result independent of the engine's enumeration order, so whole trees
        // can be compared with ==. The order is by character code: '.' comes before '/', which
        // puts "autorun.inf" ahead of "autorun/menu.xml".
        std::sort(names.begin(), names.end());
        return names;
    }
    // The stream is made by the engine from a file URL, so the path has to name an existing file;
    // the tests create theirs with write() first.
    vorx::Ref<vorx::IReadStream> SourceOf(const std::string& path) {
        const auto manager = volumes::engineManager();
        const auto creator =
            vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
        return vorx::Ref<vorx::IReadStream>::adopt(
            creator->CreateReadStream(volumes::makeText("file://" + path).get(), 256));
    }
    // Searches the direct children only, by exact name, and returns an empty reference when there
    // is none.
    vorx::Ref<vorx::INode> Child(vorx::IDirectory& folder, const std::string& name) {
        const auto children = vorx::Ref<vorx::IEnum>::adopt(folder.Enumerate(vorx::kEnumAll));
        while (children && children->HasMore()) {
            auto node = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
            if (vanto::String(vorx::Ref<vorx::IString>::adopt(node->GetName())->GetWideText())
                    .toStdString() == name) {
                return node;
            }
        }
        return {};
    }

    // The test keeps its own reference to the installed module, to read what the host did with it,
    // such as the settings key and the number of previews.
    std::shared_ptr<aed::testmodule::CTestModule> module;
};

TEST_F(AutoStartHostGui, PagesTheirTextsAndTheModulesSetUp) {
    CAutoStartManager* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    EXPECT_TRUE(module->isInitialised());
    EXPECT_TRUE(module->settingsKey().EndsWith("\\autoruneditor")) << module->settingsKey();
    EXPECT_EQ(host->GetPageCount(), 5);
    // With five pages the valid numbers are 0 to 4, so 5 and -1 are the nearest values outside the
    // range on either side. Both must give null.
    EXPECT_EQ(host->GetPage(5), nullptr);
    EXPECT_EQ(host->GetPage(-1), nullptr);
    EXPECT_EQ(host->GetFirstPageIndex(), 1);
    EXPECT_EQ(host->GetResumePageIndex(), -1);
    EXPECT_EQ(host->GetRepeatPageIndex(), -1);
    // What one host page should report. The hint and themesLink fields are used only for pages
    // that have a wizard panel.
    struct SCase {
        int index;
        const char* title;
        const char* help;
        const char* hint;
        bool themesLink;
    };
    const SCase cases[] = {
        {CAutoStartManager::kModePage, "Select Mode of Autostart", "#550", "", false},
        {CAutoStartManager::kStartPage, "Start page", "#570", "How do you want to start?", false},
        {CAutoStartManager::kSimplePage, "Start page", "#560", "How do you want to start?", false},
        {CAutoStartManager::kSplashPage, "Create Splash", "#580",
         "Define how to look the splash screen.", true},
        {CAutoStartManager::kEditorPage, "Edit Design", "#590", "Edit the design.", true},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.index);
        ASSERT_NE(host->GetPage(row.index), nullptr);
        // Title and help topic are answered for the current page, so each page has to be made
        // current before it is asked.
        ASSERT_TRUE(host->SetCurrentPage(host->GetPage(row.index), true));
        EXPECT_EQ(host->GetPageTitle(), row.title);
        EXPECT_EQ(host->GetHelpTopic(), row.help);
        EXPECT_EQ(host->GetPageSubtitle(), "");
        // A page for which the host returns no panel skips these checks. For the others the hint
        // is compared twice, once as the panel's value and once as the text in its label.
        if (aed::CWizardPage* const panel = host->GetPanel(row.index)) {
            EXPECT_EQ(panel->getHint(), row.hint);
            EXPECT_EQ(find<wxStaticText>(panel, "HintLabel")->GetLabel(), row.hint);
            if (row.themesLink) {
                // No theme downloads inside the program.
                EXPECT_FALSE(find<wxWindow>(panel, "MoreThemesHyperlink")->IsShown());
            }
        }
    }
    // With no current page the texts are empty instead of staying at those of the last page.
    ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
    EXPECT_EQ(host->GetPageTitle(), "");
    EXPECT_EQ(host->GetHelpTopic(), "");
    // The editor's tools are on the host page's tool bar.
    CWxMainPage* const editor = host->GetHostPage(CAutoStartManager::kEditorPage);
    ASSERT_NE(editor->GetToolBar(), nullptr);
    EXPECT_NE(editor->GetToolBar()->FindById(aed::testmodule::CTestModule::kPreviewTool), nullptr);
    // A main-window command goes to the start, splash and editor panels only.
    ASSERT_TRUE(host->SetCurrentPage(host->GetPage(CAutoStartManager::kEditorPage), true));
    // Of the three commands here only this one may reach the module: 6201 is refused on the editor
    // page, and the preview command is refused on the mode page. That is why the preview count
    // afterwards is exactly 1.
    EXPECT_TRUE(host->OnCommand(aed::testmodule::CTestModule::kPreviewTool, 0));
    EXPECT_FALSE(host->OnCommand(6201, 0));
    ASSERT_TRUE(host->SetCurrentPage(host->GetPage(CAutoStartManager::kModePage), true));
    EXPECT_FALSE(host->OnCommand(aed::testmodule::CTestModule::kPreviewTool, 0));
    EXPECT_EQ(module->previews, 1);
    // Exit stays off; Back and Next follow the module while a page is current.
    EXPECT_FALSE(host->IsButtonEnabled(1));
    ASSERT_TRUE(host->SetCurrentPage(host->GetPage(CAutoStartManager::kSimplePage), true));
    // Switching Next off affects button 4 and leaves Back, button 2, alone. It also does not
    // outlast the page: once the editor page is current, button 4 is on again.
    host->EnableNext(false);
    EXPECT_FALSE(host->IsButtonEnabled(4));
    EXPECT_TRUE(host->IsButtonEnabled(2));
    ASSERT_TRUE(host->SetCurrentPage(host->GetPage(CAutoStartManager::kEditorPage), true));
    EXPECT_TRUE(host->IsButtonEnabled(4));
}

// The mode page's choice and where Next and Back lead from each page (main-window indexes: 1
// add files, 2 mode, 3 start, 4 simple, 5 splash, 6 editor, 7 the disc pages).
TEST_F(AutoStartHostGui, TheModesLeadThroughThePages) {
    CAutoStartManager* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    ClickNext();
    ASSERT_TRUE(WaitForIndex(2)) << window->GetCurrentPageIndex() << allMessages();
    ASSERT_EQ(window->GetCurrentMainPage(), host->GetPage(CAutoStartManager::kModePage));

    // The project's format before the mode page is entered, the choice made there, and the format
    // expected once the page is left.
    struct SChoice {
        int format;
        bool simple;
        int result;
    };
    // Choosing the extended mode replaces only the simple format, which becomes kFormatAutorun;
    // HTML and both gadget formats are kept. Choosing the simple mode gives kFormatSimple whatever
    // was there before.
    const SChoice choices[] = {
        {AutorunProject::kFormatSimple, false, AutorunProject::kFormatAutorun},
        {AutorunProject::kFormatHtml, false, AutorunProject::kFormatHtml},
        {AutorunProject::kFormatGadget, false, AutorunProject::kFormatGadget},
        {AutorunProject::kFormatGadgetWpf, false, AutorunProject::kFormatGadgetWpf},
        {AutorunProject::kFormatAutorun, true, AutorunProject::kFormatSimple},
        {AutorunProject::kFormatGadget, true, AutorunProject::kFormatSimple},
    };
    for (const SChoice& row : choices) {
        SCOPED_TRACE(testing::Message() << "format " << row.format << " simple " << row.simple);
        // The order matters. The mode page takes its choice from the project when it is entered
        // and writes it back when it is left, so the format is set while no page is current.
        // Otherwise leaving the page could overwrite the row's value.
        ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
        host->GetProject().setFormat(row.format);
        ASSERT_TRUE(host->SetCurrentPage(host->GetPage(CAutoStartManager::kModePage), true));
        EXPECT_EQ(host->GetModePanel()->getMode(), row.format == AutorunProject::kFormatSimple);
        host->GetModePanel()->setMode(row.simple);
        // Leaving the page is what applies the choice to the project; setMode alone changes only
        // the panel.
        ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
        EXPECT_EQ(host->GetProject().getFormat(), row.result);
        EXPECT_EQ(host->isSimpleMode(), row.result == AutorunProject::kFormatSimple);
    }
    // These are main-window indexes: the simple page is 4 and the editor page is 6.
    EXPECT_EQ(host->simpleModeLastPage(), 4);
    EXPECT_EQ(host->extendedModeLastPage(), 6);

    // The page is the host's number, while next and back are main-window indexes.
    struct SCase {
        int page;
        int format;
        int next;
        int back;
    };
    // Following the next column gives the path of each format: simple goes 2, 4, 7; autorun goes
    // 2, 3, 5, 6, 7; HTML leaves out the splash page and goes 2, 3, 6, 7. Pages that are not on a
    // format's path still have to lead back onto it, for example the start page in the simple
    // format, whose Next is 4.
    const SCase cases[] = {
        {CAutoStartManager::kModePage, AutorunProject::kFormatSimple, 4, 1},
        {CAutoStartManager::kStartPage, AutorunProject::kFormatSimple, 4, 2},
        {CAutoStartManager::kSimplePage, AutorunProject::kFormatSimple, 7, 2},
        {CAutoStartManager::kSplashPage, AutorunProject::kFormatSimple, 7, 4},
        {CAutoStartManager::kEditorPage, AutorunProject::kFormatSimple, 7, 4},
        {CAutoStartManager::kModePage, AutorunProject::kFormatAutorun, 3, 1},
        {CAutoStartManager::kStartPage, AutorunProject::kFormatAutorun, 5, 2},
        {CAutoStartManager::kSimplePage, AutorunProject::kFormatAutorun, 5, 2},
        {CAutoStartManager::kSplashPage, AutorunProject::kFormatAutorun, 6, 3},
        {CAutoStartManager::kEditorPage, AutorunProject::kFormatAutorun, 7, 5},
        {CAutoStartManager::kModePage, AutorunProject::kFormatHtml, 3, 1},
        {CAutoStartManager::kStartPage, AutorunProject::kFormatHtml, 6, 2},
        {CAutoStartManager::kSimplePage, AutorunProject::kFormatHtml, 6, 2},
        {CAutoStartManager::kSplashPage, AutorunProject::kFormatHtml, 6, 3},
        {CAutoStartManager::kEditorPage, AutorunProject::kFormatHtml, 7, 3},
        {CAutoStartManager::kEditorPage, AutorunProject::kFormatGadgetWpf, 7, 3},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "page " << row.page << " format " << row.format);
        ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
        host->GetProject().setFormat(row.format);
        ASSERT_TRUE(host->SetCurrentPage(host->GetPage(row.page), true));
        EXPECT_EQ(host->GetNextPageIndex(false), row.next);
        EXPECT_EQ(host->GetPreviousPageIndex(), row.back);
        // Entering a page and asking for its neighbours must not change the format.
        EXPECT_EQ(host->GetProject().getFormat(), row.format);
    }
    ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
    // Without a current page there is no neighbour in either direction, which is reported as -1.
    EXPECT_EQ(host->GetNextPageIndex(false), -1);
    EXPECT_EQ(host->GetPreviousPageIndex(), -1);
}

TEST_F(AutoStartHostGui, TheProjectTravelsInTheProjectFilesResources) {
    CAutoStartManager* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    vorx::Ref<vorx::IProject> engine = app->GetProjectState().engineProject;
    ASSERT_TRUE(engine);
    // A fresh installation starts in the simple mode.
    EXPECT_EQ(host->GetProject().getFormat(), AutorunProject::kFormatSimple);
    // The current page is left before the project is edited, because a page may write its own
    // values into the project on leaving, as the mode page does with the format.
    ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
    AutorunProject& project = host->GetProject();
    project.setFormat(AutorunProject::kFormatAutorun);
    // The accented letters check that the title survives the way through the stored XML.
    project.setTitle(wxString::FromUTF8("Fête à Zürich"));
    project.setSplashText("Welcome");
    // The background is the only picture set, so the attachments archive should hold exactly one
    // entry; the zip check below counts on that.
    wxImage picture(12, 8);
    picture.SetRGB(wxRect(0, 0, 12, 8), 10, 200, 40);
    project.setBackground(wxBitmap(picture));
    project.setModified(true);
    ASSERT_TRUE(host->SaveProject());
    EXPECT_FALSE(host->IsModified());

    std::vector<std::uint8_t> xml;
    std::vector<std::uint8_t> zip;
    ASSERT_TRUE(engine->GetResource(volumes::makeText("AED_RESSOURCE_XML").get(), xml));
    ASSERT_TRUE(engine->GetResource(volumes::makeText("AED_RESSOURCE_ATTACHMENTS").get(), zip));
    // The resources are written to files because the checks are done by outside tools, independent
    // of the program's own reader.
    const std::string xmlPath = write("resource.xml", std::string(xml.begin(), xml.end()));
    const std::string zipPath = write("resource.zip", std::string(zip.begin(), zip.end()));
    EXPECT_EQ(modulehosttest::runTool("xmllint --noout '" + xmlPath + "'"), "");
    // testzip returns None when every entry's checksum is right. The script's exit value is
    // therefore 0 only for an intact archive with one entry.
    EXPECT_EQ(modulehosttest::runTool(
                  "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                  "sys.exit(z.testzip() is not None or len(z.namelist()) != 1)\" '" +
                  zipPath + "'"),
              "");
    EXPECT_NE(std::string(xml.begin(), xml.end()).find("<aedManager>"), std::string::npos);

    // Closing empties the project, shown by the blank title, so the values found after the load
    // can only come from the resources.
    host->CloseProject();
    EXPECT_EQ(host->GetProject().getTitle(), "");
    // The second round loads over a project that is already loaded and must give the same result,
    // with nothing doubled or lost.
    for (int i = 0; i < 2; ++i) {
        host->LoadProject(STaskRequest{kAutorunType, 1, u"tw.mainmenu.filesfolders.autorun", 0});
        EXPECT_EQ(host->GetProject().getFormat(), AutorunProject::kFormatAutorun);
        EXPECT_EQ(host->GetProject().getTitle(), wxString::FromUTF8("Fête à Zürich"));
        EXPECT_EQ(host->GetProject().getSplashText(), "Welcome");
        EXPECT_TRUE(host->GetProject().getBackground().IsOk());
        // The panels and the mode page show what was loaded.
        EXPECT_EQ(find<wxTextCtrl>(host->GetPanel(CAutoStartManager::kSplashPage), "SplashText")
                      ->GetValue(),
                  "Welcome");
        EXPECT_FALSE(host->GetModePanel()->getMode());
    }

    // Without stored resources the remembered mode is the format.
    engine->SetResource(volumes::makeText("AED_RESSOURCE_XML").get(), nullptr, 0, 0);
    host->CloseProject();
    host->LoadProject(STaskRequest{kAutorunType, 1, u"tw.mainmenu.filesfolders.autorun", 0});
    // The fixture cleared the remembered mode, so the autorun format found here was remembered
    // during this test. The title is not remembered and is empty.
    EXPECT_EQ(host->GetProject().getFormat(), AutorunProject::kFormatAutorun);
    EXPECT_EQ(host->GetProject().getTitle(), "");

    // A damaged XML is reported and a new project starts.
    const std::string broken = "<aedManager><project format=";
    engine->SetResource(volumes::makeText("AED_RESSOURCE_XML").get(),
                        reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size(), 0);
    // The number of messages is taken first, so that a message shown earlier cannot pass for the
    // report about the damaged XML.
    const std::size_t before = app->shown.size();
    host->LoadProject(STaskRequest{kAutorunType, 1, u"tw.mainmenu.filesfolders.autorun", 0});
    ASSERT_GT(app->shown.size(), before);
    EXPECT_NE(app->shown.back().find("damaged"), std::string::npos);
    EXPECT_EQ(host->GetProject().getTitle(), "");
}

// The module's start files go into the data volume for the write, on UDF 1.02; afterwards
// every node the host added is gone (also below the root), the user's file of a start file's
// name is back and the project's file systems are as they were.
TEST_F(AutoStartHostGui, TheStartFilesGoIntoTheDataProjectAndLeaveItAfterTheWrite) {
    CAutoStartManager* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    const vorx::Ref<vorx::IDirectory> root = Root();
    ASSERT_TRUE(root);
    // The user's file has the name of one of the module's start files, and the user's folder below
    // has the name of the module's folder. This covers both kinds of clash in one volume.
    const std::string mine = write("mine/autorun.inf", "the user's own autorun.inf");
    const std::string notes = write("mine/readme.txt", "notes");
    ASSERT_TRUE(vorx::Ref<vorx::IFile>::adopt(
        root->AddFile(volumes::makeText("autorun.inf").get(), SourceOf(mine).get())));
    const auto userFolder =
        vorx::Ref<vorx::IDirectory>::adopt(root->AddDirectory(volumes::makeText("autorun").get()));
    ASSERT_TRUE(vorx::Ref<vorx::IFile>::adopt(
        userFolder->AddFile(volumes::makeText("readme.txt").get(), SourceOf(notes).get())));
    const auto data = Data();
    ASSERT_TRUE(data);
    // The project gets two known file systems, both different from the one used for the write, so
    // the later comparison can tell whether they were really restored.
    data->ClearFilesystems();
    data->AddFileSystem(volumes::makeText("ISO9660-Level 2").get());
    data->AddFileSystem(volumes::makeText("Joliet").get());
    const std::vector<std::string> fileSystems = FileSystems();

    // The simple page shows the disc's files, read from the data volume.
    ASSERT_TRUE(host->SetCurrentPage(host->GetPage(CAutoStartManager::kSimplePage), true));
    const aed::data::CVolume& volume = host->GetProject().getVolume();
    // Two, because only the top level is counted: autorun.inf and the folder autorun. The
    // readme.txt inside the folder is not included.
    ASSERT_EQ(volume.getCount(), 2u);
    EXPECT_EQ(volume.getItem(0).getName(), "autorun.inf");
    EXPECT_EQ(volume.getItem(0).getFilePath(), wxString::FromUTF8(mine));
    EXPECT_TRUE(volume.getItem(1).isFolder());
    EXPECT_EQ(find<wxStaticText>(host->GetPanel(CAutoStartManager::kSimplePage), "VolumeText")
                  ->GetLabel(),
              "2 entries");

    ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
    host->GetProject().setFormat(AutorunProject::kFormatAutorun);
    // The user's tree before the write: "autorun", "autorun.inf" and "autorun/readme.txt", none
    // with a star.
    const std::vector<std::string> before = Names(*root);
    ASSERT_TRUE(host->PrepareWrite()) << allMessages();
    // The folder autorun has no star, since the host uses the user's folder and adds its files
    // inside it. The star on autorun.inf shows that the module's file stands in place of the
    // user's during the write.
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"autorun", "autorun.exe*", "autorun.inf*",
                                                      "autorun/menu.xml*", "autorun/readme.txt",
                                                      "autorun/splash.txt*"}));
    EXPECT_EQ(FileSystems(), std::vector<std::string>{"UDF 1.02"});
    ASSERT_TRUE(host->FinishWrite());
    EXPECT_EQ(Names(*root), before);
    EXPECT_EQ(FileSystems(), fileSystems);
    // The list of names cannot tell whose content autorun.inf has, so the size of its source is
    // compared too: the user's text is 26 bytes long.
    const auto back = vorx::query<vorx::IFile>(Child(*root, "autorun.inf").get(), vorx::kIdFile);
    ASSERT_TRUE(back);
    EXPECT_EQ(vorx::Ref<vorx::IReadStream>::adopt(back->GetSourceStream())->GetSize(),
              std::string("the user's own autorun.inf").size());

    // A file of the user where the module has a folder stops the export: nothing is left
    // behind, the file systems are the project's and the write does not start.
    root->Remove(Child(*root, "autorun").get());
    ASSERT_TRUE(vorx::Ref<vorx::IFile>::adopt(
        root->AddFile(volumes::makeText("autorun").get(), SourceOf(notes).get())));
    const std::vector<std::string> blocked = Names(*root);
    EXPECT_FALSE(host->PrepareWrite());
    EXPECT_EQ(Names(*root), blocked);
    EXPECT_EQ(FileSystems(), fileSystems);
}

// Both modes by clicks: the simple mode's one page and the extended mode's start, splash and
// editor pages, each ending at the disc pages, and Back from there to the mode's last page.
TEST_F(AutoStartHostGui, BothModesByClicks) {
    CAutoStartManager* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    ClickNext();
    ASSERT_TRUE(WaitForIndex(2)) << window->GetCurrentPageIndex() << allMessages();
    EXPECT_TRUE(host->GetModePanel()->IsShownOnScreen());
    shoot("host-autorun-mode");

    ChooseMode(*host, true);
    ClickNext();
    ASSERT_TRUE(WaitForIndex(4));
    wxWindow* const simple = host->GetPanel(CAutoStartManager::kSimplePage);
    // ChangeValue sends no text event, so the title expected in the project has to be read from
    // the control when the page is left.
    find<wxTextCtrl>(simple, "TitleText")->ChangeValue("Holiday gadget");
    ClickNext();
    ASSERT_TRUE(WaitForIndex(7)) << window->GetCurrentPageIndex() << allMessages();
    EXPECT_EQ(host->GetProject().getFormat(), AutorunProject::kFormatSimple);
    EXPECT_EQ(host->GetProject().getTitle(), "Holiday gadget");
    // Back from the disc pages must return to 4 here, the simple mode's last page. In the extended
    // mode further down the same click has to lead to 6.
    ClickBack();
    ASSERT_TRUE(WaitForIndex(4));
    ClickBack();
    ASSERT_TRUE(WaitForIndex(2));

    // The project is still in the simple format from the first pass, so choosing the extended mode
    // turns it into kFormatAutorun, as in the first row of the choices table.
    ChooseMode(*host, false);
    ClickNext();
    ASSERT_TRUE(WaitForIndex(3));
    EXPECT_EQ(host->GetProject().getFormat(), AutorunProject::kFormatAutorun);
    // The first entry keeps the autorun format, which is why Next leads to the splash page at 5.
    // With HTML it would go straight to the editor at 6.
    find<wxRadioBox>(host->GetPanel(CAutoStartManager::kStartPage), "FormatChoice")
        ->SetSelection(0);
    ClickNext();
    ASSERT_TRUE(WaitForIndex(5));
    find<wxTextCtrl>(host->GetPanel(CAutoStartManager::kSplashPage), "SplashText")
        ->ChangeValue("Welcome");
    ClickNext();
    ASSERT_TRUE(WaitForIndex(6));
    EXPECT_EQ(host->GetProject().getSplashText(), "Welcome");
    // The title typed in the simple mode is still in the project, so finding "Holiday menu"
    // afterwards shows that the editor page's value replaced it.
    find<wxTextCtrl>(host->GetPanel(CAutoStartManager::kEditorPage), "TitleText")
        ->ChangeValue("Holiday menu");
    ClickNext();
    ASSERT_TRUE(WaitForIndex(7));
    EXPECT_EQ(host->GetProject().getTitle(), "Holiday menu");
    ClickBack();
    ASSERT_TRUE(WaitForIndex(6));
    // The mode is remembered for the next project.
    host->CloseProject();
    host->LoadProject(STaskRequest{kAutorunType, 1, u"tw.mainmenu.filesfolders.autorun", 0});
    EXPECT_EQ(host->GetProject().getFormat(), AutorunProject::kFormatAutorun);
}

}  // namespace
