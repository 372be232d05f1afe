// The task-menu model: menu ids, texts without mnemonics, hover pictures, notice counts and
// the classic menu.
#include <climits>

#include <gtest/gtest.h>
#include <wx/menu.h>

#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/MenuText.h"
#include "kelvad/taskmenu/tests/FakeTaskMenuHost.h"
#include "kelvad/taskmenu/tests/MenuTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

vanto::String str(const char16_t* text) {
    return vanto::String(text);
}

TEST(MenuIdTest, TheStyleSitsAboveTheCommand) {
    struct SCase {
        int command;
        int style;
        int id;
    };
    const SCase cases[] = {
        {32781, 0, 32781}, {57601, 3, 57601 + 3 * 65536}, {1024, 1, 66560}, {60003, 2, 191075}};
    // The low 16 bits hold the command and the bits above them the style: 60003 with style 2 gives
    // 60003 + 131072 = 191075. 57601 and 60003 exceed 32767, so a split that read the low half as
    // a signed 16-bit number would not give them back.
    for (const SCase& c : cases) {
        EXPECT_EQ(taskmenu::menuIdOf(c.command, c.style), c.id);
        EXPECT_EQ(taskmenu::commandOfMenuId(c.id), c.command);
        EXPECT_EQ(taskmenu::styleOfMenuId(c.id), c.style);
    }
}

TEST(MenuTextTest, MnemonicsAreDroppedAndDoubledAmpersandsKept) {
    const std::pair<const char16_t*, std::string> cases[] = {
        {u"Save Project &as...", "Save Project as..."},
        {u"&&", "&"},
        {u"&&&", "&&"},
        {u"Covers && Inlays", "Covers & Inlays"},
        {u"trailing&", "trailing"},
        {u"", ""},
    };
    // In the rows that have ampersands, each run of them loses exactly one. A single one vanishes,
    // also at the end of the text, && leaves &, and &&& leaves &&, so a third ampersand is not
    // taken for a new mnemonic.
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(removeMnemonics(str(text)).toStdString(), shown);
    }
}

TEST(MenuItemTest, TheHoverPictureIsNamedAfterTheFileName) {
    const std::pair<const char16_t*, std::string> cases[] = {
        {u"newdata", "newdata_hover"},
        {u"newdata.png", "newdata_hover.png"},
        {u"menus/newdata.svg", "newdata_hover.svg"},
        {u"", "_hover"},
    };
    // The folder is cut off and _hover goes in front of the extension, so menus/newdata.svg
    // becomes newdata_hover.svg. An empty name gives _hover, not an empty string.
    for (const auto& [name, hover] : cases) {
        EXPECT_EQ(hoverImageNameOf(str(name)).toStdString(), hover);
    }
}

struct MenuDescriptorTest : ::testing::Test {
    CFakeTaskMenuHost host;
};

TEST_F(MenuDescriptorTest, EntriesGetTheImageSizeOfTheirStyle) {
    const vanto::P<IMenuDescriptor> lastPage = makeMenuDescriptor(taskmenu::kStyleLastPage);
    const vanto::P<IMenuDescriptor> main = makeMenuDescriptor(taskmenu::kStyleMain);
    lastPage->AddItem(32781, str(u"New Disc"), str(u""), str(u"newdata"), str(u"menu_newdata"));
    lastPage->AddSeparator();
    lastPage->AddCategory(str(u""), str(u"menu_category_line"), false, true);
    lastPage->AddSubmenu(main, str(u"Burn Data"), str(u""), str(u"files"), str(u""));
    const auto& items = dynamic_cast<CMenuDescriptor&>(*lastPage).GetItems();
    ASSERT_EQ(items.size(), 4u);
    // Matched to the entries by index: task, separator, heading line, submenu entry. The assertion
    // above keeps the loop from running past these four pairs.
    const std::pair<int, int> sizes[] = {{24, 24}, {5, 2}, {5, 2}, {32, 32}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->GetImageWidth(), sizes[i].first) << i;
        EXPECT_EQ(items[i]->GetImageHeight(), sizes[i].second) << i;
    }
    EXPECT_EQ(items[3]->GetCommand(), 0);
    // Separators, headings and submenu entries count too.
    EXPECT_EQ(lastPage->GetItemCount(), 4);
    lastPage->RemoveAllItems();
    EXPECT_EQ(lastPage->GetItemCount(), 0);
}

TEST_F(MenuDescriptorTest, BurgerMenusHaveASubmenuBackgroundOfTheirOwn) {
    const vanto::P<IMenuDescriptor> first = makeMenuDescriptor(taskmenu::kStyleMain);
    const vanto::P<IMenuDescriptor> second = makeMenuDescriptor(taskmenu::kStyleImageProject);
    const vanto::P<IMenuDescriptor> burger = makeMenuDescriptor(taskmenu::kStyleBurger);
    const auto background = [](const vanto::P<IMenuDescriptor>& menu) {
        return dynamic_cast<CMenuDescriptor&>(*menu).GetSubmenuBackground();
    };
    EXPECT_EQ(background(first), sharedMenuImages().submenuBackground);
    EXPECT_EQ(background(second), sharedMenuImages().submenuBackground);
    // Checked first because the margins are read through this pointer below. The two ordinary
    // styles share one background object, and the burger menu must hold a different one.
    ASSERT_TRUE(background(burger));
    EXPECT_NE(background(burger), sharedMenuImages().submenuBackground);
    EXPECT_EQ(background(burger)->getMargins(), (diraredezu4::SImageMargins{16, 16, 16, 16}));
}

TEST_F(MenuDescriptorTest, TheClassicMenuHasSeparatorsButNoHeadings) {
    const vanto::P<IMenuDescriptor> empty = makeMenuDescriptor(taskmenu::kStyleMain);
    wxMenu emptyMenu;
    // An entry already in the wx menu shows that building empties its target even when the
    // descriptor has nothing to add.
    emptyMenu.Append(100, "left over");
    EXPECT_EQ(empty->BuildClassicMenu(emptyMenu), 0);
    EXPECT_EQ(emptyMenu.GetMenuItemCount(), 0u);

    const vanto::P<IMenuDescriptor> sub = makeMenuDescriptor(taskmenu::kStyleMain);
    sub->AddItem(60003, str(u"Message"), str(u""), str(u""), str(u""));
    const vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleBurger);
    menu->AddCategory(str(u"PROJECT"), str(u"menu_category_line"), false, true);
    menu->AddItem(32781, str(u"&New Disc"), str(u""), str(u"newdata"), str(u"menu_newdata"));
    menu->AddSeparator();
    menu->AddItem(57601, str(u"&Open Project..."), str(u""), str(u""), str(u""));
    menu->AddSubmenu(sub, str(u"Service"), str(u""), str(u""), str(u""));
    wxMenu classic;
    // The result counts entries of the descriptor, not of the wx menu: heading, task, separator,
    // task and submenu make 5, while the heading has no counterpart and leaves 4 items. The entry
    // inside the submenu is not counted.
    EXPECT_EQ(menu->BuildClassicMenu(classic), 5);
    ASSERT_EQ(classic.GetMenuItemCount(), 4u);
    EXPECT_EQ(classic.FindItemByPosition(0)->GetItemLabel(), "&New Disc");
    // Task commands get the ids the main window's menu bar gives them.
    EXPECT_EQ(classic.FindItemByPosition(0)->GetId(), 12781);
    EXPECT_EQ(menu->GetStyle(), taskmenu::kStyleBurger);
    EXPECT_TRUE(classic.FindItemByPosition(1)->IsSeparator());
    EXPECT_TRUE(classic.FindItemByPosition(3)->IsSubMenu());
    // Commands above the wx id range get ids of their own that lead back to them.
    const auto& descriptor = dynamic_cast<CMenuDescriptor&>(*menu);
    // The id is read back from the menu, as the test fixes no number for it, just that it stays
    // below SHRT_MAX (32767) and leads back to 57601.
    const int openId = classic.FindItemByPosition(2)->GetId();
    EXPECT_LT(openId, SHRT_MAX);
    EXPECT_EQ(descriptor.CommandOfClassicId(openId), 57601);
    wxMenu* const service = classic.FindItemByPosition(3)->GetSubMenu();
    ASSERT_EQ(service->GetMenuItemCount(), 1u);
    // The descriptor that built the menu also resolves ids given out inside its submenu, so it is
    // enough to ask the top one. An id it did not give out yields 0.
    EXPECT_EQ(descriptor.CommandOfClassicId(service->FindItemByPosition(0)->GetId()), 60003);
    EXPECT_EQ(descriptor.CommandOfClassicId(12345), 0);
    // Building again replaces the entries.
    EXPECT_EQ(menu->BuildClassicMenu(classic), 5);
    EXPECT_EQ(classic.GetMenuItemCount(), 4u);
}

}  // namespace
