#pragma once

#include "vanto/gui/CheckBoxInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

// The peer of a portable check box: a two-state wxCheckBox. The program's changes are set
// with calls that send no event, so only the user's clicks reach the owner (its setChecked,
// which tells the check box's listeners). The owner is not held: it owns the peer. GUI
// thread only. Raises CCastError when the owner's parent has no core window of this back end.
class CCoreCheckBox : public CCoreWindow, public virtual ICoreCheckBox {
public:
    static P<CCoreCheckBox> create(ICheckBox* owner, IWin32WindowSystem* windowSystem);

    CCoreCheckBox(ICheckBox* owner, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setChecked(bool checked) override;
    bool isChecked() override;
    // The check box tells its listeners itself.
    void addCheckBoxStateListener(ICheckBoxStateListener*) override {}
    void addCheckBoxStateListenerFrail(ICheckBoxStateListener*) override {}
    void removeCheckBoxStateListener(ICheckBoxStateListener*) override {}

    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;

private:
    ICheckBox* m_owner;
    bool m_checked = false;
};

// The window size of a check mark or radio control around a text of the given size: the
// small-icon width and 4 pixels more, at least the small-icon height; never below what the
// toolkit's control needs for that text.
CSize markControlSize(wxWindow* window, CSize text);

}  // namespace vanto::gui::win32
