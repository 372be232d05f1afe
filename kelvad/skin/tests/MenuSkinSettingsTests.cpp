/*
 * Pins down how menu skin settings behave before and after values are set: defaults, optional
 * margins, the split of font colours, lookups outside the table, and sharing between copies. Each
 * test builds its own settings object, so none depends on another's changes.
 */
#include <gtest/gtest.h>

#include "kelvad/skin/MenuSkinSettings.h"

namespace {

using vanto::String;

TEST(MenuSkinSettings, DefaultsGiveBackgroundMarginsFourAndCallerDefaults) {
    const CMenuSkinSettings settings;
    EXPECT_EQ(settings.GetMainBackgroundMargins(), (SSkinMargins{4, 4, 4, 4}));
    EXPECT_EQ(settings.GetSubBackgroundMargins(), (SSkinMargins{4, 4, 4, 4}));
    // Four different sides make a swapped or partly copied margin visible.
    const SSkinMargins fallback{9, 8, 7, 6};
    EXPECT_EQ(settings.GetInterItemMargins(fallback), fallback);
    EXPECT_EQ(settings.GetMenuItemMargins(fallback), fallback);
    EXPECT_EQ(settings.GetImageTextSpace(fallback), fallback);
    EXPECT_EQ(settings.GetSubmenuImageMargins(fallback), fallback);
    EXPECT_EQ(settings.GetItemImageSize(), 32);
    // Starting at -1 shows that the getter really writes its zeros.
    std::int32_t x = -1;
    std::int32_t y = -1;
    settings.GetAnimationOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The default table has four roles with four states each, and all 16 fonts start as opaque
    // black Arial of size 16.
    for (int role = 0; role < 4; ++role) {
        for (int state = 0; state < 4; ++state) {
            const auto font = settings.GetFont(role, state);
            ASSERT_TRUE(font) << role << state;
            EXPECT_EQ(font->getFace().toStdString(), "Arial");
            EXPECT_EQ(font->getFallbackFace().toStdString(), "Arial");
            EXPECT_EQ(font->getSize(), 16);
            EXPECT_FALSE(font->isBold());
            EXPECT_EQ(font->getColour(), 0u);
            EXPECT_DOUBLE_EQ(font->getOpacity(), 1.0);
        }
    }
}

TEST(MenuSkinSettings, OptionalMarginsOnceSetAreReturned) {
    CMenuSkinSettings settings;
    settings.SetMenuItemMargins({1, 2, 3, 4});
    // All-zero margins still count as set, so zero cannot serve as the mark for "not set".
    settings.SetSubmenuImageMargins({0, 0, 0, 0});
    EXPECT_EQ(settings.GetMenuItemMargins({9, 9, 9, 9}), (SSkinMargins{1, 2, 3, 4}));
    EXPECT_EQ(settings.GetSubmenuImageMargins({9, 9, 9, 9}), (SSkinMargins{0, 0, 0, 0}));
    // Setting two kinds of margins leaves this third kind on the caller's default.
    EXPECT_EQ(settings.GetInterItemMargins({9, 9, 9, 9}), (SSkinMargins{9, 9, 9, 9}));
    settings.SetAnimationOffset(-3, 12);
    std::int32_t x = 0;
    std::int32_t y = 0;
    settings.GetAnimationOffset(x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 12);
}

TEST(MenuSkinSettings, FontColourSplitsIntoColourAndOpacity) {
    CMenuSkinSettings settings;
    // The top byte of the colour is the opacity and the lower three are the colour: 0x80123456
    // splits into 128 / 255, about 0.5, and 0x00123456.
    settings.SetFont(2, 3, String(u"DejaVu Sans"), String(u"Liberation Sans"), 20, true,
                     0x80123456u);
    const auto font = settings.GetFont(2, 3);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getColour(), 0x00123456u);
    EXPECT_DOUBLE_EQ(font->getOpacity(), 128.0 / 255.0);
    EXPECT_TRUE(font->isBold());
    EXPECT_EQ(font->getSize(), 20);
}

TEST(MenuSkinSettings, LookupOutsideTheTableIsEmpty) {
    const CMenuSkinSettings settings;
    // These pairs step just past either end of the table, in the role and in the state; each must
    // give a null font rather than a neighbour's.
    for (const auto& [role, state] :
         {std::pair{4, 0}, std::pair{-1, 0}, std::pair{0, 4}, std::pair{3, -1}}) {
        EXPECT_FALSE(settings.GetFont(role, state)) << role << "," << state;
    }
}

TEST(MenuSkinSettings, HoldersKeepAReplacedEntryAndCopiesShareEntries) {
    CMenuSkinSettings settings;
    // This pointer keeps the old entry alive, so the test can tell a replaced entry from one
    // changed in place.
    const vanto::P<diraredezu4::CFontInfo> before = settings.GetFont(0, 0);
    const CMenuSkinSettings copy = settings;
    settings.SetFont(0, 0, String(u"X"), String(u"Y"), 9, false, 0xFF0000FFu);
    EXPECT_EQ(before->getFace().toStdString(), "Arial");
    // Comparing addresses shows that the copy shares the entry itself and that SetFont on the
    // original does not reach into the copy.
    EXPECT_EQ(copy.GetFont(0, 0).get(), before.get());
    EXPECT_EQ(settings.GetFont(0, 0)->getFace().toStdString(), "X");
    EXPECT_EQ(settings.GetFont(0, 0)->getColour(), 0x000000FFu);
    // A role created by the store.
    settings.SetFont(7, 1, String(u"Z"), String(), 9, false, 0);
    EXPECT_TRUE(settings.GetFont(7, 1));
    // Storing one state creates the role but leaves its other states empty.
    EXPECT_FALSE(settings.GetFont(7, 0));
}

}  // namespace
