/*
 * Checks, without any window, which option buttons are switched on, where they are placed and
 * which command each one carries. The first test turns a whole layout into one line of text
 * through the helper below, so a single comparison covers the panel and the buttons. The other
 * tests use an offset client with unequal paddings and compare the button table row by row.
 */
#include "kelvad/startpage/OptionButtons.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string describe(const SOptionLayout& layout) {
    std::string text = "panel " + std::to_string(layout.panel.x) + "," +
                       std::to_string(layout.panel.y) + " " + std::to_string(layout.panel.width) +
                       "x" + std::to_string(layout.panel.height) + ";";
    // The walk follows the order of the button table, so the expected strings depend on that order
    // as well as on the positions.
    for (const SOptionButtonInfo& info : OptionButtonTable()) {
        const auto& place = layout.Place(info.button);
        text += " " + std::to_string(info.controlId) + "@";
        // A button that is switched off has no place and is written as "-".
        text += place ? std::to_string(place->x) + "," + std::to_string(place->y) : "-";
    }
    return text;
}

}  // namespace

TEST(OptionButtonsTests, SwitchesAndLayoutFollowFeaturesAndHelp) {
    // Client 1000 wide at (0, 0), buttons 40 x 40, padding 8, 4, 8, 4.
    struct Case {
        bool generalOptions, help, changeSkin;
        int visible;
        const char* layout;
    };
    // The panel is as wide as the visible buttons plus the left and right padding: five give 5 *
    // 40 + 8 + 8 = 216, so it starts at 1000 - 216 = 784. About ends 8 before the right edge, at
    // 1000 - 8 - 40 = 952, and each further visible button stands 40 to the left. A hidden one
    // leaves no gap.
    const Case cases[] = {
        {true, true, true, 5,
         "panel 784,0 216x48; 1490@952,4 1491@912,4 1493@872,4 1492@832,4 1489@792,4"},
        // Without general options, help and skins only About and Languages remain, the
        // panel two buttons wide and Languages directly left of About.
        {false, false, false, 2, "panel 904,0 96x48; 1490@952,4 1491@- 1493@912,4 1492@- 1489@-"},
        {true, false, true, 4,
         "panel 824,0 176x48; 1490@952,4 1491@- 1493@912,4 1492@872,4 1489@832,4"},
        {false, true, false, 3,
         "panel 864,0 136x48; 1490@952,4 1491@912,4 1493@872,4 1492@- 1489@-"},
    };
    for (const Case& c : cases) {
        const COptionButtonSwitches switches(c.generalOptions, c.help, c.changeSkin);
        EXPECT_EQ(switches.GetVisibleCount(), c.visible);
        EXPECT_EQ(describe(LayOutOptionButtons({0, 0, 1000, 600}, 40, 40, {8, 4, 8, 4}, switches)),
                  c.layout)
            << c.generalOptions << c.help << c.changeSkin;
    }
}

TEST(OptionButtonsTests, PanelHangsInTheTopRightCornerOfAnOffsetClient) {
    // Four different paddings show which side each one belongs to: left 2, top 3, right 5, bottom
    // 7. The width is 5 * 32 + 2 + 5 = 167 and the height 30 + 3 + 7 = 40.
    const SOptionLayout layout = LayOutOptionButtons({10, 20, 300, 200}, 32, 30, {2, 3, 5, 7},
                                                     COptionButtonSwitches(true, true, true));
    EXPECT_EQ(layout.panel, (SOptionRect{310 - 167, 20, 167, 40}));
    EXPECT_EQ(layout.Place(EOptionButton::About), (SOptionRect{310 - 5 - 32, 23, 32, 30}));
    EXPECT_EQ(layout.Place(EOptionButton::GeneralOptions),
              (SOptionRect{310 - 5 - 32 * 5, 23, 32, 30}));
}

TEST(OptionButtonsTests, EveryButtonPostsItsOwnCommand) {
    const struct {
        EOptionButton button;
        int command;
        const char* icons;
    } expected[] = {{EOptionButton::About, 1024, "iconabout"},
                    {EOptionButton::HelpContents, 1012, "iconhelpcontent"},
                    {EOptionButton::Languages, 40000, "iconlanguages"},
                    {EOptionButton::ChangeSkin, 32828, "iconchangeskin"},
                    {EOptionButton::GeneralOptions, 1015, "iconsettings"}};
    for (const auto& row : expected) {
        EXPECT_EQ(OptionButtonInfo(row.button).command, row.command);
        EXPECT_STREQ(OptionButtonInfo(row.button).iconElement, row.icons);
    }
}
