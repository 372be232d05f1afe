// The image options page in the main window with the engine's image formats: the default path
// in the documents folder, the formats under their own labels, extension and format following
// each other, the checks of Next with their messages, the choices stored in both directions
// and read again, and Browse with its save request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/PageFactory.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/status/DumpImageOptionsPage.h"
#include "kelvad/status/DumpStatusPage.h"
#include "kelvad/status/EraseStatusDlg.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"

namespace {

namespace fs = std::filesystem;
using pelk2::testsupport::kDvdPlusRwWithData;
using vanto::gui::win32::testing::yieldToEvents;

// Every image format of the engine's serializer, new at each call.
vorx::Ref<vorx::IEnum> allFormats(CKelvadApp& app) {
    vorx::IMultiUrlSerializer* raw = nullptr;
    const auto serializerOf = app.GetEngine().Entries().Project_GetGlobalMultiURLSerializer;
    if (!serializerOf || !serializerOf(vorx::kIdMultiUrlSerializer, &raw) || !raw) {
        return {};
    }
    const auto serializer = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(raw);
    return vorx::Ref<vorx::IEnum>::adopt(serializer->GetFileFormats());
}

std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

class DumpOptionsGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    DumpOptionsGui() : root(fs::path(::testing::TempDir()) / "dump-options") {
        fs::remove_all(root);
        fs::create_directories(root / "Documents");
        documents = (root / "Documents").string();
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        // The settings outlive a test: each starts without stored choices.
        for (const char16_t* value : {u"ImagePath", u"FileFormat", u"RestrictedFileSize"}) {
            app->GetSettings().WriteProjectProfileString(vanto::String(u"DumpImage"),
                                                         vanto::String(value), vanto::String(u""));
        }
    }
    ~DumpOptionsGui() override { ::unsetenv("XDG_DOCUMENTS_DIR"); }

    CDumpImageOptionsPage& Open() {
        return Host(
            std::make_unique<CDumpImageOptionsPage>(*app, [this] { return allFormats(*app); }));
    }
    void Choose(wxChoice& list, int index) { insertpagestest::chooseEntry(list, index); }
    // Types the path as the user does: the box reports the change.
    void Type(CDumpImageOptionsPage& page, const std::string& path) {
        page.GetPathBox()->SetValue(wxString::FromUTF8(path));
    }
    std::string Stored(const char16_t* value) {
        return app->GetSettings()
            .GetProjectProfileString(vanto::String(u"DumpImage"), vanto::String(value),
                                     vanto::String(u"-"))
            .toStdString();
    }
    std::vector<std::string> Labels(const wxChoice& list) {
        std::vector<std::string> labels;
        for (unsigned i = 0; i < list.GetCount(); ++i) {
            labels.push_back(text(list.GetString(i)));
        }
        return labels;
    }

    fs::path root;
    std::string documents;
};

TEST_F(DumpOptionsGui, OffersTheFormatsAndKeepsPathAndFormatInStep) {
    CDumpImageOptionsPage& page = Open();
    yieldToEvents();
    EXPECT_EQ(page.GetPageTitle(), "Disc-Image Options");
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    EXPECT_EQ(Labels(*page.GetFormatList()),
              (std::vector<std::string>{"ISO File Format", "CUE/BIN File Format",
                                        "Quilmont Disc-Image File Format", "Project File Format"}));
    // The first format's extension goes onto the default path.
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), documents + "/mydiscimage.iso");
    // Only DVD-Video projects restrict the size.
    EXPECT_FALSE(page.GetRestrictionLabel()->IsShown());
    EXPECT_FALSE(page.GetRestrictionList()->IsShown());
    EXPECT_FALSE(page.IsRestrictionEnabled());
    EXPECT_TRUE(page.GetNote()->GetLabel().StartsWith("Disc image formats are only listed"));

    Choose(*page.GetFormatList(), 1);
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), documents + "/mydiscimage.cue");
    // A typed extension chooses the format, whatever its case.
    Type(page, "/srv/discs.v2/backup.ISO");
    EXPECT_EQ(page.GetFormatList()->GetSelection(), 0);
    Type(page, "/srv/discs.v2/backup.zubdisc");
    EXPECT_EQ(page.GetFormatList()->GetSelection(), 2);
    // A dot in a folder is no extension: the format stays.
    Type(page, "/srv/discs.v2/backup");
    EXPECT_EQ(page.GetFormatList()->GetSelection(), 2);
    Choose(*page.GetFormatList(), 1);
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), "/srv/discs.v2/backup.cue");
    Type(page, documents + "/mydiscimage.iso");
    Shoot(nullptr, "dump-options");
}

TEST_F(DumpOptionsGui, WithoutADocumentsFolderTheImageGoesIntoTheHomeFolder) {
    // A new user: no documents folder configured, none in the environment.
    const fs::path home = root / "home";
    fs::create_directories(home);
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    CDumpImageOptionsPage& page = Open();
    yieldToEvents();
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), home.string() + "/mydiscimage.iso");
    Shoot(nullptr, "image-target-defaults");
    ::setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(DumpOptionsGui, NextChecksThePathAndStoresTheChoices) {
    CDumpImageOptionsPage& page = Open();
    yieldToEvents();
    struct SCase {
        std::string path;
        std::string message;
    };
    fs::create_directories(root / "taken");
    std::ofstream(root / "afile") << "x";
    const SCase refused[] = {
        {(root / "out" / ".iso").string(), "Please enter a valid filename."},
        {"disc.iso", "The path '' could not be created.\nPlease select another destination."},
        // A file stands where the folder would be made.
        {(root / "afile" / "disc.iso").string(),
         "The path '" + (root / "afile").string() +
             "/' could not be created.\nPlease select another destination."},
    };
    for (const SCase& c : refused) {
        app->shown.clear();
        app->styles.clear();
        Type(page, c.path);
        EXPECT_FALSE(page.OnLeavePage(true)) << c.path;
        ASSERT_EQ(app->shown.size(), 1u) << c.path;
        EXPECT_EQ(app->shown[0], c.message);
        EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconWarning);
        EXPECT_EQ(Stored(u"ImagePath"), "") << "nothing is stored";
    }

    // An existing file is overwritten only when the user agrees.
    const std::string existing = (root / "taken" / "disc.cue").string();
    std::ofstream(existing) << "old";
    Type(page, existing);
    ASSERT_EQ(page.GetFormatList()->GetSelection(), 1);
    app->shown.clear();
    app->styles.clear();
    app->answer = CKelvadApp::kIdNo;
    EXPECT_FALSE(page.OnLeavePage(true));
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0],
              "The file '" + existing + "' already exists.\nDo you want to overwrite the file?");
    EXPECT_EQ(app->styles[0], CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion);
    app->answer = CKelvadApp::kIdYes;
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_EQ(Stored(u"ImagePath"), existing);
    EXPECT_EQ(Stored(u"FileFormat"), "CUE/BIN");
    EXPECT_EQ(page.GetFormatList()->GetCount(), 0u) << "the formats are let go";

    // The next activation reads the choices again.
    ASSERT_TRUE(page.OnActivatePage(true));
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), existing);
    EXPECT_EQ(page.GetFormatList()->GetSelection(), 1);

    // The BIN file a cue sheet is written with is overwritten only when the user agrees too.
    const std::string sheet = (root / "taken" / "pair.cue").string();
    const std::string bin = (root / "taken" / "pair.bin").string();
    std::ofstream(bin) << "old";
    for (const std::string& typed : {sheet, bin}) {
        SCOPED_TRACE(typed);
        Type(page, typed);
        ASSERT_EQ(page.GetFormatList()->GetSelection(), 1);
        app->shown.clear();
        app->answer = CKelvadApp::kIdNo;
        EXPECT_FALSE(page.OnLeavePage(true));
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->shown[0],
                  "The file '" + bin + "' already exists.\nDo you want to overwrite the file?");
    }
    app->answer = CKelvadApp::kIdYes;

    // A folder that does not exist yet is made.
    const std::string fresh = (root / "new" / "deep" / "disc.iso").string();
    Type(page, fresh);
    app->shown.clear();
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_TRUE(app->shown.empty());
    EXPECT_TRUE(fs::is_directory(root / "new" / "deep"));
    EXPECT_EQ(Stored(u"FileFormat"), "ISO");
}

TEST_F(DumpOptionsGui, GoingBackStoresUncheckedAndResetsTheDriveState) {
    CDumpImageOptionsPage& page = Open();
    yieldToEvents();
    app->SetCurrentDrive(DriveOf(kDvdPlusRwWithData));
    Type(page, "no-folder.zubdisc");
    app->shown.clear();
    EXPECT_TRUE(page.OnLeavePage(false));
    EXPECT_TRUE(app->shown.empty()) << "going back checks nothing";
    EXPECT_EQ(Stored(u"ImagePath"), "no-folder.zubdisc");
    EXPECT_EQ(Stored(u"FileFormat"), "Quilmont Disc-Image");
    EXPECT_FALSE(app->GetCurrentDrive());
}

TEST_F(DumpOptionsGui, BrowseAsksForTheFileToSaveAndFollowsTheChosenPath) {
    CDumpImageOptionsPage& page = Open();
    yieldToEvents();
    kelvat::SFileRequest asked;
    std::u16string answer = u"/srv/chosen/disc.cue";
    page.SetFileChooser([&](const kelvat::SFileRequest& request) {
        asked = request;
        return answer;
    });
    insertpagestest::click(*page.GetBrowseButton());
    EXPECT_EQ(asked.title, u"Save Disc Image");
    EXPECT_EQ(asked.defaultExtension, u".iso");
    EXPECT_EQ(asked.moduleKey, u"ImageOptionsOnBrowse");
    EXPECT_EQ(vanto::String(asked.initialPath.c_str()).toStdString(),
              documents + "/mydiscimage.iso")
        << "the dialog opens at the image proposed";
    EXPECT_EQ(asked.filterText.rfind(u"All Disc Images|", 0), 0u);
    EXPECT_NE(asked.filterText.find(u"*.cue"), std::u16string::npos);
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), "/srv/chosen/disc.cue");
    EXPECT_EQ(page.GetFormatList()->GetSelection(), 1);

    // A cancelled dialog changes nothing; a path without extension asks for the program's own.
    answer.clear();
    Type(page, "/srv/chosen/disc");
    insertpagestest::click(*page.GetBrowseButton());
    EXPECT_EQ(asked.defaultExtension, u".zubdisc");
    EXPECT_EQ(text(page.GetPathBox()->GetValue()), "/srv/chosen/disc");
}

TEST_F(DumpOptionsGui, TheProgramsPagesAreMadeByTheirClassNames) {
    InstallStatusPages(*app);
    CPageFactoryRegistry& factories = app->GetPageFactories();
    EXPECT_NE(dynamic_cast<CDumpStatusPage*>(
                  factories.makePage("CDumpStatusPage", *app, SPageArgs{{0}, {}, {}}).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CEraseStatusDlg*>(
                  factories.makePage("CEraseStatusDlg", *app, SPageArgs{{0}, {}, {}}).get()),
              nullptr);
    // The flows that write a project into an image file list the project's formats.
    std::unique_ptr<IMainPage> made = factories.makePage(
        "CDumpImageOptionsPage", *app, SPageArgs{{0}, {}, {kObjProjectImageFormats}});
    ASSERT_NE(dynamic_cast<CDumpImageOptionsPage*>(made.get()), nullptr);
    auto* const page = static_cast<CDumpImageOptionsPage*>(made.release());
    Host(std::unique_ptr<CDumpImageOptionsPage>(page));
    yieldToEvents();
    EXPECT_EQ(Labels(*page->GetFormatList()),
              (std::vector<std::string>{"CUE/BIN File Format", "Quilmont Disc-Image File Format"}));
}

}  // namespace
