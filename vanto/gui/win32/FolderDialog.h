#pragma once

#include "vanto/core/Object.h"
#include "vanto/gui/FileDialogInterfaces.h"
#include "vanto/gui/win32/DialogOwner.h"

namespace vanto::gui::win32 {

// The folder dialog on wx's folder chooser: it opens on the folder set (the chooser's default
// without one) and keeps the chosen folder. A plain object, not a window; show is modal, GUI
// thread only; a cancelled show, or one that cannot run, keeps the folder and answers false.
class CFolderDialog : public CObject, public virtual IFolderDialog {
public:
    explicit CFolderDialog(const String& title);

    void setFrailOwner(IWindow* owner) override { m_owner.setFrail(owner); }
    void setOwner(IWindow* owner) override { m_owner.setHeld(owner); }
    P<IWindow> getOwner() const override { return m_owner.get(); }
    void setTitle(const String& title) override { m_title = title; }
    String getTitle() const override { return m_title; }
    void setFolder(IURI* folder) override;
    P<IURI> getFolder() const override { return m_folder; }
    bool show() override;

private:
    CDialogOwner m_owner;
    String m_title;
    P<IURI> m_folder;
};

}  // namespace vanto::gui::win32
