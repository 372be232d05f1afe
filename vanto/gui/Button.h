#pragma once

#include <cstdint>

#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/TextControl.h"

namespace vanto::gui {

// The portable push button. Presses come only from its peer, which tells its copy of the
// button's listeners (last added first) and then fires the button's callbacks (last added
// first); the button's own list is the master copy every new peer copies, so listeners and
// callbacks survive any number of peer releases. Listener changes reach the peer when one
// exists, before the button's own list changes. GUI thread only.
class CButton : public CTextDisplay, public virtual IButton {
public:
    CButton(IValueList* properties, bool noProperties, std::int32_t flags,
            IWindowSystem* windowSystem);
    ~CButton() override;

    Callbacks& getCallbacks() override { return m_callbacks; }
    void addButtonListener(IButtonListener* listener) override;
    void addButtonListenerFrail(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;
    P<IFrailEnum> getButtonListeners() override { return m_listeners.createEnum(); }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    // The peer as a button peer; empty while unrealized.
    P<ICoreButton> m_peer;

private:
    TFrailArray<IButtonListener> m_listeners;
    Callbacks m_callbacks;
};

}  // namespace vanto::gui
