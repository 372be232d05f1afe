#pragma once

#include "vanto/core/FrailArray.h"
#include "vanto/gui/EditFieldInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui::win32 {

// The peer of a portable edit field: a one-line wxTextCtrl, masked when the window's property
// "password" is true. Every change of its text (typing, pastes, setText) tells the
// text-change listeners, last added first. GUI thread only.
class CCoreEditField : public CCoreWindow, public virtual ICoreEditField {
public:
    static P<CCoreEditField> create(IEditField* portable, IWin32WindowSystem* windowSystem,
                                    IValueList* properties);

    CCoreEditField(IEditField* portable, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setReadOnly(bool readOnly) override;
    void addTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) override;
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void paste() override;
    void setPasswordChar(char16_t mask) override;

    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

    void setText(const String& text) override;
    String getText() override;

    bool isMasked() const;

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;

private:
    IEditField* m_portableField;
    TFrailArray<IEditFieldTextChangeListener> m_listeners;
};

// The peer of a portable edit area: a multi-line wxTextCtrl with a vertical scroll bar. Lines
// end in "\n"; a text set with "\r\n" is stored with "\n".
class CCoreEditArea : public CCoreEditField, public virtual ICoreEditArea {
public:
    static P<CCoreEditArea> create(IEditArea* portable, IWin32WindowSystem* windowSystem);

    CCoreEditArea(IEditArea* portable, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setText(const String& text) override;
    String getText() override;
};

}  // namespace vanto::gui::win32
