#pragma once

#include <wx/radiobut.h>
#include <wx/weakref.h>

#include "vanto/gui/SelectFieldInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable select field: a wxRadioButton in a group of its own with a hidden
// partner that holds the mark while the field is unmarked, so the toolkit never moves the
// mark between fields. A click marks it and tells the owner's
// setSelected with the native state; grouping is the portable side's. The owner is not held:
// it owns the peer. GUI thread only. Raises CCastError when the owner's parent has no core
// window of this back end.
class CCoreSelectField : public CCoreWindow, public virtual ICoreSelectField {
public:
    static P<CCoreSelectField> create(ISelectField* owner, IWin32WindowSystem* windowSystem);

    CCoreSelectField(ISelectField* owner, IWin32WindowSystem* windowSystem, wxWindow* window);
    ~CCoreSelectField() override;

    void setSelected(bool selected) override;
    bool isSelected() override;

    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;
    bool onDestroy() override;

private:
    void applyMark(bool selected);
    void destroyPartner();

    // Tracked: it goes with the parent when the parent goes first.
    wxWeakRef<wxRadioButton> m_partner;
    ISelectField* m_owner;
    bool m_selected = false;
};

}  // namespace vanto::gui::win32
