#pragma once
// The autorun editor's application object: what its host hands it before it runs (folders,
// language, settings key) and its initialisation through the installed module. One per
// process (vanto::globalObject<aed::CApp>); GUI thread only.

#include <wx/string.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"

namespace aed {

class CApp : public vanto::CObject {
public:
    void setProgramFolder(const wxString& folder) { m_programFolder = folder; }
    void setLanguageFolder(const wxString& folder) { m_languageFolder = folder; }
    // Also called again once the settings key is known: the module keeps it in its settings.
    void setLanguage(const wxString& language) { m_language = language; }
    void setUserDataFolder(const wxString& folder) { m_userDataFolder = folder; }
    void setSkinFolder(const wxString& folder) { m_skinFolder = folder; }
    void setGraphicsSkinFolder(const wxString& folder) { m_graphicsSkinFolder = folder; }
    void setThemeFolder(const wxString& folder) { m_themeFolder = folder; }
    void setLayoutFolder(const wxString& folder) { m_layoutFolder = folder; }
    void setSettingsKey(const wxString& key) { m_settingsKey = key; }

    const wxString& getProgramFolder() const { return m_programFolder; }
    const wxString& getLanguageFolder() const { return m_languageFolder; }
    const wxString& getLanguage() const { return m_language; }
    const wxString& getUserDataFolder() const { return m_userDataFolder; }
    const wxString& getSkinFolder() const { return m_skinFolder; }
    const wxString& getGraphicsSkinFolder() const { return m_graphicsSkinFolder; }
    const wxString& getThemeFolder() const { return m_themeFolder; }
    const wxString& getLayoutFolder() const { return m_layoutFolder; }
    const wxString& getSettingsKey() const { return m_settingsKey; }

    // The installed module sets itself up with these values; false without a module or when
    // it cannot run.
    bool init();

private:
    wxString m_programFolder;
    wxString m_languageFolder;
    wxString m_language;
    wxString m_userDataFolder;
    wxString m_skinFolder;
    wxString m_graphicsSkinFolder;
    wxString m_themeFolder;
    wxString m_layoutFolder;
    wxString m_settingsKey;
};

}  // namespace aed

template <>
struct vanto::TGlobalObjectCreator<aed::CApp> {
    static void create(vanto::P<aed::CApp>& out);
};
