#pragma once

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/stdpaths.h>

namespace wxutil {

// wx's standard paths with the localised resources (wx's own message catalogues among them)
// in the program's lang folder. GUI thread.
class CStandardPaths : public wxStandardPaths {
public:
    CStandardPaths() = default;

    // "<resources>/lang/<language>/" of the running program (see programResourceFolder of the
    // system layer), ending in a separator; the category is not used.
    wxString GetLocalizedResourcesDir(const wxString& language,
                                      ResourceCat category) const override;
};

// The wx modules' application traits: wx's own, with the sash renderer and the standard paths
// above. wx owns the traits and the renderers they make.
class CAppTraits : public wxGUIAppTraits {
public:
    wxRendererNative* CreateRenderer() override;
    wxStandardPaths& GetStandardPaths() override { return m_standardPaths; }

private:
    CStandardPaths m_standardPaths;
};

// The common base of the wx modules' application classes: its traits are CAppTraits.
class CAppBase : public wxApp {
public:
    wxAppTraits* CreateTraits() override;
};

}  // namespace wxutil
