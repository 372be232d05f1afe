/*
 * Constructors that hand fixed arguments to the portable controls, so a test gives only the text
 * and the few values it varies. The edit field alone can bring a property list, which is built
 * while its base is being constructed.
 */
#include "vanto/gui/win32/tests/TestControls.h"

#include "vanto/core/Cast.h"
#include "vanto/core/ValueList.h"

namespace vanto::gui::win32::testing {

namespace {

P<IValueList> passwordProperties(std::optional<bool> password) {
    // No value gives no list at all, while false gives a list holding "password" as false, so
    // tests can tell a missing property from a false one.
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
    : CImageButton(text, image, nullptr, nullptr, nullptr, nullptr, true, 0, nullptr) {}

CTestTextField::CTestTextField(const String& text, std::int32_t align)
    : CTextField(nullptr, true, 0, nullptr) {
    setText(text);
    setTextAlign(align);
}

CTestTextArea::CTestTextArea(const String& text) : CTextArea(nullptr, true, 0, nullptr) {
    setText(text);
}

// The second base argument is true only when no password value is given; true and false both make
// it false.
CTestEditField::CTestEditField(const String& text, std::optional<bool> password)
    : CEditField(passwordProperties(password).get(), !password, 0, nullptr) {
    setText(text);
}

CTestEditArea::CTestEditArea(const String& text) : CEditArea(nullptr, true, 0, nullptr) {
    setText(text);
}

}  // namespace vanto::gui::win32::testing
