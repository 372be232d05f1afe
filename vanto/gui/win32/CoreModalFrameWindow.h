#pragma once

#include <cstdint>

#include "vanto/gui/win32/CoreFrameWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable modal frame window: a frame whose runModal runs a nested wx event
// loop until endModal, with the owner disabled meanwhile. Timers, posted work and other
// windows keep being served inside the loop. The owner is enabled again on every way out of
// the outermost run, also when an error leaves the loop, and only when the run found it
// enabled; a nested run on the same window leaves that to the outer one. A close that every
// frame-window listener agrees to ends the loop with the default result. GUI thread only.
class CCoreModalFrameWindow : public CCoreFrameWindow, public virtual ICoreModalFrameWindow {
public:
    static P<CCoreModalFrameWindow> create(IModalFrameWindow* portable,
                                           IWin32WindowSystem* windowSystem, IValueList* properties,
                                           bool noProperties);

    CCoreModalFrameWindow(IModalFrameWindow* portable, IWin32WindowSystem* windowSystem,
                          wxWindow* window);
    ~CCoreModalFrameWindow() override;

    void setDefaultResult(std::int32_t result) override { m_defaultResult = result; }
    std::int32_t runModal() override;
    void endModal(std::int32_t result) override;

    void setVisible(bool visible) override;

    bool isRunning() const { return m_nesting > 0; }

protected:
    bool onClose() override;

private:
    class COwnerGuard;

    void enableOwner();

    IModalFrameWindow* m_portableModal;
    P<IWindow> m_owner;
    std::int32_t m_nesting = 0;
    bool m_end = false;
    bool m_ownerWasEnabled = false;
    std::int32_t m_result = 0;
    std::int32_t m_defaultResult = 0;
};

}  // namespace vanto::gui::win32
