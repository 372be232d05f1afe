/*
 * Checks the menu peers in two ways: by reading native menus straight from the handles of realized
 * element trees, and by working open menus with real mouse and key input. The display tests build
 * a CMenuScene, show it and wait for it to be on screen before they touch anything. A menu opened
 * from the bar lets the test go on polling, but trackPopup returns only when the pop-up has
 * closed, so its input has to come from a CMenuDriver created before the call. Counters on the
 * elements and the returned command tell which item was chosen.
 */
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/win32/CoreMenu.h"
#include "vanto/gui/win32/MenuHandle.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/ModalDialogDriver.h"
#include "vanto/gui/win32/tests/TestMenus.h"
#include "vanto/gui/win32/tests/TestPaintedControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;
using EKind = CTestMenuElement::EKind;

// Asks the element's core menu for the handle on each call. The tests use it only after the tree
// was realized or its window shown.
SMenuHandle handleOf(const CTestMenuElement& menu) {
    return interfaceCast<IWin32CoreMenu>(menu.getCoreMenu().get())->getMenuHandle();
}

// Dereferences the handle's menu field, so it is for pop-ups and sub-menus; tests of a window menu
// read the bar field instead.
wxMenu& nativeMenuOf(const CTestMenuElement& menu) {
    return *handleOf(menu).menu;
}

// --- without windows: ids, enable memory and the shown entries

TEST(MenuPeerTest, CommandIdsComeFromTheRootAndAreNeverHandedOutTwice) {
    // The root is realized while still empty, so every item here is added to a live menu and takes
    // its id at that moment: Copy 1000, Erase 1001, Eject 1002. The "More" entry uses up none of
    // these numbers, or Eject would be 1003.
    const auto root = newObject<CTestMenuElement>(EKind::popup, "Disc");
    root->realize(*testWindowSystem());
    const auto copy = root->add(EKind::item, "Copy disc", 11);
    const auto erase = root->add(EKind::item, "Erase disc", 12);
    const auto more = root->add(EKind::subMenu, "More");
    const auto eject = more->add(EKind::item, "Eject", 13);
    EXPECT_EQ(menuhandle::getId(handleOf(*root), 0), 1000);
    EXPECT_EQ(menuhandle::getId(handleOf(*root), 1), 1001);
    // A sub-menu's items take their ids from the root.
    EXPECT_EQ(menuhandle::getId(handleOf(*more), 0), 1002);
    // With Copy gone the root lists Erase, More and Verify, so Verify is at position 2. It gets
    // 1003 and not the released 1000; a reused id could make a late command for the old item
    // activate the new one.
    root->remove(copy.get());
    const auto verify = root->add(EKind::item, "Verify disc", 14);
    EXPECT_EQ(menuhandle::getCount(handleOf(*root)), 3);
    EXPECT_EQ(menuhandle::getId(handleOf(*root), 2), 1003);

    auto* const peer = interfaceCast<IWin32CoreMenu>(root->getCoreMenu().get());
    // dispatchCommand takes the native id and answers the command the element was created with.
    // The root's peer also resolves ids that belong to its sub-menu: 1002 activates Eject and
    // gives 13. An id without an item gives 0 and activates nothing.
    EXPECT_EQ(peer->dispatchCommand(1003), 14);
    EXPECT_EQ(peer->dispatchCommand(1002), 13);
    EXPECT_EQ(peer->dispatchCommand(1000), 0);  // released with its item
    EXPECT_EQ(copy->activations, 0);
    EXPECT_EQ(eject->activations, 1);
    EXPECT_EQ(verify->activations, 1);
    EXPECT_EQ(erase->activations, 0);
}

// Two states are kept apart: what an element was last told, and what the bar shows, which is
// disabled for every entry while the root is. In the first case B goes from disabled to enabled
// behind the disabled root and shows enabled once the root is back; in the second it was never
// enabled and must stay disabled, so enabling the root may not simply enable everything.
TEST(MenuPeerTest, ADisabledRootRemembersWhichEntriesToEnableAgain) {
    struct Case {
        const char* name;
        bool enableBWhileDisabled;
        bool bEndsEnabled;
    };
    const Case cases[] = {{"B enabled meanwhile", true, true}, {"B left alone", false, false}};
    for (const Case& c : cases) {
        const auto root = newObject<CTestMenuElement>(EKind::windowMenu, "Menu bar");
        const auto a = root->add(EKind::subMenu, "Disc");
        const auto b = root->add(EKind::subMenu, "Tools");
        b->setEnabled(false);
        root->realize(*testWindowSystem());
        const SMenuHandle bar = handleOf(*root);
        // A window menu is realized as a bar. The checks below all read through this handle, so
        // the test ends here without one.
        ASSERT_NE(bar.bar, nullptr);
        EXPECT_TRUE(menuhandle::isEnabled(bar, 0)) << c.name;
        EXPECT_FALSE(menuhandle::isEnabled(bar, 1)) << c.name;

        root->setEnabled(false);
        EXPECT_FALSE(menuhandle::isEnabled(bar, 0)) << c.name;
        EXPECT_FALSE(menuhandle::isEnabled(bar, 1)) << c.name;
        if (c.enableBWhileDisabled) {
            b->setEnabled(true);
            // Only remembered while the root is disabled.
            EXPECT_FALSE(menuhandle::isEnabled(bar, 1)) << c.name;
        }
        // An entry added meanwhile shows disabled and comes back with the root.
        const auto help = root->add(EKind::subMenu, "Help");
        // Help comes after Disc and Tools and therefore has index 2.
        EXPECT_FALSE(menuhandle::isEnabled(bar, 2)) << c.name;
        root->setEnabled(true);
        EXPECT_TRUE(menuhandle::isEnabled(bar, 0)) << c.name;
        EXPECT_EQ(menuhandle::isEnabled(bar, 1), c.bEndsEnabled) << c.name;
        EXPECT_TRUE(menuhandle::isEnabled(bar, 2)) << c.name;
        EXPECT_EQ(menuhandle::getText(bar, 2), "Help") << c.name;
    }
}

TEST(MenuPeerTest, EntriesShowTheirElementsTextCheckAndPicture) {
    const auto root = newObject<CTestMenuElement>(EKind::popup, "Track");
    const auto burn = root->add(EKind::item, "Burn & verify");
    // The separator takes a position of its own, which makes four entries, with the check item at
    // 2 and the picture at 3.
    root->add(EKind::separator, "");
    const auto cdText = root->add(EKind::item, "Write CD-Text");
    cdText->setChecked(true);
    const auto cover = root->add(EKind::item, "Cover");
    cover->setImage(newDiscIcon(16));
    root->realize(*testWindowSystem());
    wxMenu& menu = nativeMenuOf(*root);
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);

    // An ampersand is shown, never a mnemonic mark.
    wxMenuItem* const first = menu.FindItemByPosition(0);
    // The native label holds the ampersand doubled, because a single one would mark the next
    // character as mnemonic. GetItemLabelText undoes the doubling and gives the element's text
    // back.
    EXPECT_EQ(first->GetItemLabel(), "Burn && verify");
    EXPECT_EQ(first->GetItemLabelText(), "Burn & verify");
    EXPECT_TRUE(menu.FindItemByPosition(1)->IsSeparator());
    EXPECT_TRUE(menu.FindItemByPosition(2)->IsChecked());
    EXPECT_TRUE(menu.FindItemByPosition(3)->GetBitmap().IsOk());

    // Changes keep the id and the picture.
    const int coverId = menu.FindItemByPosition(3)->GetId();
    // A new text must reach the existing entry: an id that changed here would no longer match the
    // one that dispatchCommand looks up.
    cover->setText("Cover picture");
    EXPECT_EQ(menu.FindItemByPosition(3)->GetItemLabelText(), "Cover picture");
    EXPECT_TRUE(menu.FindItemByPosition(3)->GetBitmap().IsOk());
    EXPECT_EQ(menu.FindItemByPosition(3)->GetId(), coverId);
    // GTK toggles a check item that is chosen; the element's state is shown again after its
    // command ran.
    auto* const peer = interfaceCast<IWin32CoreMenu>(root->getCoreMenu().get());
    // Unchecking the native item by hand plays GTK's toggle. The element still counts as checked,
    // so after the dispatch the item has to read checked again.
    menu.FindItemByPosition(2)->Check(false);
    peer->dispatchCommand(menu.FindItemByPosition(2)->GetId());
    EXPECT_EQ(cdText->activations, 1);
    EXPECT_TRUE(menu.FindItemByPosition(2)->IsChecked());
    cdText->setChecked(false);
    EXPECT_FALSE(menu.FindItemByPosition(2)->IsChecked());
    burn->setEnabled(false);
    EXPECT_FALSE(menu.FindItemByPosition(0)->IsEnabled());

    // An element the menu does not list changes nothing.
    const auto stranger = newObject<CTestMenuElement>(EKind::item, "Elsewhere");
    // The peer is called directly with an element that was never added, so it has to look the
    // element up and leave every entry as it is when there is no match.
    peer->setElementChecked(stranger.get(), true);
    peer->setElementText(stranger.get(), "Changed");
    EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabelText(), "Burn & verify");
    EXPECT_FALSE(menu.FindItemByPosition(2)->IsChecked());
}

// --- on the display

// Runs actions from a timer while a toolkit menu runs its own loop: each waits until the menu
// it names is on screen.
class CMenuDriver : public wxTimer {
public:
    using Step = std::function<bool()>;
    // The timer starts at once and ticks every 60 ms, also inside the menu's own loop. Steps
    // capture locals by reference, so those have to be declared before the driver and outlive it.
    explicit CMenuDriver(std::vector<Step> steps) : m_steps(std::move(steps)) { Start(60); }
    ~CMenuDriver() override { Stop(); }
    void Notify() override {
        // At most one step runs per tick. A step that returns false is tried again on the next
        // tick, one that returns true hands over to its successor; the index is compared first so
        // that nothing is read past the last step.
        if (m_next < m_steps.size() && m_steps[m_next]()) {
            ++m_next;
        }
        if (m_next == m_steps.size()) {
            Stop();
        }
    }
    bool finished() const { return m_next == m_steps.size(); }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

// The native widget may not exist yet, hence the null test; a mapped widget means that the menu is
// open.
bool shown(const wxMenu& menu) {
    return menu.m_menu && gtk_widget_get_mapped(menu.m_menu);
}

// The screen's pixels of the rectangle.
wxImage captureScreen(const wxRect& rect) {
    // Reading from the root window gives what is really on the display, including several windows
    // at once, where a capture of one window would miss the pop-up or the frame.
    GdkPixbuf* const pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x,
                                                         rect.y, rect.width, rect.height);
    // The pixels are not cleared first since the loop writes each of them. If the display cannot
    // be read, the image has the requested size but nothing was copied into it.
    wxImage image(rect.width, rect.height, false);
    if (!pixbuf) {
        return image;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* const pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // Rows are stepped by the stride because they can be padded: ten pixels of three
            // channels are 30 bytes, while the row may occupy 32. The channel count steps over an
            // alpha byte where there is one.
            const guchar* const p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    // The pixbuf belongs to the caller, and the pixels pointer is valid only until this release.
    g_object_unref(pixbuf);
    return image;
}

// Goes up to the toplevel because an open menu sits in a pop-up window of its own; the origin is
// in screen coordinates. The widget must be realized, or there is no window to ask.
wxRect screenRectOf(GtkWidget* widget) {
    GdkWindow* const window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

// The tracks of an audio disc, one per line.
class CTrackListPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    void paint(ICanvasWindow& window, IDraw& draw) override {
        const CSize size = window.getSize();
        draw.setTextColor(CColor::fromRGB(0xFF, 0xFF, 0xFF));
        draw.fillRect(CRect{0, 0, size.width, size.height});
        const char* const titles[] = {"Harbour Lights",  "Slow Tide",     "Paper Lanterns",
                                      "North Road",      "Evening Ferry", "Glass Orchard",
                                      "Last Train Home", "Quiet Hours",   "Salt and Cedar"};
        // The row count has to match the titles. Rows are 24 high, so row 1 covers y 24 to 47 and
        // its text starts at 28. The band is filled before the texts so that it lies beneath them.
        // The seconds run from 12 to 52 in row 8 and stay below 60.
        for (int row = 0; row < 9; ++row) {
            const std::int32_t y = row * 24;
            if (row == 1) {
                draw.setTextColor(CColor::fromRGB(0xDC, 0xE8, 0xF8));
                draw.fillRect(CRect{0, y, size.width, 24});
            }
            draw.setTextColor(CColor::fromRGB(0x20, 0x24, 0x2A));
            draw.drawText(CPoint{10, y + 4}, String::fromUTF8Bytes(std::to_string(row + 1)));
            draw.drawText(CPoint{40, y + 4}, titles[row]);
            draw.drawText(CPoint{size.width - 50, y + 4},
                          String::fromUTF8Bytes("3:" + std::to_string(12 + row * 5)));
        }
    }
    // Nothing to do, since paint fills the whole area itself.
    void paintBackground(ICanvasWindow&, IDraw&) override {}
};

// A disc project window with a menu bar and a track list to pop a menu up on.
class CMenuScene {
public:
    CMenuScene() {
        frame = newObject<CFrameWindow>(0, "Audio disc", nullptr, nullptr, true, 0,
                                        testWindowSystem().get());
        frame->setLayout(newObject<CGrowLayout>(0));
        list = newTestCanvas(newObject<CTrackListPainter>().get(), true);
        frame->addChild(list.get(), nullptr);
        list->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0));

        bar = newObject<CTestMenuElement>(EKind::windowMenu, "");
        disc = bar->add(EKind::subMenu, "Disc");
        burn = disc->add(EKind::item, "Burn & verify", 1);
        erase = disc->add(EKind::item, "Erase disc", 2);
        disc->add(EKind::separator, "");
        eject = disc->add(EKind::item, "Eject", 3);
        help = bar->add(EKind::subMenu, "Help");
        help->add(EKind::item, "About", 4);
        // The bar reaches the native side through the frame, while the pop-up belongs to no window
        // and is realized by hand below.
        frame->setWindowMenu(bar.get());

        popup = newObject<CTestMenuElement>(EKind::popup, "Track");
        play = popup->add(EKind::item, "Play track", 21);
        rename = popup->add(EKind::item, "Rename track", 22);
        popup->add(EKind::separator, "");
        cdText = popup->add(EKind::item, "Write CD-Text", 23);
        cdText->setChecked(true);
        remove = popup->add(EKind::item, "Remove from the disc", 24);
        popup->realize(*testWindowSystem());
    }
    // The pop-up is undone separately, as it was realized separately. Events are drained last, so
    // that what hiding the frame has queued is handled before the next test starts.
    ~CMenuScene() {
        popup->unrealize();
        frame->setVisible(false);
        frame->unrealize();
        yieldToEvents();
    }
    // Answers false if the frame does not appear in time. Callers assert on it, because clicks
    // aimed at screen positions need the window to be there.
    bool show() {
        const SLayoutSize request{420, 240, true, true};
        frame->fitToContent(kPreferredSize, &request);
        frame->setPosition(CPoint{40, 40});
        frame->setVisible(true);
        return waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); });
    }

    P<CFrameWindow> frame;
    P<CCanvasWindow> list;
    P<CTestMenuElement> bar, disc, burn, erase, eject, help;
    P<CTestMenuElement> popup, play, rename, cdText, remove;
};

TEST(MenuPeerTest, AMenuBarCommandActivatesItsItem) {
    // Declared before the scene and so released after it: the lock is held until the window is
    // gone.
    const CInputLock input;
    CMenuScene scene;
    ASSERT_TRUE(scene.show());
    auto* const frame = wxDynamicCast(nativeOf(*scene.frame), wxFrame);
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar(), handleOf(*scene.bar).bar);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabelText(0), "Disc");
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabelText(1), "Help");

    wxMenu& disc = nativeMenuOf(*scene.disc);
    wxUIActionSimulator sim;
    // m_owner is the widget of the "Disc" entry in the bar, the one to click to open this menu.
    sim.MouseMove(screenCentreOf(disc.m_owner));
    yieldToEvents();
    sim.MouseClick();
    ASSERT_TRUE(waitFor([&disc] { return shown(disc); })) << "the Disc menu did not open";
    // Six rounds of 30 ms give the open menu about 180 ms with its events handled before it is
    // clicked.
    for (int i = 0; i < 6; ++i) {
        wxMilliSleep(30);
        yieldToEvents();
    }
    sim.MouseMove(screenCentreOf(disc.FindItemByPosition(1)->GetMenuItem()));
    yieldToEvents();
    sim.MouseClick();
    ASSERT_TRUE(waitFor([&scene] { return scene.erase->activations > 0; }));
    // One more round of events, so that a second activation still in the queue would be counted
    // before the check for exactly one.
    yieldToEvents();
    EXPECT_EQ(scene.erase->activations, 1);
    EXPECT_EQ(scene.burn->activations, 0);
    EXPECT_EQ(scene.eject->activations, 0);
}

TEST(MenuPeerTest, APopUpAnswersTheChosenCommandOrNothingOnEscape) {
    const CInputLock input;
    CMenuScene scene;
    ASSERT_TRUE(scene.show());
    auto* const popup = interfaceCast<ICorePopupMenu>(scene.popup->getCoreMenu().get());
    wxMenu& menu = nativeMenuOf(*scene.popup);
    wxUIActionSimulator sim;

    // Escape closes it without a choice.
    {
        // The first step holds the driver back until the menu is mapped, so that Escape goes to
        // the menu and not to the window below. Together with finished(), the 0 then shows a
        // closed menu and not one that never opened.
        CMenuDriver driver({[&menu] { return shown(menu); },
                            [&sim] {
                                sim.Char(WXK_ESCAPE);
                                return true;
                            }});
        EXPECT_EQ(popup->trackPopup(scene.list.get(), CPoint{60, 30}), 0);
        EXPECT_TRUE(driver.finished());
    }
    EXPECT_EQ(scene.play->activations + scene.rename->activations + scene.remove->activations, 0);
    // GTK lets the next pop-up take the pointer once the last one's key release is through.
    for (int i = 0; i < 10; ++i) {
        wxMilliSleep(30);
        yieldToEvents();
    }

    // A click answers the item's command; the window's menu bar hears nothing of it.
    {
        // The second step is false for counts 1 to 4 and true at 5, which leaves the menu open for
        // about 300 ms before it is captured and clicked.
        int settle = 0;
        CMenuDriver driver(
            {[&menu] { return shown(menu); }, [&settle] { return ++settle > 4; },
             [&menu, &scene] {
                 // The open menu bar above and the pop-up over the track list, as the user sees
                 // them.
                 const wxRect frameRect = nativeOf(*scene.frame)->GetScreenRect();
                 const wxRect menuRect = screenRectOf(menu.m_menu);
                 saveScreenshot(captureScreen(frameRect.Union(menuRect).Inflate(2)), "peer-menu");
                 return true;
             },
             [&sim, &menu] {
                 sim.MouseMove(screenCentreOf(menu.FindItemByPosition(1)->GetMenuItem()));
                 // The pointer's move is handled before the press, so that the menu already has
                 // the item under it selected.
                 yieldToEvents();
                 sim.MouseClick();
                 return true;
             }});
        // Position 1 is "Rename track", created with command 22. The choice is both returned and
        // activated on the element, exactly once.
        EXPECT_EQ(popup->trackPopup(scene.list.get(), CPoint{120, 36}), 22);
        EXPECT_TRUE(driver.finished());
    }
    EXPECT_EQ(scene.rename->activations, 1);
    EXPECT_EQ(scene.play->activations, 0);
    EXPECT_EQ(scene.erase->activations, 0);
}

}  // namespace
}  // namespace vanto::gui::win32
