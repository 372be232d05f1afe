#include "vanto/gui/EditField.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CEditField::CEditField(IValueList* properties, bool noProperties, std::int32_t flags,
                       IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem) {}

CEditField::CEditField(bool password, IValueList* properties, bool noProperties, std::int32_t flags,
                       IWindowSystem* windowSystem)
    : CTextDisplay(properties, noProperties, flags, windowSystem) {
    if (password) {
        getCreationProperties()->setBool(String(u"password"), true);
    }
}

CEditField::~CEditField() {
    dispose();
}

void CEditField::setReadOnly(bool readOnly) {
    if (m_peer) {
        m_peer->setReadOnly(readOnly);
    }
    m_readOnly = readOnly;
}

void CEditField::paste() {
    if (m_peer) {
        m_peer->paste();
    }
}

void CEditField::addTextChangeListenerFrail(IEditFieldTextChangeListener* listener) {
    m_listeners.add(listener, false);
    if (m_peer) {
        m_peer->addTextChangeListener(listener);
    }
}

void CEditField::addTextChangeListener(IEditFieldTextChangeListener* listener) {
    m_listeners.add(listener, true);
    if (m_peer) {
        m_peer->addTextChangeListenerStrong(listener);
    }
}

bool CEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    if (m_peer) {
        m_peer->removeTextChangeListener(listener);
    }
    return m_listeners.remove(listener);
}

void CEditField::setPasswordChar(char16_t mask) {
    m_mask = mask;
    if (m_peer) {
        m_peer->setPasswordChar(mask);
    }
}

void CEditField::createCoreWindow() {
    m_peer = makeControlPeer<ICoreEditFieldFactory>(
        *this, corefactory::kEditField,
        [this](ICoreEditFieldFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreEditField(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CEditField::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

CEditArea::CEditArea(IValueList* properties, bool noProperties, std::int32_t flags,
                     IWindowSystem* windowSystem)
    : CEditField(properties, noProperties, flags, windowSystem) {}

CEditArea::~CEditArea() {
    dispose();
}

void CEditArea::createCoreWindow() {
    const P<ICoreEditArea> peer = makeControlPeer<ICoreEditAreaFactory>(
        *this, corefactory::kEditArea,
        [this](ICoreEditAreaFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreEditArea(this, properties, none);
        });
    m_peer = peer;
    setCoreWindow(peer);
}

}  // namespace vanto::gui
