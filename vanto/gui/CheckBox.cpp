#include "vanto/gui/CheckBox.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CCheckBox::CCheckBox(IValueList* properties, bool noProperties, std::int32_t flags,
                     IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem) {}

CCheckBox::~CCheckBox() {
    dispose();
}

void CCheckBox::setChecked(bool checked) {
    if (checked == m_checked) {
        return;
    }
    if (m_peer) {
        m_peer->setChecked(checked);
    }
    m_checked = checked;
    tellListeners<ICheckBox>(*this, m_listeners,
                             [](ICheckBoxStateListener& listener, ICheckBox& box) {
                                 listener.checkBoxStateChanged(box);
                             });
}

void CCheckBox::addCheckBoxStateListener(ICheckBoxStateListener* listener) {
    if (m_peer) {
        m_peer->addCheckBoxStateListener(listener);
    }
    m_listeners.add(listener, true);
}

void CCheckBox::addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) {
    if (m_peer) {
        m_peer->addCheckBoxStateListenerFrail(listener);
    }
    m_listeners.add(listener, false);
}

bool CCheckBox::removeCheckBoxStateListener(ICheckBoxStateListener* listener) {
    if (m_peer) {
        m_peer->removeCheckBoxStateListener(listener);
    }
    return m_listeners.remove(listener);
}

void CCheckBox::createCoreWindow() {
    m_peer = makeControlPeer<ICoreCheckBoxFactory>(
        *this, corefactory::kCheckBox,
        [this](ICoreCheckBoxFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreCheckBox(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CCheckBox::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
