// Editing on the audio-CD page: adding by the Add dialog and by drops, moving by the buttons
// and by dragging, removing, the keys, the context menu with the text export, and the preview.
#include <wx/menu.h>

#include "common/dialog/wx/FileFoldersCtrlDialog.h"
#include "kelvad/audiocd/pages/tests/PlaylistPageTestSupport.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"

using namespace playlisttest;
namespace ids = playlistids;
namespace gt = vanto::gui::win32::testing;

namespace {

// Each test has its own CAudioCdFlow with the window, page and playlist. The helpers put tracks
// into that playlist, read the rows back and send mouse and key events straight to the list's
// area.
class PlaylistEditing : public ::testing::Test {
protected:
    // Adds the tracks to the playlist first and then hands it to the page, which builds its rows
    // from it. 60'000 is in milliseconds and shows as 01:00. The page is null when it did not
    // start, so callers assert on the result.
    CPlaylistDlg* pageWithTracks(const std::vector<std::u16string>& titles) {
        CPlaylistDlg* const page = flow.startAudioCd();
        for (const std::u16string& title : titles) {
            flow.playlist->AddEntry(title, 60'000);
        }
        if (page) {
            page->SetPlaylist(flow.playlist.get());
        }
        return page;
    }
    // The rows' titles joined: "ABC".
    std::string order(const CPlaylistDlg& page) const {
        std::string all;
        for (const std::string& title : CAudioCdFlow::titles(page)) {
            all += title;
        }
        // Each call also compares the rows with the playlist, so a test that checks the order
        // proves that the page moved or removed the entries themselves and not just their display.
        EXPECT_EQ(flow.playlist->Titles(), CAudioCdFlow::titles(page));
        return all;
    }
    // A mouse event over the middle of the row in the list's area.
    static wxMouseEvent mouseOverRow(CPlaylistDlg& page, wxEventType type, int row, bool left) {
        wxRect rect;
        page.GetList()->GetItemRect(row, rect);
        wxWindow* const area = page.GetList()->GetListArea();
        wxMouseEvent event(type);
        event.SetEventObject(area);
        // The item's rectangle is relative to the list control while mouse events count from the
        // list's area, so the area's position is subtracted. The point lies 20 pixels from the
        // row's left edge, at half its height.
        const wxPoint inArea =
            rect.GetPosition() - area->GetPosition() + wxPoint(20, rect.height / 2);
        event.m_x = inArea.x;
        event.m_y = inArea.y;
        // Tells a move with the left button held, as in a drag, from a plain move.
        event.m_leftDown = left;
        return event;
    }
    static void key(CPlaylistDlg& page, int code, bool control) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_controlDown = control;
        event.SetEventObject(page.GetList()->GetListArea());
        // The event goes directly to the area's handler, so the test does not depend on which
        // window has the keyboard focus.
        page.GetList()->GetListArea()->GetEventHandler()->ProcessEvent(event);
        gt::yieldToEvents();
    }

    CAudioCdFlow flow{EPlaylist::wavFiles};
};

TEST(PlaylistAdding, AddDialogPassesAddTheirFilesAndNameTheUnreadableOne) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    const auto b = flow.wav("b.wav", 1.0, 2);
    const auto a = flow.wav("a.wav", 2.0, 1);
    const auto bad = flow.textFile("bad.wav", "not a sound");
    const auto c = flow.wav("c.wav", 0.5, 3);
    // Each inner list is one pass of the Add dialog, here three files and then one. The dialog
    // opens again after a pass, and the closing one brings the requests to three.
    flow.answerAddDialog(*page, {{b, bad, a}, {c}});
    CAudioCdFlow::press(*page, ids::kAdd);
    // Two passes and the closing one, each with the page's request.
    ASSERT_EQ(flow.requests.size(), 3u);
    EXPECT_EQ(utf8(flow.requests[0].moduleKey), "CPlaylistDlgEx");
    EXPECT_EQ(utf8(flow.requests[0].title), "Add Tracks");
    EXPECT_EQ(flow.requests[0].filterText,
              flow.app->GetAudioFileFilter(true, true).toStdU16String());
    // The resolver puts each pass into natural order; the unreadable file is named and skipped.
    EXPECT_EQ(CAudioCdFlow::rows(*page),
              (std::vector<std::string>{"01 | a | 00:02 | " + a.string(),
                                        "02 | b | 00:01 | " + b.string(),
                                        "03 | c | 00:01 | " + c.string()}));
    // Exactly one message: the unreadable file is reported once, and the files after it are still
    // added.
    ASSERT_EQ(flow.app->shown.size(), 1u);
    EXPECT_EQ(flow.app->shown[0], "Could not read file: " + bad.string());
    EXPECT_EQ(flow.app->styles[0], 0u);
    EXPECT_EQ(page->GetAddingWait(), nullptr);
    // The files last 2.0, 1.0 and 0.5 seconds. Their sum of 3.5 shows as 00:03, although c's half
    // second shows as 00:01 in its own row.
    EXPECT_EQ(page->GetTimeGroup()->GetLabel(), "Duration on Audio-CD (00:03):");
}

TEST(PlaylistAdding, DropsAddFoldersAndPlaylistsWhileTheWaitShows) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    const auto one = flow.wav("one.wav", 1.0, 4);
    const auto two = flow.wav("two.wav", 1.0, 5);
    const stdfs::path album = flow.folder / "music" / "album";
    stdfs::create_directories(album);
    cdaudiowav::write(album / "01 Intro.wav", cdaudiowav::silence(44100));
    cdaudiowav::write(album / "02 Song.wav", cdaudiowav::silence(88200));
    // Not an audio format: a folder's such files are not offered.
    std::ofstream(album / "cover.jpg") << "jpeg";
    // The list names two before one, the reverse of natural order, so the rows show whether a
    // playlist's own order is kept.
    const auto list = flow.textFile("mix.m3u", two.string() + "\n" + one.string() + "\n");
    std::vector<std::string> waitShown;
    wxImage adding;
    // Stands in for the page's adding of a file, notes whether the wait window is visible at that
    // moment, and then calls the application's AddAudioFile so that the rows still grow.
    page->SetAudioFileAdder([&](const std::u16string& path) {
        const CPleaseWait* const wait = page->GetAddingWait();
        waitShown.push_back(wait && wait->GetDialog() && wait->GetDialog()->IsShown() ? "wait"
                                                                                      : "none");
        // Takes the picture once, when the third file arrives and two rows are in the list. The
        // adding image becomes valid here, which the check at the end relies on.
        if (!adding.IsOk() && flow.list().GetCount() == 2 && wait && wait->GetDialog()) {
            // The wait over the page with the rows added so far (the window pasted over the
            // page's picture).
            flow.window->Raise();
            gt::yieldToEvents();
            adding = gt::captureWindow(*flow.window);
            const wxImage dialog = gt::captureWindow(*wait->GetDialog());
            // The wait window stands in the middle of the main window.
            adding.Paste(dialog, (adding.GetWidth() - dialog.GetWidth()) / 2,
                         (adding.GetHeight() - dialog.GetHeight()) / 2);
        }
        return flow.app->AddAudioFile(path);
    });
    ASSERT_TRUE(CAudioCdFlow::drop(*page, {album, list}));
    // The playlist's tracks come before the folder's although the folder was dropped first. Within
    // the playlist its own order holds, and the folder's files follow by name.
    EXPECT_EQ(CAudioCdFlow::titles(*page),
              (std::vector<std::string>{"two", "one", "01 Intro", "02 Song"}));
    // Four calls for four sounds: the adder was never asked for cover.jpg, and the wait was
    // visible for each file.
    EXPECT_EQ(waitShown, (std::vector<std::string>{"wait", "wait", "wait", "wait"}));
    EXPECT_EQ(page->GetAddingWait(), nullptr);
    EXPECT_TRUE(flow.app->shown.empty());
    ASSERT_TRUE(adding.IsOk());
    gt::saveScreenshot(adding, "audiocd-adding");
}

TEST_F(PlaylistEditing, MoveUpKeepsTheSelectedRowsTogether) {
    CPlaylistDlg* const page =
        pageWithTracks({u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J"});
    ASSERT_NE(page, nullptr);
    // Selects D and F, which have one row between them. Each press of the button moves both up by
    // one, so they keep that distance.
    page->SelectRows({3, 5});
    const struct {
        const char* order;
        std::vector<std::int32_t> selected;
        bool upEnabled;
    } steps[] = {
        {"ABDCFEGHIJ", {2, 4}, true},
        {"ADBFCEGHIJ", {1, 3}, true},
        {"DAFBCEGHIJ", {0, 2}, false},
    };
    for (const auto& step : steps) {
        CAudioCdFlow::press(*page, ids::kMoveUp);
        EXPECT_EQ(order(*page), step.order);
        EXPECT_EQ(page->GetSelectedRows(), step.selected);
        EXPECT_EQ(page->GetButton(ids::kMoveUp)->IsEnabled(), step.upEnabled);
    }
    // The numbers belong to the positions and not to the tracks: D, once the fourth, is now 01.
    EXPECT_EQ(CAudioCdFlow::rows(*page).front(), "01 | D | 01:00 | /music/D.wav");
    // The last row cannot go further down; the first and last together move neither way.
    page->SelectRows({9});
    EXPECT_FALSE(page->GetButton(ids::kMoveDown)->IsEnabled());
    // Calls the move directly, past the disabled button, to show that the method itself refuses to
    // push the last row out of the list.
    page->MoveSelection(1);
    EXPECT_EQ(order(*page), "DAFBCEGHIJ");
    page->SelectRows({0, 9});
    EXPECT_FALSE(page->GetButton(ids::kMoveUp)->IsEnabled());
    EXPECT_FALSE(page->GetButton(ids::kMoveDown)->IsEnabled());
    page->SelectRows({0});
    CAudioCdFlow::press(*page, ids::kMoveDown);
    EXPECT_EQ(order(*page), "ADFBCEGHIJ");
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<std::int32_t>{1}));
}

TEST_F(PlaylistEditing, DraggingTheFocusedRowMovesItStepByStep) {
    CPlaylistDlg* const page = pageWithTracks({u"A", u"B", u"C", u"D", u"E"});
    ASSERT_NE(page, nullptr);
    page->SelectRows({2});
    wxWindow* const area = page->GetList()->GetListArea();
    // The begin-drag event is what the list control sends once a drag is recognised. Sending it by
    // hand starts the page's drag state without real mouse input.
    wxListEvent begin(wxEVT_LIST_BEGIN_DRAG, page->GetList()->GetId());
    begin.SetEventObject(page->GetList());
    page->GetList()->GetEventHandler()->ProcessEvent(begin);
    EXPECT_TRUE(page->IsDragging());
    // C starts in row 2. Over row 3 it changes places with D (ABDCE), over row 4 with E (ABDEC).
    // The selection follows, so the next move acts on the same track.
    for (const auto& [row, expected] : {std::pair<int, const char*>{3, "ABDCE"}, {4, "ABDEC"}}) {
        wxMouseEvent move = mouseOverRow(*page, wxEVT_MOTION, row, true);
        area->GetEventHandler()->ProcessEvent(move);
        gt::yieldToEvents();
        EXPECT_EQ(order(*page), expected) << row;
        EXPECT_EQ(page->GetSelectedRows(), (std::vector<std::int32_t>{row}));
    }
    // Releasing the button must end the drag and give up the mouse capture, since a window that
    // kept it would go on receiving the mouse input.
    wxMouseEvent up = mouseOverRow(*page, wxEVT_LEFT_UP, 4, false);
    area->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(page->IsDragging());
    EXPECT_FALSE(area->HasCapture());
    // Without a drag a move of the mouse changes nothing.
    wxMouseEvent idle = mouseOverRow(*page, wxEVT_MOTION, 0, false);
    area->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(order(*page), "ABDEC");
}

TEST_F(PlaylistEditing, RemoveAsksOnceAndSelectsTheRowThatTakesThePlace) {
    CPlaylistDlg* const page = pageWithTracks({u"A", u"B", u"C"});
    ASSERT_NE(page, nullptr);
    bool yes = false;
    // Answers the question whenever it appears and counts it in seen. The lambda holds yes by
    // reference, so changing the variable later changes the next answer.
    CDialogAnswer<CDontShowAgainDlgSmall> answer([&](CDontShowAgainDlgSmall& dialog) {
        if (yes) {
            dialog.OnYes();
        } else {
            dialog.OnNo();
        }
    });
    page->SelectRows({0, 1});
    // Declined: nothing goes, the selection is reset to the first row.
    CAudioCdFlow::press(*page, ids::kRemove);
    EXPECT_EQ(answer.seen, 1);
    EXPECT_EQ(order(*page), "ABC");
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<std::int32_t>{0}));
    page->SelectRows({0, 1});
    yes = true;
    CAudioCdFlow::press(*page, ids::kRemove);
    // One more question for the second press, though two rows were selected: the page asks per
    // removal and not per row.
    EXPECT_EQ(answer.seen, 2);
    EXPECT_EQ(CAudioCdFlow::rows(*page),
              (std::vector<std::string>{"01 | C | 01:00 | /music/C.wav"}));
    // A and B are gone and C has moved up from row 2 to row 0, the place of the first removed row,
    // where the selection now stands.
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<std::int32_t>{0}));
}

TEST_F(PlaylistEditing, DeleteAndControlAOfTheList) {
    // Switches the question off, so the Delete key below can remove without a dialog that nothing
    // here would answer.
    flow.neverAskBeforeRemoving();
    CPlaylistDlg* const page = pageWithTracks({u"A", u"B", u"C", u"D"});
    ASSERT_NE(page, nullptr);
    // The letter alone must not select anything. With Control the same key selects all four rows.
    key(*page, 'A', false);
    EXPECT_TRUE(page->GetSelectedRows().empty());
    key(*page, 'A', true);
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    page->SelectRows({3});
    key(*page, WXK_DELETE, false);
    // Asked never again: removed at once; the last row takes the selection.
    EXPECT_EQ(order(*page), "ABC");
    // Row 3 no longer exists after the removal, so the selection falls back to the new last row,
    // 2.
    EXPECT_EQ(page->GetSelectedRows(), (std::vector<std::int32_t>{2}));
}

TEST_F(PlaylistEditing, ContextMenuActsOnTheRowUnderTheMouse) {
    flow.neverAskBeforeRemoving();
    CPlaylistDlg* const page = pageWithTracks({u"A", u"B, live", u"C \"best\""});
    ASSERT_NE(page, nullptr);
    struct SItem {
        int id;
        std::string label;
        bool enabled;
        bool picture;
    };
    std::vector<SItem> items;
    int choice = 0;
    // Takes the place of the popup menu, which would wait for the user. It records the entries
    // without the separators and returns the chosen id, 0 meaning that nothing was chosen. The
    // items list therefore describes the latest menu.
    page->SetMenuChooser([&](wxMenu& menu) {
        items.clear();
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            if (!item->IsSeparator()) {
                items.push_back({item->GetId(), item->GetItemLabel().utf8_string(),
                                 item->IsEnabled(), item->GetBitmap().IsOk()});
            }
        }
        return choice;
    });
    // Below the rows: Remove is not offered.
    page->SelectRows({0});
    // Five pixels above the bottom edge of the area, where the three rows do not reach.
    page->OnListRightClick(wxPoint(20, page->GetList()->GetListArea()->GetClientSize().y - 5));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].label, "&Add");
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[1].label, "&Remove");
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[2].label, "Save items as text");
    EXPECT_TRUE(items[2].enabled);
    for (const SItem& item : items) {
        EXPECT_TRUE(item.picture) << item.label;
    }
    // Remove takes the row under the mouse, not the selected one.
    choice = ids::kMenuRemove;
    // Row 0 is still selected while the mouse is over row 1, so removing B and not A shows which
    // of the two the menu goes by.
    const wxMouseEvent overB = mouseOverRow(*page, wxEVT_RIGHT_DOWN, 1, false);
    page->OnListRightClick(overB.GetPosition());
    EXPECT_EQ(order(*page), "AC \"best\"");
    // Save items as text: the export in the file the user names.
    flow.playlist->AddEntry(u"B, live", 61'000);
    page->SetPlaylist(flow.playlist.get());
    const stdfs::path file = flow.folder / "tracks.txt";
    page->SetSavePathChooser([&](const kelvat::SFileRequest& request) {
        EXPECT_EQ(utf8(request.moduleKey), "OnExportTracksAsTXT");
        EXPECT_EQ(utf8(request.filterText), "Textfiles (*.txt)|*.txt|All Files|*.*||");
        return u16(file.string());
    });
    choice = ids::kMenuSaveAsText;
    page->OnListRightClick(overB.GetPosition());
    ASSERT_FALSE(flow.app->shown.empty());
    EXPECT_EQ(flow.app->shown.back(),
              "The tracklist was successfully exported to the selected file.");
    // Python's csv module reads the file as an independent parser. Joining the fields with '|'
    // would expose a title split at its comma as an extra column. The utf-8-sig encoding drops the
    // byte order mark, so the mark is checked separately below.
    const statusflowtest::SCommandResult read = statusflowtest::runCommand(
        "/usr/bin/python3 -c \"import csv,sys\nwith open(sys.argv[1], newline='', "
        "encoding='utf-8-sig') as f:\n    for row in csv.reader(f): print('|'.join(row))\" " +
        statusflowtest::quoted(file));
    EXPECT_EQ(read.output,
              "Track|Title|Length|File Path\n01|A|01:00|/music/A.wav\n"
              "02|C \"best\"|01:00|/music/C \"best\".wav\n03|B, live|01:01|/music/B, live.wav\n");
    std::ifstream in(file, std::ios::binary);
    std::string bom(3, '\0');
    in.read(bom.data(), 3);
    EXPECT_EQ(bom, "\xEF\xBB\xBF");
    // A file that cannot be made is reported.
    page->SetSavePathChooser(
        [&](const kelvat::SFileRequest&) { return u16((flow.folder / "no/such/x.txt").string()); });
    page->OnListRightClick(overB.GetPosition());
    EXPECT_EQ(flow.app->shown.back(), "Could not create playlist file.");
    // With an empty playlist the export is not offered.
    while (flow.playlist->GetCount() > 0) {
        // Removes from the front until the playlist is empty. The page learns of it through the
        // SetPlaylist that follows.
        flow.playlist->RemoveEntry(0);
    }
    page->SetPlaylist(flow.playlist.get());
    // Back to choosing nothing: this call is made just to record the menu's entries.
    choice = 0;
    page->OnListRightClick(wxPoint(5, 5));
    EXPECT_FALSE(items[2].enabled);
}

TEST(PlaylistAdding, PlayGivesThePlayerTheSoundOfTheSelectedTrack) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    const auto a = flow.wav("a.wav", 0.5, 1);
    const auto b = flow.wav("b.wav", 1.5, 7);
    flow.addFiles({a, b});
    page->SetPlaylist(&flow.list());
    // Setting a playlist selects no row, so there is nothing to play yet.
    EXPECT_FALSE(page->GetButton(ids::kPlay)->IsEnabled());
    // A double click with nothing selected plays nothing.
    page->OnListDoubleClick();
    EXPECT_TRUE(flow.played.empty());
    page->SelectRows({1});
    CAudioCdFlow::press(*page, ids::kPlay);
    ASSERT_EQ(flow.played.size(), 1u);
    EXPECT_EQ(flow.played[0].caption, "b");
    std::ifstream in(b, std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole seconds of the sound the player reads, as the preview counts them, are the
    // file's samples.
    ASSERT_FALSE(flow.played[0].bytes.empty());
    // The samples of a plain WAV file follow its 44-byte header. b.wav lasts 1.5 seconds but the
    // player reads whole seconds, so the comparison covers as many bytes as were played and not
    // the rest of the file.
    EXPECT_EQ(flow.played[0].bytes, wav.substr(44, flow.played[0].bytes.size()));
    EXPECT_TRUE(flow.window->IsEnabled());
}

}  // namespace

namespace {

// Closes the program's open dialog once it runs modally; what it showed is kept.
class CCloseOpenDialog : public wxTimer {
public:
    // The timer repeats every 50 milliseconds, so it can wait for a dialog that opens later. It
    // has to exist before the button is pressed, because the press does not return while the
    // dialog is open.
    CCloseOpenDialog() { Start(50); }
    ~CCloseOpenDialog() override { Stop(); }
    CCloseOpenDialog(const CCloseOpenDialog&) = delete;
    CCloseOpenDialog& operator=(const CCloseOpenDialog&) = delete;

    void Notify() override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<common::dialog::wx::CFileFoldersCtrlDialog*>(window);
            const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
            // Skips other windows, a dialog that is not yet modal, and moments without a running
            // event loop or inside a yield. Nothing is lost by waiting, since the next tick looks
            // again.
            if (!dialog || !dialog->isModal() || !loop || loop->IsYielding()) {
                continue;
            }
            ++seen;
            title = dialog->GetTitle().utf8_string();
            ok = dialog->getOkButton()->GetLabelText().utf8_string();
            cancel = dialog->getCancelButton()->GetLabelText().utf8_string();
            // The texts are copied before this call because the dialog may be gone once its modal
            // run is over. Returning at once also ends the walk over the window list, which
            // closing a dialog can change.
            dialog->endModal(wxID_CANCEL);
            return;
        }
    }
    int seen = 0;
    std::string title;
    std::string ok;
    std::string cancel;
};

// No answers are prepared here, so the real dialog opens. Cancelling it without files must end the
// repeated adding: seen stays at 1 where a loop that reopened the dialog would count further, and
// the playlist stays empty without a message.
TEST(PlaylistAdding, AddOpensTheProgramsOpenDialogAndCloseEndsTheLoop) {
    CAudioCdFlow flow;
    CPlaylistDlg* const page = flow.startAudioCd();
    ASSERT_NE(page, nullptr);
    CCloseOpenDialog close;
    CAudioCdFlow::press(*page, ids::kAdd);
    EXPECT_EQ(close.seen, 1);
    EXPECT_EQ(close.title, "Add Tracks");
    EXPECT_EQ(close.ok, "Add");
    EXPECT_EQ(close.cancel, "Close");
    EXPECT_EQ(flow.list().GetCount(), 0);
    EXPECT_TRUE(flow.app->shown.empty());
}

}  // namespace
