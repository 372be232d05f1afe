/*
 * Checks the splitter's drag arithmetic on its own first, then a live bar between two panes under
 * simulated mouse input. In the window tests a drag makes the bar send its parent panel a message
 * with the distance in LParam; the fixture's handler records it and moves both panes and the bar,
 * so the next distance starts from a shifted bar. The tests wait for the expected state after
 * simulated input, because it arrives through the event loop. The last test compares captured
 * pixels with system colours and then with a skin colour.
 */
#include "kelvad/controls/SplitterBar.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using controlstest::CControlsTestHost;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::CInputLock;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::uint32_t kSplitterMessage = 1253;

// What the toolkit does when another program or a modal box breaks the pointer grab: every
// window holding the capture is told that it lost it.
class CGrabBreaker : public wxWindow {
public:
    // NotifyCaptureLost is a protected static of the wxWindow base, so a derived class is needed
    // to call it. No CGrabBreaker object is ever made.
    static void BreakGrab() { NotifyCaptureLost(); }
};
constexpr int kBarWidth = 6;

// Distances count from the press point, which stays put between moves: after a press at 3, x = 40
// gives 37, x = -25 gives -28 and x = 1 gives -2, not the step from the previous move. When Move
// returns false it leaves the output alone, which the starting value of 99 shows.
TEST(SplitterDrag, ReportsSignedDistancesOnlyWhileDragging) {
    CSplitterDrag drag;
    std::int32_t distance = 99;
    EXPECT_FALSE(drag.Move(10, distance)) << "a move without a press sends nothing";
    EXPECT_EQ(distance, 99);
    drag.Press(3);
    const struct {
        std::int32_t x;
        std::int32_t expected;
    } moves[] = {{3, 0}, {40, 37}, {-25, -28}, {1, -2}};
    for (const auto& move : moves) {
        ASSERT_TRUE(drag.Move(move.x, distance));
        EXPECT_EQ(distance, move.expected) << move.x;
    }
    drag.End();
    EXPECT_FALSE(drag.Move(50, distance));
    // The grip is 2 wide and 15 high, centred in the bar: (6 - 2) / 2 = 2 from the left and (300 -
    // 15) / 2 = 142 from the top, with the half pixel dropped.
    EXPECT_EQ(splitterGripRect({0, 0, 6, 300}), (SEdges{2, 142, 4, 157}));
}

// An add-files dialog's two panes: a folder tree and a file list with the bar between. The
// dialog moves its panes by what the bar reports, as its owners do.
class SplitterFrame : public ::testing::Test {
protected:
    SplitterFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "Add files", wxDefaultPosition, wxSize(620, 360));
        panel = new wxPanel(frame);
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        panel->SetBackgroundColour(face);
        tree = new wxTreeCtrl(panel, wxID_ANY, wxPoint(8, 8), wxSize(200, 300),
                              wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
        const wxTreeItemId root = tree->AddRoot("Computer");
        const wxTreeItemId home = tree->AppendItem(root, "Home");
        for (const char* name : {"Documents", "Music", "Pictures", "Videos"}) {
            tree->AppendItem(home, name);
        }
        tree->AppendItem(root, "File system");
        tree->Expand(home);
        files = new wxListCtrl(panel, wxID_ANY, wxPoint(8 + 200 + kBarWidth, 8), wxSize(390, 300),
                               wxLC_REPORT);
        files->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 200);
        files->InsertColumn(1, "Size", wxLIST_FORMAT_RIGHT, 90);
        const char* rows[][2] = {
            {"Holiday.mp4", "734 MB"}, {"Birthday.mkv", "1.2 GB"}, {"Concert.avi", "699 MB"}};
        for (int i = 0; i < 3; ++i) {
            files->InsertItem(i, rows[i][0]);
            files->SetItem(i, 1, rows[i][1]);
        }
        // The rectangle is given as left, top, right, bottom, so the bar fills the gap from the
        // tree's right edge at 208 to the list's left edge at 214.
        bar.Create(panel, 1038, {208, 8, 208 + kBarWidth, 308}, kSplitterMessage, face,
                   wxBrush(face));
        panel->Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            // Messages with another number are skipped so that wxWidgets goes on looking for a
            // handler, and they leave the recorded distances untouched.
            if (event.getMessage() != kSplitterMessage) {
                event.Skip();
                return;
            }
            distances.push_back(event.getLParam());
            MoveBoundaryBy(static_cast<int>(event.getLParam()));
        });
        frame->Show();
        yieldToEvents();
        // The sizes given above are provisional. Once the frame is shown the panel has its real
        // client size, and a move by 0 fits the heights and the list's width to it while the tree
        // stays 200 wide.
        MoveBoundaryBy(0);
    }
    ~SplitterFrame() override {
        // The bar goes first, while its parent panel still exists. Destroying a frame only queues
        // it for deletion, so events are run afterwards to finish it before the next test.
        bar.Destroy();
        frame->Destroy();
        yieldToEvents();
    }

    void MoveBoundaryBy(int distance) {
        const wxSize client = panel->GetClientSize();
        const int height = client.y - 16;
        // The new width starts from the tree's present width, so successive distances add up. The
        // clamp keeps it between 80 and 480: from 200, a distance of -150 would give 80 rather
        // than 50. The bar and the list are then placed from this clamped value, which keeps the
        // three edges touching.
        const int left = std::clamp(tree->GetSize().x + distance, 80, 480);
        tree->SetSize(8, 8, left, height);
        bar.SetPosition({8 + left, 8, 8 + left + kBarWidth, 8 + height});
        files->SetSize(8 + left + kBarWidth, 8, client.x - 16 - left - kBarWidth, height);
    }
    // Converts from the bar's position at the time of the call, so the same x and y name a
    // different screen point once the bar has moved.
    wxPoint OnBar(int x, int y) const { return bar.GetWindow()->ClientToScreen(wxPoint(x, y)); }

    CControlsTestHost host;
    wxFrame* frame;
    wxPanel* panel;
    wxTreeCtrl* tree;
    wxListCtrl* files;
    CSplitterBar bar;
    std::vector<std::int64_t> distances;
};

TEST_F(SplitterFrame, ADragReportsSignedDistancesAndMovesThePanes) {
    const CInputLock input;
    wxUIActionSimulator simulator;
    simulator.MouseMove(OnBar(3, 100));
    simulator.MouseMove(OnBar(3, 120));
    yieldToEvents();
    EXPECT_TRUE(distances.empty()) << "moving without a press sends nothing";
    simulator.MouseDown();
    ASSERT_TRUE(waitFor([&] { return bar.IsDragging(); }));
    simulator.MouseMove(OnBar(3, 120) - wxPoint(40, 0));
    // The wait must succeed before back() is read, since back() on an empty vector is undefined.
    ASSERT_TRUE(waitFor([&] { return !distances.empty(); }));
    EXPECT_EQ(distances.back(), -40) << "left of the start point is negative";
    // The bar has moved with the boundary: the next distance counts from where it is now.
    simulator.MouseMove(bar.GetWindow()->ClientToScreen(wxPoint(3, 120)) + wxPoint(60, 0));
    ASSERT_TRUE(waitFor([&] { return distances.back() > 0; }));
    EXPECT_EQ(distances.back(), 60);
    simulator.MouseUp();
    ASSERT_TRUE(waitFor([&] { return !bar.IsDragging(); }));
    const std::size_t sent = distances.size();
    simulator.MouseMove(OnBar(3, 120) + wxPoint(30, 0));
    yieldToEvents();
    EXPECT_EQ(distances.size(), sent) << "nothing after the button is up";
    // Both distances have been applied in turn: 200 - 40 + 60 = 220. The move after the release
    // added nothing.
    EXPECT_EQ(tree->GetSize().x, 220);
}

TEST_F(SplitterFrame, LosingTheCaptureEndsTheDrag) {
    const CInputLock input;
    wxUIActionSimulator simulator;
    simulator.MouseMove(OnBar(3, 100));
    simulator.MouseDown();
    ASSERT_TRUE(waitFor([&] { return bar.IsDragging(); }));
    CGrabBreaker::BreakGrab();
    // Checked without running events first: the drag has to be over by the time the capture-lost
    // notification returns.
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_FALSE(bar.GetWindow()->HasCapture());
    simulator.MouseMove(OnBar(3, 100) + wxPoint(-30, 0));
    yieldToEvents();
    EXPECT_TRUE(distances.empty()) << "further moves send nothing";
    // Lets go of the simulated button, which would otherwise stay down for whatever runs next.
    simulator.MouseUp();
    yieldToEvents();
}

TEST_F(SplitterFrame, DrawsAGripOrTheControlSkinsColour) {
    MoveBoundaryBy(40);
    const wxImage shot = captureWindow(*frame);
    saveScreenshot(shot, "splitter");
    // The captured picture is indexed from the frame's client origin, so the bar's screen position
    // is converted to match.
    const wxPoint barAt = frame->ScreenToClient(bar.GetWindow()->GetScreenPosition());
    const SEdges grip = splitterGripRect({0, 0, kBarWidth, bar.GetWindow()->GetSize().y});
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const int y = barAt.y + (grip.top + grip.bottom) / 2;
    EXPECT_EQ(shot.GetRed(barAt.x + grip.left, y), highlight.Red());
    // The right edge is exclusive. With the grip from 2 to 4 the highlight is in column 2 and the
    // shadow in column 3.
    EXPECT_EQ(shot.GetRed(barAt.x + grip.right - 1, y), shadow.Red());

    host.controlColours[46] = 0x00AC551D;  // the suite's blue, 0x00BBGGRR
    const wxImage skinned = captureWindow(*frame);
    EXPECT_EQ(skinned.GetRed(barAt.x + grip.left, y), 0x1D);
    // This second point lies outside the grip, so the pair shows that the skin colour covers the
    // plain bar as well as the place where the grip was.
    EXPECT_EQ(skinned.GetBlue(barAt.x + 1, barAt.y + 5), 0xAC);
}

}  // namespace
