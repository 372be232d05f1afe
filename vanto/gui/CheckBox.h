#pragma once

#include <cstdint>

#include "vanto/gui/CheckBoxInterfaces.h"
#include "vanto/gui/TextControl.h"

namespace vanto::gui {

// The portable check box. It keeps its state and tells its listeners itself (last added
// first) on every change, whether code or a click made it; the peer shows the state and turns
// clicks into setChecked. GUI thread only.
class CCheckBox : public CTextDisplay, public virtual ICheckBox {
public:
    CCheckBox(IValueList* properties, bool noProperties, std::int32_t flags,
              IWindowSystem* windowSystem);
    ~CCheckBox() override;

    void setChecked(bool checked) override;
    bool isChecked() const override { return m_checked; }
    void addCheckBoxStateListener(ICheckBoxStateListener* listener) override;
    void addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) override;
    bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) override;
    P<IFrailEnum> getCheckBoxStateListeners() override { return m_listeners.createEnum(); }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreCheckBox> m_peer;
    bool m_checked = false;
    TFrailArray<ICheckBoxStateListener> m_listeners;
};

}  // namespace vanto::gui
