#include "vanto/gui/win32/WrappedWindow.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "vanto/core/SystemErrors.h"

namespace vanto::gui::win32 {

CCoreWrappedWindow::CCoreWrappedWindow(IWindow* portable, wxWindow* window)
    : CCoreWindow(portable, window) {}

void CCoreWrappedWindow::toFront() {
    if (!m_window) {
        return;
    }
    // Activates the window: raised, with the focus.
    if (wxWindow* const top = wxGetTopLevelParent(m_window)) {
        top->Raise();
    }
    m_window->SetFocus();
}

CWrappedWindow::CWrappedWindow(wxWindow* nativeHandle, IValueList* properties, bool noProperties,
                               std::int32_t flags, IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem), m_nativeHandle(nativeHandle) {
    createCoreWindow();
    const P<ICoreWindow> core = getCoreWindow();
    const CRect rect = core->getRect();
    setPosition(CPoint{rect.x, rect.y});
    setSize(core->getSize());
    setVisible(core->isVisible());
    setEnabled(core->isEnabled());
}

CWrappedWindow::~CWrappedWindow() {
    dispose();
    releaseCoreWindow();
}

void CWrappedWindow::createCoreWindow() {
    P<IWindowSystem> effective = getWindowSystem();
    if (!effective) {
        try {
            effective = vanto::gui::getWindowSystem();
        } catch (const CNoSuchObjectError&) {
            // No back end runs: the wrapped window can still be an owner, but children
            // placed in it find no window system.
        }
    }
    setEffectiveWindowSystems(effective);
    setCoreWindow(P<ICoreWindow>(newObject<CCoreWrappedWindow>(this, m_nativeHandle)));
}

P<CWrappedWindow> newWrappedWindow(wxWindow* nativeHandle) {
    return newObject<CWrappedWindow>(nativeHandle, nullptr, true, 0, nullptr);
}

}  // namespace vanto::gui::win32
