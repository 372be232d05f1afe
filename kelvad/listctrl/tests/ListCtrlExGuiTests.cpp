/*
 * Drives the list control in a real window and checks both what it stores and what it paints. The
 * fixture opens a frame with five video rows, logs the list's events into one string and lets the
 * tests read pixels from a picture of the list area. Some tests call the control directly; others
 * simulate mouse and keyboard, whose effects arrive later through the event loop, so these wait
 * for a condition before checking. Cell rectangles are in client coordinates of the list, while
 * the rows are painted in an inner area window, and the helpers convert between the two.
 */
#include "kelvad/listctrl/ListCtrlEx.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listbase.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "kelvad/listctrl/ListCtrlExEdit.h"
#include "kelvad/listctrl/ListCtrlExParts.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::CInputLock;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// A list whose highlight colour the test chooses, as a change of the colour scheme would.
class CTestList : public CListCtrlEx {
public:
    using CListCtrlEx::CListCtrlEx;
    wxColour highlight{0x2F, 0x6F, 0xD0};

protected:
    wxColour QueryHighlightColour() const override { return highlight; }
};

// A 16 x 16 film icon in the suite's blue with a white frame hole.
wxBitmap filmIcon() {
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 0x1D, 0x55, 0xAC);
    image.SetRGB(wxRect(5, 4, 6, 8), 0xFF, 0xFF, 0xFF);
    return wxBitmap(image);
}

// Blends the highlight over a background at alpha 80 of 255.
int blended(int background, int highlight) {
    // The + 127 rounds to the nearest whole number. Red 0x2F over white gives (47 * 80 + 255 * 175
    // + 127) / 255 = 190, where plain division would give 189.
    return (highlight * 80 + background * 175 + 127) / 255;
}

// A page of the video compilation: the list of video files with its watermark.
class ListFrame : public ::testing::Test {
protected:
    ListFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "Video files", wxDefaultPosition, wxSize(560, 300));
        auto* panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
        list = new CTestList(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_EDIT_LABELS);
        list->SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_BORDERSELECT | LVS_EX_FULLROWSELECT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 12));
        panel->SetSizer(sizer);
        images.Add(filmIcon());
        list->SetImageList(&images, LVSIL_SMALL);
        list->SetBkColor(*wxWHITE);
        list->SetTextColor(wxColour(0x26, 0x32, 0x3F));
        wxImage watermark;
        if (watermark.LoadFile(TW_RESOURCE_DIR "/skins/default/default/images/videobk.png")) {
            list->SetBkImage(wxBitmap(watermark), 100, 100);
        }
        list->InsertColumn(0, "", LVCFMT_LEFT, 24);
        list->InsertColumn(1, "Title", LVCFMT_LEFT, 220);
        list->InsertColumn(2, "Length", LVCFMT_RIGHT, 80);
        list->InsertColumn(3, "Format", LVCFMT_CENTER, 110);
        const char* rows[][3] = {{"Holiday at the lake", "0:12:40", "MPEG-2"},
                                 {"Birthday party", "0:48:05", "H.264"},
                                 {"Concert in the park", "1:02:17", "MPEG-4"},
                                 {"Garden in spring", "0:05:31", "DV"},
                                 {"School play", "0:37:50", "H.264"}};
        for (int i = 0; i < 5; ++i) {
            const int item = list->InsertItem(i, "", 0);
            list->SetItemText(item, 1, rows[i][0]);
            list->SetItemText(item, 2, rows[i][1]);
            list->SetItemText(item, 3, rows[i][2]);
            list->SetItemData(item, static_cast<std::uintptr_t>(i));
        }
        frame->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { Log("sel", e); });
        frame->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) { Log("desel", e); });
        frame->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { Log("act", e); });
        frame->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
            events += "col" + std::to_string(e.GetColumn()) + " ";
        });
        frame->Show();
        yieldToEvents();
    }
    ~ListFrame() override {
        // Destroy deletes a top-level window later, from the event loop. Running the events here
        // lets the frame end while the event log its handlers write to still exists, since the
        // members are destroyed after this body.
        frame->Destroy();
        yieldToEvents();
    }

    void Log(const char* what, const wxListEvent& event) {
        events += what + std::to_string(event.GetIndex()) + " ";
    }
    wxWindow* Area() const { return list->GetListArea(); }
    // The centre of a cell on the screen.
    wxPoint CellOnScreen(int item, int column) const {
        const SEdges cell = list->GetCellRect(item, column);
        return list->ClientToScreen(
            wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    }
    wxImage AreaPicture() const {
        wxImage shot = captureWindow(*frame);
        // The picture starts at the frame's client corner, so the area's screen position is turned
        // into client coordinates of the frame before cutting.
        const wxPoint origin = frame->ScreenToClient(Area()->GetScreenPosition());
        return shot.GetSubImage(wxRect(origin, Area()->GetClientSize()));
    }
    // The area's pixel at a point of the list's client coordinates.
    static wxColour Pixel(const wxImage& area, const CListCtrlEx& list, int x, int y) {
        // Cell rectangles count from the list's corner, the picture from the area's, which lies
        // lower because the header is above it.
        const wxPoint at = wxPoint(x, y) - list.GetListArea()->GetPosition();
        return {area.GetRed(at.x, at.y), area.GetGreen(at.x, at.y), area.GetBlue(at.x, at.y)};
    }

    wxFrame* frame;
    CTestList* list;
    wxImageList images{16, 16, false};
    std::string events;
};

TEST_F(ListFrame, TheSelectedRowIsOverlaidTranslucentlyExceptItsIcon) {
    list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_ALL);
    const wxImage area = AreaPicture();
    const SEdges length = list->GetCellRect(1, 2);
    // Left part of the right-aligned length cell: no text, only the overlay on white.
    const wxColour overlay = Pixel(area, *list, length.left + 3, length.top + 2);
    EXPECT_NEAR(overlay.Red(), blended(255, 0x2F), 2);
    EXPECT_NEAR(overlay.Green(), blended(255, 0x6F), 2);
    EXPECT_NEAR(overlay.Blue(), blended(255, 0xD0), 2);
    const SEdges iconCell = list->GetCellRect(1, 0);
    // The icon takes up the first 16 of the cell's 24 pixels, so left + 1 hits its blue rim and
    // left + 20 the band beside it.
    const wxColour icon = Pixel(area, *list, iconCell.left + 1, iconCell.top + 2);
    EXPECT_EQ(icon, wxColour(0x1D, 0x55, 0xAC)) << "the icon is not blended";
    const wxColour besideIcon = Pixel(area, *list, iconCell.left + 20, iconCell.top + 2);
    EXPECT_NEAR(besideIcon.Blue(), blended(255, 0xD0), 2) << "the band right of the icon";
    const SEdges other = list->GetCellRect(3, 2);
    EXPECT_EQ(Pixel(area, *list, other.left + 3, other.top + 2), *wxWHITE) << "unselected row";

    // A new colour scheme: the overlay follows the new highlight colour.
    list->highlight = wxColour(0xD0, 0x30, 0x30);
    wxSysColourChangedEvent changed;
    changed.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(changed);
    const wxColour recoloured = Pixel(AreaPicture(), *list, length.left + 3, length.top + 2);
    EXPECT_NEAR(recoloured.Red(), blended(255, 0xD0), 2);
    EXPECT_NEAR(recoloured.Blue(), blended(255, 0x30), 2);
}

TEST_F(ListFrame, MovedColumnsKeepTheirCellsBetweenTheirNeighbours) {
    // The array gives the column at each position from left to right: 0, then 2, then 1, then 3.
    // Cells are still asked for by column number, so Length, 80 wide, now ends where Title begins.
    ASSERT_TRUE(list->SetColumnOrderArray({0, 2, 1, 3}));
    const wxArrayInt shown = list->GetHeader()->GetColumnsOrder();
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.end()), (std::vector<int>{0, 2, 1, 3}));
    const SEdges length = list->GetCellRect(0, 2);
    const SEdges title = list->GetCellRect(0, 1);
    EXPECT_EQ(length.left, list->GetCellRect(0, 0).right);
    EXPECT_EQ(title.left, length.right);
    EXPECT_EQ(title.right - title.left, 220);
    // The row's first column dragged to the end: its cell begins where the last one ends.
    ASSERT_TRUE(list->SetColumnOrderArray({1, 2, 3, 0}));
    EXPECT_EQ(list->GetCellRect(0, 0).left, list->GetCellRect(0, 3).right);
    EXPECT_EQ(list->GetCellRect(0, 0).right - list->GetCellRect(0, 0).left, 24);
    // A collapsed column draws nothing and is never hit.
    list->SetColumnWidth(2, 0);
    std::int32_t subItem = -1;
    const SEdges format = list->GetCellRect(2, 3);
    EXPECT_EQ(list->SubItemHitTest(wxPoint(format.left, format.top + 2), &subItem), 2);
    EXPECT_EQ(subItem, 3);
}

TEST_F(ListFrame, ClicksKeysAndDoubleClicksSelectAndActivate) {
    const CInputLock input;
    wxUIActionSimulator simulator;
    simulator.MouseMove(CellOnScreen(1, 1));
    simulator.MouseClick();
    // The simulator hands its input to the system and the list sees it on a later turn of the
    // event loop, hence the wait before the state is read.
    ASSERT_TRUE(waitFor([&] { return list->GetSelectedCount() == 1; }));
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    simulator.MouseMove(CellOnScreen(3, 2));
    simulator.KeyDown(WXK_SHIFT);
    simulator.MouseClick();
    simulator.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(waitFor([&] { return list->GetSelectedCount() == 3; }));
    simulator.Char(WXK_DOWN);
    ASSERT_TRUE(waitFor([&] { return list->GetNextItem(-1, LVNI_FOCUSED) == 4; }));
    EXPECT_EQ(list->GetSelectedCount(), 1);
    simulator.MouseMove(CellOnScreen(2, 3));
    simulator.MouseDblClick();
    ASSERT_TRUE(waitFor([&] { return events.find("act2") != std::string::npos; }));
    // The first click, the Shift range and the Down key show in this start: the range adds 2 and 3
    // without reporting item 1 again, and the key reports deselections before the new selection.
    EXPECT_EQ(events.substr(0, 24), "sel1 sel2 sel3 desel1 de") << events;

    const wxPoint header = list->GetHeader()->ClientToScreen(wxPoint(24 + 220 + 40, 8));
    simulator.MouseMove(header);
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return events.find("col2") != std::string::npos; })) << events;
}

TEST_F(ListFrame, LabelsAreEditedInPlaceCommittedWithEnterAndCancelledWithEscape) {
    std::string labels;
    bool refuseNext = false;
    frame->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [&](wxListEvent& event) {
        if (refuseNext) {
            event.Veto();
        }
    });
    frame->Bind(wxEVT_LIST_END_LABEL_EDIT, [&](wxListEvent& event) {
        labels +=
            (event.IsEditCancelled() ? "cancel:" : "keep:") + event.GetLabel().utf8_string() + " ";
    });
    list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_ALL);
    const CInputLock input;
    wxUIActionSimulator simulator;
    // F2 goes to the window with the keyboard focus, and it edits sub-item 0 of the focused item,
    // 2.
    Area()->SetFocus();
    yieldToEvents();
    simulator.Char(WXK_F2);
    ASSERT_TRUE(waitFor([&] { return list->GetEditControl() != nullptr; }));
    CListCtrlExEdit* editor = list->GetEditControl();
    EXPECT_EQ(editor->GetValue(), "");
    EXPECT_EQ(editor->GetItem(), 2);
    // An empty label still gets a field across the cell's text area.
    EXPECT_EQ(editor->GetSize().x, list->GetColumnWidth(0));
    EXPECT_GT(editor->GetSize().y, 10);
    // Sub-item 0 of this list shows the icon; edit the title instead.
    list->EndEditLabel(true);
    labels.clear();

    editor = list->EditLabel(2, 1);
    ASSERT_TRUE(editor != nullptr);
    const SEdges edit = list->GetEditRect(2, 1);
    // The editor is placed relative to the area, so its position needs the area's offset before it
    // can be compared with GetEditRect, which counts from the list's corner.
    const wxRect placed(editor->GetPosition() + Area()->GetPosition(), editor->GetSize());
    EXPECT_EQ(placed, wxRect(edit.left, edit.top, edit.width(), edit.height()));
    wxRect text;
    ASSERT_TRUE(list->GetSubItemRect(2, 1, LVIR_LABEL, text));
    EXPECT_EQ(placed.y, text.y - 1) << "one pixel higher than the text";
    EXPECT_EQ(placed.height, text.height + 2) << "two pixels taller";
    EXPECT_EQ(placed.x, list->GetCellRect(2, 1).left);
    ASSERT_TRUE(waitFor([&] { return editor->HasFocus(); }));
    // The typed text has to replace the old title, not join it; the wait below accepts nothing but
    // the new text alone.
    simulator.Text("Concert at night");
    ASSERT_TRUE(waitFor([&] { return editor->GetValue() == "Concert at night"; }));
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return list->GetEditControl() == nullptr; }));
    EXPECT_EQ(list->GetItemText(2, 1), "Concert at night");

    editor = list->EditLabel(3, 1);
    ASSERT_TRUE(editor != nullptr);
    ASSERT_TRUE(waitFor([&] { return editor->HasFocus(); }));
    simulator.Text("Lost");
    ASSERT_TRUE(waitFor([&] { return editor->GetValue() == "Lost"; }));
    simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return list->GetEditControl() == nullptr; }));
    EXPECT_EQ(list->GetItemText(3, 1), "Garden in spring");
    // A cancelled edit reports the old label, not the "Lost" that was typed.
    EXPECT_EQ(labels, "keep:Concert at night cancel:Garden in spring ");

    // The owner may refuse to start an edit, and may keep the old label at the end.
    refuseNext = true;
    EXPECT_TRUE(list->EditLabel(0, 1) == nullptr);
    refuseNext = false;
    // The handler bound last is tried first and does not call Skip, so the logging handler above
    // no longer sees the event. The veto keeps the stored text even though the edit is ended as a
    // commit.
    frame->Bind(wxEVT_LIST_END_LABEL_EDIT, [](wxListEvent& event) { event.Veto(); });
    list->EditLabel(0, 1)->ChangeValue("Refused");
    list->EndEditLabel(false);
    EXPECT_EQ(list->GetItemText(0, 1), "Holiday at the lake");
}

TEST_F(ListFrame, ASecondClickOnTheSelectedLabelEditsIt) {
    // Column 0 normally holds an icon and no text, so it is widened and given a label here to have
    // something to click.
    list->SetColumnWidth(0, 90);
    list->SetItemImage(1, 0, -1);
    list->SetItemText(1, 0, "Clip 2");
    const CInputLock input;
    wxUIActionSimulator simulator;
    wxRect label;
    ASSERT_TRUE(list->GetSubItemRect(1, 0, LVIR_LABEL, label));
    simulator.MouseMove(list->ClientToScreen(label.GetPosition() + wxPoint(3, 3)));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return list->GetItemState(1, LVIS_ALL) == LVIS_ALL; }));
    EXPECT_TRUE(list->GetEditControl() == nullptr) << "the first click only selects";
    // The pause has to outlast the double-click time; a faster second click would count as a
    // double click and not as a new click on a selected label.
    wxMilliSleep(600);
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return list->GetEditControl() != nullptr; }));
    EXPECT_EQ(list->GetEditControl()->GetValue(), "Clip 2");
    simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return list->GetEditControl() == nullptr; }));
    EXPECT_EQ(list->GetItemText(1, 0), "Clip 2");
}

TEST_F(ListFrame, EnsuringVisibilityScrollsAndTheHeaderFollowsSideways) {
    for (int i = 5; i < 40; ++i) {
        list->SetItemText(list->InsertItem(i, "", 0), 1, wxString::Format("Clip %d", i + 1));
    }
    ASSERT_TRUE(list->EnsureVisible(39, false));
    yieldToEvents();
    EXPECT_GT(list->GetTopIndex(), 0);
    EXPECT_EQ(list->HitTest(wxPoint(100, list->GetCellRect(39, 1).top + 3)), 39);
    std::uint32_t flags = 0;
    // y 3 lies in the header, which belongs to the list's client area but not to the rows.
    EXPECT_EQ(list->HitTest(wxPoint(5, 3), &flags), -1);
    EXPECT_EQ(flags, LVHT_ABOVE) << "on the header";
    ASSERT_TRUE(list->EnsureVisible(0, false));
    EXPECT_EQ(list->GetTopIndex(), 0);
    // Sorting takes the selection with its item.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Descending by value puts 4, 3, 2, 1 in the first four places. Item 0 ties with the 35 added
    // rows, whose value was not set and has to count as 0, so finding it at index 4 also needs the
    // sort to keep equal items in their order.
    list->SortItems([](std::uintptr_t a, std::uintptr_t b) { return a > b ? -1 : a < b ? 1 : 0; });
    EXPECT_EQ(list->GetItemText(4, 1), "Holiday at the lake");
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 4);
}

TEST_F(ListFrame, ShowsTheSelectionOverlayAndACellBeingEdited) {
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_ALL);
    // The frame comes to the front first: leaving the field, also to another window, ends
    // the edit.
    captureWindow(*frame);
    // The result of this wait is not checked, so a desktop that does not activate the frame does
    // not fail the test here.
    waitFor([&] { return frame->IsActive(); });
    CListCtrlExEdit* const editor = list->EditLabel(3, 1);
    ASSERT_TRUE(editor != nullptr);
    waitFor([&] { return editor->HasFocus(); });
    saveScreenshot(captureWindow(*frame), "list-ctrl");
    EXPECT_TRUE(list->GetEditControl() == editor) << "the editor stays while the list is shown";
    EXPECT_TRUE(editor->IsShown());
}

}  // namespace
