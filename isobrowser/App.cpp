/*
 * Sets up the browser's shared state and changes it on request. Construction derives the folders
 * from the executable's location, points the skin manager at its images and makes sure the
 * registry's engine object has an engine. Skins and languages come later through their own calls,
 * so a window passed to applySkin before a provider is set stays as it is. The creators at the end
 * let the global registry build both objects on demand.
 */
#include "isobrowser/App.h"

#include <wx/stdpaths.h>

#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Pathes.h"
#include "wxutil/SkinManager.h"
#include "wxutil/WxText.h"
#include "zub_lang/LanguageManager.h"

namespace isobrowser {

namespace {

// The start-up values the browser creates the engine with.
constexpr int kBrowserApiVersion = PELK_API_VERSION;
constexpr int kBrowserEngineOptions = 0;

}  // namespace

CApp::CApp() {
    m_programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath());
    // Dropping the file name leaves the folder: an executable /opt/app/browser gives /opt/app/,
    // and from it /opt/app/lang/ and /opt/app/skins/default/.
    m_programFolder.SetFullName(wxString());
    m_languageFolder = m_programFolder;
    m_languageFolder.AppendDir("lang");
    m_skinFolder = m_programFolder;
    m_skinFolder.AppendDir("skins");
    m_skinFolder.AppendDir("default");
    m_skinManager = vanto::globalObject<wxutil::CSkinManager>();
    m_skinManager->setImageFolder(m_skinFolder.GetFullPath());
    PELK_HANDLE engine = pelk2::utils::engine().createEx(kBrowserApiVersion, kBrowserEngineOptions);
    if (!engine) {
        throw vanto::CException("Could not create PELK Object", vanto::String());
    }
    m_pelk = vanto::globalObject<pelk2::utils::CPELK>();
    // An engine already held by the registry's object is kept, and the one just created goes away
    // with the release below.
    if (!m_pelk->getHandle()) {
        m_pelk->setHandle(engine);
    }
    // Gives up the creation reference, so m_pelk must hold its own by now.
    pelk2::utils::engine().release(engine);
}

CApp::~CApp() {
    m_pelk = nullptr;
    // The traverser goes before the provider it was built over.
    m_skinTraverser.reset();
    m_skinProvider = nullptr;
    m_skinManager = nullptr;
}

void CApp::setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider) {
    m_skinProvider = provider;
    // Dropped first, so that a null provider leaves no traverser and applySkin does nothing.
    m_skinTraverser.reset();
    m_skinManager->setSkin(vanto::P<wxutil::ISkinFileResolver>(
                               vanto::interfaceCast<wxutil::ISkinFileResolver>(provider)),
                           "isobrowser");
    if (provider) {
        m_skinTraverser = std::make_shared<common::skin::CBaseSkinTraverser>(
            std::make_shared<common::skin::CBaseSkinMessageOverride>(), provider);
    }
}

void CApp::applySkin(wxWindow* window) {
    if (m_skinTraverser && window) {
        m_skinTraverser->skinWindow(window);
    }
}

void CApp::setSkinFolder(const wxFileName& folder) {
    m_skinFolder = folder;
    m_skinManager->setImageFolder(folder.GetFullPath());
}

void CApp::loadLanguages(const vanto::String& language) {
    const vanto::P<zub_lang::CLanguageManager>& languages =
        vanto::globalObject<zub_lang::CLanguageManager>();
    const vanto::P<vanto::IURI> folder = vanto::globalObject<vanto::IPathes>()->pathToUri(
        wxutil::fromWxString(m_languageFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR)));
    for (const char16_t* prefix : {u"isobrowser", u"common", u"vanto", u"wxwidgets"}) {
        languages->addLanguagePack(*folder, vanto::String(prefix));
    }
    zub_lang::CLanguageID chosen = language.isEmpty()
                                       ? languages->getCurrentLanguage()
                                       : zub_lang::CLanguageID(language.toStdU16String().c_str(),
                                                               zub_lang::CLanguageID::ByTag);
    // This check covers both sources: a tag that fails to parse and a manager with no current
    // language both end at the system's language.
    if (!chosen.isValid() || chosen.isEmpty()) {
        chosen = languages->detectSystemLanguage();
    }
    languages->setLanguage(chosen);
}

}  // namespace isobrowser

void vanto::TGlobalObjectCreator<isobrowser::CApp>::create(vanto::P<isobrowser::CApp>& out) {
    out = vanto::newObject<isobrowser::CApp>();
}

void vanto::TGlobalObjectCreator<pelk2::utils::CPELK>::create(vanto::P<pelk2::utils::CPELK>& out) {
    out = vanto::newObject<pelk2::utils::CPELK>();
}
