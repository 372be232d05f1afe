/*
 * Paints skinned controls into an off-screen bitmap and compares single pixels with the colours
 * and image fills that the test skin reports. A test builds an SSkinScene, adds a control if it
 * needs one, shows the scene and makes one painter from scene.testSkin, then calls paint directly
 * or sends a message through processMessage. drawn turns that call into a wxImage, which pixelOf,
 * spanOf and contains read. Flat areas are compared exactly, while text is looked for within an
 * area and with a tolerance.
 */
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/skin/ButtonPainters.h"
#include "common/skin/ChoicePainter.h"
#include "common/skin/LabelPainters.h"
#include "common/skin/WidgetQueries.h"
#include "common/skin/WindowMap.h"
#include "common/skin/WindowPainters.h"
#include "common/skin/tests/SkinSceneSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

namespace gui = vanto::gui::win32::testing;
using testing::pixelOf;
using testing::SSkinScene;
using vanto::gui::EColor;
using vanto::gui::EImage;

// What a painter draws for a window of the given size, on a white ground.
template <class Draw>
wxImage drawn(const wxSize& size, Draw draw) {
    wxBitmap bitmap(size.x, size.y);
    {
        // The DC lives in an inner scope so that it lets go of the bitmap before ConvertToImage
        // reads it; a bitmap still selected into a memory DC is not ready for other use.
        wxMemoryDC dc(bitmap);
        // The contents of a new bitmap are undefined. The white ground lets a test tell untouched
        // pixels from painted ones, as the edit and group box tests do.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// The columns of row y where the colour appears, as first and last; {-1, -1} when it does not.
std::pair<int, int> spanOf(const wxImage& image, int y, const wxColour& colour) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.GetWidth(); ++x) {
        if (pixelOf(image, x, y) == colour) {
            // Set at the first match only, while last moves on with each match: hits in columns 3,
            // 4 and 7 give {3, 7}, so a gap inside the span goes unnoticed.
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// Stops at the first pixel within 10 of the colour, because glyph edges are blended with the
// ground and need not carry the exact text colour. An empty area gives false. The area is not
// clipped to the image, so callers must keep it inside.
bool contains(const wxImage& image, const wxRect& area, const wxColour& colour) {
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            if (testing::sameColour(pixelOf(image, x, y), colour, 10)) {
                return true;
            }
        }
    }
    return false;
}

// The painter gets the panel's handle but a size from the table, so the split has to follow the
// size passed to paint. The points sit on both sides of the split: at 20 x 4, row 1 is the last
// top row and row 2 the first bottom one.
TEST(StaticLinePainter, SplitsTheLineIntoItsTwoColours) {
    SSkinScene scene;
    scene.show();
    CSkinnedStaticLinePainter painter(scene.testSkin);
    const wxColour top = scene.testSkin->colour(EColor::StaticLineTop);
    const wxColour bottom = scene.testSkin->colour(EColor::StaticLineBottom);
    struct Row {
        wxSize size;
        std::vector<wxPoint> tops;
        std::vector<wxPoint> bottoms;
    };
    const Row rows[] = {
        // 4 high: horizontal, two rows each.
        {{20, 4}, {{0, 0}, {19, 1}}, {{0, 2}, {19, 3}}},
        // 6 high and 2 wide: vertical, one column each.
        {{2, 6}, {{0, 0}, {0, 5}}, {{1, 0}, {1, 5}}},
        // 5 high is still horizontal: 2 rows top, 3 bottom.
        {{20, 5}, {{0, 1}}, {{0, 2}, {0, 4}}},
    };
    for (const Row& row : rows) {
        const wxImage image = drawn(
            row.size, [&](wxDC& dc) { painter.paint(scene.panel->GetHandle(), row.size, dc); });
        for (const wxPoint& at : row.tops) {
            EXPECT_EQ(pixelOf(image, at.x, at.y), top) << row.size.x << "x" << row.size.y;
        }
        for (const wxPoint& at : row.bottoms) {
            EXPECT_EQ(pixelOf(image, at.x, at.y), bottom) << row.size.x << "x" << row.size.y;
        }
    }
}

TEST(RadioCheckButtonPainter, DrawsTheBoxOfTheStateAtItsSize) {
    SSkinScene scene;
    auto* check = new wxCheckBox(scene.panel, wxID_ANY, "Verify", wxPoint(10, 10));
    scene.show();
    // paint receives only the native handle, so the wx object is registered under it before the
    // first drawing.
    rememberWxWindow(check->GetHandle(), check);
    testing::movePointerAway();
    testing::CTestSkin& skin = *scene.testSkin;
    CSkinnedRadioCheckButtonPainter painter(scene.testSkin, true);
    // Draws afresh from the live control on each call, so a later SetValue or Disable shows in the
    // next picture without waiting for a repaint on screen.
    const auto boxOf = [&](const wxSize& size) {
        return drawn(size, [&](wxDC& dc) { painter.paint(check->GetHandle(), size, dc); });
    };

    // 10 high: a 10 x 10 box; 20 high: 12 x 12 (its limit at 96 DPI), centred.
    struct Row {
        int height;
        int side;
        // The first row of the box, (height - side) / 2: a height of 20 and a side of 12 give 4.
        int top;
    };
    for (const Row& row : {Row{10, 10, 0}, Row{20, 12, 4}}) {
        const wxImage image = boxOf({120, row.height});
        const wxColour fill = skin.imageFill(EImage::CheckBox_Normal);
        // Read along the box's middle row, where the fill leaves out one pixel at either side: a
        // side of 12 gives row 10 and columns 1 to 10.
        EXPECT_EQ(spanOf(image, row.top + row.side / 2, fill).first, 1) << row.height;
        EXPECT_EQ(spanOf(image, row.top + row.side / 2, fill).second, row.side - 2) << row.height;
        // Looks at the row just below the box, which exists in the 20 high case alone: 4 + 12 = 16
        // is inside the image, while 0 + 10 is already past a height of 10.
        if (row.top + row.side < row.height) {
            EXPECT_NE(pixelOf(image, row.side / 2, row.top + row.side), fill) << row.height;
        }
    }

    // Checked: the checked image over the normal one; disabled and checked: only its own image.
    check->SetValue(true);
    EXPECT_EQ(pixelOf(boxOf({120, 20}), 6, 10), skin.imageFill(EImage::CheckBox_Checked));
    check->Disable();
    EXPECT_EQ(pixelOf(boxOf({120, 20}), 6, 10), skin.imageFill(EImage::CheckBox_Checked_Disabled));
    check->SetValue(false);
    EXPECT_EQ(pixelOf(boxOf({120, 20}), 6, 10), skin.imageFill(EImage::CheckBox_Disabled));
    // The label beside the box is in the disabled text colour.
    const wxImage disabledBox = boxOf({120, 20});
    // The area begins at column 16, right of the 12 wide box, so a hit cannot come from the box
    // itself.
    EXPECT_TRUE(
        contains(disabledBox, wxRect(16, 0, 100, 20), skin.colour(EColor::FormForegroundDisabled)));
}

TEST(ChoicePainter, DrawsTheSelectionAndTheArrowAtTheRight) {
    SSkinScene scene;
    const wxString items[] = {"One", "Two"};
    auto* choice = new wxChoice(scene.panel, wxID_ANY, wxPoint(10, 10), wxSize(200, 30), 2, items);
    scene.show();
    testing::movePointerAway();
    testing::CTestSkin& skin = *scene.testSkin;
    skin.setImage(EImage::Choice_Arrow, wxColour(200, 40, 40), {12, 12}, 0, wxColour(200, 40, 40));
    CSkinnedChoicePainter painter(scene.testSkin);

    EXPECT_EQ(painter.getWindowText(choice->GetHandle()), "");
    choice->SetSelection(1);
    EXPECT_EQ(painter.getWindowText(choice->GetHandle()), "Two");

    // 24 high at 96 DPI: an 8 x 8 arrow ending 4 pixels before the right edge.
    const wxImage image = drawn({200, 24}, [&](wxDC& dc) {
        painter.paint(choice->GetHandle(), {200, 24}, dc);
    });
    // Columns 188 to 195 are the 8 pixels of the arrow, which leaves 196 to 199 free. Row 12 is
    // the middle of the 24.
    EXPECT_EQ(spanOf(image, 12, wxColour(200, 40, 40)), std::make_pair(188, 195));
    EXPECT_EQ(pixelOf(image, 100, 12), skin.imageFill(EImage::Choice_Normal));
    // The selection is drawn at the left in the choice's text colour.
    EXPECT_TRUE(contains(image, wxRect(4, 4, 30, 16), skin.colour(EColor::ChoiceFont)));
}

TEST(EditPainter, FramesTheEditInTwoPixels) {
    SSkinScene scene;
    auto* text = new wxTextCtrl(scene.panel, wxID_ANY, "Text", wxPoint(10, 10), wxSize(120, 30));
    scene.show();
    CSkinnedEditPainter painter(scene.testSkin);
    SSkinMessage inset;
    // The painter answers by writing clientInset and setting handled; the 2 has to agree with the
    // frame drawn further down.
    inset.kind = EMessage::NonClientSize;
    bool handled = false;
    painter.processMessage(text->GetHandle(), inset, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(inset.clientInset, 2);

    const wxSize size = text->GetSize();
    const wxImage image = drawn(size, [&](wxDC& dc) {
        SSkinMessage frame;
        frame.kind = EMessage::NonClientPaint;
        frame.dc = &dc;
        bool done = false;
        painter.processMessage(text->GetHandle(), frame, done);
    });
    const wxColour border = scene.testSkin->colour(EColor::EditBorder);
    for (const wxPoint& at : {wxPoint(0, 10), wxPoint(1, 10), wxPoint(size.x - 1, 10),
                              wxPoint(size.x - 2, 10), wxPoint(50, 0), wxPoint(50, size.y - 1)}) {
        EXPECT_EQ(pixelOf(image, at.x, at.y), border) << at.x << "," << at.y;
    }
    // With an inset of 2, column 2 and row 2 are the first ones inside the frame. They keep the
    // white ground because the painter leaves the client area alone.
    EXPECT_EQ(pixelOf(image, 2, 10), *wxWHITE);
    EXPECT_EQ(pixelOf(image, 50, 2), *wxWHITE);
}

TEST(GroupBoxPainter, KeepsItsCaptionAndFramesIt) {
    SSkinScene scene;
    auto* box = new wxStaticBox(scene.panel, wxID_ANY, "Options", wxPoint(10, 10), wxSize(200, 80));
    scene.show();
    CSkinnedGroupBoxPainter painter(scene.testSkin);
    EXPECT_EQ(painter.caption(box->GetHandle()), L"Options");
    // The test does not touch the box's own label, so the new caption has to come from the text
    // the painter took out of this message.
    SSkinMessage rename;
    rename.kind = EMessage::SetText;
    rename.text = "Speed";
    bool handled = false;
    painter.processMessage(box->GetHandle(), rename, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(painter.caption(box->GetHandle()), L"Speed");

    const wxImage image = drawn({200, 80}, [&](wxDC& dc) {
        // paint is called directly here, so the test itself selects the painter's font first.
        dc.SetFont(painter.getFont());
        painter.paint(box->GetHandle(), {200, 80}, dc);
    });
    const wxColour border = scene.testSkin->colour(EColor::GroupBoxBorder);
    // The frame runs 2 pixels inside the edges; the caption interrupts its top line.
    EXPECT_EQ(pixelOf(image, 2, 40), border);
    EXPECT_EQ(pixelOf(image, 197, 40), border);
    EXPECT_EQ(pixelOf(image, 100, 77), border);
    // Outside the frame the painter lays the form background over the white ground, while the
    // middle, checked last, stays white because it is not filled.
    EXPECT_EQ(pixelOf(image, 0, 40), scene.testSkin->colour(EColor::FormBackground));
    EXPECT_TRUE(
        contains(image, wxRect(10, 0, 40, 12), scene.testSkin->colour(EColor::GroupBoxFont)));
    EXPECT_EQ(pixelOf(image, 100, 40), *wxWHITE);
}

TEST(MenuPainter, MeasuresAndDrawsItemsInTheMenuColours) {
    SSkinScene scene;
    scene.show();
    testing::CTestSkin& skin = *scene.testSkin;
    CSkinnedMenuPainter painter(scene.testSkin);
    wxBitmap scratch(10, 10);
    wxMemoryDC measuring(scratch);
    const auto measure = [&](const wxString& text) {
        SSkinMessage item;
        item.kind = EMessage::MeasureItem;
        item.text = text;
        item.dc = &measuring;
        bool handled = false;
        painter.processMessage(nullptr, item, handled);
        EXPECT_TRUE(handled);
        return item.itemSize;
    };
    // Must come before the first measure call. The lambda measures on this DC and the expected
    // extents are taken from it too, so both need the painter's font.
    measuring.SetFont(painter.getFont());
    const wxSize plain = measure("Open");
    const wxSize withKey = measure("Open\tCtrl+O");
    wxCoord width = 0;
    wxCoord height = 0;
    measuring.GetTextExtent("Open", &width, &height);
    EXPECT_EQ(plain.x, width + 8);
    EXPECT_EQ(plain.y, height + 8);
    measuring.GetTextExtent("Open\tCtrl+O", &width, &height);
    // An item with an accelerator gets 16 pixels beyond its text extent, twice the 8 of a plain
    // one.
    EXPECT_EQ(withKey.x, width + 16);

    struct Row {
        std::uint32_t state;
        EColor text;
        EColor background;
    };
    const Row rows[] = {{0, EColor::MenuForeground, EColor::MenuBackground},
                        {kItemSelected, EColor::MenuForgroundSelected, EColor::MenuHover},
                        {kItemDisabled, EColor::MenuDisabled, EColor::MenuBackground}};
    for (const Row& row : rows) {
        const wxImage image = drawn({160, 24}, [&](wxDC& dc) {
            SSkinMessage item;
            item.kind = EMessage::DrawItem;
            item.text = "Open\tCtrl+O";
            item.itemState = row.state;
            item.itemRect = wxRect(0, 0, 160, 24);
            item.dc = &dc;
            bool handled = false;
            painter.processMessage(nullptr, item, handled);
        });
        EXPECT_EQ(pixelOf(image, 1, 1), skin.colour(row.background)) << row.state;
        EXPECT_TRUE(contains(image, wxRect(40, 4, 40, 16), skin.colour(row.text))) << row.state;
        // The accelerator ends 4 pixels before the right edge.
        EXPECT_TRUE(contains(image, wxRect(140, 4, 16, 16), skin.colour(row.text))) << row.state;
        EXPECT_FALSE(contains(image, wxRect(157, 0, 3, 24), skin.colour(row.text))) << row.state;
    }

    const wxImage separator = drawn({100, 9}, [&](wxDC& dc) {
        SSkinMessage item;
        item.kind = EMessage::DrawItem;
        item.itemState = kItemSeparator;
        item.itemRect = wxRect(0, 0, 100, 9);
        item.dc = &dc;
        bool handled = false;
        painter.processMessage(nullptr, item, handled);
    });
    // Of 9 rows the middle one is row 4; row 1 shows that the line does not fill the whole height.
    EXPECT_EQ(pixelOf(separator, 50, 4), skin.colour(EColor::MenuSeperator));
    EXPECT_EQ(pixelOf(separator, 50, 1), skin.colour(EColor::MenuBackground));
}

TEST(LabelPainter, DrawsTheTextOnTheFormBackground) {
    SSkinScene scene;
    auto* label = new wxStaticText(scene.panel, wxID_ANY, "Ready", wxPoint(10, 10), wxSize(120, 20),
                                   wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    scene.show();
    rememberWxWindow(label->GetHandle(), label);
    CSkinnedLabelPainter painter(scene.testSkin);
    const wxColour ink = scene.testSkin->colour(EColor::FormForeground);
    const wxImage image = drawn({120, 20}, [&](wxDC& dc) {
        painter.paint(label->GetHandle(), {120, 20}, dc);
    });
    EXPECT_EQ(pixelOf(image, 2, 2), scene.testSkin->colour(EColor::FormBackground));
    // Right-aligned: the text ends 4 pixels before the edge, nothing at the left.
    EXPECT_TRUE(contains(image, wxRect(100, 0, 16, 20), ink));
    // Columns 117 to 119 belong to the free margin, and columns 0 to 39 would hold ink if the text
    // were drawn from the left.
    EXPECT_FALSE(contains(image, wxRect(117, 0, 3, 20), ink));
    EXPECT_FALSE(contains(image, wxRect(0, 0, 40, 20), ink));
}

}  // namespace
}  // namespace common::skin
