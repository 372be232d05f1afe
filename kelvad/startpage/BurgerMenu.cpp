/*
 * Runs the slide-in menu in a borderless frame laid over the main window's client area. The
 * constructor takes a picture of that area before the frame exists, then builds the canvas, the
 * view and the animation. Open and Close start a run of the animation and handle events until it
 * ends. Meanwhile the timer's ticks either drop the composite, so that the next paint mixes a new
 * one from snapshot and backdrop, or move the view. Keys, clicks and focus loss close the menu
 * only while m_listening is set, which is between the two runs.
 */
#include "kelvad/startpage/BurgerMenu.h"

#include <utility>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include "kelvad/controls/SkinLookups.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/win32/ScreenPixels.h"

namespace {

// An invalid bitmap stands for a picture that is missing or can't be converted; PaintFrame tests
// for it and then paints the snapshot without the backdrop.
wxBitmap skinPicture(const char16_t* name) {
    const vanto::P<vanto::gui::IImage> image = skinlookup::skinImage(name);
    if (!image) {
        return {};
    }
    try {
        return wxBitmap(toWxImage(*image));
    } catch (const vanto::CException&) {
        return {};
    }
}

vanto::P<IMasterBackground> backdropOf(const wxBitmap& picture, wxWindow* window) {
    const vanto::P<vanto::gui::CRGBAImage> image =
        fromWxImage(picture.ConvertToImage(), vanto::gui::CRGBAPixelFormat::bgra32());
    return makeMasterBackground(image.get(), window);
}

}  // namespace

CBurgerMenu::CBurgerMenu(wxWindow* mainWindow, std::unique_ptr<IBurgerMenuContent> content)
    : m_mainWindow(mainWindow), m_content(std::move(content)), m_animation(SBurgerPanel{}) {
    const wxRect client(mainWindow->GetClientAreaOrigin(), mainWindow->GetClientSize());
    m_backdropPicture = skinPicture(u"burgermenu_background");
    CaptureMainWindow(client);

    m_frame =
        new wxFrame(mainWindow, wxID_ANY, wxEmptyString, mainWindow->ClientToScreen(wxPoint(0, 0)),
                    client.GetSize(), wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
    // The frame's one child fills it (a frame sizes its only child so): it shows the picture
    // and holds the panel.
    m_canvas = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), client.GetSize(),
                            wxBORDER_NONE | wxWANTS_CHARS);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &CBurgerMenu::OnPaint, this);
    m_canvas->Bind(wxEVT_KEY_UP, &CBurgerMenu::OnKeyUp, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, &CBurgerMenu::OnFrameClick, this);
    m_frame->Bind(wxEVT_ACTIVATE, &CBurgerMenu::OnActivate, this);
    m_frame->Bind(wxEVT_CLOSE_WINDOW, &CBurgerMenu::OnFrameClose, this);
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });

    m_view = m_content ? m_content->CreateView(m_canvas) : nullptr;
    const int dpi = mainWindow->GetDPI().GetWidth() > 0 ? mainWindow->GetDPI().GetWidth() : 96;
    // Left and top are 0 because the frame itself starts at the client area's corner. A client
    // width of 1200 at 96 DPI gives a panel 300 wide with its top at 48.
    SBurgerPanel panel = BurgerPanelFor(0, 0, client.GetWidth(), dpi);
    if (m_view != nullptr) {
        panel.height = m_content->GetPreferredHeight(panel.width);
        m_content->SetViewBounds(wxRect(panel.left, panel.top, panel.width, panel.height));
        // Key events don't travel up to the parent window, and Open gives the focus to the view,
        // so the canvas's handler alone wouldn't see them.
        m_view->Bind(wxEVT_KEY_UP, &CBurgerMenu::OnKeyUp, this);
        m_content->SetPanelImage(skinlookup::skinImage(u"burgermenu_leftmenu"));
        m_backdrop = backdropOf(m_snapshot, m_canvas);
        m_content->SetBackdrop(m_backdrop);
    }
    m_animation = CBurgerMenuAnimation(panel);
}

// The flag goes false first, so actions still queued by Later do nothing. The main window is
// enabled again in case the menu goes while it is open; the weak reference is null if that window
// is already gone.
CBurgerMenu::~CBurgerMenu() {
    *m_alive = false;
    m_timer.Stop();
    if (m_mainWindow) {
        m_mainWindow->Enable(true);
    }
    if (m_frame != nullptr) {
        // The frame goes at idle time: nothing it receives until then reaches this object.
        m_canvas->Unbind(wxEVT_PAINT, &CBurgerMenu::OnPaint, this);
        m_canvas->Unbind(wxEVT_KEY_UP, &CBurgerMenu::OnKeyUp, this);
        m_canvas->Unbind(wxEVT_LEFT_DOWN, &CBurgerMenu::OnFrameClick, this);
        m_frame->Unbind(wxEVT_ACTIVATE, &CBurgerMenu::OnActivate, this);
        m_frame->Unbind(wxEVT_CLOSE_WINDOW, &CBurgerMenu::OnFrameClose, this);
        if (m_view != nullptr) {
            m_view->Unbind(wxEVT_KEY_UP, &CBurgerMenu::OnKeyUp, this);
        }
        m_frame->Hide();
        m_frame->Destroy();
    }
}

void CBurgerMenu::OnPaint(wxPaintEvent&) {
    PaintFrame();
}

// A close request for the frame becomes the menu's own close, with its animation and command. It
// is deferred so that the animation's event handling doesn't run inside the close event.
void CBurgerMenu::OnFrameClose(wxCloseEvent& event) {
    if (IsOpen()) {
        event.Veto();
        Later([this] { CloseFromTrigger(); });
    }
}

void CBurgerMenu::CaptureMainWindow(const wxRect& client) {
    m_snapshot = wxBitmap(std::max(1, client.GetWidth()), std::max(1, client.GetHeight()), 24);
    // What the display shows of the client area, with the windows over it: GTK cannot read a
    // window's own surface back.
    m_mainWindow->Update();
    const wxPoint origin = m_mainWindow->ClientToScreen(wxPoint(0, 0));
    const wxImage shown = vanto::gui::win32::readScreenPixels(wxRect(origin, client.GetSize()));
    wxMemoryDC memory(m_snapshot);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    if (shown.IsOk()) {
        // A client area that starts left of or above the screen's origin has its picture moved in:
        // with origin.x at -30 it is drawn at 30, and the strip before it stays white.
        memory.DrawBitmap(wxBitmap(shown), std::max(0, -origin.x), std::max(0, -origin.y));
    }
}

bool CBurgerMenu::IsOpen() const {
    return m_frame != nullptr && m_frame->IsShown();
}

void CBurgerMenu::Open() {
    if (IsOpen() || m_view == nullptr) {
        return;
    }
    m_mainWindow->Enable(false);
    m_animation.BeginOpen();
    // The view goes to its start, one panel width left of its open place, before the frame shows;
    // otherwise it could flash up where it last stood.
    PlaceView();
    m_composite = wxBitmap();
    m_frame->Show();
    RunAnimation();
    m_listening = true;
    m_frame->Raise();
    m_view->SetFocus();
}

void CBurgerMenu::Close(bool postCloseCommand) {
    if (!IsOpen() || m_closing) {
        return;
    }
    // RunAnimation dispatches events, so a second Close can arrive during the first; this flag
    // turns it away.
    m_closing = true;
    m_listening = false;
    m_animation.BeginClose();
    m_content->MoveView(m_animation.GetPanel().left, m_animation.GetPanel().top);
    RunAnimation();
    m_frame->Hide();
    if (m_content) {
        m_content->ResetView();
    }
    m_closing = false;
    // Tested after the animation, since events handled during it may have destroyed the window.
    // The command is queued, so its handler doesn't run inside this call.
    if (m_mainWindow) {
        m_mainWindow->Enable(true);
        if (postCloseCommand) {
            wxQueueEvent(m_mainWindow.get(), new wxCommandEvent(wxEVT_MENU, kCloseMenusCommand));
        }
    }
}

// Blocks until OnTick stops the timer, so BeginOpen or BeginClose must come first. Dispatch is
// called only with an event pending, as it would wait otherwise; the short sleep keeps the loop
// from using a whole processor core.
void CBurgerMenu::RunAnimation() {
    m_timer.Start(kBurgerTickMilliseconds);
    // Events of the thread go on while the animation runs, the timer's ticks among them.
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    while (m_timer.IsRunning()) {
        if (loop != nullptr) {
            while (loop->Pending()) {
                loop->Dispatch();
            }
            loop->ProcessIdle();
        } else {
            wxTheApp->Yield(true);
        }
        wxMilliSleep(1);
    }
}

void CBurgerMenu::OnTick() {
    const SBurgerTick tick = m_animation.Tick();
    if (tick.stopped) {
        m_timer.Stop();
    }
    if (tick.repaintFrame) {
        m_composite = wxBitmap();
        m_canvas->Refresh(false);
    }
    if (tick.placePanel) {
        PlaceView();
    }
}

void CBurgerMenu::PlaceView() {
    m_content->MoveView(m_animation.GetX(), m_animation.GetPanel().top);
    m_view->Refresh(false);
    m_view->Update();
}

void CBurgerMenu::PaintFrame() {
    wxAutoBufferedPaintDC dc(m_canvas);
    if (!m_composite.IsOk()) {
        const wxSize size = m_canvas->GetClientSize();
        m_composite = wxBitmap(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()), 24);
        {
            // The inner block ends before the composite is used again: the memory DC has to
            // release the bitmap before it is converted or drawn elsewhere.
            wxMemoryDC memory(m_composite);
            memory.DrawBitmap(m_snapshot, 0, 0);
            const double alpha = m_animation.GetAlpha();
            if (alpha > 0.001 && m_backdropPicture.IsOk()) {
                wxGCDC gc(memory);
                wxGraphicsContext* const context = gc.GetGraphicsContext();
                context->BeginLayer(alpha);
                context->DrawBitmap(m_backdropPicture, 0, 0, size.GetWidth(), size.GetHeight());
                context->EndLayer();
            }
        }
        if (m_content && m_view != nullptr) {
            // The view draws this backdrop behind its panel, so it has to follow the new
            // composite, or the panel would show an older opacity than the canvas around it.
            m_backdrop = backdropOf(m_composite, m_canvas);
            m_content->SetBackdrop(m_backdrop);
            m_view->Refresh(false);
        }
    }
    dc.DrawBitmap(m_composite, 0, 0);
}

void CBurgerMenu::OnKeyUp(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // The numpad Enter has a key code of its own and is mapped to 13 for the check; Escape and
    // Backspace already arrive as 27 and 8.
    const int code = key == WXK_RETURN || key == WXK_NUMPAD_ENTER ? 13 : key;
    if (m_listening && ClosesBurgerOnKeyUp(code, IsAnimating())) {
        CloseFromTrigger();
        return;
    }
    event.Skip();
}

void CBurgerMenu::OnFrameClick(wxMouseEvent& event) {
    if (m_listening) {
        CloseFromTrigger();
        return;
    }
    event.Skip();
}

void CBurgerMenu::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (!m_listening || event.GetActive()) {
        return;
    }
    // The focus settles after the activation change: look once it has.
    Later([this] {
        if (!m_listening) {
            return;
        }
        const wxWindow* focus = wxWindow::FindFocus();
        bool frameHasFocus = false;
        bool mainHasFocus = false;
        try {
            // The frame's parent is the main window, so focus inside the menu sets both flags.
            // When no window of the program has the focus the loop doesn't run, both stay false
            // and the menu closes.
            for (const wxWindow* w = focus; w != nullptr; w = w->GetParent()) {
                frameHasFocus = frameHasFocus || w == m_frame;
                mainHasFocus = mainHasFocus || w == m_mainWindow.get();
            }
        } catch (...) {
            mainHasFocus = false;
        }
        if (ClosesBurgerOnFocus(frameHasFocus, mainHasFocus)) {
            CloseFromTrigger();
        }
    });
}

void CBurgerMenu::Later(std::function<void()> action) {
    // The frame is destroyed at idle time, after the menu: a call that comes late is dropped.
    m_frame->CallAfter([alive = std::weak_ptr<bool>(m_alive), action = std::move(action)] {
        const std::shared_ptr<bool> living = alive.lock();
        if (living && *living) {
            action();
        }
    });
}

void CBurgerMenu::CloseFromTrigger() {
    // The caller may drop its reference when command 1275 arrives: keep this object alive
    // until the close has run.
    const vanto::P<CBurgerMenu> self(this);
    Close(true);
}

vanto::P<CBurgerMenu> makeBurgerMenu(wxWindow* mainWindow,
                                     std::unique_ptr<IBurgerMenuContent> content) {
    return vanto::newObject<CBurgerMenu>(mainWindow, std::move(content));
}
