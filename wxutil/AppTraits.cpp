/*
 * Fits the program's own renderer and language folder into wx: CAppBase makes the traits, and
 * through them wx gets both.
 */
#include "wxutil/AppTraits.h"

#include <wx/filename.h>

#include "vanto/win32/ProgramResources.h"
#include "wxutil/Renderer.h"

namespace wxutil {

wxString CStandardPaths::GetLocalizedResourcesDir(const wxString& language,
                                                  ResourceCat /*category*/) const {
    // The path goes to the system layer and comes back as UTF-8, so characters outside ASCII are
    // kept.
    const std::string resources =
        vanto::win32::programResourceFolder(GetExecutablePath().utf8_string());
    wxFileName folder = wxFileName::DirName(wxString::FromUTF8(resources));
    folder.AppendDir("lang");
    folder.AppendDir(language);
    return folder.GetPath(wxPATH_GET_SEPARATOR);
}

wxRendererNative* CAppTraits::CreateRenderer() {
    return new CwxRenderer;
}

wxAppTraits* CAppBase::CreateTraits() {
    return new CAppTraits;
}

}  // namespace wxutil
