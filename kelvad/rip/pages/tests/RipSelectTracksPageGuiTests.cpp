// The select-tracks page in the rip flow over a fake drive with an audio CD: its rows and
// lengths, the check boxes, Select All and None, capitalisation, the in-place edit, the album
// fields with their tags, leaving and coming back, and the preview.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/editlist/InPlaceEdit.h"
#include "kelvad/rip/pages/tests/RipFlowTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace riptest {
namespace {

namespace ids = selecttracksids;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// Four tracks: the lengths round to whole seconds at more than 37 frames.
const std::vector<std::uint32_t> kTracks = {frames(0, 5), frames(3, 59, 40), frames(3, 59, 37),
                                            frames(0, 59, 38)};

wxTextCtrl& edit(CRipSelectTracksPage& page, int id) {
    return *dynamic_cast<wxTextCtrl*>(page.GetControl(id));
}

// Types into a field and lets it go, as a user who tabs on does.
void enter(CRipSelectTracksPage& page, int id, const wxString& text) {
    if (id == ids::kGenre) {
        dynamic_cast<wxComboBox*>(page.GetControl(id))->SetValue(text);
        page.OnGenreKillFocus();
        return;
    }
    edit(page, id).ChangeValue(text);
    wxFocusEvent left(wxEVT_KILL_FOCUS, id);
    left.SetEventObject(page.GetControl(id));
    page.GetControl(id)->GetEventHandler()->ProcessEvent(left);
    yieldToEvents();
}

CInPlaceEdit* editorOf(CEditableListCtrl& list) {
    for (wxWindow* const child : list.GetChildren()) {
        if (auto* const editor = dynamic_cast<CInPlaceEdit*>(child)) {
            return editor;
        }
    }
    return nullptr;
}

TEST(RipSelectTracksPage, ListsTheDiscsTracksTickedWithTheirLengths) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageTitle(), "Select Tracks");
    EXPECT_EQ(CRipFlow::column(*page, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(CRipFlow::column(*page, 1),
              (std::vector<std::string>{"Track 1", "Track 2", "Track 3", "Track 4"}));
    // Without an artist of their own the tracks show the album artist.
    EXPECT_EQ(CRipFlow::column(*page, 2), std::vector<std::string>(4, "unknown Artist"));
    EXPECT_EQ(CRipFlow::column(*page, 3),
              (std::vector<std::string>{"00:05", "04:00", "03:59", "01:00"}));
    EXPECT_EQ(page->GetRowChecks(), std::vector<bool>(4, true));
    EXPECT_EQ(edit(*page, ids::kAlbum).GetValue(), "unknown Album");
    EXPECT_EQ(edit(*page, ids::kArtist).GetValue(), "unknown Artist");
    // Rename and Play wait for a chosen row; the cover menu belongs to feature 46 (off).
    EXPECT_FALSE(page->GetControl(ids::kRename)->IsEnabled());
    EXPECT_FALSE(page->GetControl(ids::kPlay)->IsEnabled());
    EXPECT_FALSE(page->GetControl(ids::kChangeCover)->IsShown());
    page->SelectRow(1);
    EXPECT_TRUE(page->GetControl(ids::kRename)->IsEnabled());
    EXPECT_TRUE(page->GetControl(ids::kPlay)->IsEnabled());
    EXPECT_GE(dynamic_cast<wxComboBox*>(page->GetControl(ids::kGenre))->GetCount(), 140u);
}

TEST(RipSelectTracksPage, TicksSelectAllNoneAndCapitalization) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    CEditableListCtrl& list = *page->GetList();
    // Unticking a row is a user change; the page's own refills are none.
    list.CheckItem(2, false);
    yieldToEvents();
    EXPECT_EQ(flow.selectedFlags(), (std::vector<bool>{true, true, false, true}));
    page->UpdateControls();
    EXPECT_EQ(flow.selectedFlags(), (std::vector<bool>{true, true, false, true}));

    CRipFlow::press(*page, ids::kSelectNone);
    EXPECT_EQ(flow.selectedFlags(), std::vector<bool>(4, false));
    EXPECT_EQ(page->GetRowChecks(), std::vector<bool>(4, false));
    // Ctrl+A in the list ticks every track, like Select All.
    page->OnTrackKeyDown('A', true);
    EXPECT_EQ(flow.selectedFlags(), std::vector<bool>(4, true));
    CRipFlow::press(*page, ids::kSelectNone);
    CRipFlow::press(*page, ids::kSelectAll);
    EXPECT_EQ(page->GetRowChecks(), std::vector<bool>(4, true));

    flow.context().SetTrackTitle(0, u"the BEST of (live)");
    flow.context().SetTrackArtist(1, u"ac-dc");
    enter(*page, ids::kAlbum, "greatest HITS");
    CRipFlow::press(*page, ids::kCapitalization);
    EXPECT_EQ(CRipFlow::column(*page, 1)[0], "The Best Of (Live)");
    EXPECT_EQ(CRipFlow::column(*page, 2)[1], "Ac-Dc");
    EXPECT_EQ(edit(*page, ids::kAlbum).GetValue(), "Greatest Hits");
    EXPECT_EQ(edit(*page, ids::kArtist).GetValue(), "Unknown Artist");
}

TEST(RipSelectTracksPage, RenamesATrackInPlace) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    CEditableListCtrl& list = *page->GetList();
    // F2 without a chosen row edits nothing.
    page->OnTrackKeyDown(WXK_F2, false);
    EXPECT_EQ(editorOf(list), nullptr);
    page->SelectRow(1);
    CRipFlow::press(*page, ids::kRename);
    CInPlaceEdit* const editor = editorOf(list);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), "Track 2");
    ASSERT_TRUE(waitFor([&] { return editor->HasFocus(); }));
    {
        const vanto::gui::win32::testing::CInputLock input;
        wxUIActionSimulator typing;
        yieldToEvents();
        typing.Text("Night/Drive");
        ASSERT_TRUE(waitFor([&] { return flow.tag(1, u"title") == "Night/Drive"; }))
            << flow.tag(1, u"title");
    }
    // The title keeps what was typed; the list shows it as a file name can hold it.
    EXPECT_EQ(CRipFlow::column(*page, 1)[1], "Night_Drive");
    EXPECT_EQ(CRipFlow::column(*page, 1)[0], "Track 1");
}

TEST(RipSelectTracksPage, ASecondClickOnAnArtistCellEditsIt) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    CEditableListCtrl& list = *page->GetList();
    wxRect cell;
    ASSERT_TRUE(list.GetSubItemRect(2, 2, cell));
    const wxPoint target = list.ClientToScreen(cell.GetPosition() + wxPoint(8, cell.height / 2));
    {
        const vanto::gui::win32::testing::CInputLock input;
        wxUIActionSimulator mouse;
        for (int click = 0; click < 2 && editorOf(list) == nullptr; ++click) {
            mouse.MouseMove(target);
            yieldToEvents();
            mouse.MouseClick();
            waitFor([&] { return editorOf(list) != nullptr; });
        }
    }
    CInPlaceEdit* const editor = editorOf(list);
    ASSERT_NE(editor, nullptr) << "no editor after two clicks on the cell";
    EXPECT_EQ(editor->GetValue(), "unknown Artist");
    EXPECT_EQ(list.GetLastClickedItem(), 2);
    EXPECT_EQ(list.GetLastClickedColumn(), 2);
}

TEST(RipSelectTracksPage, AlbumFieldsGoIntoEveryTracksTags) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    CRipAudioContext& context = flow.context();
    // Two tracks by the album artist A, one by "a", one by someone else.
    enter(*page, ids::kArtist, "A");
    context.SetTrackArtist(0, u"A");
    context.SetTrackArtist(1, u"a");
    context.SetTrackArtist(2, u"Guest");
    context.SetTrackArtist(3, u"A");
    enter(*page, ids::kArtist, "B");
    EXPECT_EQ(CRipFlow::column(*page, 2), (std::vector<std::string>{"B", "a", "Guest", "B"}));
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(flow.tag(i, u"albumartist"), "B") << i;
    }
    enter(*page, ids::kAlbum, "Nocturnes");
    enter(*page, ids::kGenre, "Jazz");
    EXPECT_EQ(context.GetAlbum(), u"Nocturnes");
    EXPECT_EQ(flow.tag(3, u"albumtitle"), "Nocturnes");
    EXPECT_EQ(flow.tag(2, u"genre"), "Jazz");

    struct SYear {
        const char* typed;
        const char* stored;
        bool message;
    };
    for (const SYear& year :
         {SYear{"1995", "1995", false}, SYear{"19x5", "1995", true}, SYear{"", "", false}}) {
        SCOPED_TRACE(year.typed);
        flow.app->shown.clear();
        enter(*page, ids::kYear, year.typed);
        EXPECT_EQ(utf8(context.GetYear()), year.stored);
        EXPECT_EQ(flow.shownMessage("The year may consist only of numbers."), year.message);
        if (!year.message) {
            EXPECT_EQ(flow.tag(0, u"date"), year.stored);
            // The record's own year is the lookup's; the field does not touch it.
            EXPECT_EQ(flow.tag(0, u"year"), "<none>");
        }
    }
}

TEST(RipSelectTracksPage, NextNeedsATickedTrackAndBackKeepsTheEdits) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    CRipFlow::press(*page, ids::kSelectNone);
    ASSERT_TRUE(flow.next());
    EXPECT_TRUE(flow.shownMessage("Please select at least one track"));
    EXPECT_EQ(flow.current<CRipSelectTracksPage>(), page);

    page->GetList()->CheckItem(0, true);
    enter(*page, ids::kAlbum, "Kept");
    flow.context().SetTrackTitle(0, u"Opening");
    ASSERT_TRUE(flow.back());
    ASSERT_TRUE(flow.waitForPage<CInsertPage>());
    ASSERT_EQ(flow.chooseDrive(kAudioSlot), kStateAccepted);
    // The same disc in the same drive: the page comes back with what was edited.
    CRipSelectTracksPage* const again = flow.nextUntil<CRipSelectTracksPage>(1);
    ASSERT_EQ(again, page);
    EXPECT_EQ(page->GetRowChecks(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(CRipFlow::column(*page, 1)[0], "Opening");
    EXPECT_EQ(edit(*page, ids::kAlbum).GetValue(), "Kept");
}

TEST(RipSelectTracksPage, PlaysTheChosenTrackAndReportsAnUnreadableOne) {
    CRipFlow flow(kTracks);
    CRipSelectTracksPage* const page = flow.openSelectTracks();
    ASSERT_NE(page, nullptr);
    page->SelectRow(0);
    page->OnTrackDoubleClick();
    ASSERT_EQ(flow.played.size(), 1u);
    EXPECT_EQ(flow.played[0].caption, "Track 1");
    EXPECT_EQ(flow.played[0].bytes, std::uint64_t{frames(0, 5)} * 2352);

    // Track 4 begins after the other three; a damaged block there ends its preview at once.
    flow.drives.drive(kAudioSlot).addMediumError(kTracks[0] + kTracks[1] + kTracks[2]);
    page->SelectRow(3);
    page->PlayTrack(3);
    EXPECT_EQ(flow.played.size(), 1u);
    EXPECT_TRUE(flow.shownMessage("Error reading audio data from disc."));
}

}  // namespace
}  // namespace riptest
