// The file-system page of the expert data disc in its flow, as the program starts it: the
// choices on the real page driven through its controls, what leaving stores and hands to the
// engine project, and an image the engine writes from that project read back by the disc
// tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/PageFlows.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/FilesystemOptionsPage.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/win32/Registry.h"
#include "vorx/DiscImage.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/tests/ElToritoReport.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using insertpagestest::chooseEntry;
using insertpagestest::click;
using insertpagestest::waitUpTo;
using projecttest::reportFields;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Drives the file-system page inside the running project flow. The fixture registers the pages,
// clears the stored choices and starts the project; a test then works the controls and leaves with
// Next or Back. Leaving has two results, which are read separately: the stored strings through
// Stored, and the engine project through Data, Boot and FileSystems. Choices that a test wants the
// page to load must be written with Store before Start. The last test goes on to a written image
// and lets external tools report what it contains.
const vanto::String kSection(u"Expert Data Disc Project\\FilesystemOptions");
constexpr int kExpertDataDiscCommand = 32818;

// Converts with an explicit UTF-8 converter, so the result does not depend on the locale the tests
// run in.
std::string utf8(const wxString& text) {
    return text.ToStdString(wxConvUTF8);
}

// A label's text as set, without the line breaks of its wrapping and the blanks at its end.
std::string plain(const wxStaticText& label) {
    std::string text = utf8(label.GetLabel());
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    // Trimming comes after the replacement, so a line break at the very end has become a blank and
    // is removed too.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Both a null object and an object with a null text give an empty string. The reference is only
// borrowed; the caller keeps it.
std::string textOf(vorx::IString* text) {
    return text && text->GetText() ? std::string(text->GetText()) : std::string();
}

// For getters that hand their caller a reference: adopt takes it over, and the text is copied out
// before owned releases it.
std::string adoptedText(vorx::IString* text) {
    const auto owned = vorx::Ref<vorx::IString>::adopt(text);
    return textOf(owned.get());
}

// In wxWidgets, SetValue changes the box without sending an event, so the page would not notice.
// The event is therefore built by hand and processed at once, which means the page has reacted
// when this returns.
void tick(wxCheckBox& box, bool on) {
    box.SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(on ? 1 : 0);
    box.GetEventHandler()->ProcessEvent(event);
}

// A page of the flow that is not under test: an empty page with a window.
class CStandInPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// Holds the application with its flow for one test. The engine components are fetched anew at each
// call, so the helpers see whatever project the application has at that moment.
class FilesystemOptionsGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    FilesystemOptionsGui() {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        // The pages of the flow other than this one stand in as plain pages.
        std::vector<std::string> missing;
        // 18 is the project type that Start waits for. The call collects the names the flow still
        // lacks, which is why the real pages are registered before it.
        app->GetPageFlows().IsAvailable(18, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CStandInPage>();
                    });
            }
        }
        // Every test starts without stored choices.
        const vanto::String key = app->GetSettings().ProductKey() + u"\\" + kSection;
        // The key is the product key plus kSection, the place Store and Stored use. Without the
        // removal, choices saved by one test would become the starting selections of the next.
        vanto::globalObject<vanto::win32::CRegistry>()->removeKey(
            vanto::win32::RegistryRoot::kCurrentUser, vanto::win32::splitRegistryPath(key));
    }

    // Starts the expert data disc; its first page is the file-system page.
    CFilesystemOptionsPage& Start() {
        // The command is followed by a wait for the project type and a round of event handling,
        // because the current page is read right afterwards and must be the one of the new
        // project.
        EXPECT_TRUE(app->OnTaskCommand(kExpertDataDiscCommand));
        EXPECT_TRUE(waitUpTo(3000, [&] { return app->GetProjectType() == 18; }));
        yieldToEvents();
        auto* const page = dynamic_cast<CFilesystemOptionsPage*>(window->GetCurrentMainPage());
        EXPECT_NE(page, nullptr) << "the flow shows its file-system page first";
        // Replaces the file dialog: the request is recorded and chosenFile is the answer, an empty
        // one standing for a cancelled dialog. The function captures the fixture, so a test can
        // change chosenFile between two clicks.
        page->SetFileChooser([this](const kelvat::SFileRequest& request) {
            requests.push_back(request);
            return chosenFile;
        });
        return *page;
    }

    // Call this before Start when the page is to show the value, since the lists are filled from
    // the stored choices as the page comes up.
    void Store(const char16_t* name, const char16_t* value) {
        app->GetSettings().WriteProfileString(kSection, vanto::String(name), vanto::String(value));
    }
    // The default "(absent)" keeps a value that was not written apart from one stored as an empty
    // text, which is how "off" is saved.
    std::string Stored(const char16_t* name) {
        return vanto::String(app->GetSettings().GetProfileString(kSection, vanto::String(name),
                                                                 vanto::String(u"(absent)")))
            .toStdString();
    }

    // part owns the reference that GetComponent returns and drops it at the end; the result holds
    // the queried interface. Callers such as FileSystems allow for an empty result.
    vorx::Ref<vorx::IDataComponent> Data() {
        const auto part =
            vorx::Ref<vorx::IInterface>::adopt(app->GetEngineProject()->GetComponent("Data"));
        return vorx::query<vorx::IDataComponent>(part.get(), vorx::kIdDataComponent);
    }
    vorx::Ref<vorx::IElToritoComponent> Boot() {
        const auto part =
            vorx::Ref<vorx::IInterface>::adopt(app->GetEngineProject()->GetComponent("ElTorito"));
        return vorx::query<vorx::IElToritoComponent>(part.get(), vorx::kIdElToritoComponent);
    }
    // Lists the names in the engine's order. Without a "Data" component the loop does not run and
    // the list is empty, so an empty result alone does not tell the two situations apart.
    std::vector<std::string> FileSystems() {
        std::vector<std::string> names;
        const auto data = Data();
        for (std::int32_t i = 0; data && i < data->GetFilesystemCount(); ++i) {
            names.push_back(adoptedText(data->GetFilesystem(i)));
        }
        return names;
    }

    // Compares addresses only and does not touch the page, so it can be asked after the flow has
    // moved on.
    bool IsCurrent(const CFilesystemOptionsPage& page) const {
        return window->GetCurrentMainPage() == &page;
    }
    // Goes through the wizard's own button, so the page's checks and its storing run as they do
    // for a user. Whether the page was really left has to be asked with IsCurrent.
    void Next() { click(*window->GetWizardButton(wizard::kNext)); }
    void Back() { click(*window->GetWizardButton(wizard::kBack)); }

    // The file requests in the order they were made, filled by the chooser that Start installs.
    std::vector<kelvat::SFileRequest> requests;
    std::u16string chosenFile;
};

TEST_F(FilesystemOptionsGui, TheApplicationFindsTheProjectComponentsTheLeavingPageSets) {
    // Asked before Start, while there is no project yet; the answer is an empty reference.
    EXPECT_FALSE(app->GetProjectComponent("Data", vorx::kIdDataComponent))
        << "no component without a project";
    Start();
    struct Case {
        const char* name;
        std::int32_t id;
        bool found;
    };
    // Name and interface id must both fit. An unknown name, an id the component does not support
    // and a null name all end in an empty reference.
    const Case cases[] = {
        {"Data", vorx::kIdDataComponent, true},
        {"ElTorito", vorx::kIdElToritoComponent, true},
        {"NoSuchComponent", vorx::kIdDataComponent, false},
        {"Data", 0x7fff0000, false},  // an interface the component does not offer
        {nullptr, vorx::kIdDataComponent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(no name)");
        EXPECT_EQ(static_cast<bool>(app->GetProjectComponent(c.name, c.id)), c.found);
    }
    // The interface answered is the project's own component.
    const auto boot = vorx::query<vorx::IElToritoComponent>(
        app->GetProjectComponent("ElTorito", vorx::kIdElToritoComponent).get(),
        vorx::kIdElToritoComponent);
    ASSERT_TRUE(boot);
    // The type is written through the application's answer and read back through Boot, which asks
    // the engine project directly. Had the application handed out a separate object, the value
    // would not arrive.
    ASSERT_TRUE(boot->SetBootImageType(projecttest::text("bootimage.raw:x86;harddisk;1;0").get()));
    EXPECT_EQ(adoptedText(Boot()->GetBootImageType()), "bootimage.raw:x86;harddisk;1;0");
}

TEST_F(FilesystemOptionsGui, FirstVisitOffersLevelOneAloneAndTheInterlocksKeepAFileSystem) {
    CFilesystemOptionsPage& page = Start();
    EXPECT_EQ(utf8(page.GetPageTitle()), "File system Options");
    // With nothing stored, the page selects ISO 9660 level 1 (index 1) and leaves Joliet and UDF
    // at 0, their "off" entries.
    EXPECT_EQ(page.GetIsoCombo()->GetSelection(), 1);
    EXPECT_EQ(page.GetJolietCombo()->GetSelection(), 0);
    EXPECT_EQ(page.GetUdfCombo()->GetSelection(), 0);
    EXPECT_EQ(page.GetBootTypeCombo()->GetSelection(), 0);
    EXPECT_EQ(utf8(page.GetBootTypeCombo()->GetString(0)), "No Emulation Boot-Image");
    EXPECT_EQ(plain(*page.GetFileSizeNote()), "The maximum allowed file size on disc is 4 GB.");
    EXPECT_EQ(plain(*page.GetIsoDescription()),
              "Filenames can only be up to 8 characters long.The extension can be 3 "
              "characters.Longer filenames will be shortened.");
    EXPECT_EQ(plain(*page.GetUdfDescription()), "UDF is disabled.");
    // The boot controls wait for the box.
    EXPECT_FALSE(page.GetBootableBox()->GetValue());
    EXPECT_FALSE(page.GetBootPathBox()->IsEnabled());
    EXPECT_FALSE(page.GetBrowseButton()->IsEnabled());
    EXPECT_FALSE(page.GetBootTypeCombo()->IsEnabled());
    EXPECT_FALSE(page.GetBootTypeDescription()->IsShown());
    EXPECT_EQ(utf8(window->GetHelpTopic()), "#140275");
    EXPECT_TRUE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    EXPECT_TRUE(window->GetWizardButton(wizard::kNext)->IsEnabled());

    // No ISO 9660 while Joliet is on and UDF off: Joliet goes, UDF 1.02 comes.
    chooseEntry(*page.GetJolietCombo(), 1);
    EXPECT_EQ(page.GetIsoCombo()->GetSelection(), 1);
    // The selections go from 1, 1, 0 (ISO 9660, Joliet, UDF) to 0, 0, 1. The descriptions and the
    // size note are checked as well, because the lists that moved by interlock must refresh their
    // labels too, not just the one that was clicked.
    chooseEntry(*page.GetIsoCombo(), 0);
    EXPECT_EQ(page.GetJolietCombo()->GetSelection(), 0);
    EXPECT_EQ(page.GetUdfCombo()->GetSelection(), 1);
    EXPECT_EQ(plain(*page.GetJolietDescription()),
              "Joliet is disabled. It can only be enabled if ISO 9660 is enabled.");
    EXPECT_EQ(plain(*page.GetUdfDescription()),
              "Filenames including extension can be up to 127 characters long. Longer filenames "
              "will be shortened. Filenames can contain Unicode characters.");
    EXPECT_EQ(plain(*page.GetFileSizeNote()), "The maximum file size is not limited.");
    // Joliet while ISO 9660 is off brings level 1 back.
    chooseEntry(*page.GetJolietCombo(), 1);
    // From 0, 0, 1 the choice leads to 1, 1, 1. UDF stays on, yet the 4 GB note returns because
    // ISO 9660 is on again.
    EXPECT_EQ(page.GetIsoCombo()->GetSelection(), 1);
    EXPECT_EQ(plain(*page.GetFileSizeNote()), "The maximum allowed file size on disc is 4 GB.");
    // No UDF while ISO 9660 is off brings level 1 back too.
    chooseEntry(*page.GetIsoCombo(), 0);
    // UDF must be on here, or choosing index 0 next would change nothing and the check after it
    // would prove nothing.
    ASSERT_EQ(page.GetUdfCombo()->GetSelection(), 1);
    chooseEntry(*page.GetUdfCombo(), 0);
    EXPECT_EQ(page.GetIsoCombo()->GetSelection(), 1);

    // The box switches the boot controls and the help topic.
    tick(*page.GetBootableBox(), true);
    // One event from the box has to reach all the boot controls, the description's visibility and
    // the help topic.
    EXPECT_TRUE(page.GetBootPathBox()->IsEnabled());
    EXPECT_TRUE(page.GetBrowseButton()->IsEnabled());
    EXPECT_TRUE(page.GetBootTypeCombo()->IsEnabled());
    EXPECT_TRUE(page.GetBootTypeDescription()->IsShown());
    EXPECT_EQ(utf8(window->GetHelpTopic()), "#140276");
    chooseEntry(*page.GetBootTypeCombo(), 1);
    EXPECT_EQ(plain(*page.GetBootTypeDescription()),
              "Use this setting if the boot-image is from a 2.88MB floppy disk.");
}

TEST_F(FilesystemOptionsGui, BackStoresAndConfiguresAsNextAndAnUntickedBoxClearsTheBootType) {
    CFilesystemOptionsPage& page = Start();
    // The project was bootable before.
    tooltest::TempDir dir("fsoptions-back");
    const stdfs::path earlier = dir.path / "earlier.img";
    tooltest::writeFile(earlier, std::string(2048, '\0'));
    // Image and type are set on the engine directly, past the page, so that the clearing on leave
    // has something to clear.
    ASSERT_TRUE(Boot()->SetBootImage(projecttest::text(earlier.string().c_str()).get()));
    ASSERT_TRUE(Boot()->SetBootImageType(projecttest::text("bootimage.raw:x86;144disk;1;0").get()));

    chooseEntry(*page.GetIsoCombo(), 2);
    chooseEntry(*page.GetJolietCombo(), 1);
    chooseEntry(*page.GetUdfCombo(), 3);
    // The box stays unticked. The type and the path below are set all the same, to show that they
    // are stored as choices even though the project does not get them.
    chooseEntry(*page.GetBootTypeCombo(), 4);
    page.GetBootPathBox()->SetValue("/boot/typed but not used.img");
    Back();
    ASSERT_FALSE(IsCurrent(page));
    const std::vector<std::string> chosen = {"ISO9660-Level 2", "Joliet", "UDF 2.50"};
    // Back stores the engine values, not the indexes, and does so for the boot type and path in
    // spite of the unticked box.
    EXPECT_EQ(Stored(u"ISO9660"), "ISO9660-Level 2");
    EXPECT_EQ(Stored(u"Joliet"), "Joliet");
    EXPECT_EQ(Stored(u"UDF"), "UDF 2.50");
    EXPECT_EQ(Stored(u"BootImageType"), "bootimage.raw:x86;harddisk;1;0");
    EXPECT_EQ(Stored(u"BootImagePath"), "/boot/typed but not used.img");
    EXPECT_EQ(FileSystems(), chosen);
    // Storage and engine differ on purpose here: the stored type remains for the next visit, while
    // the project's own type is emptied, as the box is off.
    EXPECT_EQ(adoptedText(Boot()->GetBootImageType()), "");
    EXPECT_NE(adoptedText(Boot()->GetBootImage()), "") << "the image itself is not touched";

    // Forward again from the start of the flow: the page shows what it stored, and Next hands
    // on the same.
    Next();
    auto* const again = dynamic_cast<CFilesystemOptionsPage*>(window->GetCurrentMainPage());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetIsoCombo()->GetSelection(), 2);
    EXPECT_EQ(again->GetJolietCombo()->GetSelection(), 1);
    EXPECT_EQ(again->GetUdfCombo()->GetSelection(), 3);
    EXPECT_EQ(again->GetBootTypeCombo()->GetSelection(), 4);
    EXPECT_EQ(utf8(again->GetBootPathBox()->GetValue()), "/boot/typed but not used.img");
    // Romeo is added behind the page's back. Since the list afterwards equals chosen, leaving
    // replaces the project's file systems instead of adding to them.
    Data()->AddFileSystem(projecttest::text("Romeo").get());
    Next();
    ASSERT_FALSE(IsCurrent(*again));
    EXPECT_EQ(FileSystems(), chosen);
    EXPECT_EQ(adoptedText(Boot()->GetBootImageType()), "");
    EXPECT_EQ(Stored(u"UDF"), "UDF 2.50");
}

TEST_F(FilesystemOptionsGui, AnUnknownStoredUdfRevisionStillLeavesAFileSystemOn) {
    // All three lists come up at index 0: two were stored as off, and "UDF 3.00" matches no entry.
    // The interlock that follows the UDF fill then sets ISO 9660 to 1.
    Store(u"ISO9660", u"");
    Store(u"Joliet", u"");
    Store(u"UDF", u"UDF 3.00");
    CFilesystemOptionsPage& page = Start();
    EXPECT_EQ(page.GetUdfCombo()->GetSelection(), 0);
    EXPECT_EQ(plain(*page.GetUdfDescription()), "UDF is disabled.");
    EXPECT_EQ(page.GetIsoCombo()->GetSelection(), 1);
    Next();
    ASSERT_FALSE(IsCurrent(page));
    // Leaving writes what the page shows, so the unknown revision is overwritten with the empty
    // value.
    EXPECT_EQ(Stored(u"UDF"), "");
    EXPECT_EQ(Stored(u"ISO9660"), "ISO9660-Level 1");
    EXPECT_EQ(FileSystems(), std::vector<std::string>{"ISO9660-Level 1"});
}

TEST_F(FilesystemOptionsGui, WithoutEngineComponentsTheChoicesAreStillStored) {
    CFilesystemOptionsPage& page = Start();
    chooseEntry(*page.GetUdfCombo(), 2);
    tick(*page.GetBootableBox(), true);
    tooltest::TempDir dir("fsoptions-nocomponents");
    const stdfs::path image = dir.path / "boot.img";
    // The file has to exist, because with the box ticked a path that leads to no file would keep
    // the page open.
    tooltest::writeFile(image, std::string(2048, '\0'));
    page.GetBootPathBox()->SetValue(wxString::FromUTF8(image.string()));
    // The project has neither a "Data" nor an "ElTorito" component for the moment.
    vorx::Ref<vorx::IProject> project = app->GetProjectState().engineProject;
    app->GetProjectState().engineProject = {};
    app->shown.clear();
    Next();
    // Put back before the checks, because FileSystems asks the application for its engine project.
    app->GetProjectState().engineProject = project;
    EXPECT_FALSE(IsCurrent(page));
    EXPECT_TRUE(app->shown.empty());
    EXPECT_EQ(Stored(u"UDF"), "UDF 1.50");
    EXPECT_EQ(Stored(u"BootImagePath"), image.string());
    // An empty list shows that the choices went to the settings only; ISO 9660 level 1 and UDF
    // 1.50 would be here otherwise.
    EXPECT_EQ(FileSystems(), std::vector<std::string>{}) << "the project was not reached";
}

TEST_F(FilesystemOptionsGui, AMissingBootImageKeepsThePageWithItsMessage) {
    CFilesystemOptionsPage& page = Start();
    tooltest::TempDir dir("fsoptions-missing");
    tick(*page.GetBootableBox(), true);
    struct Case {
        std::string path;
        std::string message;
    };
    // An empty path has a message of its own. A directory exists but is no file, so it is reported
    // as not found, just like a name that leads nowhere.
    const Case cases[] = {
        {"", "Please enter the path of a boot image file or use the 'Browse' button."},
        {dir.path.string(), "Boot-image file '" + dir.path.string() + "' not found."},
        {(dir.path / "none.img").string(),
         "Boot-image file '" + (dir.path / "none.img").string() + "' not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Messages and styles are collected side by side across calls. Clearing both lets each
        // case expect exactly one message, with its style at the same index.
        app->shown.clear();
        app->styles.clear();
        page.GetBootPathBox()->SetValue(wxString::FromUTF8(c.path));
        Next();
        yieldToEvents();
        EXPECT_TRUE(IsCurrent(page));
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->shown[0], c.message);
        EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);
    }
    // Unticked, any path goes.
    tick(*page.GetBootableBox(), false);
    app->shown.clear();
    Next();
    EXPECT_FALSE(IsCurrent(page));
    EXPECT_TRUE(app->shown.empty());
}

TEST_F(FilesystemOptionsGui, TheImageOfTheProjectCarriesTheChosenFileSystemsAndBootEntry) {
    // The written image is judged by these external programs, so the test is skipped where one of
    // them is absent.
    if (!tooltest::haveTools({"isoinfo", "udfinfo", "xorriso"})) {
        GTEST_SKIP() << "isoinfo, udfinfo (udftools) or xorriso is not installed";
    }
    CFilesystemOptionsPage& page = Start();
    tooltest::TempDir dir("fsoptions-image");
    const stdfs::path floppy = dir.path / "floppy boot.ima";
    // 1474560 bytes are 2880 sectors of 512, the size of a 1.44 MB floppy, which fits the boot
    // type chosen further down. The bytes 55 AA at offsets 510 and 511 are the usual mark at the
    // end of a boot sector.
    std::string image(1474560, '\0');
    image[510] = '\x55';
    image[511] = '\xAA';
    tooltest::writeFile(floppy, image);

    chooseEntry(*page.GetIsoCombo(), 2);
    chooseEntry(*page.GetJolietCombo(), 1);
    chooseEntry(*page.GetUdfCombo(), 3);
    tick(*page.GetBootableBox(), true);
    chosenFile = floppy.u16string();
    click(*page.GetBrowseButton());
    // One click must lead to one request. It is checked in full, since the chooser replaces the
    // dialog and nothing else would show wrong filters or titles.
    ASSERT_EQ(requests.size(), 1u);
    const kelvat::SFileRequest& request = requests[0];
    EXPECT_EQ(request.moduleKey, u"OnBrowseBootImage");
    EXPECT_EQ(request.title, u"Browse for Boot-Image File");
    EXPECT_EQ(request.defaultExtension, u"*.ima;*.bif;*.img;*.bin");
    EXPECT_EQ(request.filterText,
              u"Boot-Image Files (*.ima;*.bif;*.img;*.bin)|*.ima;*.bif;*.img;"
              u"*.bin|All Files (*.*)|*.*||");
    EXPECT_EQ(request.locations, kelvat::kLocationLocal);
    EXPECT_EQ(utf8(page.GetBootPathBox()->GetValue()), floppy.string());
    chooseEntry(*page.GetBootTypeCombo(), 2);
    EXPECT_EQ(utf8(page.GetBootTypeCombo()->GetString(2)), "1.44MB floppy disk Boot-Image");
    // Cancelling the dialog keeps the path.
    chosenFile.clear();
    // The chooser now answers with an empty name, which the page must not copy into the box.
    click(*page.GetBrowseButton());
    EXPECT_EQ(utf8(page.GetBootPathBox()->GetValue()), floppy.string());

    window->Raise();
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "filesystem-options");

    Next();
    ASSERT_FALSE(IsCurrent(page));
    EXPECT_EQ(adoptedText(Boot()->GetBootImageType()), "bootimage.raw:x86;144disk;1;0");

    // A file in the project, then the image the engine writes from it.
    const stdfs::path source = dir.path / "A rather long file name for the tree.text";
    // The name is 36 characters plus ".text", longer than ISO 9660 level 2 allows but short enough
    // for Joliet, so the two listings below must differ.
    tooltest::writeFile(source, std::string("expert data\n"));
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(Data()->GetRootDirectory());
    const auto name = projecttest::utf8Text(source.filename().string());
    const std::u16string locator = vorx::engine::fileLocatorOf(source.string());
    // The file is added under one name given twice, with a locator of the source and its size.
    // adopt takes over the returned node, and an empty one fails the test here.
    ASSERT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(root->AddFile(
        name.get(), name.get(),
        vorx::Ref<vorx::IString>::adopt(
            vorx::makeWideText(locator.c_str(), static_cast<std::int32_t>(locator.size())))
            .get(),
        stdfs::file_size(source))));
    const auto imageSource = vorx::query<vorx::IDiscImageSource>(app->GetEngineProject().get(),
                                                                 vorx::kIdDiscImageSource);
    ASSERT_TRUE(imageSource);
    const auto disc = vorx::Ref<vorx::ISessionedDiscImage>::adopt(imageSource->CreateDiscImage({}));
    ASSERT_TRUE(disc);
    const stdfs::path iso = dir.path / "expert.iso";
    ASSERT_GT(projecttest::writeDisc(disc.get(), iso), 0u);

    // The path is quoted because it goes through a command line.
    const std::string at = " -i " + tooltest::quote(iso);
    const std::string volume = tooltest::captureAll("isoinfo -d" + at);
    EXPECT_NE(volume.find("Joliet with UCS level"), std::string::npos) << volume;
    // Level 2: the ISO 9660 name keeps 31 characters (27 and the extension's first three).
    const std::string names = tooltest::captureAll("isoinfo -f" + at);
    // The pattern runs up to the line's end, so an extension left at four letters would not match.
    // Blanks have become underscores and letters capitals.
    EXPECT_NE(names.find("/A_RATHER_LONG_FILE_NAME_FOR.TEX;1\n"), std::string::npos) << names;
    const std::string joliet = tooltest::captureAll("isoinfo -f -J" + at);
    EXPECT_NE(joliet.find("/A rather long file name for the tree.text"), std::string::npos)
        << joliet;
    // Error output is merged in, so a failed check prints what the tool itself had to say.
    const std::string udf = tooltest::captureAll("udfinfo " + tooltest::quote(iso) + " 2>&1");
    // The line breaks on both sides make this match the whole line and not a part of a longer one.
    EXPECT_NE(udf.find("\nudfrev=2.50\n"), std::string::npos) << udf;
    const std::string torito = tooltest::captureAll("xorriso -indev " + tooltest::quote(iso) +
                                                    " -report_el_torito plain 2>&1");
    const std::vector<std::string> entry = reportFields(torito, "El Torito boot img :");
    // The fields after the label are counted first, because the fourth one is read next.
    ASSERT_GE(entry.size(), 4u) << torito;
    // The fourth field is the emulation. "fd1.4" is how xorriso reports a 1.44 MB floppy, so the
    // 144disk type set by the page has come through to the boot entry.
    EXPECT_EQ(entry[3], "fd1.4") << torito;
}

}  // namespace
