// Menus and tool bars with accelerator labels, background fills, tag labels, text in a
// rectangle and device lengths.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <string>

#include "graphics/WxHelpers.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/gui/win32/testsupport/TestMonitor.h"

namespace graphics {
namespace {

wxBitmap helperIcon() {
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 40, 110, 190);
    return wxBitmap(image);
}

TEST(WxHelpers, MenusCarryAcceleratorLabelsAndIconsWhenThereAreSome) {
    // 144 DPI makes the scale 144 / 96 = 1.5. The setting outlives this test, so the last line
    // puts 96 back for the others.
    vanto::gui::win32::testing::setTestMonitorDpi(144);
    wxMenu menu;
    wxMenuItem* const save = appendMenuItemWithAccel(menu, 10, "Save", "Ctrl+S", helperIcon());
    // The tab is what wxWidgets expects between a menu label and its accelerator.
    EXPECT_EQ(save->GetItemLabel(), "Save\tCtrl+S");
    EXPECT_TRUE(save->GetBitmap().IsOk());
    EXPECT_TRUE(save->GetHelp().empty());
    wxMenuItem* const plain = appendMenuItem(menu, 11, "Open", wxNullBitmap);
    EXPECT_EQ(plain->GetItemLabel(), "Open");
    EXPECT_FALSE(plain->GetBitmap().IsOk());
    wxMenuItem* const check = appendCheckMenuItemWithAccel(menu, 12, "Grid", "G", wxNullBitmap);
    EXPECT_TRUE(check->IsCheckable());
    EXPECT_EQ(check->GetItemLabel(), "Grid\tG");

    // The item gets a bitmap that is present but fully transparent, unlike "Open" above, whose
    // bitmap is not valid at all.
    wxMenuItem* const blank = appendMenuItemBlankBitmap(menu, 13, "Close");
    const wxBitmap room = blank->GetBitmap();
    ASSERT_TRUE(room.IsOk());
    EXPECT_EQ(room.GetWidth(), 24);  // 16 at 96 DPI on a 144-DPI screen
    // Without a DPI argument the screen's value applies: 10 * 144 / 96 = 15 and 20 * 144 / 96 =
    // 30.
    EXPECT_EQ(scalePointForDpi(wxPoint(10, 20)), wxPoint(15, 30));
    const wxImage clear = room.ConvertToImage();
    ASSERT_TRUE(clear.HasAlpha());
    for (int y = 0; y < clear.GetHeight(); ++y) {
        for (int x = 0; x < clear.GetWidth(); ++x) {
            // ASSERT stops at the first pixel that is not clear instead of reporting hundreds of
            // them.
            ASSERT_EQ(clear.GetAlpha(x, y), 0) << x << "," << y;
        }
    }

    appendSeparatorOnce(menu);
    appendSeparatorOnce(menu);
    // Four items and one separator: the second call finds a separator at the end and adds nothing.
    EXPECT_EQ(menu.GetMenuItemCount(), 5u);
    EXPECT_TRUE(menu.FindItemByPosition(4)->IsSeparator());
    wxMenu empty;
    // An empty menu has no separator at its end, so it does get one.
    appendSeparatorOnce(empty);
    EXPECT_EQ(empty.GetMenuItemCount(), 1u);
    wxMenuItem* const sub = appendSubMenu(menu, new wxMenu, "More", helperIcon());
    EXPECT_TRUE(sub->IsSubMenu());

    wxFrame frame(nullptr, wxID_ANY, "tools");
    wxToolBar* const tools = frame.CreateToolBar();
    wxToolBarToolBase* const tool =
        addToolBarToolWithAccel(*tools, 20, "Undo", "Ctrl+Z", helperIcon());
    tools->Realize();
    EXPECT_EQ(tool->GetLabel(), "Undo\tCtrl+Z");
    // The short help is the label without the accelerator, so the tip does not show "Ctrl+Z".
    EXPECT_EQ(tool->GetShortHelp(), "Undo");
    EXPECT_TRUE(tool->GetLongHelp().empty());
    EXPECT_EQ(addToolBarTool(*tools, 21, "Redo", helperIcon())->GetLabel(), "Redo");
    vanto::gui::win32::testing::setTestMonitorDpi(96);
}

TEST(WxHelpers, LengthsForTheDevice) {
    // An explicit DPI gives the 1.5 scale here without the test monitor being changed.
    const wxPoint scaled = scalePointForDpi(wxPoint(10, 20), 144);
    EXPECT_EQ(scaled, wxPoint(15, 30));
    wxBitmap bitmap(4, 4);
    wxMemoryDC dc(bitmap);
    const int ppi = dc.GetPPI().x;
    const wxPen pen(*wxRED, 3, wxPENSTYLE_DOT);
    // A length of 0 leaves the pen's own width of 3.
    EXPECT_EQ(scalePenToDevice(dc, pen, 0).GetWidth(), 3);
    const wxPen half = scalePenToDevice(dc, pen, 0.5);
    // The expected width is computed from the device's real resolution, rounded to the nearest
    // pixel. At 96 that is 96 * 0.03937 * 0.5 = 1.89, plus 0.5 is 2.39, cut to 2.
    EXPECT_EQ(half.GetWidth(), static_cast<int>(std::floor(ppi * 0.03937007874015748 * 0.5 + 0.5)));
    EXPECT_EQ(half.GetStyle(), wxPENSTYLE_DOT);
    if (ppi == 96) {
        EXPECT_EQ(half.GetWidth(), 2);
    }
}

TEST(WxHelpers, FillsLabelsAndTextInRectangles) {
    wxBitmap bitmap(wxImage(120, 60, true), 24);
    wxSize text;
    {
        // The inner block ends the device context before the bitmap is converted, as a bitmap
        // should not be read while it is still selected into one.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // A gloss of 11 rows: 5 upper, 5 lower, the last row untouched.
        paintBackgroundFill(
            CBackgroundFill(wxColour(100, 100, 200), wxColour(20, 20, 80), CBackgroundFill::Bands),
            dc, CRealRect(0, 0, 40, 11));
        paintBackgroundFill(
            CBackgroundFill(wxColour(255, 0, 0), wxColour(0, 0, 255), CBackgroundFill::Gradient),
            dc, CRealRect(50, 0, 20, 20));
        dc.SetFont(wxFontInfo(10).FaceName(vanto::gui::win32::testing::kTestFontFamily));
        // Measured after SetFont, because the extent depends on the font currently selected; the
        // rectangle one pixel too narrow is derived from it.
        text = dc.GetTextExtent("Menu");
        dc.SetTextForeground(*wxBLACK);
        drawTextInRect(dc, "Menu", CRealRect(0, 30, text.x - 1, 30), wxALIGN_CENTRE);
        drawTextInRect(dc, "Menu", CRealRect(60, 30, 60, 30), wxALIGN_RIGHT);
        drawTagLabel(dc, "Title", true, 80, 2);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_GT(image.GetBlue(10, 0), 200);  // the light top of the gloss
    // Row 9 is the last of the lower half: 11 / 2 gives 5, so the halves are rows 0 to 4 and 5 to
    // 9, and row 10 keeps the white background.
    EXPECT_LT(image.GetBlue(10, 9), 90);   // the dark lower half
    EXPECT_EQ(image.GetRed(10, 10), 255);  // the eleventh row is left
    EXPECT_GT(image.GetRed(60, 0), 200);   // red at the top of the plain gradient
    EXPECT_GT(image.GetBlue(60, 19), 200);
    // Text one pixel too wide for its rectangle is not drawn; right-aligned text ends there.
    int darkLeft = 0;
    int darkRight = 0;
    int rightmost = 0;
    for (int y = 30; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Black text on white: below 128 a pixel counts as text, so faint smoothed edges are
            // left out.
            if (image.GetRed(x, y) < 128) {
                (x < 60 ? darkLeft : darkRight) += 1;
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_EQ(darkLeft, 0);
    EXPECT_GT(darkRight, 0);
    // The rectangle ends at x = 120; the 10 pixels of tolerance allow for the space beside the
    // last letter.
    EXPECT_GE(rightmost, 110);
    // The marked tag: a black frame and red text on white.
    EXPECT_LT(image.GetRed(80, 6), 64);
    bool red = false;
    // Searches inside the frame and to the right of the gradient, which ends at x = 69 and has red
    // of its own. One matching pixel is enough, since the exact place of the letters depends on
    // the font.
    for (int x = 82; x < 118; ++x) {
        for (int y = 3; y < 14; ++y) {
            red = red || (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80);
        }
    }
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace graphics
