// The menu windows on the display: a start page in the default skin's look with its task menu,
// driven by the pointer.

#include <functional>

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/SubMenuMoving.h"
#include "kelvad/startmenu/tests/PictureLoaders.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace diraredezu4;
using vanto::P;
using vanto::String;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::CInputLock;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

String skinPicture(const char* name) {
    // TW_DEFAULT_SKIN_DIR comes from the build, so the pictures are read from the skin's own
    // folder: "copy" gives that folder followed by /images/copy.svg.
    return String::fromUTF8Bytes(std::string(TW_DEFAULT_SKIN_DIR) + "/images/" + name + ".svg");
}

// An icon set as the task menus make it: the picture, its "_hover" twin for hot and open.
P<IImage> taskIcon(const char* name) {
    const std::string hover = std::string(name) + "_hover";
    // The hover picture fills both the second and the fourth place, and the third stays empty. The
    // arrows in buildMenu() follow the same order.
    return vanto::newObject<CDpiAwareImages>(skinPicture(name), skinPicture(hover.c_str()),
                                             String(), skinPicture(hover.c_str()), 32, 32, false,
                                             false);
}

P<vanto::gui::IImage> pictureAt(const char* name, std::int32_t width, std::int32_t height) {
    // The picture is made at the size asked for, so a caller that draws it into a box of that size
    // needs no further scaling.
    const P<CDpiScaledImage> picture =
        newDpiScaledImage(skinPicture(name), width, height, false, false);
    picture->load();
    return picture->getImage();
}

P<CFontInfo> font(std::int32_t size, bool bold, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return newFontInfo(String(u"Liberation Sans"), String(u"DejaVu Sans"), size, bold,
                       vanto::CColor::fromRGB(r, g, b).getValue(), 1.0);
}

// The fonts of the default skin's main menu.
SMenuFonts skinFonts() {
    SMenuFonts fonts;
    fonts.titleNormal = font(20, true, 31, 41, 51);
    fonts.titleHot = font(20, true, 47, 111, 208);
    fonts.titlePressed = font(20, true, 33, 86, 168);
    fonts.descriptionNormal = font(16, false, 74, 85, 97);
    fonts.descriptionHot = font(16, false, 47, 111, 208);
    // Both states share one font object here, as the two badge states do below, so a change to the
    // object would show in both.
    fonts.descriptionPressed = fonts.descriptionHot;
    fonts.category = font(14, true, 107, 119, 133);
    fonts.badgeNormal = font(13, false, 255, 255, 255);
    fonts.badgeHot = fonts.badgeNormal;
    return fonts;
}

// Waits for the condition a few seconds at most: an animation may run late on a busy machine.
bool waitLonger(const std::function<bool()>& condition) {
    for (int second = 0; second < 5; ++second) {
        // Each round is a full waitFor() with its own time limit, so the longest wait is five of
        // those limits; a condition that holds ends it at once. The condition runs many times and
        // should only read state.
        if (waitFor(condition)) {
            return true;
        }
    }
    return false;
}

// Keeps the clicked items in click order as plain pointers. The tests only compare them with items
// the fixture holds and never follow them, so an item's end needs no handling here.
class CRecordingHandler : public vanto::CObject, public IMenuItem::IHandler {
public:
    void onItemDestroyed(IMenuItem&) override {}
    void onPrettyMenuItemClicked(IMenuItem& item) override { clicked.push_back(&item); }

    std::vector<IMenuItem*> clicked;
};

// The main window with a start page: the task column at the left, the page's background
// beside it, the task menu in the column and its submenus over the page.
class StartMenuWindow : public ::testing::Test {
protected:
    // Runs once before the first fixture is built, which matters because the constructor already
    // loads skin pictures through these loaders.
    static void SetUpTestSuite() { startmenutest::registerPictureLoaders(); }

    StartMenuWindow() {
        // Without a border the client area is the whole 940 x 620 frame, so the page fills it and
        // client points match points in a captured picture.
        frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(40, 40), wxSize(940, 620),
                            wxBORDER_NONE);
        page = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(940, 620));
        // With this style wxWidgets does not erase the background first, so the paint handler has
        // to cover the whole page. It does, as pagePicture has the page's size.
        page->SetBackgroundStyle(wxBG_STYLE_PAINT);
        composePage({940, 620});
        page->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(page);
            vanto::gui::win32::CDCDraw draw(dc, false);
            draw.drawImage({0, 0}, *pagePicture, nullptr, false);
            draw.flush();
        });
        // Needs the page and pagePicture, since the menu takes both for its background. The frame
        // is shown only afterwards, and the event pass then lets the first paint happen before the
        // test body starts.
        buildMenu();
        frame->Show();
        yieldToEvents();
    }
    ~StartMenuWindow() override {
        // The menu goes before the frame, because its window sits on the page and the submenus sit
        // on the frame. Where a test has already released the menu, this changes nothing.
        menu = nullptr;
        // A top-level wxWidgets window is destroyed with a delay, so events are run once more
        // while pagePicture, which the paint handler reads, still exists.
        frame->Destroy();
        yieldToEvents();
    }

    // The start page's background, its top band beside the task column, and the column.
    void composePage(vanto::CSize size) {
        const auto surface = vanto::gui::win32::newDIBDraw(size);
        const auto place = [&](const char* name, const vanto::CRect& box) {
            surface->drawImageScaled(box, *pictureAt(name, box.width, box.height), nullptr, false);
        };
        // The order is the layering: the full background first, then the band at x 300, 640 wide
        // and 120 high, then the 300 wide column. Drawn last, the background would cover the other
        // two.
        place("selectproject", {0, 0, size.width, size.height});
        place("selectproject_top", {kColumnWidth, 0, size.width - kColumnWidth, 120});
        place("selectproject_leftmenu_noscale", {0, 0, kColumnWidth, size.height});
        pagePicture = surface->getImage();
    }

    void buildMenu() {
        // The menu gets the same picture the page paints, together with the page itself, so
        // composePage() must have run before this.
        menu = vanto::newObject<CMenu>(nullptr, true, page, 1000, skinFonts(), 0xFFFFFF, 0xDCC2AA,
                                       0, vanto::newObject<CMasterBackground>(pagePicture, page));
        menu->setBackgroundImages(
            vanto::newObject<CFixedSizeImages>(pictureAt("menu_bg", 64, 64), nullptr));
        menu->setItemSpacing(2);
        menu->setItemInsets(12, 8, 12, 8);
        menu->setIconGap(12);
        menu->setMargins(8, 8, 8, 8);

        // Same order as in taskIcon(): normal, hover, nothing, hover.
        const auto arrows = vanto::newObject<CFixedSizeImages>(
            pictureAt("rightarrow", 8, 12), pictureAt("rightarrow_hover", 8, 12), nullptr,
            pictureAt("rightarrow_hover", 8, 12));
        // There is no normal picture, so an item at rest shows no band; the hover test looks for
        // the band's pixels once the item is hot.
        highlight = vanto::newObject<CFixedSizeImages>(nullptr, pictureAt("menu_select", 320, 56));
        const auto line = vanto::newObject<CDpiAwareImages>(
            skinPicture("menu_category_line"), String(), String(), String(), 5, 2, false, true);
        const auto subBackground =
            vanto::newObject<CFixedSizeImages>(pictureAt("submenu_bg", 64, 64), nullptr);
        // One background object serves the four submenus, so this is set once for all of them. The
        // third margin of each submenu, 14, is the 6 of its other sides plus these 8.
        subBackground->setMargins({0, 0, 8, 0});
        handler = vanto::newObject<CRecordingHandler>();

        // Adds a task that opens a submenu and returns it. Only the data group is kept and filled;
        // the submenus of the other three stay empty.
        const auto addGroup = [&](const char16_t* title, const char16_t* description,
                                  const char* icon) {
            const P<CSubMenuItem> item =
                menu->addSubMenu(frame, 0, String(title), String(description), taskIcon(icon),
                                 arrows, highlight, -1, 0);
            item->getSubMenu()->setBackgroundImages(subBackground);
            item->getSubMenu()->setMargins(6, 6, 14, 6);
            return item;
        };
        menu->addCategoryItem(String(u"Burn and copy"), line);
        dataGroup = addGroup(u"Burn Data", u"Discs of files and folders", "files");
        addGroup(u"Audio + Music", u"Audio CDs, MP3 discs and ripping", "music");
        copyTask =
            menu->addMenuItem(String(u"Copy Disc"), String(u"A copy of a CD, DVD or Blu-ray"),
                              taskIcon("copy"), nullptr, highlight, -1);
        // The same handler serves this task and the three submenu items, so its list mixes clicks
        // from both windows.
        copyTask->setHandler(handler);
        menu->addCategoryItem(String(u"Images and backups"), line);
        addGroup(u"Disc Image", u"Burn, make and browse images", "discfiles");
        addGroup(u"Backups", u"Back up and restore your files", "backuprestore");

        IMenuBase& data = *dataGroup->getSubMenuItems();
        newDisc = data.addMenuItem(String(u"New Disc"), String(u"Put files on a new disc"),
                                   taskIcon("newdata"), nullptr, highlight, -1);
        newDisc->setHandler(handler);
        data.addMenuItem(String(u"New Encrypted Disc"), String(u"Files behind a password"),
                         taskIcon("crypteddatadisc"), nullptr, highlight, -1)
            ->setHandler(handler);
        data.addCategoryItem(String(), line);
        data.addMenuItem(String(u"Update Disc"), String(u"Add files to a written disc"),
                         taskIcon("updatedata"), nullptr, highlight, -1)
            ->setHandler(handler);
        const std::int32_t subWidth = 320;
        // The height depends on the items at this width, so it is measured after the last one is
        // added. The position is only a start: once opened, the submenu stands beside the menu.
        data.setBounds(0, 0, subWidth, data.getPreferredHeight(subWidth, nullptr));

        // Measured last for the same reason; an item added later would not be counted in the
        // menu's height.
        const std::int32_t height = menu->getPreferredHeight(kColumnWidth, nullptr);
        menu->setBounds(0, 24, kColumnWidth, height);
        menu->show();
    }

    // The screen point at the middle of an item.
    static wxPoint onItem(CMenuBase& window, const IMenuItem& item) {
        // Item bounds count from the window's corner, so the window's screen position is added.
        // With a window at 40 and an item at x 8, 284 wide, x is 40 + 8 + 142 = 190. The window's
        // place is read at the call, so a sliding submenu must have come to rest first.
        const SRect screen = window.getScreenRect();
        const vanto::CRect box = item.getBounds();
        return {screen.left + box.x + box.width / 2, screen.top + box.y + box.height / 2};
    }
    CSubMenuMoving& dataSubMenu() const {
        // Relies on addSubMenu() building a CSubMenuMoving. The submenu is reached through
        // dataGroup and not through the menu, so this also works after the menu is released.
        return *dynamic_cast<CSubMenuMoving*>(dataGroup->getSubMenu().get());
    }

    static constexpr std::int32_t kColumnWidth = 300;
    // wxWidgets owns both windows: the destructor destroys the frame, and the page goes with it as
    // its child.
    wxFrame* frame;
    wxPanel* page;
    P<vanto::gui::IImage> pagePicture;
    P<CMenu> menu;
    P<IImage> highlight;
    P<CSubMenuItem> dataGroup;
    P<IMenuItem> copyTask;
    P<IMenuItem> newDisc;
    P<CRecordingHandler> handler;
};

TEST_F(StartMenuWindow, ShowsItemsHoversAndReportsClicks) {
    ASSERT_NE(menu->getNativeWindow(), nullptr);
    EXPECT_TRUE(menu->getNativeWindow()->IsShown());
    EXPECT_EQ(menu->getNativeWindow()->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    // Taken before the first pointer move and held to the end of the test, because the simulator
    // moves the one real pointer of the display.
    const CInputLock input;
    wxUIActionSimulator simulator;
    const wxPoint copy = onItem(*menu, *copyTask);
    simulator.MouseMove(copy);
    ASSERT_TRUE(waitFor([&] { return menu->getHotItem() == copyTask; }));
    // The hovered task shows the selection band and its title in the hover colour.
    const wxImage shot = captureWindow(*frame);
    const wxPoint inFrame = frame->ScreenToClient(copy);
    const vanto::CRect box = copyTask->getBounds();
    // Goes back from the item's middle to one pixel inside its left edge: with a middle at 150 and
    // a width of 284, 150 - 142 + 1 = 9, where the box starts at 8.
    const int bandX = inFrame.x - box.width / 2 + 1;
    EXPECT_EQ(shot.GetRed(bandX, inFrame.y), 0x2F) << "the accent bar at the band's left";
    EXPECT_EQ(shot.GetBlue(bandX + 20, inFrame.y - box.height / 2 + 3), 0xFC);

    // Press and release are sent apart so that the pressed state between them can be observed.
    simulator.MouseDown();
    ASSERT_TRUE(waitFor([&] { return menu->getPressedItem() == copyTask; }));
    simulator.MouseUp();
    // Stops the test if no click arrives, since front() below needs a list that is not empty.
    ASSERT_TRUE(waitFor([&] { return !handler->clicked.empty(); }));
    EXPECT_EQ(handler->clicked.front(), copyTask.get());
    EXPECT_NE(wxWindow::FindFocus(), menu->getNativeWindow()) << "the menus take no keyboard focus";

    // Leaving the menu drops the hover within the check's 100 ms.
    simulator.MouseMove(frame->ClientToScreen(wxPoint(700, 500)));
    EXPECT_TRUE(waitFor([&] { return !menu->getHotItem(); }));
}

TEST_F(StartMenuWindow, ASubmenuSlidesInBesideTheMenuAndStopsWhenHiddenEarly) {
    const CInputLock input;
    wxUIActionSimulator simulator;
    CSubMenuMoving& subMenu = dataSubMenu();
    simulator.MouseMove(onItem(*menu, *dataGroup));
    ASSERT_TRUE(waitFor([&] { return subMenu.isVisible(); }));
    wxWindow* const window = subMenu.getNativeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), frame) << "a child of the main window, over the page";
    EXPECT_EQ(window->GetScreenRect().x, menu->getScreenRect().right - 1);
    // Must follow the wait for visibility directly, while the submenu is still sliding; once it
    // has arrived the state is none.
    EXPECT_EQ(subMenu.getAnimation(), CSubMenuMoving::EAnimation::opening);
    ASSERT_TRUE(waitLonger([&] {
        return subMenu.getAnimation() == CSubMenuMoving::EAnimation::none;
    })) << "still sliding after a second";
    EXPECT_EQ(subMenu.getOpenTimerId(), -1);

    // A click in the submenu reaches the handler and closes it.
    simulator.MouseMove(onItem(subMenu, *newDisc));
    ASSERT_TRUE(waitFor([&] { return subMenu.getHotItem() == newDisc; }));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return !handler->clicked.empty(); }));
    EXPECT_EQ(handler->clicked.front(), newDisc.get());
    EXPECT_TRUE(waitFor([&] { return !subMenu.isVisible(); }));

    // Opened again and left for another task while it slides: hidden at once, its timer off.
    simulator.MouseMove(onItem(*menu, *copyTask));
    ASSERT_TRUE(waitFor([&] { return menu->getHotItem() == copyTask; }));
    simulator.MouseMove(onItem(*menu, *dataGroup));
    ASSERT_TRUE(waitFor([&] { return subMenu.isVisible(); }));
    // Sent without waiting for the slide to end. The timer and the state are then read without a
    // wait, so they must already be reset when the submenu turns invisible.
    simulator.MouseMove(onItem(*menu, *copyTask));
    ASSERT_TRUE(waitFor([&] { return !subMenu.isVisible(); }));
    EXPECT_EQ(subMenu.getOpenTimerId(), -1);
    EXPECT_EQ(subMenu.getAnimation(), CSubMenuMoving::EAnimation::none);
}

TEST_F(StartMenuWindow, AClickThatReleasesTheMenuTakesItsWindowsAlong) {
    // Drops the fixture's reference to the menu from inside the menu's own click. It holds a
    // reference to the fixture's pointer, because a copy would itself keep the menu alive.
    class CReleasingHandler : public vanto::CObject, public IMenuItem::IHandler {
    public:
        explicit CReleasingHandler(P<CMenu>& menu) : m_menu(menu) {}
        void onItemDestroyed(IMenuItem&) override {}
        void onPrettyMenuItemClicked(IMenuItem&) override { m_menu = nullptr; }

    private:
        P<CMenu>& m_menu;
    };
    copyTask->setHandler(vanto::newObject<CReleasingHandler>(menu));
    // Fetched before the click, as menu is null afterwards; the destroy handler only compares it.
    wxWindow* const window = menu->getNativeWindow();
    bool gone = false;
    window->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events of child windows also travel up to this one, so the sender is compared,
        // and a hit once seen is kept.
        gone = gone || event.GetEventObject() == window;
        event.Skip();
    });
    const CInputLock input;
    wxUIActionSimulator simulator;
    simulator.MouseMove(onItem(*menu, *copyTask));
    ASSERT_TRUE(waitFor([&] { return menu->getHotItem() == copyTask; }));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return !menu; }));
    EXPECT_TRUE(waitFor([&] { return gone; })) << "the menu window is destroyed after the click";
    // dataGroup still holds its item, so the submenu can be asked although the menu is gone.
    EXPECT_FALSE(dataSubMenu().isVisible());
}

TEST_F(StartMenuWindow, ScreenshotOfTheMenuWithItsSubmenuOpen) {
    const CInputLock input;
    wxUIActionSimulator simulator;
    CSubMenuMoving& subMenu = dataSubMenu();
    simulator.MouseMove(onItem(*menu, *dataGroup));
    ASSERT_TRUE(waitFor([&] { return subMenu.isVisible(); }));
    ASSERT_TRUE(
        waitLonger([&] { return subMenu.getAnimation() == CSubMenuMoving::EAnimation::none; }));
    simulator.MouseMove(onItem(subMenu, *newDisc));
    ASSERT_TRUE(waitFor([&] { return subMenu.getHotItem() == newDisc; }));
    // Lets the hover's repaint finish before the picture is taken.
    yieldToEvents();
    const wxImage shot = captureWindow(*frame);
    saveScreenshot(shot, "menu-window-submenu");
    // The submenu's card is white where the page behind it is not.
    const wxPoint card = frame->ScreenToClient(
        wxPoint(subMenu.getScreenRect().left + 20, subMenu.getScreenRect().bottom - 4));
    // The point is 4 pixels above the submenu's lower edge, inside its 6 pixel margin, so no item
    // or highlight covers it.
    EXPECT_EQ(shot.GetRed(card.x, card.y), 255);
    EXPECT_EQ(shot.GetBlue(card.x, card.y), 255);
}

}  // namespace
