// The rip options page's layout for page sizes and DPIs: the places the design gives at 96 DPI,
// the left column's steps with the page size, and no negative size on a small page.
#include <gtest/gtest.h>

#include "kelvad/rip/pages/RipOptionsLayout.h"

namespace {

namespace ids = ripoptionids;

TEST(RipOptionsLayout, PlacesTheControlsAsDesignedAt96Dpi) {
    const std::int32_t W = 800;
    const std::int32_t P = 500;
    const SRipOptionsLayout layout = layoutRipOptions(W, P, 96, SRipSize{96, 96});
    const std::int32_t A = layout.columnWidth;
    const std::int32_t Hg = layout.bandHeight;
    EXPECT_EQ(A, 168);
    // 200 + min(30, H - 420) with H = P - 4.
    EXPECT_EQ(Hg, 200 + 30);
    const auto at = [&](int id) { return layout.rects.at(id); };
    EXPECT_EQ(at(ids::kFormat), (SRipRect{A + 18, 16, 208, 23}));
    EXPECT_EQ(at(ids::kChangeOptions), (SRipRect{W - 154, Hg - 71, 138, 23}));
    EXPECT_EQ(at(ids::kPreview).y, Hg + 18);
    EXPECT_EQ(at(ids::kPreview).y + at(ids::kPreview).height, P - 35);
    EXPECT_EQ(at(ids::kNamingString).y, P - 27);
    EXPECT_EQ(at(ids::kAddPlaceholder), (SRipRect{W - 154, P - 27, 138, 23}));
    // The codec picture stands centred in the button column of the upper band.
    EXPECT_EQ(at(ids::kCodecPicture).x, W - 154 + 21);
    EXPECT_EQ(at(ids::kCover), (SRipRect{10, 16, 152, 152}));
    // Without a codec picture it has no place.
    EXPECT_EQ(layoutRipOptions(W, P, 96, std::nullopt).rects.count(ids::kCodecPicture), 0u);
}

TEST(RipOptionsLayout, TheLeftColumnGrowsInStepsWithThePage) {
    const struct {
        std::int32_t width;
        std::int32_t height;
        std::int32_t dpi;
        std::int32_t column;
    } cases[] = {
        {699, 600, 96, 0},     {700, 378, 96, 0},      {700, 379, 96, 168}, {1399, 800, 96, 168},
        {1400, 753, 96, 168},  {1400, 754, 96, 252},   {1399, 758, 192, 0}, {1400, 758, 192, 336},
        {1400, 754, 144, 252}, {2800, 1508, 192, 504},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layoutRipOptions(c.width, c.height, c.dpi, std::nullopt).columnWidth, c.column)
            << c.width << " x " << c.height << " at " << c.dpi;
    }
}

// A page too small for the column (or a large one, whose album text has less room than the
// column takes) gives the controls no size instead of a negative one.
TEST(RipOptionsLayout, NoControlGetsANegativeSize) {
    const struct {
        std::int32_t width;
        std::int32_t height;
    } pages[] = {{0, 0}, {120, 80}, {600, 300}, {800, 500}, {1600, 900}, {3000, 2000}};
    for (const auto& page : pages) {
        const SRipOptionsLayout layout =
            layoutRipOptions(page.width, page.height, 96, SRipSize{300, 300});
        for (const auto& [id, rect] : layout.rects) {
            EXPECT_GE(rect.width, 0) << id << " on " << page.width << " x " << page.height;
            EXPECT_GE(rect.height, 0) << id << " on " << page.width << " x " << page.height;
        }
    }
    // The narrow page: the column and its check boxes have no width.
    const SRipOptionsLayout narrow = layoutRipOptions(600, 300, 96, std::nullopt);
    EXPECT_EQ(narrow.columnWidth, 0);
    EXPECT_EQ(narrow.rects.at(ids::kCover).width, 0);
    EXPECT_EQ(narrow.rects.at(ids::kTrackNumber).width, 0);
    EXPECT_EQ(narrow.rects.at(ids::kCustomize).width, 0);
    // The large page: the album text's height is what is left below the cover, here none.
    const SRipOptionsLayout large = layoutRipOptions(1600, 900, 96, std::nullopt);
    EXPECT_EQ(large.columnWidth, 252);
    EXPECT_EQ(large.rects.at(ids::kAlbumText).height, 0);
}

}  // namespace
