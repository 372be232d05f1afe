#pragma once
// The base of the autorun editor's wizard panels as its host drives them.

#include <vector>

#include <wx/panel.h>
#include <wx/string.h>

#include "wxutil/HostedPanel.h"

class wxStaticText;

namespace aed {

namespace data {
class CProject;
}
class IWizard;

// A panel of the autorun wizard. The host asks it before the project's data are used
// (validate: the panel shows its own message when it answers false), lets it store its values
// into the project and show the project's values, and gives it the host's wizard interface and
// the hint its label shows. The defaults: everything allowed, nothing stored. GUI thread only.
class CWizardPage : public wxPanel, public wxutil::IHostedPanel {
public:
    explicit CWizardPage(wxWindow* parent);

    virtual bool validate(data::CProject& project, bool backward, bool forward, bool final);
    virtual void loadFromProject(data::CProject& project);
    virtual void saveToProject(data::CProject& project);
    void setWizard(IWizard* wizard) { m_wizard = wizard; }
    IWizard* getWizard() const { return m_wizard; }
    // The hint label (none: the hint is only kept) shows the text, wrapped to its width.
    void setHint(const wxString& hint);
    const wxString& getHint() const { return m_hint; }

    // wxutil::IHostedPanel
    void pageShown() override {}
    void pageHidden() override {}
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>&) override {}

protected:
    virtual wxStaticText* getHintLabel() { return nullptr; }

private:
    IWizard* m_wizard = nullptr;
    wxString m_hint;
};

}  // namespace aed
