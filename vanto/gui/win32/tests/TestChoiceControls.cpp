#include "vanto/gui/win32/tests/TestChoiceControls.h"

#include "vanto/gui/win32/tests/TestControls.h"

namespace vanto::gui::win32::testing {

CTestCheckBox::CTestCheckBox(const String& text, bool checked)
    : CWindow(nullptr, true, 0, nullptr), m_checked(checked) {
    setText(text);
}

void CTestCheckBox::setChecked(bool checked) {
    ++setCheckedCalls;
    if (checked == m_checked) {
        return;
    }
    if (m_peer) {
        m_peer->setChecked(checked);
    }
    m_checked = checked;
    const P<ICheckBox> self(this);
    m_listeners.notify(
        [&self](ICheckBoxStateListener& listener) { listener.checkBoxStateChanged(*self); });
}

void CTestCheckBox::addCheckBoxStateListener(ICheckBoxStateListener* listener) {
    if (m_peer) {
        m_peer->addCheckBoxStateListener(listener);
    }
    m_listeners.add(listener, true);
}

void CTestCheckBox::addCheckBoxStateListenerFrail(ICheckBoxStateListener* listener) {
    if (m_peer) {
        m_peer->addCheckBoxStateListenerFrail(listener);
    }
    m_listeners.add(listener, false);
}

bool CTestCheckBox::removeCheckBoxStateListener(ICheckBoxStateListener* listener) {
    if (m_peer) {
        m_peer->removeCheckBoxStateListener(listener);
    }
    return m_listeners.remove(listener);
}

void CTestCheckBox::createCoreWindow() {
    m_peer = factoryOf<ICoreCheckBoxFactory>(*this, u"vanto.gui.CoreCheckBoxFactory")
                 ->createCoreCheckBox(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestCheckBox::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

CTestSelectField::CTestSelectField(const String& text, bool selected)
    : CWindow(nullptr, true, 0, nullptr), m_selected(selected) {
    setText(text);
}

void CTestSelectField::setGroup(IWindowSequence* group) {
    m_group = group;
    if (m_selected) {
        deselectOthers();
    }
}

void CTestSelectField::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    if (selected) {
        deselectOthers();
    }
    if (m_peer) {
        m_peer->setSelected(selected);
    }
    m_selected = selected;
    const auto entries = m_callbacks.entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        it->callback(*this);
    }
}

void CTestSelectField::deselectOthers() {
    if (!m_group) {
        return;
    }
    const P<IWindow> first = m_group->getFirst();
    for (P<IWindow> window = first; window;) {
        auto* const field = interfaceCast<ISelectField>(window.get());
        if (field && field != this && field->isSelected()) {
            field->setSelected(false);
        }
        window = m_group->getNext(window.get());
        if (window == first) {
            break;
        }
    }
}

void CTestSelectField::createCoreWindow() {
    m_peer = factoryOf<ICoreSelectFieldFactory>(*this, u"vanto.gui.CoreSelectFieldFactory")
                 ->createCoreSelectField(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestSelectField::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui::win32::testing
