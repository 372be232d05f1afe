#pragma once
// The program's task flows driven as a user drives them, over the program's application
// object with its engine, the shipped default skin and the main window: four fake drives (a
// blank DVD-R, a DVD+RW with data, a blank CD-R in a CD writer and an empty DVD writer) whose
// media the test changes, the task started by its command, the wizard buttons clicked, the
// program's message boxes answered by rules of the test, and the written media read back and
// compared with outside tools (genisoimage, cmp, bchunk).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "kelvad/app/PageFlows.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/DiscWriterOptionsToggle.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "kelvad/taskpages/InsertPage.h"
#include "kelvad/taskpages/OptionsCtrl.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "pelk2/testsupport/FakeDriveSet.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/SystemInformation.h"
#include "vorx/engine/ProjectSource.h"

namespace statusflowtest {

namespace stdfs = std::filesystem;
using pelk2::testsupport::FakeSlot;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kBlankDvdR;
using pelk2::testsupport::kDvdPlusRwWithData;
using pelk2::testsupport::kEmptyDrive;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// The task commands of the main menu and the project types they start.
inline constexpr int kCmdDataDisc = 32781;
inline constexpr int kCmdBurnImage = 32784;
inline constexpr int kCmdSaveImage = 32785;
inline constexpr int kCmdCopy = 32786;
inline constexpr int kCmdErase = 32790;
inline constexpr int kCmdFinalize = 32837;
inline constexpr std::int32_t kTypeData = 1;
inline constexpr std::int32_t kTypeCopy = 3;
inline constexpr std::int32_t kTypeBurnImage = 4;
inline constexpr std::int32_t kTypeSaveImage = 5;
inline constexpr std::int32_t kTypeErase = 10;
inline constexpr std::int32_t kTypeFinalize = 29;

// -- Outside tools and files --

struct SCommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command; its standard output and error, and its exit status.
inline SCommandResult runCommand(const std::string& command) {
    SCommandResult result;
    FILE* const pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        result.output += buffer.data();
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const stdfs::path& path) {
    std::string text = "'";
    for (const char c : path.string()) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

// Files of the tree (relative path -> contents) written below folder.
inline void writeTree(const stdfs::path& folder,
                      const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) {
        const stdfs::path path = folder / name;
        stdfs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
}

// A file of the size whose bytes follow a pattern of the seed, so that a block written at
// the wrong place shows.
inline void writePatternFile(const stdfs::path& path, std::size_t size, std::uint32_t seed) {
    stdfs::create_directories(path.parent_path());
    std::vector<char> bytes(size);
    std::uint32_t value = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<char>(value >> 24);
    }
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An ISO 9660 image with Joliet and Rock Ridge of the tree, made by genisoimage; the test
// fails when the image cannot be made.
inline stdfs::path makeIso(const stdfs::path& tree, const stdfs::path& image,
                           const std::string& label = "TWFLOW") {
    const SCommandResult made = runCommand("genisoimage -quiet -J -r -V " + label + " -o " +
                                           quoted(image) + " " + quoted(tree));
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_TRUE(stdfs::exists(image));
    return image;
}

// Whether the first bytes of the file are those of the reference, byte for byte (cmp).
inline ::testing::AssertionResult startsWith(const stdfs::path& file,
                                             const stdfs::path& reference) {
    std::error_code error;
    const auto size = stdfs::file_size(reference, error);
    if (error) {
        return ::testing::AssertionFailure() << "no reference " << reference;
    }
    if (!stdfs::exists(file) || stdfs::file_size(file) < size) {
        return ::testing::AssertionFailure()
               << file << " is shorter than " << reference << " (" << size << " bytes)";
    }
    const SCommandResult compared =
        runCommand("cmp -n " + std::to_string(size) + " " + quoted(file) + " " + quoted(reference));
    if (compared.status != 0) {
        return ::testing::AssertionFailure() << compared.output;
    }
    return ::testing::AssertionSuccess();
}

// Whether the two files are the same, byte for byte (cmp).
inline ::testing::AssertionResult sameFile(const stdfs::path& file, const stdfs::path& reference) {
    const SCommandResult compared = runCommand("cmp " + quoted(file) + " " + quoted(reference));
    if (compared.status != 0) {
        return ::testing::AssertionFailure() << compared.output;
    }
    return ::testing::AssertionSuccess();
}

// The tracks bchunk gives back from the BIN/CUE pair, as files "<base>NN.iso" (data) and
// "<base>NN.cdr" (audio) in the folder of base; the test fails when bchunk fails.
inline std::vector<stdfs::path> bchunkTracks(const stdfs::path& bin, const stdfs::path& cue,
                                             const stdfs::path& base) {
    const SCommandResult split =
        runCommand("bchunk " + quoted(bin) + " " + quoted(cue) + " " + quoted(base));
    EXPECT_EQ(split.status, 0) << split.output;
    std::vector<stdfs::path> tracks;
    for (const auto& entry : stdfs::directory_iterator(base.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(base.filename().string(), 0) == 0 && entry.path() != bin &&
            entry.path() != cue) {
            tracks.push_back(entry.path());
        }
    }
    std::sort(tracks.begin(), tracks.end());
    return tracks;
}

// The files below the folder (up to 8 MB each) that hold the text.
inline std::vector<stdfs::path> filesContaining(const stdfs::path& folder,
                                                const std::string& text) {
    std::vector<stdfs::path> found;
    std::error_code error;
    for (auto entry = stdfs::recursive_directory_iterator(folder, error);
         !error && entry != stdfs::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file() || entry->file_size() > 8u * 1024 * 1024) {
            continue;
        }
        std::ifstream in(entry->path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        if (contents.find(text) != std::string::npos) {
            found.push_back(entry->path());
        }
    }
    return found;
}

// -- Media --

// A finished disc of the profile holding the image (a copy of it: the drive may change it),
// one data track in one closed session.
inline FakeDisc recordedFrom(Profile profile, const stdfs::path& image) {
    FakeDisc disc =
        FakeDisc::recorded(profile, static_cast<std::uint32_t>(stdfs::file_size(image) / 2048));
    disc.status = DiscStatus::complete;
    return disc;
}

// A CD-RW holding a recorded data track of the blocks.
inline FakeDisc cdRwWithData(std::uint32_t blocks = 3000) {
    return FakeDisc::recorded(Profile::cdRw, blocks);
}

// A CD-R of one session, open for another.
inline FakeDisc openCdR(std::uint32_t blocks = 2000) {
    FakeDisc disc = FakeDisc::recorded(Profile::cdR, blocks);
    disc.status = DiscStatus::appendable;
    return disc;
}

// -- Dialogs --

// While it lives, every re-insert dialog that comes up modal is noted (its instruction's
// window title) and cancelled, so that a flow that asks for a disc it should not ask for ends
// at once with the step's "aborted" outcome instead of waiting for a user.
class CReinsertDialogWatch : public wxTimer {
public:
    CReinsertDialogWatch() { Start(100); }
    ~CReinsertDialogWatch() override { Stop(); }
    CReinsertDialogWatch(const CReinsertDialogWatch&) = delete;
    CReinsertDialogWatch& operator=(const CReinsertDialogWatch&) = delete;

    void Notify() override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<CReinsertDlg*>(window);
            if (dialog && dialog->IsModal()) {
                seen.push_back(dialog->GetTitle().utf8_string());
                dialog->EndModal(wxID_CANCEL);
            }
        }
    }

    std::vector<std::string> seen;
};

// -- The application --

// The program's application for a flow: its message boxes are recorded and answered by the
// first rule whose text part the message holds; without one a yes/no question is answered
// with yesNoAnswer and any other box with OK.
class CStatusFlowApp : public CProjectTestApp {
public:
    using CProjectTestApp::CProjectTestApp;

    int ShowMessage(const wxString& text, const wxString& caption, std::uint32_t style) override {
        CProjectTestApp::ShowMessage(text, caption, style);
        const std::string message = text.ToStdString(wxConvUTF8);
        for (const auto& [part, reply] : answers) {
            if (message.find(part) != std::string::npos) {
                return reply;
            }
        }
        return (style & 0x0F) == 4 ? yesNoAnswer : kIdOk;
    }

    // Rules (text part, answer), the first that matches answers.
    std::vector<std::pair<std::string, int>> answers;
    int yesNoAnswer = kIdYes;
};

struct SFlowAppDeleter {
    void operator()(CStatusFlowApp* app) const {
        wxAppConsole* const current = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(current);
    }
};
using StatusFlowAppPtr = std::unique_ptr<CStatusFlowApp, SFlowAppDeleter>;

// A fresh folder below the temporary folder, named after the running test.
inline stdfs::path testFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const stdfs::path folder =
        stdfs::temp_directory_path() /
        ("tw-status-" + std::to_string(::getpid()) + "-" +
         (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("flow")));
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
    stdfs::create_directories(folder);
    return folder;
}

// The drives, the application with its engine and skin, and the main window at the program's
// smallest size, with every page of the program's factories; a page class the program does
// not have stands as a plain page. The settings and the state of the program live in the
// test's own folder.
class CStatusFlow {
public:
    CStatusFlow() : CStatusFlow(CFeatureSet::ThisBuild()) {}
    explicit CStatusFlow(CFeatureSet features) : folder(testFolder()) {
        for (const char* kind : {"CONFIG", "DATA", "STATE", "CACHE"}) {
            ::setenv((std::string("XDG_") + kind + "_HOME").c_str(),
                     (folder / (std::string("xdg-") + kind)).c_str(), 1);
        }
        openRegistryOfTheseFolders();
        m_previous = wxApp::GetInstance();
        app.reset(new CStatusFlowApp(std::move(features)));
        wxApp::SetInstance(m_previous);
        app->StartWith({});
        app->WriteProfileInt(vanto::String(u"Graphics"), vanto::String(u"HardwareAcceleration"), 0);
        wxApp::SetInstance(app.get());
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
        // The managers of the tasks and the write-option filter provider, which comes with the
        // engine writer, are there before the start steps run, as in the program.
        InstallTaskManagers(*app);
        EXPECT_TRUE(app->LoadEngine());
        m_sequence = app->MakeGuiSequence();
        static const std::set<std::string> kStart = {
            "image loaders", "run report",     "per-run state",         "settings identity",
            "path manager",  "engine manager", "engine working folder", "engine defaults",
            "write options", "engine writer",  "directory helpers",     "language start",
            "skins",         "control skin"};
        for (const SGuiStep& step : m_sequence.start) {
            if (kStart.count(step.name) && !step.run()) {
                ADD_FAILURE() << "start step " << step.name;
            }
        }
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallStatusPages(*app);
        window = flowtest::makeFlowMainWindow(*app, m_lastSize);
        window->Show();
        vanto::gui::win32::testing::yieldToEvents();
        window->SetSize(wxSize(1024, 738));
        vanto::gui::win32::testing::waitFor([this] { return m_lastSize == wxSize(1024, 738); });
        insertpagestest::placeAwayFromPointer(*window);
    }
    ~CStatusFlow() {
        window->ClearPages();
        window->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
        app->SetMainPageHost(nullptr);
        app->CloseProject();
        static const std::set<std::string> kStop = {
            "current and source drives", "language helper", "engine writer", "write options",
            "directory helpers",         "engine manager",  "skin manager",  "path manager"};
        for (const SGuiStep& step : m_sequence.tearDown) {
            if (kStop.count(step.name)) {
                step.run();
            }
        }
        wxApp::SetInstance(m_previous);
        app.reset();
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
    }
    CStatusFlow(const CStatusFlow&) = delete;
    CStatusFlow& operator=(const CStatusFlow&) = delete;

    // -- Starting a task --

    // Starts the task of the main-menu command, as the menu does, and waits until its project
    // runs and its first page shows.
    ::testing::AssertionResult start(int command, std::int32_t type) {
        standInForMissingPages(type);
        if (!app->OnTaskCommand(command)) {
            return ::testing::AssertionFailure() << "command " << command << " not taken";
        }
        if (!waitUpTo(5000, [&] {
                return app->GetProjectType() == type && window->GetCurrentMainPage() != nullptr;
            })) {
            return ::testing::AssertionFailure()
                   << "project type " << app->GetProjectType() << " instead of " << type;
        }
        vanto::gui::win32::testing::yieldToEvents();
        return ::testing::AssertionSuccess();
    }

    // -- The wizard buttons --

    wxWindow* button(int bit) const { return window->GetWizardButton(bit); }
    bool isEnabled(int bit) const {
        const wxWindow* const target = button(bit);
        return target && target->IsShown() && target->IsEnabled();
    }
    wxString caption(int bit) const {
        const wxWindow* const target = button(bit);
        return target ? WizardButtonText(*target) : wxString();
    }
    // A click on the wizard button, as the button reports it; false when it cannot be clicked.
    bool click(int bit) {
        wxWindow* const target = button(bit);
        if (!target || !target->IsShown() || !target->IsEnabled()) {
            return false;
        }
        insertpagestest::click(*target);
        vanto::gui::win32::testing::yieldToEvents();
        return true;
    }
    bool next() { return click(wizard::kNext); }
    bool back() { return click(wizard::kBack); }
    // Exit, which reads "Stop" while an operation runs.
    bool exit() { return click(wizard::kExit); }

    // -- Pages --

    template <class Page>
    Page* current() const {
        return dynamic_cast<Page*>(window->GetCurrentMainPage());
    }
    // Waits until a page of the class is the current one.
    template <class Page>
    Page* waitForPage(int ms = 10000) {
        waitUpTo(ms, [&] { return current<Page>() != nullptr; });
        return current<Page>();
    }
    // Clicks Next until a page of the class shows (at most steps clicks, each waiting for its
    // page to change); the page, or null.
    template <class Page>
    Page* nextUntil(int steps = 4) {
        for (int step = 0; step < steps && !current<Page>(); ++step) {
            IMainPage* const before = window->GetCurrentPage();
            if (!next()) {
                break;
            }
            waitUpTo(5000, [&] { return window->GetCurrentPage() != before; });
        }
        return current<Page>();
    }

    // Chooses the drive of the slot on the current insert page and waits until the page has
    // judged its medium; the page's state (kStateAccepted when it takes it).
    std::int32_t chooseDrive(FakeSlot slot, std::int32_t wanted = kStateAccepted) {
        auto* const page = current<CInsertPage>();
        if (!page) {
            ADD_FAILURE() << "no insert page shows";
            return -1;
        }
        const int entry = insertpagestest::entryOf(*page->GetDriveList(), slot);
        if (entry < 0) {
            ADD_FAILURE() << "the drive of slot " << slot << " is not listed";
            return -1;
        }
        if (page->GetDriveList()->GetSelection() != entry) {
            insertpagestest::chooseEntry(*page->GetDriveList(), entry);
        }
        waitUpTo(8000, [&] { return page->GetState() == wanted; });
        vanto::gui::win32::testing::yieldToEvents();
        return page->GetState();
    }

    // Sets the write option of the toggle button of the current options page by a click on
    // the button, when it is not set so already; false when the page has no such button.
    bool toggleOption(std::int32_t option, bool on) {
        auto* const page = current<CInsertAndOptionsPage>();
        if (!page || !page->GetOptionsStrip()) {
            return false;
        }
        for (CDiscWriterOptionsToggleButtonCtrl* const button :
             page->GetOptionsStrip()->GetEngineButtons()) {
            if (button->GetOptionId() != option) {
                continue;
            }
            if (button->GetCheck() != on) {
                button->SetCheck(on);
                wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
                event.SetEventObject(button);
                event.SetInt(on ? 1 : 0);
                button->GetEventHandler()->ProcessEvent(event);
                vanto::gui::win32::testing::yieldToEvents();
            }
            return app->GetWriteOptions() && (app->GetWriteOptions()->GetInt(option) != 0) == on;
        }
        return false;
    }

    // The text of the current page's control of the id: an edit's value, a label's text.
    wxString textOf(int id) const {
        CMainPage* const page = window->GetCurrentMainPage();
        wxWindow* const control = page ? page->FindWindow(id) : nullptr;
        if (auto* const edit = dynamic_cast<wxTextCtrl*>(control)) {
            return edit->GetValue();
        }
        if (auto* const label = dynamic_cast<CTransparentStatic*>(control)) {
            return label->GetText();
        }
        return control ? control->GetLabel() : wxString();
    }
    bool isShown(int id) const {
        CMainPage* const page = window->GetCurrentMainPage();
        wxWindow* const control = page ? page->FindWindow(id) : nullptr;
        return control && control->IsShownOnScreen();
    }
    // Types the text into the current page's edit of the id.
    void type(int id, const wxString& text) {
        CMainPage* const page = window->GetCurrentMainPage();
        auto* const edit = page ? dynamic_cast<wxTextCtrl*>(page->FindWindow(id)) : nullptr;
        ASSERT_NE(edit, nullptr) << "no edit " << id;
        edit->SetValue(text);
        vanto::gui::win32::testing::yieldToEvents();
    }
    void check(wxCheckBox& box, bool on) {
        box.SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(on ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
        vanto::gui::win32::testing::yieldToEvents();
    }

    // -- Messages --

    // Waits until a message box shown from the index on holds the text part; its index, or -1.
    int waitForMessage(const std::string& part, int ms = 60000, std::size_t from = 0) {
        int found = -1;
        waitUpTo(ms, [&] {
            for (std::size_t i = from; i < app->shown.size(); ++i) {
                if (app->shown[i].find(part) != std::string::npos) {
                    found = static_cast<int>(i);
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    bool shownMessage(const std::string& part) const {
        for (const std::string& message : app->shown) {
            if (message.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::string allMessages() const {
        std::string all;
        for (const std::string& message : app->shown) {
            all += "[" + message + "]\n";
        }
        return all;
    }

    // -- Media --

    // A data CD (a CD-R, or a disc of the profile) in the drive of the slot whose blocks are an
    // ISO image, made by genisoimage, of a small text file and a pattern file of the size; the
    // image (the drive keeps its blocks in a copy, the file "medium.store" of the test folder).
    stdfs::path insertDataCd(FakeSlot slot, std::size_t patternBytes, std::uint32_t seed,
                             Profile profile = Profile::cdR) {
        writeTree(folder / "tree", {{"readme.txt", "a data CD of the flow\n"}});
        writePatternFile(folder / "tree" / "pattern.bin", patternBytes, seed);
        const stdfs::path iso = makeIso(folder / "tree", folder / "source.iso");
        stdfs::copy_file(iso, folder / "medium.store", stdfs::copy_options::overwrite_existing);
        drives.drive(slot).insertDisc(
            recordedFrom(profile, iso),
            std::make_unique<platform::scsi::fake::CFileStore>((folder / "medium.store").string()));
        return iso;
    }

    // -- Projects --

    // Adds the files (name -> contents, written below the test folder's "src") to the root
    // of the running data project, as the add-files page does; their paths on the disk.
    std::vector<stdfs::path> addProjectFiles(
        const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<stdfs::path> paths;
        const auto data = app->DataComponent();
        if (!data) {
            ADD_FAILURE() << "the project has no data component";
            return paths;
        }
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        for (const auto& [name, bytes] : files) {
            const stdfs::path path = folder / "src" / name;
            writeTree(folder / "src", {{name, bytes}});
            const auto source = app->MakeEngineString(vorx::engine::fileLocatorOf(path.string()));
            const auto label = app->MakeEngineString(std::u16string(name.begin(), name.end()));
            EXPECT_TRUE(vorx::Ref<vorx::IDataNode>::adopt(
                root->AddFile(label.get(), label.get(), source.get(), bytes.size())));
            paths.push_back(path);
        }
        app->SetProjectModified(true);
        return paths;
    }

    // -- Pictures --

    void shoot(const std::string& name) {
        window->Raise();
        vanto::gui::win32::testing::yieldToEvents();
        vanto::gui::win32::testing::saveScreenshot(
            vanto::gui::win32::testing::captureWindow(*window), name);
    }

    static bool waitUpTo(int ms, const std::function<bool()>& condition) {
        return insertpagestest::waitUpTo(ms, condition);
    }

    // The fake drives exist before the engine lists the drives.
    pelk2::testsupport::CFakeDriveSet drives;
    stdfs::path folder;
    StatusFlowAppPtr app;
    CMainDlg* window = nullptr;

private:
    // Pages of the flow that the program does not make stand as plain pages.
    void standInForMissingPages(std::int32_t type) {
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(type, &missing);
        for (const std::string& name : missing) {
            CPageFactoryRegistry& factories = app->GetPageFactories();
            if (!factories.hasPage(name) && !factories.hasCallback(name)) {
                factories.registerPage(
                    name,
                    [this, name](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<flowtest::CFakePage>(name, m_standInLog);
                    });
            }
        }
    }

    wxAppConsole* m_previous = nullptr;
    SGuiSequence m_sequence;
    // What the plain pages were asked.
    std::vector<std::string> m_standInLog;
    wxSize m_lastSize;
};

}  // namespace statusflowtest
