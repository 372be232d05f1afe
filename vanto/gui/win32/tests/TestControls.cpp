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

CTestButton::CTestButton(const String& text) : CButton(nullptr, true, 0, nullptr) {
    setText(text);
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
    : CTextField(nullptr, true, 0, nullptr) {
    setText(text);
    setTextAlign(align);
}

CTestTextArea::CTestTextArea(const String& text) : CTextArea(nullptr, true, 0, nullptr) {
    setText(text);
}

CTestEditField::CTestEditField(const String& text, std::optional<bool> password)
    : CEditField(passwordProperties(password).get(), !password, 0, nullptr) {
    setText(text);
}

CTestEditArea::CTestEditArea(const String& text) : CEditArea(nullptr, true, 0, nullptr) {
    setText(text);
}

}  // namespace vanto::gui::win32::testing
