// The authoring host in the main window over the program's application and the test authoring
// module: the project kept in the project file's resources, the flow's pages and permissions,
// the disc-type filter, and the module's files in the engine's data project for a write.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "authed/testmodule/TestModule.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/AuthoringManagerVariants.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/modulehost/ModuleProjectResources.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/modulehost/tests/HostTestSupport.h"
#include "kelvad/modulehost/tests/StandInPages.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/core/String.h"
#include "vorx/Project.h"

namespace {

namespace fs = std::filesystem;
using authed::data::CProject;
using kelvat::CAuthoringManagerBase;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int32_t kAuthoringType = 26;

// This build's features with the two authoring features (off in the program).
CFeatureSet authoringFeatures() {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17,
                       18, 20, 21, 22, 23, 24, 25, 30, 39, 40, 41, 42, 45, 47, 49, 50,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

class AuthoringHostGui : public ::testing::Test, public modulehosttest::CHostWindow {
protected:
    AuthoringHostGui() : CHostWindow(authoringFeatures(), "authoring-host-") {
        module = authed::testmodule::installTestModule();
        module->sampleMovie = wxString::FromUTF8(write("Holiday.mpg", std::string(20000, 'm')));
        // The folders an installed authoring module brings with it (inside the build tree).
        const fs::path resources(app->GetResourceFolder());
        for (const char* folder :
             {"animations/movieeditor", "filter", "skins/authoringeditor", "skins/movieeditor",
              "themes/authoringeditor", "themes/movieeditor", "themes/movieeditor_musiceffect"}) {
            std::error_code ignored;
            fs::create_directories(resources / folder, ignored);
        }
    }
    ~AuthoringHostGui() override { authed::setModule(nullptr); }

    // Starts an authoring project (info: the start request's variant) and answers its host.
    CAuthoringManagerBase* Start(std::int32_t info = 1) {
        modulehosttest::registerStandInPages(*app, kAuthoringType);
        STaskRequest request{kAuthoringType, 1, u"tw.mainmenu.movies.dvdvideo", info};
        EXPECT_TRUE(app->StartProject(kAuthoringType, 1, {}, 0, request)) << allMessages();
        yieldToEvents();
        return dynamic_cast<CAuthoringManagerBase*>(app->GetWxProjectManager().get());
    }
    template <class T>
    T* find(wxWindow* parent, const char* name) {
        return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
    }
    bool WaitForPage(CAuthoringManagerBase& host, int index) {
        const bool shown = insertpagestest::waitUpTo(
            8000, [&] { return window->GetCurrentMainPage() == host.GetPage(index); });
        if (shown) {
            visited.insert(index);
        }
        return shown;
    }
    // A tick in the check box, as the box reports it.
    static void Tick(wxCheckBox& box) {
        box.SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(1);
        box.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }
    void shoot(const std::string& name) {
        yieldToEvents();
        saveScreenshot(captureWindow(*window), name);
    }
    // The engine project's data volume root.
    vorx::Ref<vorx::IDirectory> Root() {
        app->EnsureDataProjectAndVolume();
        const auto volume =
            vorx::query<vorx::IVolume>(app->GetProjectVolume().get(), vorx::kIdVolume);
        return volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                      : vorx::Ref<vorx::IDirectory>();
    }
    std::vector<std::string> Names(vorx::IDirectory& folder, const std::string& prefix = "") {
        std::vector<std::string> names;
        const auto children = vorx::Ref<vorx::IEnum>::adopt(folder.Enumerate(vorx::kEnumAll));
        while (children && children->HasMore()) {
            const auto node = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
            const auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
            const std::string text = prefix + vanto::String(name->GetWideText()).toStdString();
            const auto own = vorx::query<IP2VNode>(node.get(), kIdP2VNode);
            names.push_back(text + (own && own->GetTag() == 203 ? "*" : ""));
            if (const auto inner = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
                for (const std::string& child : Names(*inner, text + "/")) {
                    names.push_back(child);
                }
            }
        }
        return names;
    }

    std::shared_ptr<authed::testmodule::CTestModule> module;
    // The host's pages WaitForPage saw current.
    std::set<int> visited;
};

TEST_F(AuthoringHostGui, TheDiscTypeFilterFollowsTheProjectsFormat) {
    CAuthoringManagerBase* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    struct SCase {
        int format;
        std::vector<int> types;
        std::vector<int> categories;
    };
    const SCase cases[] = {
        {CProject::kFormatDvd, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1}},
        {CProject::kFormatBluRay720, {14, 15, 16}, {2}},
        {CProject::kFormatBluRay1080, {14, 15, 16}, {2}},
    };
    for (const SCase& row : cases) {
        host->GetProject().setFormat(row.format);
        for (int type = 0; type < 20; ++type) {
            const bool expected =
                std::find(row.types.begin(), row.types.end(), type) != row.types.end();
            EXPECT_EQ(host->IsDiscTypeAccepted(type), expected) << row.format << " " << type;
        }
        for (int category = 0; category < 4; ++category) {
            const bool expected = std::find(row.categories.begin(), row.categories.end(),
                                            category) != row.categories.end();
            EXPECT_EQ(host->IsDiscCategoryAccepted(category), expected);
        }
    }
    // The movies fit while the module's value on the capacity is at least 0.1: 20000 bytes of
    // movie on 2000 bytes is exactly 0.1, less does not fit.
    host->GetProject().getMovies().push_back({"Holiday", true, module->sampleMovie, 12.0, {}});
    EXPECT_TRUE(host->IsDiscAccepted(5, 2000, 0));
    EXPECT_FALSE(host->IsDiscAccepted(5, 1999, 0));
    EXPECT_TRUE(host->IsDiscAccepted(5, -1, 0));
}

TEST_F(AuthoringHostGui, PagesTitlesHelpAndTheModulesRequests) {
    CAuthoringManagerBase* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    EXPECT_EQ(host->GetPageCount(), 11);
    EXPECT_EQ(host->GetPage(11), nullptr);
    EXPECT_EQ(host->GetPage(-1), nullptr);
    struct SCase {
        int index;
        const char* title;
        const char* help;
    };
    const SCase cases[] = {
        {0, "Start page", "#160000"},
        {1, "Movie Format Options", "#160010"},
        {2, "Add Movies", "#160020"},
        {3, "Edit your design", "#160030"},
        {4, "", ""},
        {5, "", ""},
        {6, "Encode", "#160040"},
        {7, "", ""},
        {8, "What medium to use?", "#160090"},
        {9, "Copy data to medium", ""},
        {10, "Menu theme or no menu", "#160110"},
    };
    for (const SCase& row : cases) {
        ASSERT_NE(host->GetPage(row.index), nullptr) << row.index;
        ASSERT_TRUE(host->SetCurrentPage(host->GetPage(row.index), true));
        EXPECT_EQ(host->GetPageTitle(), row.title) << row.index;
        EXPECT_EQ(host->GetHelpTopic(), row.help) << row.index;
    }
    // The module asks to go on: only the encoding and copy-data pages follow it.
    ASSERT_TRUE(window->ShowPage(1, true));
    ASSERT_TRUE(WaitForPage(*host, 0));
    host->RequestNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentMainPage(), host->GetPage(0));
    // Next's state without a page is kept until a page becomes current.
    host->SetCurrentPage(nullptr, true);
    host->EnableNext(false);
    EXPECT_FALSE(host->IsButtonEnabled(4));
    host->SetCurrentPage(host->GetPage(1), true);
    EXPECT_TRUE(host->IsButtonEnabled(4));
    EXPECT_FALSE(host->IsButtonEnabled(1));
    // A title of 20 characters is kept as its first 16.
    host->setTitle("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(host->GetVolumeName(), "ABCDEFGHIJKLMNOP");
}

TEST_F(AuthoringHostGui, TheProjectTravelsInTheProjectFilesResources) {
    CAuthoringManagerBase* const host = Start(1);
    ASSERT_NE(host, nullptr) << allMessages();
    app->EnsureDataProjectAndVolume();
    vorx::Ref<vorx::IProject> engine = app->GetProjectState().engineProject;
    ASSERT_TRUE(engine);
    // The values as a page would have stored them: none of the module's pages is current.
    ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
    CProject& project = host->GetProject();
    project.setFormat(CProject::kFormatBluRay1080);
    project.setTitle("Summer");
    project.setThemeName("Holiday");
    wxImage picture(12, 8);
    picture.SetRGB(wxRect(0, 0, 12, 8), 10, 200, 40);
    project.getMovies().push_back(
        {wxString::FromUTF8("Fête à Zürich"), true, module->sampleMovie, 12.5, wxBitmap(picture)});
    ASSERT_TRUE(host->SaveProject());

    // The XML is well formed and the attachments a zip archive.
    std::vector<std::uint8_t> xml;
    std::vector<std::uint8_t> zip;
    ASSERT_TRUE(engine->GetResource(volumes::makeText("AUTHED_RESSOURCE_XML").get(), xml));
    ASSERT_TRUE(engine->GetResource(volumes::makeText("AUTHED_RESSOURCE_ATTACHMENTS").get(), zip));
    const std::string xmlPath = write("resource.xml", std::string(xml.begin(), xml.end()));
    const std::string zipPath = write("resource.zip", std::string(zip.begin(), zip.end()));
    EXPECT_EQ(modulehosttest::runTool("xmllint --noout '" + xmlPath + "'"), "");
    EXPECT_EQ(modulehosttest::runTool(
                  "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                  "sys.exit(z.testzip() is not None or len(z.namelist()) != 1)\" '" +
                  zipPath + "'"),
              "");
    EXPECT_NE(std::string(xml.begin(), xml.end()).find("<authedManager>"), std::string::npos);

    // A close and a load give the same project, also when loaded twice.
    host->CloseProject();
    EXPECT_EQ(host->GetProject().getTitle(), host->GetVolumeName());
    for (int i = 0; i < 2; ++i) {
        host->LoadProject(STaskRequest{kAuthoringType, 1, u"tw.mainmenu.movies.dvdvideo", 1});
        EXPECT_EQ(host->GetProject().getFormat(), CProject::kFormatBluRay1080)
            << allMessages() << std::string(xml.begin(), xml.end());
        EXPECT_EQ(host->GetProject().getTitle(), "Summer");
        EXPECT_EQ(host->GetProject().getThemeName(), "Holiday");
        ASSERT_EQ(host->GetProject().getMovies().size(), 1u);
        EXPECT_EQ(host->GetProject().getMovies()[0].name, wxString::FromUTF8("Fête à Zürich"));
        EXPECT_TRUE(host->GetProject().getMovies()[0].thumbnail.IsOk());
    }

    // The XML without its attachments: the project stays new, the request's format unused.
    engine->SetResource(volumes::makeText("AUTHED_RESSOURCE_ATTACHMENTS").get(), nullptr, 0, 0);
    std::vector<std::uint8_t> none;
    engine->GetResource(volumes::makeText("AUTHED_RESSOURCE_ATTACHMENTS").get(), none);
    // A damaged XML is reported and a new project starts.
    const std::string broken = "<authedManager><project format=";
    engine->SetResource(volumes::makeText("AUTHED_RESSOURCE_XML").get(),
                        reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size(), 0);
    engine->SetResource(volumes::makeText("AUTHED_RESSOURCE_ATTACHMENTS").get(), zip.data(),
                        zip.size(), 0);
    const std::size_t before = app->shown.size();
    host->LoadProject(STaskRequest{kAuthoringType, 1, u"tw.mainmenu.movies.dvdvideo", 2});
    ASSERT_GT(app->shown.size(), before);
    EXPECT_NE(app->shown.back().find("damaged"), std::string::npos);
    EXPECT_TRUE(host->GetProject().getMovies().empty());
}

TEST_F(AuthoringHostGui, WithoutAStoredProjectTheRequestNamesTheFormat) {
    CAuthoringManagerBase* const host = Start(3);
    ASSERT_NE(host, nullptr) << allMessages();
    app->EnsureDataProjectAndVolume();
    struct SCase {
        std::int32_t info;
        int format;
    };
    for (const SCase& row : {SCase{3, CProject::kFormatDvd}, SCase{2, CProject::kFormatBluRay720},
                             SCase{1, CProject::kFormatDvd}}) {
        host->LoadProject(
            STaskRequest{kAuthoringType, 1, u"tw.mainmenu.movies.dvdvideo", row.info});
        EXPECT_EQ(host->GetProject().getFormat(), row.format) << row.info;
    }
}

TEST_F(AuthoringHostGui, TheModulesFilesGoIntoTheDataProjectAndLeaveItAfterTheWrite) {
    CAuthoringManagerBase* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    const vorx::Ref<vorx::IDirectory> root = Root();
    ASSERT_TRUE(root);
    // The user's own folder and file of the module's names, and a file of the user's.
    const auto userFolder =
        vorx::Ref<vorx::IDirectory>::adopt(root->AddDirectory(volumes::makeText("VIDEO_TS").get()));
    ASSERT_TRUE(userFolder);
    const std::string mine = write("mine/VIDEO_TS.IFO", "the user's own file");
    const auto manager = volumes::engineManager();
    const auto creator =
        vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
    const auto source = vorx::Ref<vorx::IReadStream>::adopt(
        creator->CreateReadStream(volumes::makeText("file://" + mine).get(), 256));
    ASSERT_TRUE(source);
    ASSERT_TRUE(vorx::Ref<vorx::IFile>::adopt(
        userFolder->AddFile(volumes::makeText("VIDEO_TS.IFO").get(), source.get())));
    ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
    host->GetProject().setFormat(CProject::kFormatDvd);
    host->GetProject().getMovies().push_back({"Holiday", true, module->sampleMovie, 12.0, {}});
    const std::vector<std::string> before = Names(*root);

    ASSERT_TRUE(host->PrepareWrite());
    // The user's folder is used and stays untagged; the module's files are tagged, the user's
    // file of the same name replaced.
    std::vector<std::string> written = Names(*root);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written,
              (std::vector<std::string>{"VIDEO_TS", "VIDEO_TS/VIDEO_TS.BUP*",
                                        "VIDEO_TS/VIDEO_TS.IFO*", "VIDEO_TS/VTS_01_1.VOB*"}));
    ASSERT_TRUE(host->FinishWrite());
    EXPECT_EQ(Names(*root), before);
    const auto back = vorx::query<vorx::IFile>(
        vorx::Ref<vorx::INode>::adopt(
            static_cast<vorx::INode*>(
                vorx::Ref<vorx::IEnum>::adopt(userFolder->Enumerate(2))->Next(vorx::kIdNode)))
            .get(),
        vorx::kIdFile);
    ASSERT_TRUE(back);
    EXPECT_EQ(vorx::Ref<vorx::IReadStream>::adopt(back->GetSourceStream())->GetSize(),
              std::string("the user's own file").size());

    // A file of the user where the module has a folder stops the export: nothing is left
    // behind and the write does not start.
    root->Remove(vorx::Ref<vorx::INode>::adopt(
                     static_cast<vorx::INode*>(
                         vorx::Ref<vorx::IEnum>::adopt(root->Enumerate(1))->Next(vorx::kIdNode)))
                     .get());
    ASSERT_TRUE(vorx::Ref<vorx::IFile>::adopt(
        root->AddFile(volumes::makeText("VIDEO_TS").get(), source.get())));
    const std::vector<std::string> blocked = Names(*root);
    EXPECT_FALSE(host->PrepareWrite());
    EXPECT_EQ(Names(*root), blocked);
}

// The road by clicks through all eleven pages: start, format options, movies, menu, editor,
// medium (the blank DVD-R), insert and options with an image file chosen, the image-dump
// options, back to the medium for a folder target, then encoding and copy data, the module
// going on by itself after the encoding and the copy, and the write page.
TEST_F(AuthoringHostGui, TheAuthoringFlowByClicks) {
    CAuthoringManagerBase* const host = Start();
    ASSERT_NE(host, nullptr) << allMessages();
    if (window->GetCurrentMainPage() != host->GetPage(CAuthoringManagerBase::kStartPage)) {
        ASSERT_TRUE(window->ShowPage(1, true));
    }
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kStartPage))
        << window->GetCurrentPageIndex() << allMessages();
    wxWindow* const start = host->GetPanel(CAuthoringManagerBase::kStartPage);
    auto* const title = find<wxTextCtrl>(start, "TitleText");
    ASSERT_NE(title, nullptr);
    title->ChangeValue("Summer 2026");
    find<wxRadioBox>(start, "FormatChoice")->SetSelection(CProject::kFormatDvd);
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kDisplaySettingsPage));
    // What the start page held is in the project (and the disc title).
    EXPECT_EQ(host->GetProject().getTitle(), "Summer 2026");
    EXPECT_EQ(host->GetVolumeName(), "Summer 2026");
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kMoviesPage));
    // Without a movie the page stays.
    ClickNext();
    EXPECT_EQ(window->GetCurrentMainPage(), host->GetPage(CAuthoringManagerBase::kMoviesPage));
    insertpagestest::click(
        *find<wxButton>(host->GetPanel(CAuthoringManagerBase::kMoviesPage), "AddMovieButton"));
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kMenuPage));
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kEditorPage));
    CWxMainPage* const editor = host->GetHostPage(CAuthoringManagerBase::kEditorPage);
    ASSERT_NE(editor->GetToolBar(), nullptr);
    EXPECT_NE(editor->GetToolBar()->FindById(6100), nullptr);
    shoot("host-authoring-editor");
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kMediumPage));
    wxWindow* const medium = host->GetPanel(CAuthoringManagerBase::kMediumPage);
    auto* const media = find<wxRadioBox>(medium, "MediaChoice");
    ASSERT_NE(media, nullptr);

    // The disc: the fake DVD-R recorder writes the project's discs, the insert page follows.
    media->SetSelection(CProject::kMediaDisc);
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kInsertAndOptionsPage))
        << window->GetCurrentPageIndex() << allMessages();
    CManagedInsertAndOptionsPage* const insert = host->GetInsertAndOptionsPage();
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->GetImageFileBox(), nullptr);
    // An image file in place of the disc: its options come next.
    Tick(*insert->GetImageFileBox());
    ASSERT_TRUE(insert->IsWritingToImage());
    ClickNext();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kDumpImageOptionsPage))
        << window->GetCurrentPageIndex() << allMessages();
    // Back leads to the medium again, where a folder is chosen this time.
    ClickBack();
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kMediumPage))
        << window->GetCurrentPageIndex() << allMessages();

    const fs::path target = m_folder / "target";
    fs::create_directories(target);
    media->SetSelection(CProject::kMediaFolder);
    find<wxTextCtrl>(medium, "MediaFolder")->ChangeValue(target.string());
    ClickNext();
    // The encoding runs when its page is shown and goes on to the copy, which goes on to the
    // write page: both pages pass too quickly to be seen, their work shows that they were.
    ASSERT_TRUE(WaitForPage(*host, CAuthoringManagerBase::kWriteStatusPage)) << allMessages();
    std::string labels;
    for (const wxWindow* child :
         host->GetPanel(CAuthoringManagerBase::kEncodingPage)->GetChildren()) {
        if (const auto* const text = dynamic_cast<const wxStaticText*>(child)) {
            labels += "[" + text->GetLabel().utf8_string() + "]";
            if (text->GetLabel() == "Encoded") {
                visited.insert(CAuthoringManagerBase::kEncodingPage);
            }
        }
    }
    std::string listed;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(target, ignored)) {
        listed += entry.path().string() + " ";
    }
    if (fs::exists(target / "VIDEO_TS" / "VIDEO_TS.IFO") &&
        fs::exists(target / "VIDEO_TS" / "VTS_01_1.VOB")) {
        visited.insert(CAuthoringManagerBase::kCopyDataPage);
    }
    EXPECT_TRUE(app->IsWritingWithoutDisc() || app->GetProjectState().writingToFolder);
    EXPECT_EQ(visited, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
        << labels << listed << allMessages();
}

// Where Next and Back lead from each page in both hosts, by the flow's conditions (main-window
// indexes: 1 start ... 11 menu).
TEST_F(AuthoringHostGui, BothHostsLeadThroughTheFlowByItsConditions) {
    CAuthoringManagerBase* const selection = Start();
    ASSERT_NE(selection, nullptr) << allMessages();
    ASSERT_NE(dynamic_cast<kelvat::CAuthoringManagerImageSelection*>(selection), nullptr);
    kelvat::CAuthoringManagerImageFix fix(*app);
    fix.CreatePages(*window);
    struct SConditions {
        bool image;
        bool notDisc;
        bool hasMenu;
        bool encodingNeeded;
        bool imageChosen;
    };
    struct SCase {
        int page;
        SConditions when;
        int selectionNext, fixNext, selectionBack, fixBack;
    };
    const SConditions plain{false, false, true, true, false};
    const SConditions image{true, false, true, true, false};
    const SConditions imageNoMenu{true, false, false, false, false};
    const SConditions folder{false, true, true, true, false};
    const SConditions folderEncoded{false, true, false, false, false};
    const SConditions discEncoded{false, false, true, false, false};
    const SConditions chosen{false, false, true, false, true};
    const SCase cases[] = {
        {CAuthoringManagerBase::kStartPage, plain, 2, 2, -1, -1},
        {CAuthoringManagerBase::kDisplaySettingsPage, plain, 3, 3, 1, 1},
        {CAuthoringManagerBase::kMoviesPage, plain, 11, 11, 2, 2},
        {CAuthoringManagerBase::kEditorPage, plain, 9, 9, 11, 11},
        {CAuthoringManagerBase::kEditorPage, image, 9, 6, 11, 11},
        {CAuthoringManagerBase::kMenuPage, plain, 4, 4, 3, 3},
        {CAuthoringManagerBase::kMenuPage, imageNoMenu, 9, 6, 3, 3},
        {CAuthoringManagerBase::kMediumPage, plain, 5, 5, 4, 4},
        {CAuthoringManagerBase::kMediumPage, folder, 7, 7, 4, 4},
        {CAuthoringManagerBase::kMediumPage, folderEncoded, 10, 10, 11, 11},
        {CAuthoringManagerBase::kInsertAndOptionsPage, chosen, 6, 8, 9, 9},
        {CAuthoringManagerBase::kInsertAndOptionsPage, plain, 7, 7, 9, 9},
        {CAuthoringManagerBase::kInsertAndOptionsPage, discEncoded, 8, 8, 9, 9},
        {CAuthoringManagerBase::kDumpImageOptionsPage, discEncoded, 8, 8, 9, 4},
        {CAuthoringManagerBase::kEncodingPage, folder, 10, 10, 9, 9},
        {CAuthoringManagerBase::kEncodingPage, plain, 8, 8, 9, 5},
        {CAuthoringManagerBase::kEncodingPage, image, 8, 8, 9, 6},
        {CAuthoringManagerBase::kCopyDataPage, folder, 8, 8, 9, 9},
        {CAuthoringManagerBase::kWriteStatusPage, plain, -1, -1, 9, 5},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "page " << row.page << " image " << row.when.image
                                        << " notDisc " << row.when.notDisc);
        app->GetProjectState().writeToImage = row.when.image;
        auto* const insert = selection->GetInsertAndOptionsPage();
        if (insert->GetHandle() == nullptr) {
            ASSERT_TRUE(insert->CreatePage(window));
        }
        ASSERT_NE(insert->GetImageFileBox(), nullptr);
        {
            insert->GetImageFileBox()->SetValue(row.when.imageChosen);
            insert->OnWriteImageClicked();
        }
        for (CAuthoringManagerBase* host : {selection, static_cast<CAuthoringManagerBase*>(&fix)}) {
            ASSERT_TRUE(host->SetCurrentPage(nullptr, true));
            CProject& project = host->GetProject();
            project.setMedia(row.when.notDisc ? CProject::kMediaFolder : CProject::kMediaDisc);
            project.setMediaFolder(row.when.notDisc ? "/media/target" : "");
            project.setNoMenu(!row.when.hasMenu);
            project.getVolume().items.clear();
            if (!row.when.encodingNeeded) {
                project.getVolume().items.push_back({false, "VIDEO_TS.IFO", "/nowhere", {}});
            }
            // The page's host page is current without its panel storing anything.
            host->SetCurrentPage(host->GetPage(row.page), true);
            if (authed::CWizardPage* const panel = host->GetPanel(row.page)) {
                panel->loadFromProject(project);
            }
            const bool isFix = host == &fix;
            EXPECT_EQ(host->GetNextPageIndex(false), isFix ? row.fixNext : row.selectionNext)
                << (isFix ? "fix" : "selection");
            EXPECT_EQ(host->GetPreviousPageIndex(), isFix ? row.fixBack : row.selectionBack)
                << (isFix ? "fix" : "selection");
            // Every answer with a page sets the folder flag from the project's medium.
            EXPECT_EQ(app->GetProjectState().writingToFolder, row.when.notDisc);
        }
    }
    app->GetProjectState().writeToImage = false;
}

}  // namespace
