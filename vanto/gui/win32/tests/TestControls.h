#pragma once

#include <cstdint>
#include <optional>

#include "vanto/core/Cast.h"
#include "vanto/core/FrailArray.h"
#include "vanto/gui/ButtonInterfaces.h"
#include "vanto/gui/EditFieldInterfaces.h"
#include "vanto/gui/TextFieldInterfaces.h"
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

class CTestButton : public CWindow, public virtual IButton {
public:
    explicit CTestButton(const String& text);

    Callbacks& getCallbacks() override { return m_callbacks; }
    void addButtonListener(IButtonListener* listener) override;
    void addButtonListenerFrail(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;
    P<IFrailEnum> getButtonListeners() override { return m_listeners.createEnum(); }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    P<ICoreButton> m_peer;

private:
    TFrailArray<IButtonListener> m_listeners;
    Callbacks m_callbacks;
};

class CTestImageButton : public CTestButton, public virtual IImageButton {
public:
    CTestImageButton(const String& text, IImage* image);

    void setImage(IImage* image) override;
    P<IImage> getImage() const override { return m_image; }

protected:
    void createCoreWindow() override;

private:
    P<IImage> m_image;
};

class CTestTextField : public CWindow, public virtual ITextField {
public:
    explicit CTestTextField(const String& text, std::int32_t align = kTextAlignLeft);

    void setTextAlign(std::int32_t align) override;
    std::int32_t getTextAlign() const override { return m_align; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    P<ICoreTextField> m_peer;

private:
    std::int32_t m_align;
};

class CTestTextArea : public CTestTextField, public virtual ITextArea {
public:
    explicit CTestTextArea(const String& text) : CTestTextField(text) {}

protected:
    void createCoreWindow() override;
};

class CTestEditField : public CWindow, public virtual IEditField {
public:
    // password: the value of the window's "password" property; none: no properties at all.
    explicit CTestEditField(const String& text, std::optional<bool> password = std::nullopt);

    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override { return m_readOnly; }
    void paste() override;
    void addTextChangeListenerFrail(IEditFieldTextChangeListener* listener) override;
    void addTextChangeListener(IEditFieldTextChangeListener* listener) override;
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    P<IFrailEnum> getTextChangeListeners() override { return m_listeners.createEnum(); }
    char16_t getPasswordChar() const override { return m_mask; }
    void setPasswordChar(char16_t mask) override;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    P<ICoreEditField> m_peer;

private:
    bool m_readOnly = false;
    char16_t m_mask = 0;
    TFrailArray<IEditFieldTextChangeListener> m_listeners;
};

class CTestEditArea : public CTestEditField, public virtual IEditArea {
public:
    explicit CTestEditArea(const String& text) : CTestEditField(text) {}

protected:
    void createCoreWindow() override;
};

}  // namespace vanto::gui::win32::testing
