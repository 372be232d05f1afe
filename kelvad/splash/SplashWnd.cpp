#include "kelvad/splash/SplashWnd.h"

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include "vanto/gui/DpiScaling.h"
#include "vanto/win32/ProgramResources.h"

namespace {

bool s_enabled = false;
bool s_shown = false;
// The splash shown now (between BeginSplashScreen and its end).
CSplashWnd* s_current = nullptr;
// How often the event loop's timer draws a due step once the start runs its loop.
constexpr int kPumpIntervalMs = 10;
wxString s_pictureFile;

wxString pictureFile() {
    if (!s_pictureFile.empty()) {
        return s_pictureFile;
    }
    const std::string program = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    return wxString::FromUTF8(vanto::win32::programResourceFolder(program) +
                              "/dialogs/mainsplash.png");
}

std::int32_t screenDpi() {
    const std::int64_t dpi = vanto::gui::getScreenDpi();
    return dpi > 0 ? static_cast<std::int32_t>(dpi) : 96;
}

// Lets the display take the window's drawing and its own paint, map and size events; input
// and the program's other events wait.
void showPendingDrawing() {
    if (wxEventLoopBase* const active = wxEventLoopBase::GetActive()) {
        // A step drawn from inside another yield was painted by Update already.
        if (!active->IsYielding()) {
            active->YieldFor(wxEVT_CATEGORY_UI);
        }
        return;
    }
    wxGUIEventLoop loop;
    const wxEventLoopActivator activate(&loop);
    loop.YieldFor(wxEVT_CATEGORY_UI);
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    s_enabled = enable;
}

bool CSplashWnd::WasShown() {
    return s_shown;
}

void CSplashWnd::SetPictureFile(const wxString& path) {
    s_pictureFile = path;
}

bool CSplashWnd::BeginSplashScreen(bool fade, std::int32_t displayMs, std::int32_t stepMs,
                                   wxWindow* parent) {
    if (!s_enabled || s_shown) {
        return false;
    }
    auto* const splash = new CSplashWnd;
    if (!splash->Create(parent)) {
        splash->Destroy();
        return false;
    }
    s_shown = true;
    s_current = splash;
    splash->CentreOnScreenNow();
    splash->Draw(splashPaintOpacity(splash->Now(), splash->m_created, splash->m_fadeEnd));
    splash->m_showing = std::make_unique<CSplashShowing>(static_cast<ISplashHost&>(*splash), fade,
                                                         displayMs, stepMs);
    splash->m_showing->Pump();
    return true;
}

void CSplashWnd::PumpSplashScreen() {
    if (s_current != nullptr) {
        s_current->m_showing->Pump();
    }
}

void CSplashWnd::EndSplashScreen() {
    if (s_current == nullptr) {
        return;
    }
    s_current->m_timer.Stop();
    s_current->m_showing->Finish();
    s_current->Leave();
}

void CSplashWnd::EndSplashScreenLater(std::function<void()> gone) {
    if (s_current == nullptr) {
        if (gone) {
            gone();
        }
        return;
    }
    s_current->m_gone = std::move(gone);
    s_current->m_timer.Start(kPumpIntervalMs);
}

bool CSplashWnd::IsSplashScreenShown() {
    return s_current != nullptr;
}

void CSplashWnd::ShowSplashScreen(bool fade, std::int32_t displayMs, std::int32_t stepMs,
                                  wxWindow* parent) {
    if (BeginSplashScreen(fade, displayMs, stepMs, parent)) {
        EndSplashScreen();
    }
}

void CSplashWnd::OnTimer() {
    const std::int32_t before = m_opacity;
    m_showing->Pump();
    if (m_opacity != before) {
        // The main window is shown meanwhile: the splash stays above it also where no window
        // manager keeps it on top.
        Raise();
    }
    if (m_showing->IsOver()) {
        m_timer.Stop();
        std::function<void()> gone = std::move(m_gone);
        Leave();
        if (gone) {
            gone();
        }
    }
}

void CSplashWnd::Leave() {
    s_current = nullptr;
    // A last top-level window is not hidden by Destroy; the splash must leave the screen now.
    Hide();
    Destroy();
    // The window goes with the next round of events; hide it from the screen now.
    showPendingDrawing();
}

CSplashWnd::CSplashWnd() = default;

CSplashWnd::~CSplashWnd() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

bool CSplashWnd::Create(wxWindow* parent) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const wxString file = pictureFile();
    wxImage picture;
    if (!wxFileExists(file) || !picture.LoadFile(file, wxBITMAP_TYPE_PNG) || !picture.IsOk()) {
        return false;
    }
    const SSplashSize size =
        splashWindowSize({picture.GetWidth(), picture.GetHeight()}, screenDpi());
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    if (size.width != picture.GetWidth() || size.height != picture.GetHeight()) {
        picture.Rescale(size.width, size.height, wxIMAGE_QUALITY_HIGH);
    }
    m_picture = wxBitmap(picture);
    if (!wxFrame::Create(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0),
                         wxSize(size.width, size.height),
                         wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR |
                             (parent != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0))) {
        return false;
    }
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    m_transparency = CanSetTransparent();
    if (parent != nullptr) {
        CentreOnParent();
    } else {
        CentreOnScreen();
    }
    m_created = Now();
    m_fadeEnd = m_created + kFadeTimeMs;
    if (m_transparency) {
        SetTransparent(0);
    }
    Show();
    // The display maps and sizes the window now, before the first step is drawn.
    showPendingDrawing();
    return true;
}

void CSplashWnd::CentreOnScreenNow() {
    const int index = wxDisplay::GetFromWindow(this);
    const wxRect screen =
        wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
    const wxRect window = GetRect();
    Move(screen.x + (screen.width - window.width) / 2,
         screen.y + (screen.height - window.height) / 2);
}

void CSplashWnd::Draw(wxDC& dc, std::int32_t opacity) {
    m_opacity = opacity;
    if (m_transparency) {
        SetTransparent(static_cast<wxByte>(std::clamp(opacity, 0, 255)));
    }
    if (m_picture.IsOk()) {
        dc.DrawBitmap(m_picture, 0, 0, false);
    }
}

void CSplashWnd::OnPaint() {
    wxBufferedPaintDC dc(this);
    Draw(dc, m_opacity);
}

void CSplashWnd::Draw(std::int32_t opacity) {
    // Each step is painted at once: the paint runs now and the display is given its events.
    m_opacity = opacity;
    if (m_transparency) {
        SetTransparent(static_cast<wxByte>(std::clamp(opacity, 0, 255)));
    }
    Refresh(false);
    Update();
    showPendingDrawing();
}

std::int64_t CSplashWnd::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CSplashWnd::Sleep(std::int64_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
