#pragma once
// The autorun wizard's panels with what their host calls beyond the panel base. The editor
// and splash panels have a "MoreThemesHyperlink" control that a host without theme downloads
// hides.

#include "aed/WizardPage.h"
#include "aed/data/Project.h"

namespace aed {

// The extended mode's choice of what the disc starts (menu program, browser menu, gadgets).
class CStartPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

// The simple mode's one page.
class CSimplePage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

class CSplashPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
    // Only the menu program shows a splash screen.
    static bool usesSplash(const data::CProject& project) {
        return project.getFormat() == data::CProject::kFormatAutorun;
    }
};

// The design editor; fills the tool bar its host places above it (attachToolBar).
class CEditorPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

}  // namespace aed
