#pragma once
// The authoring wizard's panels with what their host calls beyond the panel base.

#include <wx/string.h>

#include "authed/WizardPage.h"

namespace authed {

class CStartPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
    // Shows or hides the DVD format choice and the Blu-ray format choices (720p, 1080p).
    virtual void showFormatChoices(bool dvd, bool bluRay) = 0;
};

class CDisplaySettingsPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

class CMoviesPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
    // The folder the panel's file choice starts in.
    virtual wxString getFolder() const = 0;
    virtual void setFolder(const wxString& folder) = 0;
    // Shows or hides the "CreateSlideshowButton" and the "CreateMovieButton".
    virtual void showCreateButtons(bool slideshow, bool movie) = 0;
};

// The menu editor; fills the tool bar its host places above it (attachToolBar).
class CEditorPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

class CEncodingPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

class CMediumPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
    // Whether the chosen medium and target are usable; quiet: no messages.
    virtual bool checkMedium(data::CProject& project, bool backward, bool forward, bool final,
                             bool quiet) = 0;
    // True disables the disc choice (the system has no recorder).
    virtual void setNoRecorder(bool noRecorder) = 0;
};

class CCopyDataPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

class CMenuPage : public CWizardPage {
public:
    using CWizardPage::CWizardPage;
};

}  // namespace authed
