#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/gui/CheckBoxInterfaces.h"
#include "vanto/gui/SelectFieldInterfaces.h"
#include "vanto/gui/WindowImpl.h"

// Small portable owners of the check box and select field peers for the peers' tests: they
// keep their state as the portable controls do, make their peer through the factory of their
// type and count the calls their peer makes.
namespace vanto::gui::win32::testing {

class CTestCheckBox : public CWindow, public virtual ICheckBox {
public:
    CTestCheckBox(const String& text, bool checked);

    void setChecked(bool checked) override;
    bool isChecked() const override { return m_checked; }
    void addCheckBoxStateListener(ICheckBoxStateListener* listener) override;
    void addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) override;
    bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) override;
    P<IFrailEnum> getCheckBoxStateListeners() override { return m_listeners.createEnum(); }

    // Calls of setChecked, from the program or the peer.
    std::int32_t setCheckedCalls = 0;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreCheckBox> m_peer;
    bool m_checked;
    TFrailArray<ICheckBoxStateListener> m_listeners;
};

class CTestSelectField : public CWindow, public virtual ISelectField {
public:
    CTestSelectField(const String& text, bool selected);

    void setGroup(IWindowSequence* group) override;
    P<IWindowSequence> getGroup() const override { return m_group; }
    void setSelected(bool selected) override;
    bool isSelected() const override { return m_selected; }
    Callbacks& getCallbacks() override { return m_callbacks; }

    // The peer's state as it shows it.
    bool peerIsSelected() const { return m_peer && m_peer->isSelected(); }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    void deselectOthers();

    P<ICoreSelectField> m_peer;
    P<IWindowSequence> m_group;
    bool m_selected;
    Callbacks m_callbacks;
};

}  // namespace vanto::gui::win32::testing
