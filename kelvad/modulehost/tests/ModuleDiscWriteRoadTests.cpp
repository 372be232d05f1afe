// The authoring and autorun hosts on the road to a blank DVD-R in a fake drive, by clicks: the
// module's files reach the disc, whose medium outside readers then check (isoinfo for ISO 9660
// and Joliet, udfinfo and 7z for UDF 1.02), and afterwards the user's file that a module file
// replaced for the write is back in the project.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "aed/testmodule/TestModule.h"
#include "authed/testmodule/TestModule.h"
#include "kelvad/app/WxAutoStartModePage.h"
#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/modulehost/AuthoringManager.h"
#include "kelvad/modulehost/AutoStartManager.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "vanto/core/String.h"

namespace {

using namespace statusflowtest;
using kelvat::CAuthoringManagerBase;
using kelvat::CAutoStartManager;

constexpr int kCmdAutorun = 32830;
constexpr int kCmdAuthoringDvd = 32832;

// This build's features with DVD authoring (off in the program).
CFeatureSet writeRoadFeatures() {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                       17, 18, 20, 21, 22, 23, 25, 30, 39, 40, 41, 42, 45, 47, 49,
                       50, 52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

// Both tests share this fixture: a test clicks through its host's pages, puts user files into the
// project, has WriteOnBlankDvdR return the image of the medium, then checks that image with the
// tools and the project with UserFileSize and Child.
class ModuleDiscWriteRoad : public ::testing::Test, public CStatusFlow {
protected:
    // The CStatusFlow base is built before this body runs, so folder and app can be used here.
    ModuleDiscWriteRoad() : CStatusFlow(writeRoadFeatures()) {
        authoring = authed::testmodule::installTestModule();
        const stdfs::path movie = folder / "Holiday.mpg";
        // The movie is 20000 letters m and no real video, so nothing here may depend on decoding
        // it. The temporary stream closes at the end of the statement, before the module gets the
        // path.
        std::ofstream(movie, std::ios::binary) << std::string(20000, 'm');
        authoring->sampleMovie = wxString::FromUTF8(movie.string());
        autorun = aed::testmodule::installTestModule(wxString::FromUTF8((folder / "aed").string()));
        InstallModuleHosts(*app);
        const stdfs::path resources(app->GetResourceFolder());
        for (const char* made :
             {"animations/movieeditor", "filter", "skins/authoringeditor", "skins/movieeditor",
              "themes/authoringeditor", "themes/movieeditor", "themes/movieeditor_musiceffect"}) {
            // A folder that exists already is no error, so the second test can run over the same
            // resource folder. With the error code, a failure does not throw either.
            std::error_code ignored;
            stdfs::create_directories(resources / made, ignored);
        }
    }
    // This body runs before the members and the CStatusFlow base are destroyed, so the modules are
    // taken out while the application still exists.
    ~ModuleDiscWriteRoad() override {
        aed::testmodule::uninstallTestModule();
        authed::setModule(nullptr);
    }

    // Empty when the project has no volume, so callers check the result before they use it.
    vorx::Ref<vorx::IDirectory> Root() {
        const auto volume =
            vorx::query<vorx::IVolume>(app->GetProjectVolume().get(), vorx::kIdVolume);
        return volume ? vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory())
                      : vorx::Ref<vorx::IDirectory>();
    }
    // Looks at direct children only and compares names exactly, including case. The first match is
    // returned, and an empty reference when there is none.
    vorx::Ref<vorx::INode> Child(vorx::IDirectory& parent, const std::string& name) {
        const auto children = vorx::Ref<vorx::IEnum>::adopt(parent.Enumerate(vorx::kEnumAll));
        while (children && children->HasMore()) {
            // The cast is valid only because Next is asked for kIdNode; the two must change
            // together.
            auto node = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
            if (vanto::String(vorx::Ref<vorx::IString>::adopt(node->GetName())->GetWideText())
                    .toStdString() == name) {
                return node;
            }
        }
        return {};
    }
    // The user's file of the name with the text, put into the folder as the add-files page does.
    void AddUserFile(vorx::IDirectory& parent, const std::string& name, const std::string& text) {
        // The separate folder "mine" keeps a user's file apart from a module's file of the same
        // name, such as autorun.inf, in the test's folder.
        const stdfs::path path = folder / "mine" / name;
        stdfs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        const auto manager = volumes::engineManager();
        const auto creator =
            vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
        const auto source = vorx::Ref<vorx::IReadStream>::adopt(
            creator->CreateReadStream(volumes::makeText("file://" + path.string()).get(), 256));
        // An ASSERT in a helper leaves only the helper: the test is marked as failed, but its next
        // statement still runs.
        ASSERT_TRUE(source);
        ASSERT_TRUE(vorx::Ref<vorx::IFile>::adopt(
            parent.AddFile(volumes::makeText(name).get(), source.get())));
    }
    // The size of the user's file of the name in the folder after the write, untagged (-1: none
    // or a module's node).
    std::int64_t UserFileSize(vorx::IDirectory& parent, const std::string& name) {
        // The tag is checked besides the size, because a module's node can carry the same name. A
        // file without IP2VNode, or with tag 0, counts as the user's.
        const vorx::Ref<vorx::INode> node = Child(parent, name);
        const auto file = vorx::query<vorx::IFile>(node.get(), vorx::kIdFile);
        const auto own = vorx::query<IP2VNode>(node.get(), kIdP2VNode);
        if (!file || (own && own->GetTag() != 0)) {
            return -1;
        }
        // Signed, so that -1 can stand for "no user's file" beside real sizes.
        return static_cast<std::int64_t>(
            vorx::Ref<vorx::IReadStream>::adopt(file->GetSourceStream())->GetSize());
    }
    // Chooses the blank DVD-R, writes without verifying and waits for the end; the medium.
    stdfs::path WriteOnBlankDvdR() {
        // A named object, so that the watch lasts until this function returns and covers the whole
        // write.
        const CReinsertDialogWatch reinsert;
        // EXPECT is used throughout because gtest's ASSERT macros need a function returning void.
        // The steps therefore go on after a failure.
        EXPECT_EQ(chooseDrive(kBlankDvdR), kStateAccepted) << allMessages();
        toggleOption(writeoptions::kOptionVerify, false);
        EXPECT_TRUE(next());
        auto* const page = waitForPage<CWriteStatusDlg>(20000);
        EXPECT_NE(page, nullptr) << allMessages();
        // A page that never came keeps the condition false, so the wait runs out and fails instead
        // of using a null pointer. Success and idleness are both required before the medium is
        // saved.
        EXPECT_TRUE(waitUpTo(120000, [&] {
            return page != nullptr && page->HasWriteSucceeded() && page->IsIdle();
        })) << allMessages();
        EXPECT_FALSE(shownMessage("not recorded")) << allMessages();
        const stdfs::path medium = folder / "medium.img";
        EXPECT_TRUE(drives.saveMedium(kBlankDvdR, medium));
        return medium;
    }
    // One absent tool skips either test, even the autorun test, which does not call isoinfo
    // itself.
    bool haveTools() const {
        for (const char* tool : {"isoinfo", "udfinfo", "7z"}) {
            if (runCommand(std::string("command -v ") + tool + " >/dev/null").status != 0) {
                return false;
            }
        }
        return true;
    }

    std::shared_ptr<authed::testmodule::CTestModule> authoring;
    std::shared_ptr<aed::testmodule::CTestModule> autorun;
};

TEST_F(ModuleDiscWriteRoad, TheAuthoringHostsDiscHoldsTheModulesFilesAndTheUsersFileComesBack) {
    if (!haveTools()) {
        GTEST_SKIP() << "isoinfo, udfinfo or 7z is not installed";
    }
    ASSERT_TRUE(start(kCmdAuthoringDvd, 26)) << allMessages();
    auto* const host = dynamic_cast<CAuthoringManagerBase*>(app->GetWxProjectManager().get());
    ASSERT_NE(host, nullptr);
    // The start page may appear only after events have been handled, hence the wait before its
    // panel is used.
    ASSERT_TRUE(waitUpTo(5000, [&] {
        return window->GetCurrentMainPage() == host->GetPage(CAuthoringManagerBase::kStartPage);
    })) << allMessages();
    wxWindow* const startPanel = host->GetPanel(CAuthoringManagerBase::kStartPage);
    // The search is limited to the start panel, as the autorun host's simple page has a TitleText
    // too. ChangeValue sets the text without sending a text event.
    dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("TitleText", startPanel))
        ->ChangeValue("ROADMENU");
    // Five Next steps lead from the start page to the medium page, two before the movie is added
    // and three after it.
    ASSERT_TRUE(next());
    ASSERT_TRUE(next());
    insertpagestest::click(*wxWindow::FindWindowByName(
        "AddMovieButton", host->GetPanel(CAuthoringManagerBase::kMoviesPage)));
    ASSERT_TRUE(next());
    ASSERT_TRUE(next());
    ASSERT_TRUE(next());
    ASSERT_EQ(window->GetCurrentMainPage(), host->GetPage(CAuthoringManagerBase::kMediumPage))
        << window->GetCurrentPageIndex() << allMessages();
    // The user's own VIDEO_TS.IFO in the data project, where the module puts its own.
    const vorx::Ref<vorx::IDirectory> root = Root();
    ASSERT_TRUE(root);
    // The reference is kept over the write, so the checks at the end look into the same folder
    // that received the user's file.
    const auto userFolder =
        vorx::Ref<vorx::IDirectory>::adopt(root->AddDirectory(volumes::makeText("VIDEO_TS").get()));
    ASSERT_TRUE(userFolder);
    AddUserFile(*userFolder, "VIDEO_TS.IFO", "the user's own file");
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CInsertPage>(), nullptr) << allMessages();
    const stdfs::path medium = WriteOnBlankDvdR();

    const std::string listing = runCommand("isoinfo -J -l -i " + quoted(medium)).output;
    EXPECT_NE(listing.find("/VIDEO_TS"), std::string::npos) << listing;
    EXPECT_NE(listing.find("VTS_01_1.VOB"), std::string::npos) << listing;
    EXPECT_NE(listing.find("VIDEO_TS.BUP"), std::string::npos) << listing;
    // Without -J isoinfo lists the plain ISO 9660 names, which carry the version suffix ";1".
    const std::string iso = runCommand("isoinfo -l -i " + quoted(medium)).output;
    EXPECT_NE(iso.find("VIDEO_TS.IFO;1"), std::string::npos) << iso;
    const SCommandResult udf = runCommand("udfinfo " + quoted(medium));
    EXPECT_NE(udf.output.find("udfrev=1.02"), std::string::npos) << udf.output;
    // The type is forced to UDF, since a disc with both file systems could otherwise be opened as
    // ISO 9660.
    const std::string files = runCommand("7z l -tudf " + quoted(medium)).output;
    EXPECT_NE(files.find("VIDEO_TS/VTS_01_1.VOB"), std::string::npos) << files;
    // The module's IFO went onto the disc in place of the user's.
    const std::string ifo =
        runCommand("isoinfo -J -i " + quoted(medium) + " -x /VIDEO_TS/VIDEO_TS.IFO").output;
    // A file that is absent would pass this check too; the ISO listing above has already shown
    // that VIDEO_TS.IFO is there.
    EXPECT_EQ(ifo.find("the user's own file"), std::string::npos) << ifo;

    // The text has 19 characters, so 19 is expected; -1 would mean that the file is gone or still
    // the module's.
    EXPECT_EQ(UserFileSize(*userFolder, "VIDEO_TS.IFO"),
              static_cast<std::int64_t>(std::string("the user's own file").size()));
    // The module's own files must leave the project again after the write.
    EXPECT_FALSE(Child(*userFolder, "VTS_01_1.VOB"));
}

TEST_F(ModuleDiscWriteRoad, TheAutorunHostsDiscHoldsTheStartFilesAndTheUsersFileComesBack) {
    if (!haveTools()) {
        GTEST_SKIP() << "isoinfo, udfinfo or 7z is not installed";
    }
    ASSERT_TRUE(start(kCmdAutorun, 25)) << allMessages();
    auto* const host = dynamic_cast<CAutoStartManager*>(app->GetWxProjectManager().get());
    ASSERT_NE(host, nullptr) << allMessages();
    // Root reads the project's volume, so the volume has to exist first.
    app->EnsureDataProjectAndVolume();
    const vorx::Ref<vorx::IDirectory> root = Root();
    ASSERT_TRUE(root);
    // This name collides with the module's start file, while notes.txt does not and must simply
    // reach the disc beside it.
    AddUserFile(*root, "autorun.inf", "the user's own autorun.inf");
    AddUserFile(*root, "notes.txt", "notes");
    // Takes no step if the mode page is already current and at most four otherwise; the check
    // after the loop reports the page reached instead.
    for (int step = 0;
         step < 4 && window->GetCurrentMainPage() != host->GetPage(CAutoStartManager::kModePage);
         ++step) {
        ASSERT_TRUE(next());
    }
    ASSERT_EQ(window->GetCurrentMainPage(), host->GetPage(CAutoStartManager::kModePage))
        << window->GetCurrentPageIndex() << allMessages();
    host->GetModePanel()->setMode(true);
    host->GetModePanel()->update();
    ASSERT_TRUE(next());
    ASSERT_EQ(window->GetCurrentMainPage(), host->GetPage(CAutoStartManager::kSimplePage));
    dynamic_cast<wxTextCtrl*>(
        wxWindow::FindWindowByName("TitleText", host->GetPanel(CAutoStartManager::kSimplePage)))
        ->ChangeValue("Holiday gadget");
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CInsertPage>(), nullptr) << allMessages();
    const stdfs::path medium = WriteOnBlankDvdR();

    const SCommandResult udf = runCommand("udfinfo " + quoted(medium));
    EXPECT_NE(udf.output.find("udfrev=1.02"), std::string::npos) << udf.output;
    const std::string files = runCommand("7z l -tudf " + quoted(medium)).output;
    for (const char* name : {"autorun.inf", "gadget/gadget.html", "notes.txt"}) {
        EXPECT_NE(files.find(name), std::string::npos) << name << "\n" << files;
    }
    const std::string inf = runCommand("7z e -so -tudf " + quoted(medium) + " autorun.inf").output;
    // The brackets tell the files apart: the user's text contains "autorun.inf" but never
    // "[autorun]".
    EXPECT_NE(inf.find("[autorun]"), std::string::npos) << inf;

    // Here the user's text is 26 characters long.
    EXPECT_EQ(UserFileSize(*root, "autorun.inf"),
              static_cast<std::int64_t>(std::string("the user's own autorun.inf").size()));
    EXPECT_FALSE(Child(*root, "gadget"));
}

}  // namespace
