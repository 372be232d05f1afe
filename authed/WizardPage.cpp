/*
 * Gives the wizard panels their permissive defaults: checks pass and the project is neither read
 * nor changed, so a panel overrides just what it needs.
 */
#include "authed/WizardPage.h"

namespace authed {

CWizardPage::CWizardPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

bool CWizardPage::validate(data::CProject&, bool, bool, bool) {
    return true;
}

bool CWizardPage::canEnter(data::CProject&, bool, bool) {
    return true;
}

void CWizardPage::saveToProject(data::CProject&) {}

void CWizardPage::loadFromProject(data::CProject&) {}

bool CWizardPage::isNeeded(data::CProject&) {
    return true;
}

}  // namespace authed
