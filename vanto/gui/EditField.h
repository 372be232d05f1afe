#pragma once

#include <cstdint>

#include "vanto/gui/EditFieldInterfaces.h"
#include "vanto/gui/TextControl.h"

namespace vanto::gui {

// A single-line text field the user edits; the edited text is the window text. Optionally
// masked for passwords, chosen at construction through the window property "password" that
// the peer reads when it is made. The field's text-change listeners are the master copy that
// every peer copies and tells (last added first) of each change of the native text; the
// field itself never tells them. None of the setters compares with the stored value.
// GUI thread only.
class CEditField : public CTextDisplay, public virtual IEditField {
public:
    CEditField(IValueList* properties, bool noProperties, std::int32_t flags,
               IWindowSystem* windowSystem);
    // With password true the window's property list (made when there is none) gets the bool
    // "password" = true, so every peer masks the field.
    CEditField(bool password, IValueList* properties, bool noProperties, std::int32_t flags,
               IWindowSystem* windowSystem);
    ~CEditField() override;

    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override { return m_readOnly; }
    // Without a peer nothing happens and nothing is kept for later.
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
    TFrailArray<IEditFieldTextChangeListener> m_listeners;
    bool m_readOnly = false;
    char16_t m_mask = 0;
};

// The multi-line edit field with a vertical scroll bar; lines of its text are separated by a
// single line feed. Never masked.
class CEditArea : public CEditField, public virtual IEditArea {
public:
    CEditArea(IValueList* properties, bool noProperties, std::int32_t flags,
              IWindowSystem* windowSystem);
    ~CEditArea() override;

protected:
    void createCoreWindow() override;
};

}  // namespace vanto::gui
