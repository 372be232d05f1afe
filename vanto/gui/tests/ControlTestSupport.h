#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/CheckBoxInterfaces.h"
#include "vanto/gui/DropListInterfaces.h"
#include "vanto/gui/EditFieldInterfaces.h"
#include "vanto/gui/testsupport/RecordingControls.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {

// A listener of every text control kind that writes its name into a shared log and may run
// an action while it is told.
class CLoggingListener : public CObject,
                         public IButtonListener,
                         public ICheckBoxStateListener,
                         public IDropListSelectionListener,
                         public IDropListTextChangeListener,
                         public IEditFieldTextChangeListener {
public:
    CLoggingListener(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

    void buttonPressed(IButton&) override { told(); }
    void checkBoxStateChanged(ICheckBox& box) override {
        m_log.push_back(m_name + (box.isChecked() ? ":on" : ":off"));
        run();
    }
    void selectionChanged(IDropList& list) override {
        m_log.push_back(m_name + ":" + std::to_string(list.getSelectedIndex()));
        run();
    }
    void textChanged(IDropList&) override { told(); }
    void textChanged(IEditField&) override { told(); }

    // Runs inside every later notification of this listener.
    std::function<void()> action;

private:
    void told() {
        m_log.push_back(m_name);
        run();
    }
    void run() {
        if (action) {
            action();
        }
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

// A realized frame on a recording window system, and the peer of a control in it.
class ControlFixture {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CFrameWindow> frame = newTestFrame(*system);
    std::vector<std::string> log;

    ~ControlFixture() { frame->unrealize(); }

    P<CLoggingListener> listener(const std::string& name) {
        return newObject<CLoggingListener>(name, log);
    }
    // Adds the control to the frame (which realizes it).
    template <class Control>
    P<Control> shown(const P<Control>& control) {
        frame->addChild(control.get(), nullptr);
        return control;
    }
    // The control's current peer as the recording peer class.
    template <class Peer>
    Peer* peerOf(IWindow& window) {
        return dynamic_cast<Peer*>(window.getCoreWindow().get());
    }
};

}  // namespace vanto::gui::test
