// The placeholder of empty elements: icon above hint text, each shown when the rectangle has
// room, the pair centred.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>

#include "graphics/Placeholder.h"
#include "graphics/SkinManager.h"

namespace graphics {
namespace {

// The rows of the 120 x 100 picture in which the given colour shows: first and last.
struct SPlaceholderRows {
    int iconTop = -1;
    int iconBottom = -1;
    int textTop = -1;
    int textBottom = -1;
};

SPlaceholderRows placeholderRows(const wxString& text, const CRealRect& rect) {
    wxImage iconImage(22, 22);
    iconImage.SetRGB(wxRect(0, 0, 22, 22), 0, 0, 255);
    wxBitmap bitmap(120, 100, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        drawPlaceholder(dc, text, rect, false, wxBitmap(iconImage));
    }
    const wxImage image = bitmap.ConvertToImage();
    SPlaceholderRows rows;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool blue = image.GetBlue(x, y) == 255 && image.GetRed(x, y) == 0;
            const bool light = image.GetRed(x, y) > 100;
            if (blue) {
                rows.iconTop = rows.iconTop < 0 ? y : rows.iconTop;
                rows.iconBottom = y;
            }
            if (light) {
                rows.textTop = rows.textTop < 0 ? y : rows.textTop;
                rows.textBottom = y;
            }
        }
    }
    return rows;
}

TEST(Placeholder, IconAndTextShowWhereThereIsRoom) {
    const int textHeight =
        vanto::globalObject<CSkinManager>()->getStyledText("Edit", 1, 100).GetHeight();
    ASSERT_GT(textHeight, 0);
    ASSERT_LT(textHeight, 30);

    // Room for the text only: the text alone, centred on the rectangle's middle row.
    const SPlaceholderRows low = placeholderRows("Edit", CRealRect(0, 0, 100, textHeight + 10));
    EXPECT_EQ(low.iconTop, -1);
    ASSERT_GE(low.textTop, 0);
    EXPECT_NEAR((low.textTop + low.textBottom) / 2.0, (textHeight + 10) / 2.0, 3.0);

    // Room for both: the icon above the text, the pair centred.
    const SPlaceholderRows high = placeholderRows("Edit", CRealRect(0, 0, 100, 90));
    ASSERT_GE(high.iconTop, 0);
    ASSERT_GE(high.textTop, 0);
    EXPECT_LT(high.iconBottom, high.textTop);
    EXPECT_EQ(high.iconTop, static_cast<int>(45 - (22 + textHeight) * 0.5));

    // An empty text shows the icon alone, centred.
    const SPlaceholderRows iconOnly = placeholderRows("", CRealRect(0, 0, 100, 90));
    EXPECT_EQ(iconOnly.textTop, -1);
    EXPECT_EQ(iconOnly.iconTop, 45 - 11);

    // A rectangle narrower than the text shows no text.
    const SPlaceholderRows narrow = placeholderRows("Edit", CRealRect(0, 0, 8, 90));
    EXPECT_EQ(narrow.textTop, -1);
}

}  // namespace
}  // namespace graphics
