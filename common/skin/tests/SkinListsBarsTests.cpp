/*
 * Shows a real frame full of list, tree, notebook and value controls, applies the default skin to
 * it and checks the pixels of window captures. The fixture's SetUp builds and shows the controls,
 * hooks the spin button by hand, lets the traverser skin the rest, and waits for the new scroll
 * bar to get its width. Tests then work out where a part lies in the frame's client area, which is
 * the coordinate system of the captures, and compare with colours and pictures read from the same
 * skin. Others move the mouse, send messages or remove the skin.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <memory>

#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/ListViewPainter.h"
#include "common/skin/PagePainters.h"
#include "common/skin/SkinBitmaps.h"
#include "common/skin/SkinHooks.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinScrollBars.h"
#include "common/skin/SkinTraverser.h"
#include "common/skin/SkinnedPainterBase.h"
#include "common/skin/ValuePainters.h"
#include "common/skin/WindowMap.h"
#include "common/skin/tests/SkinTestPictures.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

using namespace testing;
using vanto::gui::EColor;
using vanto::gui::EImage;
namespace gui = vanto::gui::win32::testing;

// Loads the skin from the resource folder that TW_RESOURCE_DIR names at build time. Expected
// colours are read back from this provider, so they need not be repeated here as numbers.
vanto::P<vanto::gui::IBaseSkinProvider> defaultSkin() {
    const std::filesystem::path folder =
        std::filesystem::path(TW_RESOURCE_DIR) / "skins/default/default/baseskin";
    return vanto::newObject<CBaseSkinProviderFallback>(std::vector<vanto::P<vanto::IURI>>{
        vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(folder.string()))});
}

wxColour skinColour(vanto::gui::IBaseSkinProvider& skin, EColor colour) {
    return toWxColour(skin.getColor(colour));
}

// A pixel of a skin image at its own size.
wxColour imagePixel(vanto::gui::IBaseSkinProvider& skin, EImage image, int x, int y) {
    // The margins are not needed, because x and y refer to the unscaled picture. Callers compare
    // with a point whose colour survives the stretching.
    auto [bitmap, margins] = makeSkinBitmap(skin, image);
    const wxImage picture = bitmap->ConvertToImage();
    return pixel(picture, x, y);
}

// The window inside a report list that draws its rows: the tallest child, below the header.
wxWindow& listRows(wxListCtrl& list) {
    wxWindow* rows = nullptr;
    for (wxWindow* child : list.GetChildren()) {
        // The comparison is strict, so of two children with the same height the first one is kept.
        // A list without children stands in for its own rows.
        if (rows == nullptr || child->GetSize().y > rows->GetSize().y) {
            rows = child;
        }
    }
    return rows != nullptr ? *rows : list;
}

// A point of a window's client area in the frame's client area.
wxPoint clientPoint(wxWindow& frame, wxWindow& window, const wxPoint& point) {
    return frame.ScreenToClient(window.ClientToScreen(point));
}

// Where a window lies in the frame's client area.
wxRect inFrame(wxWindow& frame, wxWindow& window) {
    // GetScreenPosition gives the outer corner and GetSize the outer size, so borders are
    // included, unlike clientPoint, which starts from the client area.
    const wxPoint at = frame.ScreenToClient(window.GetScreenPosition());
    return {at, window.GetSize()};
}

// The widget's rectangle in the frame's client area.
wxRect widgetInFrame(wxWindow& frame, GtkWidget* widget) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    // The origin belongs to the GDK window. A widget with its own window begins right there, but
    // one without draws into its parent's window and its allocation is an offset inside that, so
    // it has to be added. The widget must be realized, or it has no GDK window to ask.
    if (!gtk_widget_get_has_window(widget)) {
        x += allocation.x;
        y += allocation.y;
    }
    const wxPoint client = frame.ClientToScreen(wxPoint(0, 0));
    return {x - client.x, y - client.y, allocation.width, allocation.height};
}

// One frame with every control these painters draw, skinned with the default skin.
class SkinListsBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_skin = defaultSkin();
        m_frame =
            new wxFrame(nullptr, wxID_ANY, "Disc contents", wxPoint(20, 20), wxSize(760, 560));
        auto* panel = new wxPanel(m_frame);
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* right = new wxBoxSizer(wxVERTICAL);

        m_list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(380, 190),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
        m_list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 170);
        m_list->AppendColumn("Size", wxLIST_FORMAT_RIGHT, 90);
        m_list->AppendColumn("Type", wxLIST_FORMAT_LEFT, 100);
        // Forty rows are more than 190 pixels can show, so the list needs scrolling. The sizes
        // vary with the index: i = 17 gives 20.7 MB.
        for (int i = 0; i < 40; ++i) {
            const long row = m_list->InsertItem(i, wxString::Format("Track %02d.flac", i + 1));
            m_list->SetItem(row, 1, wxString::Format("%d.%d MB", 20 + i % 17, i % 10));
            m_list->SetItem(row, 2, "FLAC audio");
        }
        // The tests rely on row 1 being the selected one at the start.
        m_list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        left->Add(m_list, 0, wxEXPAND | wxALL, 8);

        m_tree = new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(380, 150));
        const wxTreeItemId root = m_tree->AddRoot("Backup 2026-12-17");
        const wxTreeItemId docs = m_tree->AppendItem(root, "Documents");
        m_tree->AppendItem(docs, "Letters");
        m_tree->AppendItem(docs, "Invoices");
        const wxTreeItemId photos = m_tree->AppendItem(root, "Photos");
        m_tree->AppendItem(photos, "Holidays");
        m_tree->AppendItem(root, "Music");
        m_tree->Expand(root);
        m_tree->Expand(docs);
        m_tree->SelectItem(docs);
        left->Add(m_tree, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

        auto* boxes = new wxBoxSizer(wxHORIZONTAL);
        m_listBox = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(186, 110));
        // Thirty entries do not fit into 110 pixels, which gives the list box the vertical scroll
        // bar that the thumb and refresh tests work on.
        for (int i = 0; i < 30; ++i) {
            m_listBox->Append(wxString::Format("Session %d", i + 1));
        }
        m_listBox->SetSelection(2);
        boxes->Add(m_listBox, 1, wxRIGHT, 8);
        m_checks = new wxCheckListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(186, 110));
        for (const char* name : {"Verify after writing", "Eject when done", "Finalize disc"}) {
            m_checks->Append(name);
        }
        // The first and third entries are checked and the second is not, so both states appear.
        m_checks->Check(0);
        m_checks->Check(2);
        boxes->Add(m_checks, 1);
        left->Add(boxes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

        m_book = new wxNotebook(panel, wxID_ANY, wxDefaultPosition, wxSize(320, 240));
        wxPanel* burning = nullptr;
        for (const char* title : {"General", "Burning", "Audio"}) {
            auto* page = new wxPanel(m_book);
            m_book->AddPage(page, title);
            if (burning == nullptr && wxString(title) == "Burning") {
                burning = page;
            }
        }
        // Makes Burning the current page; the value controls sit on it and would otherwise be
        // hidden in the captures.
        m_book->SetSelection(1);
        // The value controls on the current page, as a writing dialog shows them.
        auto* values = new wxBoxSizer(wxVERTICAL);
        values->Add(new wxStaticText(burning, wxID_ANY, "Writing track 5 of 12"), 0,
                    wxLEFT | wxRIGHT | wxTOP, 12);
        m_gauge = new wxGauge(burning, wxID_ANY, 100, wxDefaultPosition, wxSize(280, 18));
        // At 40 of 100 a bar 280 wide is filled for about 112 pixels, so a point 20 from the left
        // is filled and one 20 from the right is not.
        m_gauge->SetValue(40);
        values->Add(m_gauge, 0, wxEXPAND | wxALL, 12);
        values->Add(new wxStaticText(burning, wxID_ANY, "Writing speed"), 0, wxLEFT | wxRIGHT, 12);
        m_slider = new wxSlider(burning, wxID_ANY, 50, 0, 100, wxDefaultPosition, wxSize(280, -1));
        values->Add(m_slider, 0, wxEXPAND | wxALL, 12);
        auto* copies = new wxBoxSizer(wxHORIZONTAL);
        copies->Add(new wxStaticText(burning, wxID_ANY, "Copies"), 0, wxALIGN_CENTER_VERTICAL);
        m_spin =
            new wxSpinButton(burning, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        copies->Add(m_spin, 0, wxLEFT, 12);
        values->Add(copies, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
        burning->SetSizer(values);
        right->Add(m_book, 0, wxEXPAND | wxALL, 8);

        columns->Add(left, 0);
        columns->Add(right, 1);
        // The status bar inside the client area, so that the screenshot shows it.
        auto* page = new wxBoxSizer(wxVERTICAL);
        page->Add(columns, 1, wxEXPAND);
        m_status = new wxStatusBar(panel, wxID_ANY, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
        m_status->SetFieldsCount(3);
        page->Add(m_status, 0, wxEXPAND);
        panel->SetSizer(page);
        m_status->SetStatusText("Ready", 0);
        m_status->SetStatusText("Drive E: (BD-RE)", 1);
        m_status->SetStatusText("23.4 GB free", 2);
        m_frame->Show();
        gui::waitFor([this] { return m_frame->IsShownOnScreen(); });

        // The same override object goes to the spin button's hooks and to the traverser. A test
        // can therefore ask it for the up-down painter and watch the state of the one that handles
        // the button.
        m_override = std::make_shared<CBaseSkinMessageOverride>();
        // Spin buttons are up-down controls for the skin; wx does not tell them apart.
        installGtkSkinHooks(m_spin->GetHandle(), EPainterKind::UpDownControl, m_override, m_skin,
                            m_spin);
        m_traverser = std::make_shared<CBaseSkinTraverser>(m_override, m_skin);
        m_traverser->skinWindow(m_frame);
        m_frame->Layout();
        // Skinning changes the layout a little later, through the event loop. Waiting until the
        // list box has a bar 14 pixels wide keeps the tests from computing positions out of the
        // old layout.
        gui::waitFor([this] {
            GtkWidget* bar = CSkinScrollBars::bar(m_listBox->GetHandle(), true);
            return bar != nullptr && gtk_widget_get_allocated_width(bar) == 14;
        });
    }

    void TearDown() override {
        // Destroy only schedules a top-level window for deletion, so events are processed
        // afterwards to let it go before the fixture releases the skin and the override.
        m_frame->Destroy();
        gui::yieldToEvents();
    }

    wxColour colour(EColor id) { return skinColour(*m_skin, id); }

    vanto::P<vanto::gui::IBaseSkinProvider> m_skin;
    std::shared_ptr<CBaseSkinMessageOverride> m_override;
    std::shared_ptr<CBaseSkinTraverser> m_traverser;
    // The frame and, through it, the controls belong to wxWidgets; these pointers own nothing and
    // are invalid once TearDown has destroyed the frame.
    wxFrame* m_frame = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxListBox* m_listBox = nullptr;
    wxCheckListBox* m_checks = nullptr;
    wxNotebook* m_book = nullptr;
    wxGauge* m_gauge = nullptr;
    wxSlider* m_slider = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxStatusBar* m_status = nullptr;
};

TEST_F(SkinListsBarsTest, ControlsShowTheSkinsPictures) {
    // One capture serves every check in this test, so the pixels all show the same moment.
    const wxImage shot = gui::captureWindow(*m_frame);
    gui::saveScreenshot(shot, "skin-lists-bars");

    // Report list: the selected row, the header band and its gripper.
    wxRect row;
    ASSERT_TRUE(m_list->GetItemRect(1, row));
    const wxRect main = inFrame(*m_frame, listRows(*m_list));
    const wxPoint rowAt = clientPoint(*m_frame, *m_list, row.GetTopLeft());
    // Beyond the last column's text, where only the row's background shows.
    const int rowX = main.x + main.width - 6;
    EXPECT_EQ(pixel(shot, rowX, rowAt.y + row.height / 2),
              colour(EColor::ListViewSelectionBackground));
    // One and a half row heights down is the middle of row 2, which is not selected: at a height
    // of 20 the offset is 31, in the row that spans 20 to 39.
    EXPECT_EQ(pixel(shot, rowX, rowAt.y + row.height * 3 / 2 + 1),
              colour(EColor::ListViewBackground));
    const wxRect list = inFrame(*m_frame, *m_list);
    // The rows window starts below the header, so halfway between the list's top and the rows' top
    // lies inside the header band.
    const int headerY = (list.y + main.y) / 2;
    EXPECT_EQ(pixel(shot, list.x + 120, headerY), colour(EColor::ListViewHeaderBackground));
    // The first column is 170 wide, which puts its gripper at offset 169, the last pixel.
    EXPECT_EQ(pixel(shot, main.x + 169, headerY), colour(EColor::ListViewHeaderGripper));

    // Tree: the selected node's label.
    wxRect label;
    ASSERT_TRUE(m_tree->GetBoundingRect(m_tree->GetSelection(), label, true));
    const wxPoint labelAt = clientPoint(*m_frame, *m_tree, label.GetTopLeft());
    EXPECT_EQ(pixel(shot, labelAt.x + 3, labelAt.y + 1),
              colour(EColor::ListViewSelectionBackground));

    // List box: its scroll-bar thumb is the skin's thumb (the middle of the picture).
    GtkWidget* bar = CSkinScrollBars::bar(m_listBox->GetHandle(), true);
    const wxRect barRect = widgetInFrame(*m_frame, bar);
    // Works out the layout again in the bar's own coordinates, starting at (0, 0), from the live
    // scroll position. The thumb therefore needs barRect's offset before it can be looked up in
    // the capture.
    const CScrollBarLayout layout(wxRect(0, 0, barRect.width, barRect.height), true,
                                  CSkinScrollBars::info(m_listBox->GetHandle(), true));
    const wxRect thumb = layout.getPart(EScrollPart::Thumb);
    ASSERT_FALSE(thumb.IsEmpty());
    const wxColour thumbColour = imagePixel(*m_skin, EImage::ScrollbarThumb, 8, 8);
    EXPECT_EQ(
        pixel(shot, barRect.x + thumb.x + thumb.width / 2, barRect.y + thumb.y + thumb.height / 2),
        thumbColour);

    // Progress bar: the unfilled part is the background picture's middle.
    const wxRect gauge = inFrame(*m_frame, *m_gauge);
    EXPECT_EQ(pixel(shot, gauge.x + gauge.width - 20, gauge.y + gauge.height / 2),
              imagePixel(*m_skin, EImage::ProgressBar_Background, 8, 8));
    // Says only that filled and unfilled parts look different; the filled part's own colour is not
    // pinned down.
    EXPECT_NE(pixel(shot, gauge.x + 20, gauge.y + gauge.height / 2),
              pixel(shot, gauge.x + gauge.width - 20, gauge.y + gauge.height / 2));

    // Slider: the thumb's middle at the value's place.
    const wxRect slider = inFrame(*m_frame, *m_slider);
    // The range and value repeat the slider's own, 0 to 100 with 50, so the computed centre
    // matches the thumb on screen.
    const int centre = trackBarThumbCentre(slider.GetSize(), 0, 100, 50);
    EXPECT_EQ(pixel(shot, slider.x + centre, slider.y + slider.height / 2),
              imagePixel(*m_skin, EImage::TrackBarThumb, 12, 12));

    // Notebook: the current tab in the active colour, another tab in the plain one.
    const STabStrip strip = CSkinnedNotebookPainter::tabStrip(m_book->GetHandle());
    ASSERT_EQ(strip.tabs.size(), 3u);
    const wxRect book = inFrame(*m_frame, *m_book);
    const wxRect current = strip.tabs[1].rect;
    // Three pixels in from the tab's corner shows its background, clear of the title.
    EXPECT_EQ(pixel(shot, book.x + current.x + 3, book.y + current.y + 3),
              colour(EColor::TabsheetHeaderBackgroundActive));
    EXPECT_EQ(pixel(shot, book.x + strip.tabs[0].rect.x + 3, book.y + strip.tabs[0].rect.y + 3),
              colour(EColor::TabsheetHeaderBackground));

    // Status bar: the pane background.
    const wxRect status = inFrame(*m_frame, *m_status);
    EXPECT_EQ(pixel(shot, status.x + status.width / 2 - 30, status.y + 3),
              colour(EColor::StatusBarBackground));
}

TEST_F(SkinListsBarsTest, HoverAndSelectionChangeTheLook) {
    // Taken before the simulator moves the real pointer, and held until the test ends.
    gui::CInputLock input;
    wxUIActionSimulator mouse;

    // Hovering the list box's thumb shows the hover thumb.
    GtkWidget* bar = CSkinScrollBars::bar(m_listBox->GetHandle(), true);
    const wxRect barRect = widgetInFrame(*m_frame, bar);
    const CScrollBarLayout layout(wxRect(0, 0, barRect.width, barRect.height), true,
                                  CSkinScrollBars::info(m_listBox->GetHandle(), true));
    const wxRect thumb = layout.getPart(EScrollPart::Thumb);
    const wxPoint thumbMiddle(barRect.x + thumb.x + thumb.width / 2,
                              barRect.y + thumb.y + thumb.height / 2);
    mouse.MouseMove(m_frame->ClientToScreen(thumbMiddle));
    const wxColour hot = imagePixel(*m_skin, EImage::ScrollbarThumbHover, 8, 8);
    // The hover picture appears only after the event loop has handled the motion and a repaint, so
    // a new capture is made on each try.
    EXPECT_TRUE(gui::waitFor(
        [&] { return pixel(gui::captureWindow(*m_frame), thumbMiddle.x, thumbMiddle.y) == hot; }));

    // Clicking another report row selects it: the skin's selection moves there.
    wxRect row;
    ASSERT_TRUE(m_list->GetItemRect(4, row));
    const wxRect main = inFrame(*m_frame, listRows(*m_list));
    // In the size column, left of its right-aligned text.
    const wxPoint rowPoint(main.x + 176,
                           clientPoint(*m_frame, *m_list, row.GetTopLeft()).y + row.height / 2);
    mouse.MouseMove(m_frame->ClientToScreen(rowPoint));
    mouse.MouseClick();
    EXPECT_TRUE(gui::waitFor([&] { return m_list->GetItemState(4, wxLIST_STATE_SELECTED) != 0; }));
    const wxImage shot = gui::captureWindow(*m_frame);
    EXPECT_EQ(pixel(shot, rowPoint.x, rowPoint.y), colour(EColor::ListViewSelectionBackground));
    wxRect oldRow;
    ASSERT_TRUE(m_list->GetItemRect(1, oldRow));
    // The list allows a single selection, so row 1 has to fall back to the plain background once
    // row 4 is selected.
    EXPECT_EQ(pixel(shot, rowPoint.x,
                    clientPoint(*m_frame, *m_list, oldRow.GetTopLeft()).y + oldRow.height / 2),
              colour(EColor::ListViewBackground));

    // Pressing the spin button's second half (lower, or right when GTK lays it out across)
    // presses the second button only.
    const wxRect spin = inFrame(*m_frame, *m_spin);
    const bool across = CSkinnedUpDownControlPainter::isHorizontal(m_spin->GetHandle());
    // Three quarters along is the middle of the second half, well away from the boundary between
    // the buttons.
    const wxPoint second = across ? wxPoint(spin.x + spin.width * 3 / 4, spin.y + spin.height / 2)
                                  : wxPoint(spin.x + spin.width / 2, spin.y + spin.height * 3 / 4);
    mouse.MouseMove(m_frame->ClientToScreen(second));
    mouse.MouseDown();
    gui::yieldToEvents();
    // findPainter returns a general painter, and the cast is needed to reach pressedPart. The
    // result is checked for null before it is used.
    auto painter = std::dynamic_pointer_cast<CSkinnedUpDownControlPainter>(
        m_override->findPainter(EPainterKind::UpDownControl, m_skin.get()));
    ASSERT_NE(painter, nullptr);
    EXPECT_TRUE(gui::waitFor([&] { return painter->pressedPart() == EUpDownPart::Second; }));
    mouse.MouseUp();
    EXPECT_TRUE(gui::waitFor([&] { return painter->pressedPart() == EUpDownPart::None; }));
}

TEST_F(SkinListsBarsTest, NotebookWithMoreTabsThanRoomIsLeftToGtk) {
    EXPECT_TRUE(CSkinnedNotebookPainter::showsAllTabs(m_book->GetHandle()));
    // Together with the first three this makes 33 tabs, far more than a book 320 pixels wide can
    // show at once.
    for (int page = 0; page < 30; ++page) {
        m_book->AddPage(new wxPanel(m_book), wxString::Format("Session %d", page + 1));
    }
    EXPECT_TRUE(
        gui::waitFor([&] { return !CSkinnedNotebookPainter::showsAllTabs(m_book->GetHandle()); }));
    auto painter = m_override->findPainter(EPainterKind::Notebook, m_skin.get());
    ASSERT_NE(painter, nullptr);
    wxBitmap target(100, 100, 32);
    wxMemoryDC dc(target);
    SSkinMessage paint;
    paint.kind = EMessage::Paint;
    paint.dc = &dc;
    // Starts as true so that the painter has to clear it; false is what leaves the painting to
    // GTK. The bitmap serves only as a target and is not looked at.
    bool handled = true;
    painter->processMessage(m_book->GetHandle(), paint, handled);
    EXPECT_FALSE(handled);
}

TEST_F(SkinListsBarsTest, RefreshMessageScrollsBackToTheTop) {
    GtkWidget* scrolled = m_listBox->GetHandle();
    // The view must be away from the top first, or neither message could show a difference.
    ASSERT_TRUE(CSkinScrollBars::scroll(scrolled, true, EScrollRequest::Bottom));
    ASSERT_TRUE(gui::waitFor([&] { return CSkinScrollBars::info(scrolled, true).position > 0; }));
    // Only a refresh keeps the position; the message without it scrolls to the top first.
    auto* refresh = new wxThreadEvent(EVT_SKIN_VIEW_MESSAGE);
    refresh->SetInt(kRefreshScrollBarsMessage);
    refresh->SetExtraLong(1);
    // QueueEvent takes ownership of the event, so it is not deleted here.
    m_listBox->GetEventHandler()->QueueEvent(refresh);
    // Nothing is expected to change, so there is no condition to wait for. The queued event is
    // handled first, and only then does a position above 0 prove anything.
    gui::yieldToEvents();
    EXPECT_GT(CSkinScrollBars::info(scrolled, true).position, 0);
    auto* toTop = new wxThreadEvent(EVT_SKIN_VIEW_MESSAGE);
    toTop->SetInt(kRefreshScrollBarsMessage);
    toTop->SetExtraLong(0);
    m_listBox->GetEventHandler()->QueueEvent(toTop);
    EXPECT_TRUE(gui::waitFor([&] { return CSkinScrollBars::info(scrolled, true).position == 0; }));
}

TEST_F(SkinListsBarsTest, UnskinningGivesTheBarsBackAndDisabledBarsFade) {
    // A disabled progress bar shows at half opacity: its picture differs from the enabled one.
    const wxRect gauge = inFrame(*m_frame, *m_gauge);
    const wxPoint fill(gauge.x + 20, gauge.y + gauge.height / 2);
    // Read before Disable, as the faded colour is checked only by its difference from this one.
    const wxColour enabled = pixel(gui::captureWindow(*m_frame), fill.x, fill.y);
    m_gauge->Disable();
    EXPECT_TRUE(gui::waitFor(
        [&] { return pixel(gui::captureWindow(*m_frame), fill.x, fill.y) != enabled; }));

    // Without this the check after unskinWindow would also pass for a list box that never had
    // skinned bars.
    ASSERT_TRUE(CSkinScrollBars::isAttached(m_listBox->GetHandle()));
    unskinWindow(m_frame);
    EXPECT_FALSE(CSkinScrollBars::isAttached(m_listBox->GetHandle()));
    // Unskinning the frame reaches the controls inside it: the list box loses its entry in the
    // window map as well as its bars.
    EXPECT_FALSE(CWindowMap::instance().contains(m_listBox->GetHandle()));
}

}  // namespace
}  // namespace common::skin
