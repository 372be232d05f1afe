#pragma once
// The disc-image browser's application object: the module's folders, its language packs, the
// skin of its windows and the disc-access engine object all image reading goes through. One per
// process (vanto::globalObject<isobrowser::CApp>), made on first use; GUI thread only.

#include <wx/filename.h>
#include <wx/string.h>

#include <memory>

#include "common/skin/IBaseSkinProvider.h"
#include "isobrowser/Engine.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"

class wxWindow;

namespace common::skin {
class CBaseSkinTraverser;
}
namespace wxutil {
class CSkinManager;
}

namespace isobrowser {

class CApp : public vanto::CObject {
public:
    // Creates the engine: vanto::CException "Could not create PELK Object" when it cannot be.
    CApp();
    ~CApp() override;

    // The registry's engine object, which owns the engine.
    vanto::P<pelk2::utils::CPELK> getPELK() const { return m_pelk; }
    // Windows passed to applySkin are skinned by the provider; none leaves them as they are.
    void setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider);
    vanto::P<vanto::gui::IBaseSkinProvider> getSkinProvider() const { return m_skinProvider; }
    void applySkin(wxWindow* window);

    void setProgramFolder(const wxFileName& folder) { m_programFolder = folder; }
    void setLanguageFolder(const wxFileName& folder) { m_languageFolder = folder; }
    void setSkinFolder(const wxFileName& folder);
    void setDataFolder(const wxString& folder) { m_dataFolder = folder; }
    const wxFileName& getProgramFolder() const { return m_programFolder; }
    const wxFileName& getLanguageFolder() const { return m_languageFolder; }
    const wxFileName& getSkinFolder() const { return m_skinFolder; }
    const wxString& getDataFolder() const { return m_dataFolder; }

    // Registers the module's language packs and selects language: empty keeps the language
    // manager's, a tag that does not parse selects the system's.
    void setLanguage(const vanto::String& language) { loadLanguages(language); }
    void loadLanguages(const vanto::String& language);

private:
    wxFileName m_programFolder;
    wxFileName m_languageFolder;
    wxFileName m_skinFolder;
    wxString m_dataFolder;
    vanto::P<wxutil::CSkinManager> m_skinManager;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_skinTraverser;
    vanto::P<pelk2::utils::CPELK> m_pelk;
};

}  // namespace isobrowser

template <>
struct vanto::TGlobalObjectCreator<isobrowser::CApp> {
    static void create(vanto::P<isobrowser::CApp>& out);
};

template <>
struct vanto::TGlobalObjectCreator<pelk2::utils::CPELK> {
    static void create(vanto::P<pelk2::utils::CPELK>& out);
};
