// The language dialog's header: the skin's picture stretched to the header, the page bar's
// overlay laid over it at its DPI-scaled place and height, and nothing left translucent.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "common/dialog/wx/SkinManager.h"
#include "kelvad/mainwnd/LanguageChoice.h"
#include "zub_lang/LanguageID.h"

namespace {

wxImage filled(int width, int height, unsigned char red, unsigned char green, unsigned char blue,
               int alpha) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    if (alpha >= 0) {
        image.InitAlpha();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.SetAlpha(x, y, static_cast<unsigned char>(alpha));
            }
        }
    }
    return image;
}

struct SHeaderCase {
    int dpi;
    int width;
    int height;
    int overlayLeft;  // where the overlay starts
    int overlayTop;
    int overlaySide;  // the square overlay's scaled side: height less 8 px, DPI-scaled
};

class LanguageHeader : public ::testing::TestWithParam<SHeaderCase> {};

TEST_P(LanguageHeader, TheOverlayLiesAtItsScaledPlaceAndTheHeaderIsOpaque) {
    const SHeaderCase c = GetParam();
    const wxImage header = composeLanguageHeader(
        filled(100, 20, 200, 0, 0, 255), filled(10, 10, 0, 0, 200, 255), c.width, c.height, c.dpi);
    ASSERT_EQ(header.GetWidth(), c.width);
    ASSERT_EQ(header.GetHeight(), c.height);
    EXPECT_FALSE(header.HasAlpha());
    // Inside the overlay: its blue; just outside on every side: the background's red.
    const int inside[][2] = {{c.overlayLeft, c.overlayTop},
                             {c.overlayLeft + c.overlaySide - 1, c.overlayTop + c.overlaySide - 1}};
    for (const auto& at : inside) {
        EXPECT_EQ(header.GetBlue(at[0], at[1]), 200) << at[0] << "," << at[1];
        EXPECT_EQ(header.GetRed(at[0], at[1]), 0) << at[0] << "," << at[1];
    }
    const int outside[][2] = {{c.overlayLeft - 1, c.overlayTop},
                              {c.overlayLeft, c.overlayTop - 1},
                              {c.overlayLeft + c.overlaySide, c.overlayTop},
                              {c.overlayLeft, c.overlayTop + c.overlaySide}};
    for (const auto& at : outside) {
        EXPECT_EQ(header.GetRed(at[0], at[1]), 200) << at[0] << "," << at[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, LanguageHeader,
                         ::testing::Values(SHeaderCase{96, 745, 44, 12, 4, 36},
                                           SHeaderCase{144, 1117, 66, 18, 6, 54}));

TEST(LanguageHeaderBlend, ATranslucentOverlayIsBlendedAndAMissingOneLeavesThePicture) {
    const wxImage blended = composeLanguageHeader(filled(10, 10, 200, 0, 0, 255),
                                                  filled(10, 10, 0, 0, 200, 128), 100, 20, 96);
    EXPECT_FALSE(blended.HasAlpha());
    EXPECT_NEAR(blended.GetRed(14, 6), 100, 3);
    EXPECT_NEAR(blended.GetBlue(14, 6), 100, 3);

    const wxImage plain =
        composeLanguageHeader(filled(10, 10, 0, 150, 0, 128), wxImage(), 50, 30, 96);
    EXPECT_FALSE(plain.HasAlpha()) << "a translucent background becomes opaque";
    EXPECT_EQ(plain.GetGreen(20, 10), 150);
}

TEST(LanguageFlags, TheDialogsFindTheProgramsFlags) {
    wxImage::AddHandler(new wxPNGHandler);
    useProgramFlags(std::string(TW_RESOURCE_DIR) + "/");
    const vanto::P<common::dialog::wx::CSkinManager>& pictures =
        vanto::globalObject<common::dialog::wx::CSkinManager>();
    const wxBitmap* const flag =
        pictures->getFlagBitmap(zub_lang::CLanguageID(u"de-DE", zub_lang::CLanguageID::ByTag));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->IsOk());
}

}  // namespace
