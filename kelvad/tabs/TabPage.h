#pragma once
// The pages of the vertical tab control: child panels laid into the tab frame and shown one
// at a time by their owner (CTabPageSet), with the owner's notifications as virtual hooks that
// do nothing here. A created page belongs to its wx parent; GUI thread only.

#include <wx/panel.h>

class CTabPage : public wxPanel {
public:
    CTabPage() = default;

    // Creates the page window under the parent (hidden); false when it cannot be created.
    virtual bool CreatePage(wxWindow* parent) = 0;
    // The page's tab became the selected one / stops being selected.
    virtual void OnTabSelected() {}
    virtual void OnTabDeselected() {}
    // Forwarded from the owning page: its initialisation, its reset, after it cleared its
    // selection flag, and before it reads again whether anything is selected.
    virtual void OnOwnerInit() {}
    virtual void OnOwnerReset() {}
    virtual void OnOwnerRefresh() {}
    virtual void OnOwnerApply() {}

protected:
    // Makes the page from its template: a captionless child panel of the size in dialog
    // units, titled; then OnInitDialog. False when the window cannot be created or
    // OnInitDialog refuses.
    bool CreateFromTemplate(wxWindow* parent, const wxSize& dialogUnits, const wxString& title);
    // The page's own set-up after its window exists.
    virtual bool OnInitDialog() { return true; }
};

// The simplest page: the empty "Tasks" page of 368 × 210 dialog units.
class CTasksTabPage : public CTabPage {
public:
    bool CreatePage(wxWindow* parent) override;
};
