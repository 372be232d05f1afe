/*
 * Checks table views and check table views against the real wxListCtrl behind their peers. A test
 * fills a table with rows, puts it in a CTableScene and shows it, and only then reaches for the
 * list or the peer. It acts either as the user, through wxUIActionSimulator, or as the program,
 * through the table and its peer. The outcome is read from both ends: the list's items, widths and
 * images on one side, the rows' textRequests and reports on the other. A report is a pair of the
 * new state bits and the mask of bits it speaks for. Input and painting take effect through the
 * event loop, so those checks wait with waitFor or yieldToEvents first.
 */
#include <gtest/gtest.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/win32/CoreCheckTableView.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestTableControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/Icon.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

using SReport = std::pair<std::int32_t, std::int32_t>;

// Texts put together at run time as std::string go through here, while literals are handed to
// String directly.
String utf8(const std::string& text) {
    return String::fromUTF8Bytes(std::string_view(text));
}

// Small pictures for the rows, drawn at 16 by 16 pixels: an audio disc, a folder and a
// document.
enum class EPicture { disc, folder, document, unchecked, checked };

// Draws into a wxImage and repacks its pixels as the four-byte BGRA buffer that CIcon takes. Each
// call makes a new icon object, so rows share an image only when they are given the same icon, not
// merely the same picture.
P<IIcon> newPicture(EPicture picture) {
    constexpr int kSize = 16;
    wxImage image(kSize, kSize);
    image.InitAlpha();
    // The alpha starts at zero everywhere, so whatever the drawing leaves untouched stays
    // transparent around the shape.
    std::fill_n(image.GetAlpha(), kSize * kSize, 0);
    {
        // The context lives in its own block because wxGraphicsContext writes its drawing back to
        // the image when it is destroyed. Reading the pixels while it still exists could miss the
        // drawing.
        const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        switch (picture) {
            case EPicture::disc:
                gc->SetPen(wxPen(wxColour(90, 96, 110)));
                gc->SetBrush(gc->CreateRadialGradientBrush(6, 6, 8, 8, 8, wxColour(250, 250, 255),
                                                           wxColour(150, 170, 205)));
                // The half-pixel offsets put a one-pixel outline on the middle of a pixel instead
                // of across the edge between two, which keeps it sharp at this size.
                gc->DrawEllipse(0.5, 0.5, 15, 15);
                gc->SetBrush(wxBrush(wxColour(255, 255, 255)));
                gc->DrawEllipse(5.5, 5.5, 5, 5);
                break;
            case EPicture::folder:
                gc->SetPen(wxPen(wxColour(176, 128, 30)));
                gc->SetBrush(wxBrush(wxColour(236, 190, 80)));
                gc->DrawRoundedRectangle(0.5, 2.5, 7, 4, 1);
                gc->SetBrush(gc->CreateLinearGradientBrush(0, 4, 0, 15, wxColour(252, 214, 112),
                                                           wxColour(232, 176, 58)));
                gc->DrawRoundedRectangle(0.5, 4.5, 15, 10, 1.5);
                break;
            case EPicture::document:
                gc->SetPen(wxPen(wxColour(120, 124, 132)));
                gc->SetBrush(wxBrush(wxColour(255, 255, 255)));
                gc->DrawRectangle(2.5, 0.5, 11, 15);
                gc->SetPen(wxPen(wxColour(70, 110, 190)));
                // Gives four text lines, at 4.5, 7.5, 10.5 and 13.5; the next value, 16.5, ends
                // the loop.
                for (double y = 4.5; y < 14; y += 3) {
                    gc->StrokeLine(4.5, y, 11.5, y);
                }
                break;
            case EPicture::unchecked:
            // Both states share the white box, and only the checked one adds the tick. The tick's
            // green (30, 120, 60) is what showsTick looks for, so a change of this colour has to
            // keep green more than 40 above red and more than 20 above blue.
            case EPicture::checked:
                gc->SetPen(wxPen(wxColour(80, 80, 90)));
                gc->SetBrush(wxBrush(wxColour(255, 255, 255)));
                gc->DrawRectangle(1.5, 1.5, 13, 13);
                if (picture == EPicture::checked) {
                    gc->SetPen(wxPen(wxColour(30, 120, 60), 2));
                    gc->StrokeLine(4, 8, 7, 11);
                    gc->StrokeLine(7, 11, 12, 4);
                }
                break;
        }
    }
    std::vector<std::uint8_t> bgra(kSize * kSize * 4);
    // wxImage keeps three bytes per pixel in RGB order and the alpha in a separate plane. Pixel
    // 17, for example, is read from bytes 51 to 53 and alpha byte 17, and written to bytes 68 to
    // 71 with blue first.
    for (int i = 0; i < kSize * kSize; ++i) {
        bgra[i * 4] = image.GetData()[i * 3 + 2];
        bgra[i * 4 + 1] = image.GetData()[i * 3 + 1];
        bgra[i * 4 + 2] = image.GetData()[i * 3];
        bgra[i * 4 + 3] = image.GetAlpha()[i];
    }
    return newObject<vanto::win32::CIcon>(kSize, kSize, std::move(bgra));
}

// Far more rows than a window can show, so that a list asking every row for its texts would stand
// out clearly against one asking only the rows in view.
constexpr std::int32_t kLibraryRows = 10000;

// A music library of 10,000 tracks: one row per track, albums and folders between them.
std::vector<P<CTestTableRow>> libraryRows(const std::array<P<IIcon>, 3>& icons) {
    static const char* const kArtists[] = {"Northern Lights",  "The Quiet Harbour", "Mira Vale",
                                           "Copperfield Trio", "Saltwater Choir",   "Lumen"};
    static const char* const kAlbums[] = {"Evening Tides", "Paper Boats", "Glass Cathedral",
                                          "Long Way North", "Small Hours"};
    static const char* const kWords[] = {"Harbour", "Lantern", "Winter", "River",    "Morning",
                                         "Echoes",  "Silver",  "Home",   "Distance", "Fields"};
    std::vector<P<CTestTableRow>> rows;
    rows.reserve(kLibraryRows);
    for (std::int32_t i = 0; i < kLibraryRows; ++i) {
        // Rows repeat in groups of twelve: the first is a folder, the last a document and the ten
        // between are tracks. Row 12 is a folder, row 23 a document. The number also indexes the
        // icons, so their order in libraryIcons must match.
        const int kind = i % 12 == 0 ? 1 : (i % 12 == 11 ? 2 : 0);
        // Row 12 becomes "Album folder 2". Row 13 takes words 3 and 1 and becomes "River Lantern",
        // and row 11 takes word 1 twice and becomes "Lantern Lantern (lyrics)".
        const std::string title = kind == 1
                                      ? std::string("Album folder ") + std::to_string(i / 12 + 1)
                                      : std::string(kWords[i % 10]) + " " + kWords[(i / 10) % 10] +
                                            (kind == 2 ? " (lyrics)" : "");
        // Keeps lengths between 150 and 389 seconds, so minutes stay one digit. Row 1 has 187
        // seconds, shown as "3:07"; the seconds are padded by hand because to_string gives no
        // leading zero.
        const int seconds = 150 + (i * 37) % 240;
        rows.push_back(newObject<CTestTableRow>(
            std::vector<String>{
                utf8(title), String(kArtists[(i / 12) % 6]), String(kAlbums[(i / 12) % 5]),
                utf8(std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                     std::to_string(seconds % 60))},
            icons[static_cast<std::size_t>(kind)].get()));
    }
    return rows;
}

// Stores the addresses of the clicked rows in order of arrival. They are compared for identity and
// own nothing, so they mean something only while the table still holds those rows.
class CClickRecorder : public CObject, public ITableViewRowClickListener {
public:
    void rowClicked(ITableView&, ITableRow& row) override { rows.push_back(&row); }
    std::vector<ITableRow*> rows;
};

// A frame that shows one table over its whole client area.
class CTableScene {
public:
    // Only builds the frame and the layout. The requested size is kept for show(), which has to be
    // called before list() or rowPoint() are used. The growth factors of 1.0 let the table take
    // all the room of the frame.
    CTableScene(const char* title, const P<CTestTableView>& table, CSize size) : table(table) {
        frame =
            newObject<CFrameWindow>(0, title, nullptr, nullptr, true, 0, testWindowSystem().get());
        frame->setLayout(newObject<CGrowLayout>(0));
        frame->addChild(table.get(), nullptr);
        table->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0));
        m_request = SLayoutSize{size.width, size.height, true, true};
    }
    // Hides and unrealizes the frame, then lets the pending events run while the members still
    // hold the frame and the table. In the tests the table is also declared before its scene, so
    // it outlives the scene.
    ~CTableScene() {
        frame->setVisible(false);
        frame->unrealize();
        yieldToEvents();
    }

    // Sizes the frame from the stored request, places it and waits until it is really on the
    // screen. Returns false when that does not happen in time, so callers assert on it before they
    // touch the list.
    bool show() {
        frame->fitToContent(kPreferredSize, &m_request);
        frame->setPosition(CPoint{40, 40});
        frame->setVisible(true);
        if (!waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); })) {
            return false;
        }
        // One more round of events after the frame appears, so that work already queued by showing
        // it is done before a test measures or clicks.
        yieldToEvents();
        return true;
    }

    // The cast checks the wx class at run time and gives null for another kind of control, so this
    // works only while the table's native window is a wxListCtrl.
    wxListCtrl& list() const { return *wxDynamicCast(nativeOf(*table), wxListCtrl); }

    // The screen point of a row at x pixels from the list's left edge.
    wxPoint rowPoint(std::int32_t index, int x) const {
        // The item rectangle is in the list's client coordinates and follows scrolling. The point
        // therefore lies inside the window only for a row that is in view at the time of the call.
        wxRect rect;
        list().GetItemRect(index, rect);
        return list().ClientToScreen(wxPoint(x, rect.y + rect.height / 2));
    }

    // Parks the pointer 40 pixels beyond the frame's lower right corner, so that no hover effect
    // of the pointer ends up in a screenshot.
    void moveAway(wxUIActionSimulator& sim) const {
        const wxRect rect = nativeOf(*frame)->GetScreenRect();
        sim.MouseMove(rect.GetRight() + 40, rect.GetBottom() + 40);
        yieldToEvents();
    }

    P<CFrameWindow> frame;
    P<CTestTableView> table;

private:
    SLayoutSize m_request;
};

// The columns stand in the order of the four texts that libraryRows gives each row. The widths add
// up to 630 pixels, which fits the 640 and 720 pixel wide scenes that use them.
std::vector<P<CTestTableColumn>> libraryColumns() {
    return {newObject<CTestTableColumn>("Title", 0, 0, 250),
            newObject<CTestTableColumn>("Artist", 1, 0, 160),
            newObject<CTestTableColumn>("Album", 2, 0, 150),
            newObject<CTestTableColumn>("Length", 3, 0, 70)};
}

// The order is the kind number used in libraryRows: 0 for the disc, 1 for the folder, 2 for the
// document.
std::array<P<IIcon>, 3> libraryIcons() {
    return {newPicture(EPicture::disc), newPicture(EPicture::folder),
            newPicture(EPicture::document)};
}

// The move is handled by the event loop before the button is pressed, so the control has seen the
// pointer arrive at the point. The click itself is only sent here; callers wait for its effect.
void clickAt(wxUIActionSimulator& sim, const wxPoint& point) {
    sim.MouseMove(point);
    yieldToEvents();
    sim.MouseClick();
}

// The rows whose texts were asked for since the last reset.
std::vector<std::int32_t> askedRows(CTestTableView& table) {
    // Indexes are collected in ascending order, which lets the tests take front() and back() as
    // the lowest and highest row asked. Both need a list that is not empty, hence the wait before
    // them.
    std::vector<std::int32_t> asked;
    for (std::int32_t i = 0; i < table.getRowCount(); ++i) {
        if (table.row(i).textRequests > 0) {
            asked.push_back(i);
        }
    }
    return asked;
}

// Clears the counters of all rows. Called right before the action under test, because building and
// showing the table may already have asked for texts.
void resetRequests(CTestTableView& table) {
    for (const auto& row : table.rows()) {
        row->textRequests = 0;
    }
}

TEST(TablePeerTest, OnlyTheRowsInViewAreAskedForTheirTexts) {
    const auto table = newObject<CTestTableView>(libraryColumns(), true);
    table->addRows(libraryRows(libraryIcons()));
    CTableScene scene("Music library", table, CSize{720, 420});
    ASSERT_TRUE(scene.show());
    wxListCtrl& list = scene.list();
    ASSERT_EQ(list.GetItemCount(), kLibraryRows);
    const auto visibleRange = [&list] {
        // The upper end is one past the last full row: with top row 10 and 15 rows per page it is
        // 25. That leaves room for a row only partly visible at the bottom edge, which is painted
        // too.
        return std::pair<std::int32_t, std::int32_t>(list.GetTopItem(),
                                                     list.GetTopItem() + list.GetCountPerPage());
    };

    resetRequests(*table);
    list.Refresh();
    list.Update();
    ASSERT_TRUE(waitFor([&table] { return !askedRows(*table).empty(); }));
    std::vector<std::int32_t> asked = askedRows(*table);
    auto [top, bottom] = visibleRange();
    // Guards against an empty proof: with a tiny or collapsed list the range checks below would
    // pass without showing much.
    EXPECT_GT(list.GetCountPerPage(), 5);
    EXPECT_GE(asked.front(), top);
    EXPECT_LE(asked.back(), bottom);

    // Far down the list only the rows around the target are asked.
    resetRequests(*table);
    table->peer().ensureRowVisible(6000);
    list.Update();
    ASSERT_TRUE(waitFor([&table] { return !askedRows(*table).empty(); }));
    asked = askedRows(*table);
    std::tie(top, bottom) = visibleRange();
    EXPECT_LE(top, 6000);
    EXPECT_GE(bottom, 6000);
    EXPECT_GE(asked.front(), top);
    EXPECT_LE(asked.back(), bottom);
    // A cap on the number as well as the range: scrolling to row 6000 must not ask the thousands
    // of rows passed over on the way.
    EXPECT_LT(asked.size(), 60u);
}

TEST(TablePeerTest, SelectionAndDoubleClicksReachTheRowsAndListeners) {
    // Declared first so that it is destroyed last, after the scene has gone. The tests here that
    // send pointer or key events hold one.
    const CInputLock input;
    const auto table = newObject<CTestTableView>(libraryColumns(), true);
    table->addRows(libraryRows(libraryIcons()));
    const auto clicks = newObject<CClickRecorder>();
    table->addRowClickListener(clicks.get());
    CTableScene scene("Music library", table, CSize{720, 420});
    ASSERT_TRUE(scene.show());
    wxUIActionSimulator sim;

    clickAt(sim, scene.rowPoint(3, 120));
    ASSERT_TRUE(waitFor([&table] { return !table->row(3).reports.empty(); }));
    yieldToEvents();
    EXPECT_EQ(table->row(3).getState(kTableRowAllStates), kTableRowSelected | kTableRowFocused);
    // A report whose mask is empty would tell the row nothing, so none may arrive.
    for (const SReport& report : table->row(3).reports) {
        EXPECT_NE(report.second, 0);
    }

    // Another row takes selection and focus; the first one is told it lost both.
    clickAt(sim, scene.rowPoint(5, 120));
    ASSERT_TRUE(waitFor([&table] { return table->row(5).getState(kTableRowSelected) != 0; }));
    yieldToEvents();
    // Row 3 must hold neither bit any more, and row 4, which lies between the two clicked rows,
    // must not have heard anything.
    EXPECT_EQ(table->row(3).getState(kTableRowAllStates), 0);
    EXPECT_EQ(table->row(3).reports.back().second & kTableRowSelected, kTableRowSelected);
    EXPECT_EQ(table->row(5).getState(kTableRowAllStates), kTableRowSelected | kTableRowFocused);
    EXPECT_TRUE(table->row(4).reports.empty());

    // A double click on a row reaches the row-click listeners with that row.
    sim.MouseDblClick();
    ASSERT_TRUE(waitFor([&clicks] { return !clicks->rows.empty(); }));
    // Exactly one entry, so the single clicks made earlier on rows 3 and 5 did not count as row
    // clicks. The double click lands on row 5 because the pointer still rests there.
    EXPECT_EQ(clicks->rows, std::vector<ITableRow*>{&table->row(5)});

    // The program's own state changes are shown and never reported back.
    table->row(8).setState(kTableRowSelected);
    // The call hands over just the row, so the row's own state has to be set before it.
    table->peer().updateRowState(&table->row(8));
    yieldToEvents();
    EXPECT_TRUE(scene.list().GetItemState(8, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
    EXPECT_TRUE(table->row(8).reports.empty());
    // ... and a click elsewhere tells that row it lost its selection.
    clickAt(sim, scene.rowPoint(2, 120));
    ASSERT_TRUE(waitFor([&table] { return table->row(2).getState(kTableRowSelected) != 0; }));
    yieldToEvents();
    ASSERT_FALSE(table->row(8).reports.empty());
    // The row was selected by the program and never had the focus, so the report covers the
    // selected bit alone: new value 0, mask kTableRowSelected.
    EXPECT_EQ(table->row(8).reports.back(), SReport(0, kTableRowSelected));
    EXPECT_EQ(table->row(8).getState(kTableRowAllStates), 0);

    // The keyboard moves the selection on, and both rows hear of it.
    sim.Char(WXK_DOWN);
    // Waits on the state and not on the reports, because row 3 already has reports from the first
    // click of this test.
    ASSERT_TRUE(waitFor([&table] { return table->row(3).getState(kTableRowSelected) != 0; }));
    yieldToEvents();
    EXPECT_EQ(table->row(2).getState(kTableRowAllStates), 0);
    EXPECT_EQ(table->row(3).getState(kTableRowAllStates), kTableRowSelected | kTableRowFocused);

    scene.moveAway(sim);
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-table");
}

TEST(TablePeerTest, RowRecordsIconsAndColumnWidths) {
    const std::array<P<IIcon>, 3> icons = libraryIcons();
    const String wide = utf8(std::string(60, 'W'));
    // The last two numbers of a column are its minimum and maximum width. The first column may
    // grow with its content up to 120, the second up to 60, and the third is fixed at 80.
    const auto table = newObject<CTestTableView>(
        std::vector<P<CTestTableColumn>>{
            newObject<CTestTableColumn>("Name", 0, ITableColumn::kWidthFitsContent, -1, 120),
            newObject<CTestTableColumn>("A much longer column title", 1,
                                        ITableColumn::kWidthFitsContent, -1, 60),
            newObject<CTestTableColumn>("Size", 2, 0, 80)},
        false);
    table->addRows(
        {newObject<CTestTableRow>(std::vector<String>{"Short", "1", "4 MB"}, icons[0].get()),
         newObject<CTestTableRow>(std::vector<String>{wide, "2", "7 MB"}, icons[1].get()),
         newObject<CTestTableRow>(std::vector<String>{"Later", "3", "1 MB"}, icons[0].get()),
         newObject<CTestTableRow>(std::vector<String>{"None", "4", "2 MB"}, nullptr)});
    CTableScene scene("Files", table, CSize{480, 240});
    ASSERT_TRUE(scene.show());
    auto* const peer = dynamic_cast<CCoreTableView*>(&table->peer());
    ASSERT_NE(peer, nullptr);

    // A shared icon shares its image; a row without icon has none.
    const auto record = [&table](std::int32_t index) {
        // The record is fetched anew at each call, so the checks after inserting and removing see
        // the row's present record and index.
        const P<IBase> data = table->row(index).getRowData();
        return strictCast<CCoreTableView::IRowData>(data.get());
    };
    // Images are numbered by first use of an icon object: the disc gets 0, the folder 1, the
    // second disc row 0 again. The numbers are given even though this table was not told to show
    // images.
    EXPECT_EQ(record(0)->getImageIndex(), 0);
    EXPECT_EQ(record(1)->getImageIndex(), 1);
    EXPECT_EQ(record(2)->getImageIndex(), 0);
    EXPECT_EQ(record(3)->getImageIndex(), -1);

    // A content column stops at its maximum with the first cell that reaches it.
    resetRequests(*table);
    // Row 0 is short, and row 1 with its 60 letters W reaches the limit of 120. Row 2 is then not
    // measured at all, which its untouched counter proves; the counters must be reset just before.
    EXPECT_EQ(peer->computeColumnWidth(0), 120);
    EXPECT_EQ(table->row(2).textRequests, 0);
    // A title wider than the cells wins, even above the maximum.
    const std::int32_t titled = peer->computeColumnWidth(1);
    EXPECT_GT(titled, 60);
    // The title's text width plus 16 pixels is the column's width, although the maximum given for
    // it was 60.
    EXPECT_EQ(titled, scene.list().GetTextExtent("A much longer column title").GetWidth() + 16);
    // A fixed column keeps its minimum.
    EXPECT_EQ(peer->computeColumnWidth(2), 80);
    EXPECT_EQ(scene.list().GetColumnWidth(2), 80);

    // Inserting at the top renumbers every following row; removing renumbers them back. The
    // selection stays with its row and nothing is reported.
    const auto selectedItems = [&scene] {
        std::vector<long> found;
        wxListCtrl& list = scene.list();
        for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            found.push_back(i);
        }
        return found;
    };
    // Selects the row with the wide name, which the following steps then track: index 1 now, 2
    // after the insertion at the top, and 1 again after the removal.
    table->row(1).setState(kTableRowSelected);
    table->peer().updateRowState(&table->row(1));
    ASSERT_EQ(selectedItems(), std::vector<long>{1});
    table->insertRow(
        0, newObject<CTestTableRow>(std::vector<String>{"New", "0", "1 KB"}, icons[2].get()));
    EXPECT_EQ(scene.list().GetItemCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        // Checks the numbering twice over: the index stored in the row's record and the one the
        // peer finds for the row object.
        EXPECT_EQ(record(i)->getRowIndex(), i);
        EXPECT_EQ(table->peer().indexOfRow(&table->row(i)), i);
    }
    // The new row brings a third icon object, so it gets the next image number, 2.
    EXPECT_EQ(record(0)->getImageIndex(), 2);
    EXPECT_EQ(selectedItems(), std::vector<long>{2});
    // Removes the former first row, "Short", which the insertion had pushed to index 1. The
    // selected row moves up into its place.
    table->removeRow(1);
    EXPECT_EQ(scene.list().GetItemCount(), 4);
    EXPECT_EQ(selectedItems(), std::vector<long>{1});
    for (const auto& row : table->rows()) {
        EXPECT_TRUE(row->reports.empty());
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(record(i)->getRowIndex(), i);
    }
    // Confirms that the list's item moved with the table's row and not just the selection mark:
    // item 1 still carries the wide text.
    EXPECT_EQ(scene.list().GetItemText(1, 0), wxString(wide.toStdString()));

    // The owner's call goes through the peer unchanged.
    EXPECT_EQ(table->peer().ownerCall(7, table.get()).get(), static_cast<IBase*>(table.get()));
    EXPECT_EQ(table->lastOperation, 7);
}

TEST(TablePeerTest, ColumnsAndImagesFollowTheOwner) {
    const std::array<P<IIcon>, 3> icons = libraryIcons();
    const auto size = newObject<CTestTableColumn>("Size", 1, 0, 60);
    const auto table = newObject<CTestTableView>(
        std::vector<P<CTestTableColumn>>{
            newObject<CTestTableColumn>("Name", 0, ITableColumn::kWidthFitsContent), size},
        false);
    table->addRows(
        {newObject<CTestTableRow>(std::vector<String>{"Mix tape", "3 MB"}, icons[1].get()),
         newObject<CTestTableRow>(std::vector<String>{"Notes", "1 KB"}, nullptr)});
    CTableScene scene("Files", table, CSize{420, 200});
    ASSERT_TRUE(scene.show());
    wxListCtrl& list = scene.list();
    // Asks the list itself for the image of a row's first cell. Without the image bit in the mask
    // the list would not fill in that field.
    const auto imageOf = [&list](long index) {
        wxListItem item;
        item.SetId(index);
        item.SetColumn(0);
        item.SetMask(wxLIST_MASK_IMAGE);
        list.GetItem(item);
        return item.GetImage();
    };
    // Measured while images are off, as the base for the comparison below. Row 0 has an icon
    // already, but the list must still report no image for it.
    const int narrow = list.GetColumnWidth(0);
    EXPECT_EQ(imageOf(0), -1);

    // Showing the images widens the icons' column by the icon's room.
    table->peer().setShowImages(true);
    EXPECT_GE(list.GetColumnWidth(0), narrow + 16);
    // One image only, because just one of the two rows has an icon.
    EXPECT_EQ(list.GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 1);
    EXPECT_EQ(imageOf(0), 0);
    EXPECT_EQ(imageOf(1), -1);

    // A new title shows and sizes its column.
    size->setTitle("Size on disc");
    table->peer().updateColumn(size.get());
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    list.GetColumn(1, header);
    EXPECT_EQ(header.GetText(), "Size on disc");
    // The title is now wider than the column's minimum of 60, so its text width plus 16 decides.
    EXPECT_EQ(list.GetColumnWidth(1), list.GetTextExtent("Size on disc").GetWidth() + 16);

    table->removeAllRows();
    EXPECT_EQ(list.GetItemCount(), 0);
    // With no rows left, the first column shrinks to its title. The icon's room goes as well,
    // although showing images is still switched on.
    EXPECT_EQ(list.GetColumnWidth(0), list.GetTextExtent("Name").GetWidth() + 16);
}

TEST(TablePeerTest, SelectedRowsMoveWithinTheListAndColoursComeBack) {
    const auto table = newObject<CTestTableView>(libraryColumns(), false);
    std::vector<P<CTestTableRow>> rows = libraryRows(libraryIcons());
    // Keeps rows 0 to 5, so that row 5 is the last one and moving down from it meets the end of
    // the list.
    rows.resize(6);
    table->addRows(rows);
    CTableScene scene("Queue", table, CSize{640, 260});
    ASSERT_TRUE(scene.show());
    wxListCtrl& list = scene.list();
    const auto selected = [&list] {
        std::vector<long> found;
        for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            found.push_back(i);
        }
        return found;
    };
    table->row(5).setState(kTableRowSelected);
    table->peer().updateRowState(&table->row(5));
    table->peer().moveSelectedRowsDown();
    // At the end of the list moving down is a no-op: the selection stays and the row gets no
    // report.
    EXPECT_EQ(selected(), std::vector<long>{5});
    EXPECT_TRUE(table->row(5).reports.empty());
    table->peer().moveSelectedRowsUp();
    EXPECT_EQ(selected(), std::vector<long>{4});
    // The rows are told as if the user had moved the selection.
    EXPECT_EQ(table->row(5).reports.back(), SReport(0, kTableRowSelected));
    EXPECT_EQ(table->row(4).reports.back(), SReport(kTableRowSelected, kTableRowSelected));

    // Read before the change, since the default colour comes from the system and cannot be written
    // down here as a constant.
    const wxColour original = list.GetBackgroundColour();
    table->peer().setBackgroundColor(CColor::fromRGB(20, 30, 40));
    EXPECT_EQ(list.GetBackgroundColour(), wxColour(20, 30, 40));
    table->peer().resetBackgroundColor();
    EXPECT_EQ(list.GetBackgroundColour(), original);
}

// Ten numbered tracks, "01" to "10", that share one icon. Every third row starts unchecked, which
// makes rows 0, 3, 6 and 9 unchecked and the other six checked; the check tests rely on this
// pattern.
std::vector<P<CTestTableRow>> copyRows(const P<IIcon>& icon) {
    static const char* const kTracks[][2] = {{"Opening (Harbour Lights)", "3:12"},
                                             {"Paper Boats", "4:05"},
                                             {"Glass Cathedral", "5:48"},
                                             {"Long Way North", "3:57"},
                                             {"Small Hours", "6:21"},
                                             {"Lantern Song", "2:44"},
                                             {"Winter River", "4:30"},
                                             {"Saltwater", "3:33"},
                                             {"Echoes of Home", "5:02"},
                                             {"Closing Tide", "7:15"}};
    std::vector<P<CTestTableRow>> rows;
    std::int32_t i = 0;
    for (const auto& track : kTracks) {
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        rows.push_back(newObject<CTestTableRow>(
            std::vector<String>{utf8(number + "  " + track[0]), String(track[1])}, icon.get(),
            i % 3 == 0 ? 0 : kTableRowChecked));
        ++i;
    }
    return rows;
}

TEST(CheckTablePeerTest, ReleasingTheButtonOnARowTogglesItsCheckThroughTheRow) {
    const CInputLock input;
    const auto table = newObject<CTestCheckTableView>(
        std::vector<P<CTestTableColumn>>{
            newObject<CTestTableColumn>("Track", 0, ITableColumn::kWidthFitsContent, 200),
            newObject<CTestTableColumn>("Length", 1, 0, 80)},
        true);
    table->addRows(copyRows(newPicture(EPicture::disc)));
    CTableScene scene("Tracks to copy", table, CSize{420, 300});
    ASSERT_TRUE(scene.show());
    wxListCtrl& list = scene.list();
    // The boxes show the rows' own states.
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(list.IsItemChecked(i), table->row(i).getState(kTableRowChecked) != 0) << i;
    }
    wxUIActionSimulator sim;
    // The middle of the check box: half its width in the current theme plus the 5 pixel margin
    // before it.
    const int boxX = wxRendererNative::Get().GetCheckBoxSize(&list).GetWidth() / 2 + 5;

    // A click on the box of an unchecked row checks it, once.
    ASSERT_EQ(table->row(3).getState(kTableRowChecked), 0);
    clickAt(sim, scene.rowPoint(3, boxX));
    ASSERT_TRUE(waitFor([&table] { return table->row(3).getState(kTableRowChecked) != 0; }));
    yieldToEvents();
    // A click's toggle is reported with the mask of all states, so this is one report with only
    // the checked bit set. The list is named first because the commas inside its braces would
    // split the macro's arguments.
    const std::vector<SReport> checks{{kTableRowChecked, kTableRowAllStates}};
    const auto checkReports = [&table](std::int32_t index) {
        std::vector<SReport> found;
        for (const SReport& report : table->row(index).reports) {
            // Picks out the toggles made by clicks. Selection and focus changes caused by the same
            // click come with narrower masks and are left out, and so is the toggle by the space
            // key.
            if (report.second == kTableRowAllStates) {
                found.push_back(report);
            }
        }
        return found;
    };
    EXPECT_EQ(checkReports(3), checks);
    EXPECT_TRUE(list.IsItemChecked(3));

    // A click on the text of a checked row unchecks it.
    ASSERT_NE(table->row(4).getState(kTableRowChecked), 0);
    // At 150 pixels the point is past the box but still inside the first column, whose minimum
    // width is 200. The whole row toggles, not just its box.
    clickAt(sim, scene.rowPoint(4, 150));
    ASSERT_TRUE(waitFor([&table] { return table->row(4).getState(kTableRowChecked) == 0; }));
    yieldToEvents();
    EXPECT_EQ(checkReports(4), (std::vector<SReport>{{0, kTableRowAllStates}}));
    EXPECT_FALSE(list.IsItemChecked(4));

    // The space key checks the focused row again and tells it of the check bit alone.
    sim.Char(' ');
    ASSERT_TRUE(waitFor([&table] { return table->row(4).getState(kTableRowChecked) != 0; }));
    yieldToEvents();
    EXPECT_EQ(table->row(4).reports.back().second, kTableRowChecked);
    EXPECT_TRUE(list.IsItemChecked(4));
    // Still just the report of the click, as the space key's report carries the mask
    // kTableRowChecked instead of all states.
    EXPECT_EQ(checkReports(4).size(), 1u);

    // A click below the last row changes nothing.
    wxRect last;
    list.GetItemRect(9, last);
    // Row heights depend on the theme, so this step runs only if more than 20 pixels are free
    // below the last row. The click then goes 12 pixels below it.
    if (last.GetBottom() + 20 < list.GetClientSize().GetHeight()) {
        clickAt(sim, list.ClientToScreen(wxPoint(150, last.GetBottom() + 12)));
        yieldToEvents();
        for (std::int32_t i = 0; i < 10; ++i) {
            // Rows 3 and 4 have one click report each from the steps above, and the others none. A
            // second one anywhere would mean that the click on the empty area toggled a row.
            EXPECT_LE(checkReports(i).size(), 1u) << i;
        }
    }
    scene.moveAway(sim);
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-check-table");
}

// Whether the picture of the frame shows the check pictures' green tick in the box of a row.
bool showsTick(wxWindow& frame, wxListCtrl& list, std::int32_t index) {
    const wxImage picture = captureWindow(frame);
    wxRect row;
    list.GetItemRect(index, row);
    // Row rectangles are relative to the list, while the picture is read from the frame's client
    // origin. This difference of the two screen positions converts one to the other.
    const wxPoint origin = list.ClientToScreen(wxPoint(0, 0)) - frame.ClientToScreen(wxPoint(0, 0));
    for (int y = row.y; y < row.GetBottom(); ++y) {
        // The first 32 pixels cover the 16 pixel picture and its margins, 26 in all, whatever the
        // exact place of the box within them.
        for (int x = 0; x < 32; ++x) {
            const int px = origin.x + x;
            const int py = origin.y + y;
            if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight()) {
                continue;
            }
            const int r = picture.GetRed(px, py);
            const int g = picture.GetGreen(px, py);
            const int b = picture.GetBlue(px, py);
            // Tests for a clear lead of green, which also finds pixels blended at the tick's
            // edges. The full colour (30, 120, 60) passes with 120 above 70 and 80; the box's grey
            // outline (80, 80, 90) does not.
            if (g > r + 40 && g > b + 20) {
                return true;
            }
        }
    }
    return false;
}

TEST(CheckTablePeerTest, PicturesOfTheOwnerReplaceTheBoxesAndTheFirstColumnMakesRoom) {
    // Makes new columns at each call, so the three tables share none. Their rows are separate too
    // and only the icon is common, which leaves the kind of check box as the difference between
    // the tables.
    const auto columns = [] {
        return std::vector<P<CTestTableColumn>>{
            newObject<CTestTableColumn>("Track", 0, ITableColumn::kWidthFitsContent),
            newObject<CTestTableColumn>("Length", 1, 0, 80)};
    };
    const P<IIcon> icon = newPicture(EPicture::disc);
    const auto plain = newObject<CTestTableView>(columns(), true);
    plain->addRows(copyRows(icon));
    const auto checked = newObject<CTestCheckTableView>(columns(), true);
    checked->addRows(copyRows(icon));
    checked->setCheckIcons(newPicture(EPicture::unchecked).get(),
                           newPicture(EPicture::checked).get());
    const auto themed = newObject<CTestCheckTableView>(columns(), true);
    themed->addRows(copyRows(icon));
    CTableScene plainScene("Tracks", plain, CSize{420, 300});
    CTableScene checkScene("Tracks to copy", checked, CSize{420, 300});
    CTableScene themeScene("Tracks to copy", themed, CSize{420, 300});
    ASSERT_TRUE(plainScene.show());
    ASSERT_TRUE(checkScene.show());
    ASSERT_TRUE(themeScene.show());
    auto* const plainPeer = dynamic_cast<CCoreTableView*>(&plain->peer());
    auto* const checkPeer = dynamic_cast<CCoreCheckTableView*>(&checked->peer());
    auto* const themePeer = dynamic_cast<CCoreCheckTableView*>(&themed->peer());
    ASSERT_NE(plainPeer, nullptr);
    ASSERT_NE(checkPeer, nullptr);
    ASSERT_NE(themePeer, nullptr);

    // The first column is wider by the box and its margins, the others are as they were.
    const int themeBox = wxRendererNative::Get().GetCheckBoxSize(&themeScene.list()).GetWidth();
    // The 10 pixels are the margins, 5 on either side of the box. With the owner's pictures the
    // box is 16 wide, so that column grows by 26, whatever size the theme's own box has.
    EXPECT_EQ(themePeer->computeColumnWidth(0), plainPeer->computeColumnWidth(0) + themeBox + 10);
    EXPECT_EQ(checkPeer->computeColumnWidth(0), plainPeer->computeColumnWidth(0) + 16 + 10);
    EXPECT_EQ(checkPeer->computeColumnWidth(1), plainPeer->computeColumnWidth(1));

    // Rows 0 and 3 are unchecked, 1 and 2 checked: only the pictures' table shows ticks, and
    // only in checked rows.
    wxWindow& checkFrame = *nativeOf(*checkScene.frame);
    EXPECT_TRUE(showsTick(checkFrame, checkScene.list(), 1));
    EXPECT_TRUE(showsTick(checkFrame, checkScene.list(), 2));
    EXPECT_FALSE(showsTick(checkFrame, checkScene.list(), 0));
    EXPECT_FALSE(showsTick(checkFrame, checkScene.list(), 3));
    // Row 1 is checked in this table as well, so its missing green shows that the ticks found
    // above come from the owner's pictures and not from the theme's boxes.
    EXPECT_FALSE(showsTick(*nativeOf(*themeScene.frame), themeScene.list(), 1));
    saveScreenshot(captureWindow(checkFrame), "peer-check-table-pictures");

    // Both pictures are needed, and each must be an icon of the system layer.
    class CNotASystemIcon : public CObject, public IIcon {
    public:
        std::pair<std::int32_t, std::int32_t> getSize() const override { return {16, 16}; }
    };
    // Implements IIcon but is not a CIcon, so it passes the compiler and has to be refused at run
    // time by the cast. The null picture in the second call is refused with a different exception.
    const auto foreign = newObject<CNotASystemIcon>();
    EXPECT_THROW(checkPeer->setCheckImages(foreign.get(), icon.get()), CCastError);
    EXPECT_THROW(checkPeer->setCheckImages(icon.get(), nullptr), CInvalidArgError);
}

}  // namespace
}  // namespace vanto::gui::win32
