#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/System.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/NativeWindowServices.h"
#include "vanto/gui/WindowSystemBase.h"
#include "vanto/gui/win32/DoubleBuffer.h"
#include "vanto/gui/win32/MouseCursor.h"
#include "vanto/gui/win32/ThemeData.h"
#include "vanto/gui/win32/Win32Brush.h"
#include "vanto/win32/WindowTimer.h"

class wxWindow;

namespace vanto::gui::win32 {

class IWin32CoreWindow;
class CWxMessagePump;

// The back end's side of the window system, for its core windows and controls: pointer
// tracking, shared brushes, native menus by handle, pooled double buffers, window opacity and
// the themed push-button part.
class IWin32WindowSystem : public virtual IWindowSystem {
public:
    // The window hears of the pointer leaving it also when no leave event came; no
    // duplicate test.
    virtual void addTrackedWindow(IWin32CoreWindow* window) = 0;
    // Removes its first occurrence.
    virtual void removeTrackedWindow(IWin32CoreWindow* window) = 0;
    // The one brush of the colour while anybody holds it.
    virtual P<IWin32Brush> getBrush(CColor colour) = 0;
    // Enters the portable menu element (not held) under its native menu; returns its index.
    virtual std::int32_t addMenuRecord(IBase* menu, const void* key) = 0;
    // Removes the first record of the menu; true when there was one.
    virtual bool removeMenuRecord(IBase* menu) = 0;
    // A buffer at least as large as the target's clip rectangle, ready to stand in for it.
    virtual P<CDoubleBuffer> acquireDoubleBuffer(wxWindow* window, IDraw& target) = 0;
    // Takes a lent buffer back into the pool.
    virtual void releaseDoubleBuffer(CDoubleBuffer* buffer) = 0;
    // The menu of the first record with that native menu; empty when none.
    virtual P<IBase> findMenuRecord(const void* key) = 0;
    // Leave tracking (flag 2) is always on for wx windows: true for it, false for any other
    // request (hover tracking does not exist here).
    virtual bool trackMouseEvent(wxWindow* window, std::uint32_t flags,
                                 std::uint32_t hoverTime) = 0;
    virtual bool trackMouseLeave(wxWindow* window) = 0;
    // Flag 2 sets the window's opacity to alpha; false where the display cannot (no
    // compositor) and for a colour key (flag 1), which does not exist here.
    virtual bool setLayeredWindowAttributes(wxWindow* window, CColor colourKey, std::uint8_t alpha,
                                            std::uint32_t flags) = 0;
    // Themes: only the class "BUTTON" is known (the native push button); anything else
    // answers null. The HRESULT operations answer kThemeFailed for parts they do not know.
    virtual HTHEME openThemeData(wxWindow* window, const String& classList) = 0;
    virtual std::int32_t drawThemeBackground(HTHEME theme, wxDC& dc, std::int32_t part,
                                             std::int32_t state, const CRect& rect,
                                             const CRect* clip) = 0;
    virtual bool isThemeBackgroundPartiallyTransparent(HTHEME theme, std::int32_t part,
                                                       std::int32_t state) = 0;
    virtual std::int32_t getThemeBackgroundContentRect(HTHEME theme, wxDC& dc, std::int32_t part,
                                                       std::int32_t state, const CRect& bounds,
                                                       CRect& content) = 0;
    virtual std::int32_t getThemeBackgroundExtent(HTHEME theme, wxDC& dc, std::int32_t part,
                                                  std::int32_t state, const CRect& content,
                                                  CRect& extent) = 0;
    virtual std::int32_t drawThemeText(HTHEME theme, wxDC& dc, std::int32_t part,
                                       std::int32_t state, const String& text, std::uint32_t flags,
                                       const CRect& rect) = 0;
    virtual std::int32_t closeThemeData(HTHEME theme) = 0;
};

// The window system of the process on wx. On top of the factory registry and the workers of
// CWindowSystemBase it hands out the platform services that core windows need and drives the
// framework's periodic work: its work timer (a window timer of the system layer, hooked into
// wx's loop together with the thread's message queue, so that it also runs in modal loops)
// runs the workers on the GUI thread every tick, at the interval of the timer rule (100 ms
// without a worker interval, never below 20 ms), then brings the pointer-inside state of the
// tracked windows up to date.
//
// The lock of CWindowSystemBase guards the workers, the tracked windows, the brush cache and
// the timer; workers and tracked windows run on a copy of their list without it, so a worker
// may wait for a thread that uses the window system. The menu records and the double-buffer
// pool belong to the GUI thread. Made on the GUI thread once wx runs; lives until the global
// object factory lets it go.
class CWindowSystem : public CWindowSystemBase,
                      public vanto::win32::CMessageWindow::IMessageListener,
                      public vanto::win32::CWindowTimer::ITimerListener,
                      public virtual IWin32WindowSystem,
                      public virtual INativeWindowServices {
public:
    class CBrush;
    // The most double buffers the pool keeps.
    static constexpr std::size_t kMaxPooledBuffers = 3;

    CWindowSystem();
    ~CWindowSystem() override;

    CWindowSystem(const CWindowSystem&) = delete;
    CWindowSystem& operator=(const CWindowSystem&) = delete;

    // Registers the core-window factories of the back end under their type names.
    void registerCoreWindowFactories();

    // IWindowSystem
    P<IMouseCursor> getMouseCursor(std::int32_t kind) override;
    P<IFont> getDefaultFont() override;
    P<IDragDropOperation> createDragDropOperation(IMultiFormatData* data, std::int32_t button,
                                                  std::int32_t allowedEffects) override;
    CSize getScreenSize() override;
    CPoint getCursorPosition() override;
    CRect getWorkArea() override;
    void restartWorkTimer(bool start) override;
    P<IImageDraw> createImageDraw(CSize size) override;

    // Workers
    void doWork() override;

    // INativeWindowServices: handles are wxWindow pointers; events are processed through
    // wxApp::Yield.
    void setNativeWindowEnabled(std::uint64_t handle, bool enabled) override;
    bool isNativeWindowEnabled(std::uint64_t handle) override;
    void processPendingEvents() override;
    void recalculateInterval() override;
    // The work timer's interval for a work interval.
    static std::int32_t timerIntervalOf(std::int32_t workInterval);
    // The interval the work timer runs at now; 0 while it is stopped.
    std::int32_t getTimerInterval() const;

    // IWin32WindowSystem
    void addTrackedWindow(IWin32CoreWindow* window) override;
    void removeTrackedWindow(IWin32CoreWindow* window) override;
    P<IWin32Brush> getBrush(CColor colour) override;
    std::int32_t addMenuRecord(IBase* menu, const void* key) override;
    bool removeMenuRecord(IBase* menu) override;
    P<CDoubleBuffer> acquireDoubleBuffer(wxWindow* window, IDraw& target) override;
    void releaseDoubleBuffer(CDoubleBuffer* buffer) override;
    P<IBase> findMenuRecord(const void* key) override;
    bool trackMouseEvent(wxWindow* window, std::uint32_t flags, std::uint32_t hoverTime) override;
    bool trackMouseLeave(wxWindow* window) override;
    bool setLayeredWindowAttributes(wxWindow* window, CColor colourKey, std::uint8_t alpha,
                                    std::uint32_t flags) override;
    HTHEME openThemeData(wxWindow* window, const String& classList) override;
    std::int32_t drawThemeBackground(HTHEME theme, wxDC& dc, std::int32_t part, std::int32_t state,
                                     const CRect& rect, const CRect* clip) override;
    bool isThemeBackgroundPartiallyTransparent(HTHEME theme, std::int32_t part,
                                               std::int32_t state) override;
    std::int32_t getThemeBackgroundContentRect(HTHEME theme, wxDC& dc, std::int32_t part,
                                               std::int32_t state, const CRect& bounds,
                                               CRect& content) override;
    std::int32_t getThemeBackgroundExtent(HTHEME theme, wxDC& dc, std::int32_t part,
                                          std::int32_t state, const CRect& content,
                                          CRect& extent) override;
    std::int32_t drawThemeText(HTHEME theme, wxDC& dc, std::int32_t part, std::int32_t state,
                               const String& text, std::uint32_t flags, const CRect& rect) override;
    std::int32_t closeThemeData(HTHEME theme) override;

    // The message window ignores every message; the timer runs the work.
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onTimer(vanto::win32::CWindowTimer* timer) override;

    // The pool's buffers, oldest first (for diagnostics and tests).
    std::vector<P<CDoubleBuffer>> getPooledBuffers() const { return m_doubleBufferPool; }

private:
    friend class CBrush;
    struct MenuRecord {
        IBase* menu;
        const void* key;
    };

    void startWorkTimer();
    void stopWorkTimer();
    void updatePointerInside();
    void forgetBrush(CBrush* brush);
    bool isTracked(IWin32CoreWindow* window);

    P<vanto::win32::CMessageWindow> m_messageWindow;
    P<vanto::win32::CWindowTimer> m_workTimer;
    std::vector<IWin32CoreWindow*> m_trackedWindows;
    std::vector<CBrush*> m_brushes;
    std::vector<MenuRecord> m_menuRecords;
    std::array<P<CMouseCursor>, kMouseCursorKindCount> m_cursors;
    std::vector<P<CDoubleBuffer>> m_doubleBufferPool;
    P<IFont> m_defaultFont;
    P<ISystem> m_system;
    std::shared_ptr<CWxMessagePump> m_pump;
};

}  // namespace vanto::gui::win32
