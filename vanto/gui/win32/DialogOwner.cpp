/*
 * Keeps a dialog's owner window as a plain pointer, which every read goes through, beside a
 * counted one that is filled only when the window has to stay alive.
 */
#include "vanto/gui/win32/DialogOwner.h"

#include "vanto/core/Cast.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/win32/Win32CoreWindow.h"

namespace vanto::gui::win32 {

void CDialogOwner::setFrail(IWindow* window) {
    m_window = window;
    m_held = nullptr;
}

// Both members are set because m_held only keeps the window alive.
void CDialogOwner::setHeld(IWindow* window) {
    m_held = P<IWindow>(window);
    m_window = window;
}

P<IWindow> CDialogOwner::get() const {
    return P<IWindow>(m_window);
}

wxWindow* CDialogOwner::nativeWindow() const {
    if (m_window == nullptr) {
        return nullptr;
    }
    const P<ICoreWindow> core = m_window->getCoreWindow();
    auto* const win32 = core ? interfaceCast<IWin32CoreWindow>(core.get()) : nullptr;
    return win32 ? win32->getHWND() : nullptr;
}

}  // namespace vanto::gui::win32
