#pragma once
// The mobile-device backup module's application object: its folders, language packs, log file
// and skinning.

#include <memory>

#include <wx/filename.h>
#include <wx/string.h>

#include "backupsyncerlib/SkinManager.h"
#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Log.h"

class wxWindow;

namespace common::skin {
class CBaseSkinTraverser;
}

namespace backupsyncerlib {

// The module's folders (below the program's folder until the host sets its own), its skin
// manager, the host's skin provider with the traverser that skins the pages in its look, and
// the module's log file. The host sets it up once, before it creates the pages: program,
// language and skin folders, skin provider, data folder, log file, then loadLanguages. One per
// process (vanto::globalObject); GUI thread only. The skin manager's errors of an unknown
// colour name pass through setSkinFolder and setSkinProvider.
class CApp : public vanto::CObject {
public:
    CApp();
    ~CApp() override;

    vanto::P<CSkinManager> getSkinManager() const { return m_skinManager; }
    vanto::P<vanto::gui::IBaseSkinProvider> getSkinProvider() const { return m_skinProvider; }

    // Skins the window and its children in the provider's look; nothing without a provider.
    void applySkin(wxWindow* window);
    // Native controls are painted by the skin's hooks already when the window is skinned, so
    // this does nothing here.
    void skinNativeControl(wxWindow* window);

    void setProgramFolder(const wxFileName& folder) { m_programFolder = folder; }
    void setLanguageFolder(const wxFileName& folder) { m_languageFolder = folder; }
    void setSkinFolder(const wxFileName& folder);
    void setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider);
    void setDataFolder(const wxString& folder) { m_dataFolder = folder; }
    // Replaces the module's log file by a text log appending to the file, registered for every
    // component, and writes the diagnostic header for the title. The file's errors pass on.
    void setLogFile(const wxString& logFilePath, const wxString& title);
    // Registers the module's language packs and makes the current language (else the
    // system's) current, which loads every pack's file.
    void loadLanguages();

    const wxFileName& getProgramFolder() const { return m_programFolder; }
    const wxFileName& getLanguageFolder() const { return m_languageFolder; }
    const wxFileName& getSkinFolder() const { return m_skinFolder; }
    const wxFileName& getCommonSkinFolder() const { return m_commonSkinFolder; }
    const wxString& getDataFolder() const { return m_dataFolder; }

private:
    wxFileName m_programFolder;
    wxFileName m_languageFolder;
    wxFileName m_skinFolder;
    wxFileName m_commonSkinFolder;
    wxString m_dataFolder;
    vanto::P<CSkinManager> m_skinManager;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_skinTraverser;
    vanto::String m_logComponent;
    vanto::P<vanto::ILogManager> m_logManager;
    vanto::P<vanto::ILog> m_logFile;
};

// The module's application object.
vanto::P<CApp>& getApp();

}  // namespace backupsyncerlib

template <>
struct vanto::TGlobalObjectCreator<backupsyncerlib::CApp> {
    static void create(vanto::P<backupsyncerlib::CApp>& out);
};
