#pragma once

#include <cstdint>
#include <optional>

#include "vanto/core/Cast.h"
#include "vanto/core/FrailArray.h"
#include "vanto/gui/Button.h"
#include "vanto/gui/EditField.h"
#include "vanto/gui/ImageButton.h"
#include "vanto/gui/TextField.h"
#include "vanto/gui/WindowImpl.h"

// Small portable controls for the peers' tests: each keeps its state, makes its peer through
// the factory of its type and passes changes on to it.
namespace vanto::gui::win32::testing {

// The factory registered under the type name in the window system of the window; CCastError
// when it is of another kind.
template <class Factory>
Factory* factoryOf(CWindow& window, const char16_t* type) {
    const P<IBase> found = window.getEffectiveWindowSystem()->getCoreWindowFactory(String(type));
    return strictCast<Factory>(found.get());
}

// The portable button with its text.
class CTestButton : public CButton {
public:
    explicit CTestButton(const String& text);
};

// The portable image button with its text and image.
class CTestImageButton : public CImageButton {
public:
    CTestImageButton(const String& text, IImage* image);
};

// The portable label with its text and alignment.
class CTestTextField : public CTextField {
public:
    explicit CTestTextField(const String& text, std::int32_t align = kTextAlignLeft);
};

class CTestTextArea : public CTextArea {
public:
    explicit CTestTextArea(const String& text);
};

// The portable edit field with its text. password: the value of the window's "password"
// property; none: no properties at all.
class CTestEditField : public CEditField {
public:
    explicit CTestEditField(const String& text, std::optional<bool> password = std::nullopt);
};

class CTestEditArea : public CEditArea {
public:
    explicit CTestEditArea(const String& text);
};

}  // namespace vanto::gui::win32::testing
