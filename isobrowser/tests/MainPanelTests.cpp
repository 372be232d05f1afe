/*
 * Drives the panel inside a real frame, with synthesized button, timer and update events in place
 * of a user. The fixture makes an ISO image from a small source folder, and a host object answers
 * the panel's file and folder dialogs with prepared paths, while a derived panel collects messages
 * instead of showing them. Most tests open the image first and then wait, because the list fetches
 * its entries while events are handled. The 7z program serves as the independent reference for
 * listing and extraction, and tests that need it are skipped without it.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "graphics/components/View.h"
#include "isobrowser/MainPanel.h"
#include "isobrowser/Wizard.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/SystemInformation.h"
#include "wxutil/WxText.h"

// The disc-image browser's panel driven through its events: an image made from a folder opens
// in the tree and the list as the image's own listing shows it, marked entries are extracted as
// the archiver extracts them, a missing mark or image is told, and the preview loads only the
// list entry on which the selection rests.

namespace {

namespace stdfs = std::filesystem;
namespace guitest = vanto::gui::win32::testing;

// The host's dialogs answered by the test.
class CAnsweringHost final : public isobrowser::IWizard {
public:
    // The filter is kept for the test to compare, and the answer is whatever path the test put
    // into image beforehand.
    wxString openFileDialog(const wxString&, const wxString& filter, const wxString&,
                            std::int32_t) override {
        filters = filter;
        return image;
    }
    wxString browseForFolder(wxWindow*, const wxString&) override { return target; }

    wxString image;
    wxString target;
    wxString filters;
};

// Collects messages as "caption: text" so that tests can compare them whole; a modal message box
// would hold up the test run.
class CRecordingPanel final : public isobrowser::CMainPanel {
public:
    using CMainPanel::CMainPanel;
    std::vector<std::string> messages;

protected:
    void showMessage(const wxString& caption, const wxString& text) override {
        messages.push_back((caption + ": " + text).utf8_string());
    }
};

// Gives everything the command writes to its standard output. The exit status is dropped and a
// pipe that cannot be opened gives an empty string, so callers take empty output as a missing
// program.
std::string mainPanelTestRun(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // A read of zero bytes marks the end of the output and ends the loop.
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
            out.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return out;
}

// The paths "7z l -slt" gives for the image.
std::set<std::string> archiverListing(const stdfs::path& image) {
    std::set<std::string> paths;
    const std::string text = mainPanelTestRun("7z l -slt '" + image.string() + "' 2>/dev/null");
    // The row of dashes ends the part about the archive itself, which has a "Path" line of its
    // own; searching from there leaves the image's name out. Without the dashes the search starts
    // at npos, finds nothing and the set stays empty.
    std::size_t at = text.find("----------");
    while ((at = text.find("\nPath = ", at)) != std::string::npos) {
        // "\nPath = " is 8 characters long, so the position moves to the first character of the
        // path; from "\nPath = docs\n" the set gets "docs".
        at += 8;
        paths.insert(text.substr(at, text.find('\n', at) - at));
    }
    return paths;
}

// Gives each test its own folder, image, frame and panel. The image's root has three entries,
// docs, pictures and readme.txt, and no folder in it is empty, which showFolder relies on.
class MainPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs and tests side by side out of each other's
        // folders.
        m_folder = stdfs::temp_directory_path() /
                   ("tw-panel-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(m_folder);
        const stdfs::path source = m_folder / "source";
        stdfs::create_directories(source / "docs/sub");
        stdfs::create_directories(source / "pictures");
        std::ofstream(source / "docs/sub/deep.txt") << "deep";
        std::ofstream(source / "docs/letter.txt") << "letter";
        std::ofstream(source / "readme.txt") << "read me";
        for (const char* name : {"first.png", "second.png", "third.png"}) {
            wxImage picture(600, 300);
            picture.SetRGB(wxRect(0, 0, 600, 300), 40, 120, 200);
            picture.SaveFile(wxString::FromUTF8((source / "pictures" / name).string()),
                             wxBITMAP_TYPE_PNG);
        }
        m_image = m_folder / "disc.iso";
        // Joliet (-J) keeps the lower-case names, so entries can be compared with the source
        // folder's names as they stand.
        if (std::system(("genisoimage -quiet -J -V PANELDISC -o '" + m_image.string() + "' '" +
                         source.string() + "' >/dev/null 2>&1")
                            .c_str()) != 0) {
            GTEST_SKIP() << "genisoimage is missing";
        }
        // The display as wx sees it: the test bed hides the system's own display facts.
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
        m_frame =
            new wxFrame(nullptr, wxID_ANY, "Disc images", wxDefaultPosition, wxSize(1000, 640));
        // The frame is the panel's parent and deletes it, so the fixture keeps a plain pointer and
        // never deletes the panel itself.
        m_panel = new CRecordingPanel(m_frame, nullptr);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_host.image = wxString::FromUTF8(m_image.string());
        // The panel gets the address of a fixture member, which stays valid because TearDown
        // destroys the frame before the fixture goes.
        m_panel->setParentApplication(&m_host);
        guitest::yieldToEvents();
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped the test, and then no frame was made.
        if (m_frame != nullptr) {
            // Destroy only marks the frame for deletion; handling the events afterwards really
            // deletes it and the panel.
            m_frame->Destroy();
            guitest::yieldToEvents();
        }
        std::error_code ignored;
        // The overload with an error code does not throw when something in the folder cannot be
        // removed.
        stdfs::remove_all(m_folder, ignored);
    }
    // Sends the button's command event directly, so no mouse or focus is needed. The handler has
    // run when ProcessEvent returns, and what it posted is handled by the yield. The button must
    // not be null.
    void click(wxWindow* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        guitest::yieldToEvents();
    }
    // Searches the panel's direct children only and compares the whole label; null when none has
    // it.
    wxWindow* buttonLabelled(const wxString& label) {
        for (wxWindow* child : m_panel->GetChildren()) {
            if (child->GetLabel() == label) {
                return child;
            }
        }
        return nullptr;
    }
    // Opens the image by the Open button and waits until the list shows the root's entries.
    void openByButton() {
        click(buttonLabelled("Open"));
        // Entries may be there while the list is still fetching, so both conditions are needed
        // before the rows are read.
        ASSERT_TRUE(guitest::waitFor([&] {
            return m_panel->getList()->GetItemCount() > 0 && !m_panel->getList()->isFetching();
        }));
    }
    // Takes the text of the first column. A set leaves the list's sorting out of the comparison.
    std::set<std::string> listedNames() {
        std::set<std::string> names;
        auto* list = m_panel->getList();
        for (long row = 0; row < list->GetItemCount(); ++row) {
            names.insert(list->GetItemText(row).utf8_string());
        }
        return names;
    }
    // The path must be written as the list reports its folder, with a slash at both ends: "/" for
    // the root, "/docs/" for a folder. The folder must have entries, because the wait also asks
    // for at least one row.
    void showFolder(const std::string& path) {
        const vanto::P<vanto::IURI> uri = vanto::newObject<vanto::CURI>(
            vanto::String::fromUTF8(("pelkdatadisc:" + path).c_str()));
        ASSERT_TRUE(m_panel->getTree()->selectUri(uri.get()));
        ASSERT_TRUE(guitest::waitFor([&] {
            const auto shown = m_panel->getList()->getCurrentFolder();
            return shown && shown->getPath().toUTF8().toStdString() == path &&
                   !m_panel->getList()->isFetching() && m_panel->getList()->GetItemCount() > 0;
        }));
    }
    // Gives -1 when no row has the name. A row number holds only as long as the list's content and
    // order stay the same.
    long rowNamed(const std::string& name) {
        auto* list = m_panel->getList();
        for (long row = 0; row < list->GetItemCount(); ++row) {
            if (list->GetItemText(row).utf8_string() == name) {
                return row;
            }
        }
        return -1;
    }
    void selectRow(long row) {
        // As a click: the row alone is selected and has the focus.
        auto* list = m_panel->getList();
        // The other rows are cleared first, so the last state change the panel can hear of is the
        // one of the chosen row.
        for (long other = 0; other < list->GetItemCount(); ++other) {
            if (other != row) {
                list->SetItemState(other, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            }
        }
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }

    stdfs::path m_folder;
    stdfs::path m_image;
    wxFrame* m_frame = nullptr;
    CRecordingPanel* m_panel = nullptr;
    CAnsweringHost m_host;
};

TEST_F(MainPanelTest, AnOpenedImageShowsItsEntriesAsTheArchiverListsThem) {
    openByButton();
    // The filter was recorded when the panel asked the host for a file; the texts and patterns
    // alternate, separated by bars.
    EXPECT_EQ(m_host.filters,
              "All Supported|*.iso;*.cue;*.zubdisc|ISO Images (*.iso)|*.iso|CUE/BIN Images "
              "(*.cue)|*.cue|Quilmont ZubDisc Image (*.zubdisc)|*.zubdisc");
    EXPECT_TRUE(m_panel->messages.empty());
    const std::set<std::string> listing = archiverListing(m_image);
    if (listing.empty()) {
        GTEST_SKIP() << "7z is missing";
    }
    // Every folder of the listing, shown in the list, holds what the listing puts below it.
    std::set<std::string> folders = {""};
    // The listing gives plain paths, so the source folder on disk tells which are folders. The
    // empty string stands for the root, which the listing does not name.
    for (const std::string& path : listing) {
        if (stdfs::is_directory(m_folder / "source" / path)) {
            folders.insert(path);
        }
    }
    for (const std::string& folder : folders) {
        std::set<std::string> expected;
        for (const std::string& path : listing) {
            // "docs/sub/deep.txt" has the parent "docs/sub" and counts there as "deep.txt";
            // "readme.txt" has an empty parent and so belongs to the root.
            const stdfs::path parent = stdfs::path(path).parent_path();
            if (parent.string() == folder) {
                expected.insert(stdfs::path(path).filename().string());
            }
        }
        // The root's empty name becomes "/", and "docs/sub" becomes "/docs/sub/", the form
        // showFolder compares with.
        showFolder("/" + folder + (folder.empty() ? "" : "/"));
        EXPECT_EQ(listedNames(), expected) << "folder /" << folder;
    }
    guitest::saveScreenshot(guitest::captureWindow(*m_frame), "isobrowser-panel-fixture");
}

TEST_F(MainPanelTest, MarkedEntriesAreExtractedAsTheArchiverExtractsThem) {
    openByButton();
    wxWindow* extract = buttonLabelled("Extract");
    ASSERT_NE(extract, nullptr);
    // The update event is sent by hand, so the button's state can be asked for without waiting for
    // idle time.
    wxUpdateUIEvent update(isobrowser::CMainPanelBase::kExtractId);
    update.SetEventObject(extract);
    m_panel->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << "an image is shown";

    // Nothing marked: the user is told and nothing is asked.
    m_host.target = wxString::FromUTF8((m_folder / "unused").string());
    click(extract);
    EXPECT_EQ(m_panel->messages,
              (std::vector<std::string>{"Missing selection: Please select a directory or "
                                        "individual files to extract."}));

    // The user ticks a folder and a file in the list of the disc's root.
    showFolder("/");
    for (const char* name : {"docs", "readme.txt"}) {
        // The row is checked first, since rowNamed gives -1 for a missing name and that must not
        // reach toggleCheck.
        ASSERT_GE(rowNamed(name), 0) << name;
        m_panel->getList()->toggleCheck(rowNamed(name));
    }
    guitest::yieldToEvents();
    const stdfs::path target = m_folder / "out";
    stdfs::create_directories(target);
    m_host.target = wxString::FromUTF8(target.string() + "/");
    click(extract);
    EXPECT_FALSE(stdfs::exists(m_folder / "unused"));

    const stdfs::path reference = m_folder / "reference";
    // 7z unpacks the same two entries, docs with all below it and readme.txt, into a folder of its
    // own.
    if (std::system(("7z x -y -o'" + reference.string() + "' '" + m_image.string() +
                     "' docs readme.txt >/dev/null 2>&1")
                        .c_str()) != 0) {
        GTEST_SKIP() << "7z is missing";
    }
    // diff -r ends with 0 only when both trees have the same names and contents, so a file too
    // many fails as well as a missing one.
    EXPECT_EQ(
        std::system(("diff -r '" + reference.string() + "' '" + target.string() + "'").c_str()), 0);
}

TEST_F(MainPanelTest, ADroppedImageOpens) {
    // The panel's drop target is called directly, which takes the place of a drag from another
    // window.
    auto* target = dynamic_cast<wxFileDropTarget*>(m_panel->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString files;
    files.Add(wxString::FromUTF8(m_image.string()));
    EXPECT_TRUE(target->OnDropFiles(10, 10, files));
    EXPECT_TRUE(m_panel->hasImage());
    // Three are the root's entries: docs, pictures and readme.txt.
    EXPECT_TRUE(guitest::waitFor([&] { return m_panel->getList()->GetItemCount() == 3; }));
    EXPECT_TRUE(m_panel->messages.empty());
}

TEST_F(MainPanelTest, AnImageThatIsNotThereIsToldAndLeavesTheTreeEmpty) {
    // A good image is opened first, so that the empty tree at the end shows that the failed
    // opening cleared it.
    openByButton();
    m_host.image = wxString::FromUTF8((m_folder / "gone.iso").string());
    click(buttonLabelled("Open"));
    EXPECT_EQ(m_panel->messages,
              (std::vector<std::string>{"Invalid file or folder selection: The selected file does "
                                        "not exist."}));
    EXPECT_FALSE(m_panel->hasImage());
    EXPECT_TRUE(m_panel->getTree()->getTopItems().empty());
}

TEST_F(MainPanelTest, ThePreviewLoadsOnlyTheEntryOnWhichTheSelectionRests) {
    openByButton();
    m_panel->setPreviewVisible(true);
    ASSERT_NE(m_panel->getPreviewView(), nullptr);
    showFolder("/pictures/");
    // Quickly through the list: each selection replaces the pending one and restarts the
    // delay; no load starts meanwhile.
    for (const char* name : {"first.png", "second.png", "third.png"}) {
        const long row = rowNamed(name);
        ASSERT_GE(row, 0) << name;
        selectRow(row);
        // The pending entry is checked right after the selection, with no events handled between,
        // so the panel must set it while it handles the selection.
        ASSERT_TRUE(m_panel->getPendingPreview()) << name;
        EXPECT_EQ(m_panel->getPendingPreview()->getName().toUTF8().toStdString(), name);
        EXPECT_TRUE(m_panel->getPreviewTimer().IsRunning());
        EXPECT_EQ(m_panel->getPreviewView()->getText(), "Preview");
    }
    // The delay ends (the timer's event, not a wait): the resting entry loads.
    wxTimerEvent elapsed(m_panel->getPreviewTimer());
    m_panel->ProcessWindowEvent(elapsed);
    EXPECT_FALSE(m_panel->getPendingPreview());
    EXPECT_EQ(m_panel->getPreviewView()->getText(), "Load Preview...");
    // Loading goes on while events are handled; a document in the view is the sign that the
    // picture has arrived.
    ASSERT_TRUE(guitest::waitFor([&] { return bool(m_panel->getPreviewView()->getDocument()); }));
    EXPECT_EQ(m_panel->getPreviewView()->getText(), "Preview");

    // Hiding stops everything and removes the view.
    selectRow(rowNamed("first.png"));
    m_panel->setPreviewVisible(false);
    EXPECT_EQ(m_panel->getPreviewView(), nullptr);
    EXPECT_FALSE(m_panel->getPreviewTimer().IsRunning());
}

// Showing or hiding the preview changes the list's width; its columns then fit it, so that
// no column is cut at the list's edge.
TEST_F(MainPanelTest, TheListsColumnsFitItsWidthWhenThePreviewComesAndGoes) {
    openByButton();
    // The sequence covers the first showing, the hiding and a second showing after the view was
    // removed.
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        m_panel->setPreviewVisible(shown);
        auto* const list = m_panel->getList();
        int columns = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            columns += list->GetColumnWidth(column);
        }
        // The columns together must take 90 to 100 percent of the width: for a list 500 wide, a
        // sum from 450 to 500 passes.
        EXPECT_LE(columns, list->GetSize().GetWidth());
        EXPECT_GE(columns, list->GetSize().GetWidth() * 9 / 10);
    }
}

// The folder tree takes the first third of the laid-out panel, the list and preview the rest.
TEST_F(MainPanelTest, TheTreeTakesTheFirstThirdOfThePanel) {
    auto* const splitter = m_panel->getSplitter();
    ASSERT_TRUE(guitest::waitFor([&] {
        // The third is worked out anew on each try, as the layout may still change. Asking for
        // more than 100 rules out a panel not yet laid out, where width 0 and sash 0 would agree.
        // At a width of 990 the sash may stand from 320 to 340.
        const int third = splitter->GetSize().GetWidth() / 3;
        return third > 100 && std::abs(splitter->GetSashPosition() - third) <= 10;
    })) << splitter->GetSashPosition()
        << " of " << splitter->GetSize().GetWidth();
}

}  // namespace
