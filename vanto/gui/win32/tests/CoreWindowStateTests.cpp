/*
 * Checks the state a core window keeps beside its native window, from rectangle, control ids and
 * tooltip to drops, menu routing and painting. Many events are built by hand and given straight to
 * the native window's event handler, so their effects can be checked as soon as the call returns;
 * changes that the toolkit reports later need a round of event handling first. Small local classes
 * plug into the window as message handlers, a menu or a cursor of an unknown kind. The painting
 * tests read single pixels and compare them as colour strings, which keeps a failure readable.
 */
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/tooltip.h>

#include "vanto/gui/Font.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/Win32CoreMenu.h"
#include "vanto/gui/win32/tests/CoreWindowFixture.h"

// Geometry, state, tooltips, drops and painting of core windows.
namespace vanto::gui::win32 {
namespace {

using Lines = std::vector<std::string>;
using CoreWindowState = CoreWindowTest;

// The point must lie inside the image. The colour goes through the same formatter as in css(), so
// the two strings can be compared directly.
std::string pixelOf(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
        .GetAsString(wxC2S_CSS_SYNTAX)
        .ToStdString();
}

std::string css(int red, int green, int blue) {
    return wxColour(red, green, blue).GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

TEST_F(CoreWindowState, AnswersFromTheRectangleItSetAndHearsTheUsersChanges) {
    window->addRectListener(log.get());
    EXPECT_EQ(window->core().getRect(), (CRect{40, 30, 200, 150}));
    EXPECT_EQ(window->core().getClientRect(), (CRect{0, 0, 200, 150}));
    window->core().setSize(CSize{180, 120});
    window->core().setPosition(CPoint{44, 33});
    // Events caused by the window's own calls are let through before the check, so an echo from
    // the toolkit that was mistaken for a user's change would show in the log.
    testing::yieldToEvents();
    EXPECT_EQ(window->core().getRect(), (CRect{44, 33, 180, 120}));
    EXPECT_TRUE(log->entries.empty());
    // A change that did not come from the core window is the user's: it is taken over and told.
    window->native().SetSize(10, 12, 150, 90);
    testing::yieldToEvents();
    EXPECT_EQ(window->core().getRect(), (CRect{10, 12, 150, 90}));
    EXPECT_FALSE(log->entries.empty());
    window->removeRectListener(log.get());
}

TEST_F(CoreWindowState, KeepsAWidthBeyondWhatTheToolkitAllows) {
    window->addRectListener(log.get());
    window->core().setSize(CSize{40000, 300});
    // The toolkit may report a smaller width than was asked for. Such a report must not replace
    // the kept size or reach the listener.
    testing::yieldToEvents();
    EXPECT_EQ(window->core().getSize(), (CSize{40000, 300}));
    EXPECT_TRUE(log->entries.empty());
    window->removeRectListener(log.get());
}

// A cursor of no back end.
class CForeignCursor : public CObject, public virtual IMouseCursor {};

TEST_F(CoreWindowState, AFailedTakeOverLeavesNoHandlerOnTheWindow) {
    const P<CPlainWindow> plain = newObject<CPlainWindow>();
    plain->setMouseCursor(newObject<CForeignCursor>().get());
    // Adding the child to a realized parent creates its native window, and the foreign cursor
    // makes that fail partway with a cast error.
    EXPECT_THROW(root->addChild(plain.get(), nullptr), CCastError);
    EXPECT_FALSE(plain->hasCoreWindow());
    // The native window already exists when the cursor fails, and as the newest child it is the
    // last in the host's list.
    wxWindow* const made = host->GetChildren().back();
    EXPECT_EQ(CCoreWindow::findCoreWindow(made), nullptr);
    // A wx window with no pushed handler is its own event handler, so equality shows that the core
    // window's handler was taken off again.
    EXPECT_EQ(made->GetEventHandler(), made);
    // The portable window has no core window that could destroy this leftover, so the test does
    // it.
    made->Destroy();
    root->removeChild(plain.get());
}

TEST_F(CoreWindowState, ChildControlIdsStartAt1001) {
    const P<CPlainWindow> plain = newObject<CPlainWindow>();
    window->addChild(plain.get(), nullptr);
    EXPECT_EQ(plain->native().GetId(), 1001);
    // The parent hands out the ids: its first child took 1001, so the next free one is 1002.
    EXPECT_EQ(window->core().allocateControlId(), 1002);
    window->removeChild(plain.get());
}

TEST_F(CoreWindowState, ToolTipLinesAreUpdatedInPlaceAndRemovedByAnEmptyText) {
    window->setToolTipText(String(u"first line\nsecond line"));
    wxToolTip* const tip = window->native().GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTip(), "first line\nsecond line");
    window->setToolTipText(String(u"other"));
    // The same wxToolTip object must still be there, because a new text changes the existing tip
    // and does not replace it.
    EXPECT_EQ(window->native().GetToolTip(), tip);
    EXPECT_EQ(tip->GetTip(), "other");
    window->setToolTipText(String(u""));
    EXPECT_FALSE(window->core().hasToolTip());
}

TEST_F(CoreWindowState, DroppedFilesReachTheListenersAsUris) {
    window->addFileDropListener(log.get());
    // A listener alone does not make the window a drop target; accepting drops has to be switched
    // on.
    EXPECT_EQ(window->native().GetDropTarget(), nullptr);
    window->setAcceptsFileDrops(true);
    auto* const target = dynamic_cast<wxFileDropTarget*>(window->native().GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString names;
    names.Add("/tmp/disc image.iso");
    names.Add("/tmp/cover.png");
    // Calls the target as wx would at the end of a drag, with a point in client coordinates.
    EXPECT_TRUE(target->OnDropFiles(12, 20, names));
    // The client area is 200 wide, so x = 500 lies outside it. The drop is still accepted, but its
    // point is told as -1,-1.
    EXPECT_TRUE(target->OnDropFiles(500, 20, names));
    // Paths become file URIs, in which the space in the first name is written as %20.
    EXPECT_EQ(log->entries,
              (Lines{"drop 12,20 file:///tmp/disc%20image.iso file:///tmp/cover.png",
                     "drop -1,-1 file:///tmp/disc%20image.iso file:///tmp/cover.png"}));
    window->setAcceptsFileDrops(false);
    EXPECT_EQ(window->native().GetDropTarget(), nullptr);
}

// Swallows every left press of the window.
class CPressSwallower : public CObject, public virtual IWin32MessageHandler {
public:
    bool handleMessage(ICoreWindow&, wxEvent& event) override {
        // Returning true ends the handling before the core window sees the press; other events
        // pass on.
        return event.GetEventType() == wxEVT_LEFT_DOWN;
    }
};

TEST_F(CoreWindowState, MessageHandlersSeeEventsFirst) {
    window->addMouseButtonListener(log.get());
    const P<CPressSwallower> swallower = newObject<CPressSwallower>();
    window->core().addMessageHandler(swallower.get());
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(&window->native());
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(&window->native());
    window->native().GetEventHandler()->ProcessEvent(press);
    window->native().GetEventHandler()->ProcessEvent(release);
    // Only the press is missing. The click is told on the release, even though no press came
    // before it.
    EXPECT_EQ(log->entries, (Lines{"released 0", "clicked 0"}));
    EXPECT_TRUE(window->core().removeMessageHandler(swallower.get()));
    // The result tells whether the handler was registered, so a second removal gives false.
    EXPECT_FALSE(window->core().removeMessageHandler(swallower.get()));
}

TEST_F(CoreWindowState, MouseCrossListenersRegisterTheWindowForTracking) {
    window->addMouseCrossListener(log.get());
    window->core().setMouseInside(true);
    // Setting the same state again must not tell a second "entered".
    window->core().setMouseInside(true);
    // The pointer is elsewhere: the window system's work step corrects the state.
    simulator.MouseMove(screenOf(window->native(), CPoint{-30, -30}));
    step();
    windowSystem->doWork();
    EXPECT_EQ(log->entries, (Lines{"entered", "left"}));
    EXPECT_TRUE(window->removeMouseCrossListener(log.get()));
    EXPECT_FALSE(window->removeMouseCrossListener(log.get()));
    // With no cross listener left, neither this change nor the work step adds an entry, so the
    // count stays at two.
    window->core().setMouseInside(true);
    windowSystem->doWork();
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST_F(CoreWindowState, ADestroyedNativeWindowUnrealizesThePortableWindow) {
    const P<CPlainWindow> plain = addWindow(CRect{0, 0, 20, 20});
    ASSERT_TRUE(plain->hasCoreWindow());
    plain->native().Destroy();
    // wx destroys a child window at once, unlike a top-level window, so no events need to be
    // handled first.
    EXPECT_FALSE(plain->hasCoreWindow());
    // The portable window outlives its native one and still has to be taken out of the root.
    root->removeChild(plain.get());
}

// A menu of a menu bar that records the commands routed to it.
class CMenuRecorder : public CObject, public virtual IWin32CoreMenu {
public:
    // From here on the menu belongs to the bar. Deleting the bar in the destructor frees both, so
    // the menu must not be deleted on its own.
    CMenuRecorder() { bar->Append(menu, "File"); }
    ~CMenuRecorder() override { delete bar; }
    SMenuHandle getMenuHandle() override { return SMenuHandle{menu, nullptr}; }
    std::int32_t allocateCommandId(IMenuElement*) override { return 0; }
    bool releaseCommandId(IMenuElement*) override { return false; }
    void addChild(IBase*) override {}
    void removeChild(IBase*) override {}
    std::int32_t dispatchCommand(std::int32_t id) override {
        ids.push_back(id);
        return 1;
    }
    void setElementEnabled(IMenuElement*, bool) override {}
    void setElementChecked(IMenuElement*, bool) override {}
    void setElementText(IMenuElement*, const String&) override {}
    void setElementBitmap(IMenuElement*, IWin32Bitmap*) override {}
    void setElementCommandId(IMenuElement*, std::int32_t) override {}
    void refresh() override {}
    void setEnabled(bool) override {}
    void setText(const String&) override {}

    wxMenuBar* bar = new wxMenuBar;
    wxMenu* menu = new wxMenu;
    std::vector<std::int32_t> ids;
};

TEST_F(CoreWindowState, MenuCommandsAreRoutedOnlyAfterTheMenuWasOpened) {
    const P<CMenuRecorder> recorder = newObject<CMenuRecorder>();
    // The record links the wx menu to the recorder, so that an open event, which names only the wx
    // menu, can be traced back to it.
    windowSystem->addMenuRecord(recorder.get(), recorder->menu);
    const auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&window->native());
        window->native().GetEventHandler()->ProcessEvent(event);
    };
    const auto open = [this](wxMenu* menu) {
        wxMenuEvent event(wxEVT_MENU_OPEN, 0, menu);
        event.SetEventObject(&window->native());
        window->native().GetEventHandler()->ProcessEvent(event);
    };
    // No menu has been opened yet, so the command has nowhere to go.
    command(7);
    EXPECT_TRUE(recorder->ids.empty());
    open(recorder->menu);
    command(8);
    // One opening routes one command: 8 used it up, so 9 is not passed on.
    command(9);
    EXPECT_EQ(recorder->ids, (std::vector<std::int32_t>{8}));
    // A pop-up menu (in no menu bar) answers its own tracker: its opening routes nothing.
    wxMenu popup;
    windowSystem->addMenuRecord(recorder.get(), &popup);
    open(&popup);
    command(10);
    EXPECT_EQ(recorder->ids, (std::vector<std::int32_t>{8}));
    windowSystem->removeMenuRecord(recorder.get());
    // The recorder was entered twice, once for its menu and once for the pop-up, so it is also
    // removed twice, while both menus still exist.
    windowSystem->removeMenuRecord(recorder.get());
}

TEST_F(CoreWindowState, CursorTextAndMeasures) {
    window->setMouseCursor(windowSystem->getMouseCursor(11).get());
    EXPECT_TRUE(window->native().GetCursor().IsOk());
    // wx cursors share their data: the window shows the window system's cursor object.
    EXPECT_TRUE(window->native().GetCursor().IsSameAs(
        dynamic_cast<CMouseCursor*>(windowSystem->getMouseCursor(11).get())->getHandle()));
    window->setText(String(u"Verify written data"));
    EXPECT_EQ(window->core().getText().toStdString(), "Verify written data");
    const CSize shortText = window->core().measureText(String(u"Copy"), nullptr);
    const CSize longText = window->core().measureText(String(u"Copy the whole disc"), nullptr);
    EXPECT_GT(shortText.width, 0);
    EXPECT_GT(longText.width, shortText.width);
    // Both texts are a single line in the same font, so only the width may differ.
    EXPECT_EQ(longText.height, shortText.height);
    EXPECT_EQ(window->core().measureText(String(u""), nullptr).width, 0);
}

// Paints the window through a double buffer of the window system: a small status card.
class CCardPainter : public CObject, public virtual IWin32MessageHandler {
public:
    // Keeps a plain pointer, so the window system must outlive the painter.
    explicit CCardPainter(IWin32WindowSystem& windowSystem) : m_windowSystem(&windowSystem) {}

    bool handleMessage(ICoreWindow& core, wxEvent& event) override {
        // Events other than paint are left to the core window.
        if (event.GetEventType() != wxEVT_PAINT) {
            return false;
        }
        auto* const window = static_cast<wxWindow*>(event.GetEventObject());
        // A wx paint handler has to create a paint DC for its window; without it the area stays
        // marked as needing a repaint.
        wxPaintDC dc(window);
        const P<CDCDraw> target = newObject<CDCDraw>(dc, false);
        // The buffer is borrowed for this one paint. It is drawn on, copied to the window and only
        // then given back, since a returned buffer may be handed out again.
        const P<CDoubleBuffer> buffer = m_windowSystem->acquireDoubleBuffer(window, *target);
        paint(*buffer, core.getClientRect());
        buffer->flushTo(*target);
        m_windowSystem->releaseDoubleBuffer(buffer.get());
        ++paints;
        return true;
    }

    int paints = 0;

private:
    // Draws from back to front, so later shapes cover earlier ones. The text colour is also the
    // fill colour, which is why it is set before each fill.
    static void paint(IDraw& draw, const CRect& client) {
        const P<IFont> title =
            getFontFactory()->createFont(String(testing::kTestFontFamily), 12, 1, -1, 0, 0);
        const P<IFont> body =
            getFontFactory()->createFont(String(testing::kTestFontFamily), 10, 0, -1, 0, 0);
        draw.setTextColor(CColor::fromRGB(250, 251, 253));
        draw.fillRect(client);
        draw.setTextColor(CColor::fromRGB(43, 87, 151));
        draw.fillRect(CRect{0, 0, client.width, 34});
        draw.setFont(title.get());
        draw.setTextColor(CColor::fromRGB(255, 255, 255));
        draw.drawTextAligned(CRect{12, 0, client.width - 24, 34}, String(u"Disc copy"), 0.0, 0.5,
                             true);
        draw.setFont(body.get());
        draw.setTextColor(CColor::fromRGB(60, 64, 72));
        draw.drawText(CPoint{12, 48}, String(u"Source: DVD-ROM drive"));
        draw.drawText(CPoint{12, 68}, String(u"Target: disc image"));
        draw.setTextColor(CColor::fromRGB(220, 224, 230));
        draw.fillRect(CRect{12, 104, client.width - 24, 12});
        draw.setTextColor(CColor::fromRGB(76, 175, 80));
        // Multiplies before dividing, because 62 / 100 alone would be 0 in whole numbers. For a
        // width of 200 this is 176 * 62 / 100 = 109, so the bar covers x = 12 to 120 of a track
        // that ends at 187.
        draw.fillRect(CRect{12, 104, (client.width - 24) * 62 / 100, 12});
        draw.setOpacity(0.35);
        draw.setTextColor(CColor::fromRGB(43, 87, 151));
        draw.fillEllipse(CRect{client.width - 46, 44, 34, 34});
        // Opacity stays set until it is changed, so without this the rest of the card would be
        // translucent too.
        draw.setOpacity(1.0);
        draw.setTextColor(CColor::fromRGB(250, 251, 253));
        // Shares its centre with the larger disc, at client.width - 29 and 61, and so turns it
        // into a ring.
        draw.fillEllipse(CRect{client.width - 34, 56, 10, 10});
        draw.setTextColor(CColor::fromRGB(60, 64, 72));
        draw.drawTextAligned(CRect{12, 122, client.width - 24, 22}, String(u"62 %"), 1.0, 0.5,
                             true);
    }

    IWin32WindowSystem* m_windowSystem;
};

TEST_F(CoreWindowState, PaintsThroughADoubleBuffer) {
    const P<CCardPainter> painter = newObject<CCardPainter>(*windowSystem);
    // The window holds the painter through a strong registration, and the test does not remove it.
    window->core().addMessageHandlerStrong(painter.get());
    window->setBackgroundColor(CColor::fromRGB(250, 251, 253));
    // Brings the frame to the front before its picture is taken.
    frame->Raise();
    window->repaintNow(nullptr, true);
    const wxImage shot = testing::captureWindow(window->native());
    testing::saveScreenshot(shot, "core-window-double-buffer");
    // The display may ask for further paints of its own, so the exact number is left open.
    EXPECT_GT(painter->paints, 0);
    const wxPoint origin(0, 0);
    // Title bar, body and the progress bar came through the buffer.
    EXPECT_EQ(pixelOf(shot, origin.x + 2, origin.y + 2), css(43, 87, 151));
    // This point lies right of the text, below the ring, which ends at y = 78, and above the bar,
    // which starts at 104.
    EXPECT_EQ(pixelOf(shot, origin.x + 190, origin.y + 90), css(250, 251, 253));
    EXPECT_EQ(pixelOf(shot, origin.x + 14, origin.y + 108), css(76, 175, 80));
    // Past the filled part, which ends at x = 120, but still on the track.
    EXPECT_EQ(pixelOf(shot, origin.x + 184, origin.y + 108), css(220, 224, 230));
    // However often the window was painted, one pooled buffer served it.
    EXPECT_EQ(windowSystem->getPooledBuffers().size(), 1u);
}

TEST_F(CoreWindowState, ErasesItsClientAreaInItsBackgroundColour) {
    const auto erase = [this] {
        // Larger than the client area of 200 by 150 and cleared to white, so that erasing too far
        // would show.
        wxBitmap bitmap(240, 180, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxEraseEvent event(window->native().GetId(), &dc);
        event.SetEventObject(&window->native());
        const bool handled = window->native().GetEventHandler()->ProcessEvent(event);
        // The bitmap has to be released from the DC before it is converted to an image.
        dc.SelectObject(wxNullBitmap);
        // An unhandled erase event would fall back to the toolkit's own erasing.
        EXPECT_TRUE(handled);
        return bitmap.ConvertToImage();
    };
    window->setBackgroundColor(CColor::fromRGB(200, 40, 60));
    const wxImage coloured = erase();
    EXPECT_EQ(pixelOf(coloured, 0, 0), css(200, 40, 60));
    // The last pixel inside is 199,149. The two checks after it take the first column and the
    // first row outside, which must still be white.
    EXPECT_EQ(pixelOf(coloured, 199, 149), css(200, 40, 60));
    EXPECT_EQ(pixelOf(coloured, 200, 149), css(255, 255, 255));
    EXPECT_EQ(pixelOf(coloured, 199, 150), css(255, 255, 255));
    // Without a colour the window's own background applies.
    window->resetBackgroundColor();
    const wxColour own = window->native().GetBackgroundColour();
    EXPECT_EQ(pixelOf(erase(), 100, 100), css(own.Red(), own.Green(), own.Blue()));
}

}  // namespace
}  // namespace vanto::gui::win32
