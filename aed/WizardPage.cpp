#include "aed/WizardPage.h"

#include <wx/stattext.h>

namespace aed {

CWizardPage::CWizardPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

bool CWizardPage::validate(data::CProject&, bool, bool, bool) {
    return true;
}

void CWizardPage::loadFromProject(data::CProject&) {}

void CWizardPage::saveToProject(data::CProject&) {}

void CWizardPage::setHint(const wxString& hint) {
    m_hint = hint;
    if (wxStaticText* const label = getHintLabel()) {
        const int width = label->GetSize().GetWidth();
        label->SetLabel(hint);
        if (width > 0) {
            label->Wrap(width);
        }
    }
}

}  // namespace aed
