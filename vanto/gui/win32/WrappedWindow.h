#pragma once

#include "vanto/gui/WindowImpl.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxWindow;

namespace vanto::gui::win32 {

// The core window of a wrapped window: a core window over a wx window that another part of
// the program made and owns. It neither dispatches the window's events nor destroys it;
// toFront activates the window.
class CCoreWrappedWindow : public CCoreWindow {
public:
    CCoreWrappedWindow(IWindow* portable, wxWindow* window);

    void toFront() override;
};

// A wx window made elsewhere (a dialog, the main window) as a portable window, so that
// frame windows can be owned by it and portable windows placed inside it. Its state is read
// from the wx window once, at construction; afterwards what the framework sets goes to the
// wx window, but the wrapped window hears nothing from it: the window's input stays with its
// maker. The wx window is never destroyed by the wrapped window. Its children use the window
// system given, else the process-wide one. GUI thread only.
class CWrappedWindow : public CWindow {
public:
    CWrappedWindow(wxWindow* nativeHandle, IValueList* properties, bool noProperties,
                   std::int32_t flags, IWindowSystem* windowSystem);
    ~CWrappedWindow() override;

    wxWindow* getNativeHandle() const { return m_nativeHandle; }

protected:
    void createCoreWindow() override;

private:
    wxWindow* m_nativeHandle;
};

// The wrapped window of a wx window, without properties or a window system of its own.
P<CWrappedWindow> newWrappedWindow(wxWindow* nativeHandle);

}  // namespace vanto::gui::win32
