#include "vanto/gui/win32/tests/TestControls.h"

#include "vanto/core/Cast.h"
#include "vanto/core/ValueList.h"

namespace vanto::gui::win32::testing {

namespace {

P<IValueList> passwordProperties(std::optional<bool> password) {
    if (!password) {
        return nullptr;
    }
    const P<IValueList> properties = newObject<CValueList>();
    properties->setBool("password", *password);
    return properties;
}

}  // namespace

CTestButton::CTestButton(const String& text) : CWindow(nullptr, true, 0, nullptr) {
    setText(text);
}

void CTestButton::addButtonListener(IButtonListener* listener) {
    if (m_peer) {
        m_peer->addButtonListenerStrong(listener);
    }
    m_listeners.add(listener, true);
}

void CTestButton::addButtonListenerFrail(IButtonListener* listener) {
    if (m_peer) {
        m_peer->addButtonListener(listener);
    }
    m_listeners.add(listener, false);
}

bool CTestButton::removeButtonListener(IButtonListener* listener) {
    if (m_peer) {
        m_peer->removeButtonListener(listener);
    }
    return m_listeners.remove(listener);
}

void CTestButton::createCoreWindow() {
    m_peer = factoryOf<ICoreButtonFactory>(*this, u"vanto.gui.CoreButtonFactory")
                 ->createCoreButton(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestButton::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

CTestImageButton::CTestImageButton(const String& text, IImage* image)
    : CTestButton(text), m_image(image) {}

void CTestImageButton::setImage(IImage* image) {
    if (auto* const peer = interfaceCast<ICoreImageButton>(m_peer.get())) {
        peer->setImage(image);
    }
    m_image = image;
}

void CTestImageButton::createCoreWindow() {
    m_peer = factoryOf<ICoreImageButtonFactory>(*this, u"vanto.gui.CoreImageButtonFactory")
                 ->createCoreImageButton(this, nullptr, true);
    setCoreWindow(m_peer);
}

CTestTextField::CTestTextField(const String& text, std::int32_t align)
    : CWindow(nullptr, true, 0, nullptr), m_align(align) {
    setText(text);
}

void CTestTextField::setTextAlign(std::int32_t align) {
    if (m_peer) {
        m_peer->setAlignment(align);
    }
    m_align = align;
}

void CTestTextField::createCoreWindow() {
    m_peer = factoryOf<ICoreTextFieldFactory>(*this, u"vanto.gui.CoreTextFieldFactory")
                 ->createCoreTextField(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestTextField::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

void CTestTextArea::createCoreWindow() {
    m_peer = factoryOf<ICoreTextAreaFactory>(*this, u"vanto.gui.CoreTextAreaFactory")
                 ->createCoreTextArea(this, nullptr, true);
    setCoreWindow(m_peer);
}

CTestEditField::CTestEditField(const String& text, std::optional<bool> password)
    : CWindow(passwordProperties(password).get(), !password, 0, nullptr) {
    setText(text);
}

void CTestEditField::setReadOnly(bool readOnly) {
    if (m_peer) {
        m_peer->setReadOnly(readOnly);
    }
    m_readOnly = readOnly;
}

void CTestEditField::paste() {
    if (m_peer) {
        m_peer->paste();
    }
}

void CTestEditField::addTextChangeListenerFrail(IEditFieldTextChangeListener* listener) {
    m_listeners.add(listener, false);
    if (m_peer) {
        m_peer->addTextChangeListener(listener);
    }
}

void CTestEditField::addTextChangeListener(IEditFieldTextChangeListener* listener) {
    m_listeners.add(listener, true);
    if (m_peer) {
        m_peer->addTextChangeListenerStrong(listener);
    }
}

bool CTestEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    if (m_peer) {
        m_peer->removeTextChangeListener(listener);
    }
    return m_listeners.remove(listener);
}

void CTestEditField::setPasswordChar(char16_t mask) {
    m_mask = mask;
    if (m_peer) {
        m_peer->setPasswordChar(mask);
    }
}

void CTestEditField::createCoreWindow() {
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    m_peer = factoryOf<ICoreEditFieldFactory>(*this, u"vanto.gui.CoreEditFieldFactory")
                 ->createCoreEditField(this, properties.get(), !properties);
    setCoreWindow(m_peer);
}

void CTestEditField::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

void CTestEditArea::createCoreWindow() {
    m_peer = factoryOf<ICoreEditAreaFactory>(*this, u"vanto.gui.CoreEditAreaFactory")
                 ->createCoreEditArea(this, nullptr, true);
    setCoreWindow(m_peer);
}

}  // namespace vanto::gui::win32::testing
