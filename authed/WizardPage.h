#pragma once
// The base of the authoring module's wizard panels as its host drives them.

#include <vector>

#include <wx/panel.h>
#include <wx/string.h>

#include "wxutil/HostedPanel.h"

namespace authed {

namespace data {
class CProject;
class IWizard;
}  // namespace data

// A panel of the authoring wizard. The host asks it before the project's data are used
// (validate), before it becomes current (canEnter), lets it store its values into the project
// and show the project's values, tells it when it becomes visible (activate, also through the
// hosted panel's pageShown) and asks whether it runs anything (checkIdle) and whether the flow
// needs it (isNeeded). The defaults: everything allowed, nothing stored, nothing running,
// always needed. GUI thread only.
class CWizardPage : public wxPanel, public wxutil::IHostedPanel {
public:
    explicit CWizardPage(wxWindow* parent);

    // The panel's own checks (messages allowed) going backward, forward or for the final use.
    virtual bool validate(data::CProject& project, bool backward, bool forward, bool final);
    virtual bool canEnter(data::CProject& project, bool backward, bool forward);
    virtual void saveToProject(data::CProject& project);
    virtual void loadFromProject(data::CProject& project);
    virtual void activate() {}
    // False while the panel runs something (it is then asked to stop).
    virtual bool checkIdle() { return true; }
    virtual bool isNeeded(data::CProject& project);
    void setWizard(data::IWizard* wizard) { m_wizard = wizard; }
    data::IWizard* getWizard() const { return m_wizard; }
    virtual void setHint(const wxString& hint) { m_hint = hint; }
    const wxString& getHint() const { return m_hint; }

    // wxutil::IHostedPanel
    void pageShown() override { activate(); }
    void pageHidden() override {}
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>&) override {}

private:
    data::IWizard* m_wizard = nullptr;
    wxString m_hint;
};

}  // namespace authed
