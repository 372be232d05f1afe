// The menus' layout, hit testing, hover, press and submenu rules and the slide animation, on
// fake windows: no display is needed.

#include <gtest/gtest.h>

#include "kelvad/startmenu/CategoryMenuItem.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuDrawing.h"
#include "kelvad/startmenu/MenuGeometry.h"
#include "kelvad/startmenu/SubMenuMoving.h"
#include "kelvad/startmenu/tests/FakeWindowPort.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace diraredezu4;
using startmenutest::CFakeDisplay;
using startmenutest::CFakePort;
using startmenutest::pixelAt;
using startmenutest::solidImages;
using startmenutest::solidPicture;
using vanto::P;
using vanto::String;
using EKind = SWindowMessage::EKind;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kHighlight = 0xDCC2AA;

// Keeps plain addresses and holds no reference, so recording an item does not lengthen its life.
// An entry in destroyed is good for comparing only, since its item is already on its way out.
class CRecordingHandler : public vanto::CObject, public IMenuItem::IHandler {
public:
    void onItemDestroyed(IMenuItem& item) override { destroyed.push_back(&item); }
    void onPrettyMenuItemClicked(IMenuItem& item) override { clicked.push_back(&item); }

    std::vector<IMenuItem*> clicked;
    std::vector<IMenuItem*> destroyed;
};

// The three title fonts share size and weight and differ in colour alone, so a test can tell which
// state was used without any change in layout. The normal description is the one entry with an
// opacity below 1, which the fallback test reads back as 0.8.
SMenuFonts testFonts() {
    const String face = String::fromUTF8Bytes(vanto::gui::win32::testing::kTestFontFamily);
    SMenuFonts fonts;
    fonts.titleNormal = newFontInfo(face, String(), 16, true, 0x332211, 1.0);
    fonts.titleHot = newFontInfo(face, String(), 16, true, 0xD06F2F, 1.0);
    fonts.titlePressed = newFontInfo(face, String(), 16, true, 0xA85621, 1.0);
    fonts.descriptionNormal = newFontInfo(face, String(), 13, false, 0x615548, 0.8);
    fonts.descriptionHot = newFontInfo(face, String(), 13, false, 0xD06F2F, 1.0);
    fonts.descriptionPressed = newFontInfo(face, String(), 13, false, 0xA85621, 1.0);
    fonts.category = newFontInfo(face, String(), 13, true, 0x85776B, 1.0);
    fonts.badgeNormal = newFontInfo(face, String(), 11, true, 0xFFFFFF, 1.0);
    fonts.badgeHot = newFontInfo(face, String(), 11, true, 0xFFFFFF, 1.0);
    return fonts;
}

class MenuLogic : public ::testing::Test {
protected:
    // Works without a parent window because the fixture's display has installed the fake factory
    // before a test can make its first menu.
    P<CMenu> makeMenu(bool animated = true) {
        return vanto::newObject<CMenu>(nullptr, animated, nullptr, 1000, testFonts(), kWhite,
                                       kHighlight, 0, nullptr);
    }
    // The task has no handler and no highlight images; a test that wants clicks recorded sets a
    // handler afterwards.
    P<IMenuItem> addTask(CMenu& menu, const char* title, std::int32_t iconSize = 32) {
        return menu.addMenuItem(String::fromUTF8Bytes(title), String(),
                                solidImages(iconSize, iconSize, 0x00AA5500), nullptr, nullptr, -1);
    }

    // Has to outlive the menus, because a fake port removes itself from the display's list when it
    // is destroyed. Menus local to a test body and those held by a derived fixture both go before
    // this member.
    CFakeDisplay display;
};

TEST(MenuGeometry, SlideWidthFadeAndPlacement) {
    struct {
        double t;
        std::int32_t width;
        // The first and last rows check clamping: -0.5 answers like 0 and 1.5 like 1. A slide
        // starts at half the width, 100 of 200. Midway it already shows 194 pixels at an opacity
        // of just 0.25, so the movement runs well ahead of the fade.
        double opacity;
    } const frames[] = {
        {-0.5, 100, 0.0}, {0.0, 100, 0.0}, {0.5, 194, 0.25}, {1.0, 200, 1.0}, {1.5, 200, 1.0}};
    for (const auto& frame : frames) {
        EXPECT_EQ(slideWidth(frame.t, 200), frame.width) << frame.t;
        EXPECT_DOUBLE_EQ(fadeOpacity(frame.t), frame.opacity) << frame.t;
    }
    // Half of an odd width plus one half, truncated.
    EXPECT_EQ(slideWidth(0.0, 101), 51);
    // Halfway after 350 ms, which fits the 700 ms that the submenu tests below allow for a whole
    // opening.
    EXPECT_DOUBLE_EQ(openingProgress(350), 0.5);

    const SRect parent{0, 0, 800, 600};
    const SRect menu{20, 100, 320, 500};
    struct {
        std::int32_t itemTop;
        std::int32_t height;
        std::int32_t y;
    } const placements[] = {
        {200, 100, 194},  // level with the item, the top margin above it
        {500, 150, 448},  // would pass 2 pixels above the bottom: moved up
        {500, 700, 2},    // taller than the parent: never above 2 pixels below its top
    };
    for (const auto& p : placements) {
        // The last argument is the submenu's top margin. Row one: 200 - 6 = 194. Row two: 494 +
        // 150 would end at 644, past the parent's 600, so 600 - 2 - 150 = 448. Row three: 600 - 2
        // - 700 is negative, so the lower limit of 2 wins.
        const vanto::CPoint at = subMenuPosition(parent, menu, {0, 0, 120, p.height},
                                                 {20, p.itemTop, 320, p.itemTop + 40}, 6);
        EXPECT_EQ(at.x, 319) << "one pixel over the menu's right edge";
        EXPECT_EQ(at.y, p.y) << p.itemTop << " " << p.height;
    }
}

TEST(MenuGeometry, MasterBackgroundPartIsClippedToThePicture) {
    const vanto::CRect background{100, 50, 400, 300};
    // A part holds where to draw inside the target and which piece of the picture to take. The
    // first target lies wholly inside: 150 - 100 = 50 and 80 - 50 = 30. The second starts 10
    // pixels left of and above the picture, so drawing begins at 10, 10 and 40 by 30 pixels
    // remain. The third runs out at the picture's edge: 400 - 380 = 20 and 300 - 270 = 30. The
    // fourth starts at 600, past the right edge at 500.
    struct {
        vanto::CRect target;
        std::optional<SPicturePart> part;
    } const cases[] = {
        {{150, 80, 50, 40}, SPicturePart{{0, 0}, {50, 30, 50, 40}}},
        {{90, 40, 50, 40}, SPicturePart{{10, 10}, {0, 0, 40, 30}}},
        {{480, 320, 50, 40}, SPicturePart{{0, 0}, {380, 270, 20, 30}}},
        {{600, 80, 50, 40}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<SPicturePart> part =
            masterBackgroundPart(background, {400, 300}, c.target);
        ASSERT_EQ(part.has_value(), c.part.has_value()) << c.target.x;
        if (part) {
            EXPECT_EQ(part->destination, c.part->destination) << c.target.x;
            EXPECT_EQ(part->source, c.part->source) << c.target.x;
        }
    }
    // The far edges are outside: x covers 10 to 14 and y covers 20 to 23.
    EXPECT_TRUE(boxContains({10, 20, 5, 4}, 14, 23));
    EXPECT_FALSE(boxContains({10, 20, 5, 4}, 15, 23));
    EXPECT_FALSE(boxContains({10, 20, 5, 4}, 14, 24));
}

TEST_F(MenuLogic, PreferredHeightCountsVisibleItemsMarginsSpacingAndBorder) {
    const P<CMenu> menu = makeMenu();
    // The order is left, top, right, bottom, as the results show: an empty menu is 6 + 10 high,
    // and the first item below starts at 8, 6.
    menu->setMargins(8, 6, 8, 10);
    menu->setItemSpacing(3);
    std::int32_t width = -1;
    EXPECT_EQ(menu->getPreferredHeight(300, &width), 16) << "no items: the margins";
    EXPECT_EQ(width, 0);

    menu->setItemInsets(5, 4, 0, 0);
    // Neither title nor description: the taller image and the vertical insets.
    const P<IMenuItem> first = menu->addMenuItem(String(), String(), solidImages(32, 32, 0),
                                                 solidImages(8, 40, 0), nullptr, -1);
    // The 8 by 40 picture is taller than the 32 pixel icon, so the height is 40 plus an inset of 4
    // above and below. The width sums both insets, the two pictures and a gap of 2 before and
    // after the icon.
    EXPECT_EQ(first->getPreferredHeight(300, &width), 48);
    EXPECT_EQ(width, 5 + 2 + 32 + 2 + 8 + 5);
    const P<IMenuItem> second =
        menu->addMenuItem(String(), String(), solidImages(20, 20, 0), nullptr, nullptr, -1);
    const P<IMenuItem> hidden =
        menu->addMenuItem(String(), String(), solidImages(20, 20, 0), nullptr, nullptr, -1);
    hidden->setVisible(false);
    // 16 + 48 + 3 + 28 + 3 (the hidden last entry still counts as one after the second).
    EXPECT_EQ(menu->getPreferredHeight(300, &width), 98);
    EXPECT_EQ(width, 54 + 16);

    // The items get the menu's width less its side margins, 300 - 8 - 8 = 284. The second one
    // starts at 6 + 48 + 3 = 57.
    menu->setBounds(10, 20, 300, 98);
    EXPECT_EQ(first->getBounds(), (vanto::CRect{8, 6, 284, 48}));
    EXPECT_EQ(second->getBounds(), (vanto::CRect{8, 57, 284, 28}));
    EXPECT_EQ(hidden->getBounds(), (vanto::CRect{})) << "hidden items are not laid out";

    // No margins are set here, so the height is the default 4 above and below plus a border line
    // at each edge. The width of a menu without items leaves the margins out, as in the first
    // check of this test, so just the two border pixels remain.
    const auto bordered = vanto::newObject<CSubMenuMoving>(*menu, *menu, *menu, *menu, nullptr, 0,
                                                           kStyleChild | kStyleBorder);
    EXPECT_EQ(bordered->getPreferredHeight(300, &width), 4 + 4 + 2);
    EXPECT_EQ(width, 2);
}

TEST_F(MenuLogic, TitlesWrapToTheTextWidthAndMeasureInTheNormalFont) {
    // A hot title twice as large: a hovered item still measures with the normal one.
    SMenuFonts fonts = testFonts();
    fonts.titleHot = newFontInfo(String::fromUTF8Bytes(vanto::gui::win32::testing::kTestFontFamily),
                                 String(), 32, true, 0xD06F2F, 1.0);
    const auto menu =
        vanto::newObject<CMenu>(nullptr, true, nullptr, 1, fonts, kWhite, kHighlight, 0, nullptr);
    const String title(u"Burn a data disc with your documents and photos");
    const String description(u"Files and folders of any kind");
    const P<IMenuItem> item =
        menu->addMenuItem(title, description, solidImages(32, 32, 0), nullptr, nullptr, -1);
    // If measuring followed the hot font, an item would grow under the pointer and push the ones
    // below it away. The hot title at size 32 would make that show in the heights compared here.
    item->setHot(true);
    const std::int32_t narrow = item->getPreferredHeight(150, nullptr);
    const std::int32_t oneLine =
        measureWrappedText(menu->getTitleFont(false, false).get(), String(u"Burn"), 1000, nullptr);
    // Text width at 150: 150 - 2 × 2 - (2 + 32).
    const std::int32_t expectedTitle =
        measureWrappedText(menu->getTitleFont(false, false).get(), title, 112, nullptr);
    // Guards the test itself: with a title that fits on one line, the checks below would say
    // nothing about wrapping.
    EXPECT_GE(expectedTitle, 3 * oneLine) << "the title wraps onto several lines";
    const std::int32_t expectedDescription =
        measureWrappedText(menu->getDescriptionFont(false, false).get(), description, 112, nullptr);
    // The 4 are the default insets, 2 above and 2 below. The icon adds nothing, because the
    // wrapped text beside it is taller than 32 pixels.
    EXPECT_EQ(narrow, expectedTitle + expectedDescription + 4);
    EXPECT_GT(narrow, item->getPreferredHeight(600, nullptr)) << "wrapping grows the item";
}

TEST_F(MenuLogic, HitTestingIncludesTheLastPixelOfAnItem) {
    const P<CMenu> menu = makeMenu();
    // Without margins and spacing the items touch, so the row just past the first item already
    // belongs to the next visible one. The item's last row and column still hit it, while column
    // box.width is outside.
    menu->setMargins(0, 0, 0, 0);
    menu->setItemSpacing(0);
    const P<IMenuItem> a = addTask(*menu, "Audio CD");
    const P<IMenuItem> hidden = addTask(*menu, "Hidden");
    hidden->setVisible(false);
    const P<IMenuItem> b = addTask(*menu, "Data disc");
    menu->setBounds(0, 0, 200, 300);
    const vanto::CRect box = a->getBounds();
    EXPECT_EQ(menu->hitTest(box.width - 1, box.height - 1), a);
    EXPECT_EQ(menu->hitTest(box.width - 1, box.height), b) << "the hidden item is skipped";
    EXPECT_EQ(menu->hitTest(box.width, 5), nullptr);
    const vanto::CRect last = b->getBounds();
    EXPECT_EQ(menu->hitTest(5, last.y + last.height), nullptr);
}

TEST_F(MenuLogic, AReleaseOverThePressedItemClicksIt) {
    const P<CMenu> menu = makeMenu();
    P<IMenuItem> a = addTask(*menu, "Audio CD");
    const P<IMenuItem> b = addTask(*menu, "Data disc");
    const P<IMenuItem> heading = menu->addCategoryItem(String(u"Backups"), nullptr);
    const auto handler = vanto::newObject<CRecordingHandler>();
    a->setHandler(handler);
    b->setHandler(handler);
    menu->setBounds(0, 0, 240, 300);
    // Ports are numbered in creation order and this test makes a single window, so index 0 is the
    // menu's.
    CFakePort& port = display.port(0);
    const vanto::CRect boxA = a->getBounds();
    const vanto::CRect boxB = b->getBounds();

    // moveMouse() sets the display's pointer as well as sending the message, while send() leaves
    // the pointer where it is. Later checks that ask for the pointer position therefore depend on
    // the last move.
    port.moveMouse(10, boxA.y + 5);
    EXPECT_EQ(menu->getHotItem(), a);
    port.send(EKind::lButtonDown, 10, boxA.y + 5);
    EXPECT_EQ(menu->getPressedItem(), a);
    // Moving with the button down changes the hot item but not the pressed one. A click needs both
    // to be the same at the release, so this release counts for neither item.
    port.moveMouse(10, boxB.y + 5);
    EXPECT_EQ(menu->getHotItem(), b) << "the hot item follows the pointer";
    port.send(EKind::lButtonUp, 10, boxB.y + 5);
    EXPECT_TRUE(handler->clicked.empty()) << "pressed on one item, released on another";

    port.send(EKind::lButtonDown, 10, boxB.y + 5);
    port.send(EKind::lButtonUp, 10, boxB.y + 5);
    ASSERT_EQ(handler->clicked.size(), 1u);
    EXPECT_EQ(handler->clicked[0], b.get());

    // The cursor: a hand over task items, the arrow over headings.
    {
        // The scope has to be open around the message, since a cursor set outside one is dropped.
        const CCursorRequestScope scope;
        port.send(EKind::setCursor);
        EXPECT_EQ(scope.getCursor(), ECursor::hand);
    }
    const vanto::CRect boxHeading = heading->getBounds();
    port.moveMouse(10, boxHeading.y + 2);
    port.send(EKind::lButtonDown, 10, boxHeading.y + 2);
    port.send(EKind::lButtonUp, 10, boxHeading.y + 2);
    EXPECT_EQ(handler->clicked.size(), 1u) << "a heading cannot be clicked";
    const CCursorRequestScope scope;
    port.send(EKind::setCursor);
    // A new scope already answers arrow by default. Without this check the next one would pass
    // even if the menu had made no choice at all.
    EXPECT_TRUE(scope.hasRequest());
    EXPECT_EQ(scope.getCursor(), ECursor::arrow);
    // A result of 1 tells the native side that erasing has been dealt with.
    EXPECT_EQ(port.send(EKind::eraseBackground), 1) << "the background is never erased";

    EXPECT_FALSE(heading->click());
    menu->removeAllItems();
    EXPECT_EQ(menu->getHotItem(), nullptr);
    // The address is kept for the comparison after the item is gone and is not followed any more.
    // Dropping a releases the last reference to that item, while b is still held, so exactly one
    // entry is expected.
    const IMenuItem* const aItem = a.get();
    EXPECT_TRUE(handler->destroyed.empty()) << "the test still holds the items";
    a = nullptr;
    ASSERT_EQ(handler->destroyed.size(), 1u);
    EXPECT_EQ(handler->destroyed[0], aItem);
}

// A menu with a task and a submenu item, whose submenu holds a task and a heading. The references
// live in the fixture, so both windows last for the whole test; the two port pointers own nothing
// and are good just as long as those windows.
class SubMenuLogic : public MenuLogic {
protected:
    void build(bool animated) {
        menu = makeMenu(animated);
        menu->setMargins(8, 8, 8, 8);
        task = addTask(*menu, "Copy a disc");
        subMenuItem = menu->addSubMenu(nullptr, 0, String(u"Music"), String(u"Audio CDs"),
                                       solidImages(32, 32, 0x0000AA00),
                                       solidImages(8, 12, 0x00404040), nullptr, -1, 0);
        subMenu = dynamic_cast<CSubMenuMoving*>(subMenuItem->getSubMenu().get());
        ASSERT_NE(subMenu, nullptr);
        subMenu->setMargins(6, 6, 6, 6);
        inner = subMenu->addMenuItem(String(u"Audio CD"), String(), solidImages(32, 32, 0xAA),
                                     nullptr, nullptr, -1);
        subMenu->addCategoryItem(String(u"More"), nullptr);
        // The submenu gets its size here, before the first hover. Opening then has to find the
        // position alone, and the hover test checks that the width is still 220.
        subMenu->setBounds(0, 0, 220, 120);
        menu->setBounds(20, 40, 300, 200);
        // The menu's window is made before that of its submenu, hence the indices 0 and 1.
        menuPort = &display.port(0);
        subPort = &display.port(1);
    }
    // Ten pixels into the item from its top-left corner. The move also places the display's
    // pointer there, which the check timer looks at later.
    void hoverSubMenuItem() {
        const vanto::CRect box = subMenuItem->getBounds();
        menuPort->moveMouse(box.x + 10, box.y + 10);
    }

    P<CMenu> menu;
    P<IMenuItem> task;
    P<CSubMenuItem> subMenuItem;
    P<CSubMenuMoving> subMenu;
    P<IMenuItem> inner;
    CFakePort* menuPort = nullptr;
    CFakePort* subPort = nullptr;
};

TEST_F(SubMenuLogic, HoverOpensBesideTheMenuAndTheCheckTimerClosesIt) {
    build(true);
    EXPECT_EQ(menuPort->timers.at(CMenu::kCheckTimerId), 100);
    EXPECT_EQ(subPort->params.style & kStyleChild, kStyleChild);
    EXPECT_FALSE(subMenu->isVisible());

    hoverSubMenuItem();
    ASSERT_TRUE(subMenu->isVisible());
    EXPECT_EQ(menu->getOpenSubMenuItem(), subMenuItem);
    EXPECT_GT(subPort->raised, 0) << "raised over the page";
    const SRect menuRect = menu->getScreenRect();
    const SRect subRect = subMenu->getScreenRect();
    // With the parent at 100, 50 and the menu at 20, 40, the menu covers 120 to 420 across on the
    // screen, so the submenu begins at 419 and overlaps it by one pixel. The 6 is the submenu's
    // top margin: its first item stands level with the item that opened it.
    EXPECT_EQ(subRect.left, menuRect.right - 1);
    EXPECT_EQ(subRect.top, menuRect.top + subMenuItem->getBounds().y - 6);
    EXPECT_EQ(subRect.width(), 220);

    // Onto empty menu space: still open; onto another item: closed.
    menuPort->moveMouse(150, 195);
    EXPECT_EQ(menu->getHotItem(), nullptr);
    EXPECT_TRUE(subMenu->isVisible());
    hoverSubMenuItem();
    const vanto::CRect taskBox = task->getBounds();
    menuPort->moveMouse(taskBox.x + 10, taskBox.y + 10);
    EXPECT_FALSE(subMenu->isVisible());
    EXPECT_EQ(menu->getOpenSubMenuItem(), nullptr);

    // In the submenu the check keeps it open and drops its hover once the pointer is back in
    // the menu; outside both windows it closes.
    hoverSubMenuItem();
    const vanto::CRect innerBox = inner->getBounds();
    // The menu itself gets no message about this move. It learns from its check timer that the
    // pointer has gone over to the submenu, which is why its hover ends only after the tick below.
    subPort->moveMouse(innerBox.x + 10, innerBox.y + 10);
    EXPECT_EQ(subMenu->getHotItem(), inner);
    menuPort->fireTimer(CMenu::kCheckTimerId);
    EXPECT_TRUE(subMenu->isVisible());
    EXPECT_EQ(menu->getHotItem(), nullptr) << "the pointer left the menu window";
    // Moves the pointer without telling either window, as when it leaves the submenu: no leave
    // message comes, and the submenu's hover has to be dropped by the menu's next check.
    menuPort->pointAt(150, 195);
    menuPort->fireTimer(CMenu::kCheckTimerId);
    EXPECT_TRUE(subMenu->isVisible());
    EXPECT_EQ(subMenu->getHotItem(), nullptr);
    // This point is outside both windows and even outside the parent, which starts at 100, 50.
    display.cursor = {5, 5};
    menuPort->fireTimer(CMenu::kCheckTimerId);
    EXPECT_FALSE(subMenu->isVisible());
    // A tick with an id the menu does not use. Nothing is compared afterwards; the call just has
    // to return.
    menuPort->fireTimer(99);
}

TEST_F(SubMenuLogic, ClicksInTheSubmenuCloseItWhenAHandlerTakesThem) {
    // Without animation the submenu stands in its final place from the hover on, so no opening
    // timer plays a part in the clicks.
    build(false);
    const auto handler = vanto::newObject<CRecordingHandler>();
    inner->setHandler(handler);
    hoverSubMenuItem();
    // The submenu item itself has no handler: releasing over it keeps the submenu open.
    const vanto::CRect box = subMenuItem->getBounds();
    menuPort->send(EKind::lButtonDown, box.x + 10, box.y + 10);
    menuPort->send(EKind::lButtonUp, box.x + 10, box.y + 10);
    EXPECT_TRUE(subMenu->isVisible());

    // Entry 1 is the heading, added after the task in build(). The press and the release both fall
    // on it, yet it takes no click, so the submenu has no reason to close.
    const vanto::CRect heading = subMenu->getItems()[1]->getBounds();
    subPort->moveMouse(20, heading.y + 2);
    subPort->send(EKind::lButtonDown, 20, heading.y + 2);
    subPort->send(EKind::lButtonUp, 20, heading.y + 2);
    EXPECT_TRUE(subMenu->isVisible()) << "a heading does nothing";

    const vanto::CRect innerBox = inner->getBounds();
    // The move comes first so that the item is hot when the button goes down. A release that
    // reaches a handler is what closes the submenu, in contrast to the two clicks before.
    subPort->moveMouse(innerBox.x + 10, innerBox.y + 10);
    subPort->send(EKind::lButtonDown, innerBox.x + 10, innerBox.y + 10);
    subPort->send(EKind::lButtonUp, innerBox.x + 10, innerBox.y + 10);
    ASSERT_EQ(handler->clicked.size(), 1u);
    EXPECT_EQ(handler->clicked[0], inner.get());
    EXPECT_FALSE(subMenu->isVisible());
}

TEST_F(SubMenuLogic, WithoutAnimationTheSubmenuStandsStillAtOnce) {
    build(false);
    hoverSubMenuItem();
    EXPECT_TRUE(subMenu->isVisible());
    // No timer at all may run on the submenu's port, neither one for the slide nor a check timer
    // like the menu's own.
    EXPECT_TRUE(subPort->timers.empty());
    EXPECT_EQ(subMenu->getAnimation(), CSubMenuMoving::EAnimation::none);
}

// The submenu over a page of one colour: its background picture slides in from the left and
// fades in; the page shows where it has not arrived yet.
TEST_F(SubMenuLogic, SlidesAndFadesInDuring700Milliseconds) {
    build(true);
    const SRect page{0, 0, 1200, 800};
    menu->setMasterBackground(
        vanto::newObject<CMasterBackground>(solidPicture(1200, 800, 0x00302010), nullptr));
    // Gives the background a fixed place on the screen, since it is made with a null window here.
    // The picture has the same size as that rect, so each pixel of the submenu has page behind it.
    class CPageBackground : public CMasterBackground {
    public:
        using CMasterBackground::CMasterBackground;
        vanto::CRect getScreenRect() const override { return {0, 0, 1200, 800}; }
    };
    menu->setMasterBackground(vanto::newObject<CPageBackground>(
        solidPicture(page.width(), page.height(), 0x302010), nullptr));
    subMenu->setBackgroundImages(solidImages(4, 4, 0x0000C0FF));

    hoverSubMenuItem();
    ASSERT_EQ(subPort->timers.count(CSubMenuMoving::kOpenTimerId), 1u);
    EXPECT_EQ(subPort->timers.at(CSubMenuMoving::kOpenTimerId), 20);
    EXPECT_EQ(subMenu->getAnimation(), CSubMenuMoving::EAnimation::opening);

    // At 0 ms the content is fully transparent: only the page.
    auto frame = subPort->paint();
    // Columns 200 and 10 stand for the part the menu has not reached yet and the part it already
    // covers. Both show the plain page because the opacity is still 0.
    EXPECT_EQ(pixelAt(*frame, 200, 60), 0x302010u);
    EXPECT_EQ(pixelAt(*frame, 10, 60), 0x302010u);

    // At 350 ms: opacity 0.25, shifted left by 220 - 214 = 6 pixels.
    display.tick += 350;
    // The clock and the timer are separate in the fake display: raising tick alone draws nothing,
    // and a tick of the timer alone would show no progress.
    subPort->fireTimer(CSubMenuMoving::kOpenTimerId);
    frame = subPort->paint();
    const std::uint32_t blended = pixelAt(*frame, 100, 60);
    // The low byte is red: 255 × 0.25 + 16 × 0.75 = 75.75. The high byte is blue, which the menu's
    // colour lacks, so only the page's share is left: 48 × 0.75 = 36. The tolerance of 2 allows
    // for rounding in the blend.
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 0xFF * 0.25 + 0x10 * 0.75, 2);
    EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 0x30 * 0.75, 2);
    EXPECT_EQ(pixelAt(*frame, 216, 60), 0x302010u) << "the page where the menu has not arrived";
    EXPECT_NE(pixelAt(*frame, 212, 60), 0x302010u);
    EXPECT_EQ(subMenu->getAnimation(), CSubMenuMoving::EAnimation::opening);

    // Past 700 ms: the last frame, in place and opaque; the timer stops.
    display.tick += 360;
    // No timer is fired here. The paint itself finds that 710 ms have passed, draws the final
    // frame and stops the timer. The first and last columns, 0 and 219, both show the menu's
    // colour, so nothing is shifted any more.
    frame = subPort->paint();
    EXPECT_EQ(pixelAt(*frame, 219, 60), 0x0000C0FFu);
    EXPECT_EQ(pixelAt(*frame, 0, 60), 0x0000C0FFu);
    EXPECT_TRUE(subPort->timers.empty());
    EXPECT_EQ(subMenu->getAnimation(), CSubMenuMoving::EAnimation::none);
    EXPECT_EQ(subMenu->getOpenTimerId(), -1);
}

TEST_F(SubMenuLogic, HidingWhileSlidingStopsTheAnimation) {
    build(true);
    hoverSubMenuItem();
    display.tick += 100;
    subPort->fireTimer(CSubMenuMoving::kOpenTimerId);
    ASSERT_EQ(subPort->timers.count(CSubMenuMoving::kOpenTimerId), 1u);
    const vanto::CRect taskBox = task->getBounds();
    // Hovering another item of the menu closes the submenu, here 100 ms into its 700 ms opening.
    menuPort->moveMouse(taskBox.x + 10, taskBox.y + 10);
    EXPECT_FALSE(subMenu->isVisible());
    EXPECT_TRUE(subPort->timers.empty()) << "no 20 ms timer runs for a hidden submenu";
    EXPECT_EQ(subMenu->getOpenTimerId(), -1);
    const int invalidations = subPort->invalidations;
    // Stands for a tick that was already on its way when the timer was stopped.
    subPort->fireTimer(CSubMenuMoving::kOpenTimerId);
    EXPECT_EQ(subPort->invalidations, invalidations) << "a late tick repaints nothing";

    // Opened again, it slides from the start.
    display.tick += 100;
    hoverSubMenuItem();
    // The timer and the state must both be back. Values left over from the interrupted opening
    // would show here as a missing timer or an animation of none.
    EXPECT_EQ(subPort->timers.count(CSubMenuMoving::kOpenTimerId), 1u);
    EXPECT_EQ(subMenu->getAnimation(), CSubMenuMoving::EAnimation::opening);
}

TEST_F(MenuLogic, PaintsTheMasterBackgroundHighlightAndBadges) {
    const P<CMenu> menu = makeMenu();
    menu->setMargins(0, 0, 0, 0);
    menu->setItemInsets(4, 4, 0, 0);
    // This item has highlight images, green, while the plain one below has none. Both are needed
    // to tell the highlight apart from the menu's background further down.
    const P<IMenuItem> item = menu->addMenuItem(String(), String(), solidImages(32, 32, 0x00AA5500),
                                                nullptr, solidImages(4, 4, 0x0000FF00), -1);
    const P<IMenuItem> plain = addTask(*menu, "");
    // At x = -20 the window starts at screen column 80, while the background starts at 100.
    // Columns 0 to 19 therefore have no picture behind them and keep the menu's white: column 10
    // is at 90, column 119 at 199.
    menu->setBounds(-20, 0, 120, 90);
    const auto badge = solidImages(14, 10, 0x002040E0);
    item->setBadgeImage(badge);
    CFakePort& port = display.port(0);

    // Partly left of the background window: only the part over it is drawn.
    class CShiftedBackground : public CMasterBackground {
    public:
        using CMasterBackground::CMasterBackground;
        vanto::CRect getScreenRect() const override { return {100, 50, 400, 300}; }
    };
    menu->setMasterBackground(
        vanto::newObject<CShiftedBackground>(solidPicture(400, 300, 0x00102030), nullptr));
    auto frame = port.paint();
    EXPECT_EQ(pixelAt(*frame, 119, 80), 0x102030u);
    EXPECT_EQ(pixelAt(*frame, 10, 80), kWhite) << "left of the background window";

    // A hot item on a menu without background images is filled with the highlight colour,
    // highlight images or not.
    port.moveMouse(60, 10);
    frame = port.paint();
    EXPECT_EQ(pixelAt(*frame, 100, 2), kHighlight);
    EXPECT_EQ(pixelAt(*frame, 10, 20), 0xAA5500u) << "the icon";

    // With background images the highlight images are drawn instead.
    menu->setBackgroundImages(solidImages(4, 4, 0x00EEEEEE));
    frame = port.paint();
    EXPECT_EQ(pixelAt(*frame, 100, 2), 0x00FF00u);
    // Ten rows below the first item's height is the plain item, which is not hot and so shows the
    // background image.
    EXPECT_EQ(pixelAt(*frame, 100, item->getBounds().height + 10), 0xEEEEEEu);

    // Badges: none at 0, "12" centred on the icon's bottom-right corner.
    const auto badgeArea = [&](const vanto::gui::IRGBAImage& picture) {
        int badgePixels = 0;
        int textPixels = 0;
        for (int y = 30; y < 40; ++y) {
            for (int x = 22; x < 36; ++x) {
                const std::uint32_t colour = pixelAt(picture, x, y);
                badgePixels += colour == 0x2040E0u;
                textPixels += (colour & 0xFF) > 0xF0 && (colour >> 8 & 0xFF) > 0xC0;
            }
        }
        return std::pair{badgePixels, textPixels};
    };
    item->setBadgeCount(0);
    EXPECT_EQ(badgeArea(*port.paint()).first, 0);
    // A negative count is treated like 0 and draws no badge.
    item->setBadgeCount(-3);
    EXPECT_EQ(badgeArea(*port.paint()).first, 0);
    item->setBadgeCount(12);
    const auto [badgePixels, textPixels] = badgeArea(*port.paint());
    // The digits cover part of the 140 pixels and smoothing mixes colours at their edges, so these
    // are lower limits and not exact counts.
    EXPECT_GT(badgePixels, 40);
    EXPECT_GT(textPixels, 4) << "white digits on the badge";
    EXPECT_EQ(menu->getBadgeTotal(), 12);
    // Hiding an item without a badge must leave the total alone; hiding the one with 12 takes it
    // to 0.
    plain->setVisible(false);
    EXPECT_EQ(menu->getBadgeTotal(), 12);
    item->setVisible(false);
    EXPECT_EQ(menu->getBadgeTotal(), 0) << "hidden items do not count";
}

TEST_F(MenuLogic, HeadingsDrawTheirPictureAsSeparatorOrBesideTheText) {
    const P<CMenu> menu = makeMenu();
    menu->setMargins(0, 0, 0, 0);
    menu->setItemInsets(4, 2, 0, 0);
    menu->setItemSpacing(0);
    const P<IMenuItem> line = menu->addCategoryItem(String(), solidImages(5, 2, 0x00808080));
    const P<IMenuItem> titled =
        menu->addCategoryItem(String(u"Backups"), solidImages(5, 2, 0x00808080));
    const P<IMenuItem> wide = menu->addCategoryItem(
        String(u"Backupsandrestoreofeverythingonthiscomputer"), solidImages(5, 2, 0x00808080));
    // Without text the heading is as high as its picture, 2, plus an inset of 2 above and below.
    EXPECT_EQ(line->getPreferredHeight(200, nullptr), 2 + 4);
    menu->setBounds(0, 0, 200, 120);
    CFakePort& port = display.port(0);
    const auto frame = port.paint();
    // The picture is stretched from inset to inset, columns 4 to 195 of 200, and fills rows 2 and
    // 3. Column 3 still belongs to the inset and stays white.
    EXPECT_EQ(pixelAt(*frame, 4, 3), 0x808080u);
    EXPECT_EQ(pixelAt(*frame, 195, 3), 0x808080u);
    EXPECT_EQ(pixelAt(*frame, 3, 3), kWhite);

    const auto* heading = dynamic_cast<CCategoryMenuItem*>(titled.get());
    ASSERT_NE(heading, nullptr);
    EXPECT_GT(heading->getSideWidth(), 40);
    const vanto::CRect box = titled->getBounds();
    // The first row of a 2 pixel picture centred in the heading: the insets take 4 of the height,
    // the picture 2, and half of the rest lies above it.
    const std::int32_t imageY = box.y + 2 + (box.height - 4 - 2) / 2;
    EXPECT_EQ(pixelAt(*frame, 4, imageY), 0x808080u);
    EXPECT_EQ(pixelAt(*frame, 190, imageY), 0x808080u);
    EXPECT_NE(pixelAt(*frame, 100, imageY), 0x808080u) << "the text stands between the pictures";
    // The side width stops at 0 and does not turn negative when the text needs more than the
    // heading has.
    EXPECT_EQ(dynamic_cast<CCategoryMenuItem*>(wide.get())->getSideWidth(), 0)
        << "a title wider than the heading leaves no room for the pictures";
}

TEST_F(MenuLogic, FontProviderFallsBackForMissingDescriptions) {
    SMenuFonts fonts = testFonts();
    // Only the hot entries are removed, so the normal and pressed ones show that a missing
    // description affects its own state alone.
    fonts.titleHot = nullptr;
    fonts.descriptionHot = nullptr;
    fonts.badgeHot = nullptr;
    const auto menu =
        vanto::newObject<CMenu>(nullptr, true, nullptr, 1, fonts, kWhite, kHighlight, 0, nullptr);
    EXPECT_EQ(menu->getTitleFont(false, false), fonts.titleNormal->getFont());
    // The first argument is hot, the second pressed. Pressed wins when both are set, which is why
    // the later call with true, true gets the pressed font and not the fallback.
    EXPECT_EQ(menu->getTitleFont(false, true), fonts.titlePressed->getFont());
    const P<vanto::gui::IFont> fallback = menu->getTitleFont(true, false);
    EXPECT_NE(fallback, fonts.titleNormal->getFont()) << "hot without a hot description";
    EXPECT_EQ(fallback->getName(), getDefaultFont()->getName());
    EXPECT_EQ(menu->getTitleFont(true, false), fallback) << "made once and kept";
    EXPECT_EQ(menu->getTitleFont(true, true), fonts.titlePressed->getFont());
    // The description's fallback has the size and weight of the normal description.
    const P<vanto::gui::IFont> description = menu->getDescriptionFont(true, false);
    // The 13 and the normal weight are those of descriptionNormal in testFonts(). The family comes
    // from the default font, so the fallback mixes both sources.
    EXPECT_EQ(description->getSize(), deriveFont(*getDefaultFont(), 13, false)->getSize());
    EXPECT_EQ(description->getName(), getDefaultFont()->getName());
    EXPECT_FALSE(description->getStyle() & vanto::gui::IFont::kBold);
    EXPECT_EQ(menu->getBadgeFont(true), menu->getBadgeFont(true));
    EXPECT_EQ(menu->getTitleColour(false, true), 0xA85621u);
    EXPECT_EQ(menu->getTitleColour(false, false), 0x332211u);
    EXPECT_DOUBLE_EQ(menu->getDescriptionOpacity(false, false), 0.8);
    EXPECT_EQ(menu->getCategoryColour(), 0x85776Bu);
    EXPECT_EQ(menu->getBadgeColour(false), 0xFFFFFFu);
}

TEST_F(MenuLogic, AClickMayReleaseTheMenu) {
    // The handler of a task hides and drops the menu, as the main window does with its burger
    // menu: the menu lives until the click is handled, then goes.
    class CReleasingHandler : public vanto::CObject, public IMenuItem::IHandler {
    public:
        explicit CReleasingHandler(P<CMenu>& menu) : m_menu(menu) {}
        void onItemDestroyed(IMenuItem&) override { ++destroyed; }
        void onPrettyMenuItemClicked(IMenuItem&) override { m_menu = nullptr; }
        int destroyed = 0;

    private:
        // Refers to the test's own pointer, so clearing it in the handler gives up the reference
        // the test holds, in the middle of the menu's handling of the release.
        P<CMenu>& m_menu;
    };
    P<CMenu> menu = makeMenu();
    menu->addSubMenu(nullptr, 0, String(u"Music"), String(), nullptr, nullptr, nullptr, -1, 0);
    const auto handler = vanto::newObject<CReleasingHandler>(menu);
    // The test keeps no reference to the task. It can therefore go with the menu, and the handler,
    // which the test does hold, is there to count it.
    addTask(*menu, "Copy Disc")->setHandler(handler);
    menu->setBounds(0, 0, 200, 200);
    // Entry 1 is the task, because the submenu item was added first.
    const std::int32_t y = menu->getItems()[1]->getBounds().y + 5;
    CFakePort& port = display.port(0);
    port.moveMouse(10, y);
    port.send(EKind::lButtonDown, 10, y);
    // The port is destroyed during this call, so the reference must not be used afterwards; the
    // display is asked for its count instead.
    port.send(EKind::lButtonUp, 10, y);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(display.portCount(), 0u) << "the menu and its submenu went after the click";
    EXPECT_EQ(handler->destroyed, 1);
}

TEST_F(MenuLogic, DestroyingTheMenuReleasesItsSubmenusOrHidesThoseStillHeld) {
    P<CMenu> menu = makeMenu();
    menu->addSubMenu(nullptr, 0, String(u"Music"), String(), nullptr, nullptr, nullptr, -1, 0);
    // This item is held beyond the menu's life, the one before it is not. The two show both ways a
    // submenu can end.
    const P<CSubMenuItem> kept = menu->addSubMenu(nullptr, 0, String(u"Backups"), String(), nullptr,
                                                  nullptr, nullptr, -1, 0);
    kept->getSubMenuItems()->addMenuItem(String(u"Restore"), String(), nullptr, nullptr, nullptr,
                                         -1);
    kept->getSubMenuItems()->setBounds(0, 0, 200, 60);
    // The menu's own window and one for each of the two submenus.
    ASSERT_EQ(display.portCount(), 3u);
    menu->setBounds(0, 0, 200, 100);
    display.port(0).moveMouse(10, kept->getBounds().y + 5);
    ASSERT_TRUE(kept->getSubMenu()->isVisible());
    menu = nullptr;
    // The list closes up as ports leave it, so port(0) now means the held item's submenu and no
    // longer the menu.
    ASSERT_EQ(display.portCount(), 1u) << "the submenu window goes with its item";
    EXPECT_FALSE(kept->getSubMenu()->isVisible()) << "a held item's submenu is closed for good";
    // The submenu is drawn and ticked after its menu has gone. Nothing is compared; both calls
    // must get by without the menu that the submenu was made for.
    display.port(0).paint();
    display.port(0).fireTimer(CSubMenuMoving::kOpenTimerId);
}

}  // namespace
