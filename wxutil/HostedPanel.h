#pragma once
// What a host page asks of a module panel it shows in the main window.

#include <vector>

#include <wx/accel.h>

class wxToolBarBase;

namespace wxutil {

// A module's page panel as a host page drives it. Each module's page base implements it. GUI
// thread only.
class IHostedPanel {
public:
    virtual ~IHostedPanel() = default;
    // The panel became the main window's current page / stopped being it.
    virtual void pageShown() = 0;
    virtual void pageHidden() = 0;
    // Appends the panel's keyboard shortcuts (most panels have none).
    virtual void getAcceleratorEntries(std::vector<wxAcceleratorEntry>& entries) = 0;
    // Fills the tool bar the host placed above the panel; panels without tools ignore it.
    virtual void attachToolBar(wxToolBarBase* toolBar) { (void)toolBar; }
};

}  // namespace wxutil
