/*
 * Builds the module's application object and connects it to the process-wide skin, log and
 * language managers. The constructor derives default folders from the place of the executable, and
 * the setters replace them later. The language folder is merely stored until loadLanguages reads
 * it, so it has to be set before that call.
 */
#include "backupsyncerlib/App.h"

#include <wx/stdpaths.h>

#include "common/dialog/wx/SkinManager.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/TextFileLog.h"
#include "wxutil/LogHeaders.h"
#include "wxutil/WxText.h"
#include "zub_lang/LanguageManager.h"

namespace backupsyncerlib {
namespace {

// Works on a copy, so the base stays as it was: /opt/tool/ with skins and default gives
// /opt/tool/skins/default/.
wxFileName subFolder(const wxFileName& base, std::initializer_list<const char*> names) {
    wxFileName folder = base;
    for (const char* name : names) {
        folder.AppendDir(name);
    }
    return folder;
}

}  // namespace

CApp::CApp() : m_logComponent(vanto::null) {
    m_logManager = vanto::getLogManager();
    m_programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath());
    // Drops the executable's name, so /opt/tool/app leaves the folder /opt/tool/ for the
    // subfolders below.
    m_programFolder.SetFullName(wxString());
    m_languageFolder = subFolder(m_programFolder, {"lang"});
    m_skinFolder = subFolder(m_programFolder, {"skins", "default"});
    m_skinManager = vanto::globalObject<CSkinManager>();
    m_skinManager->setSkinFolder(m_skinFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
    m_commonSkinFolder = subFolder(m_programFolder, {"skins", "common"});
    vanto::globalObject<common::dialog::wx::CSkinManager>()->setFolder(m_commonSkinFolder);
}

CApp::~CApp() {
    // Takes back the registration made by setLogFile, with the same component it was added under.
    if (m_logFile && m_logManager) {
        m_logManager->removeLog(m_logComponent, m_logFile);
    }
}

void CApp::applySkin(wxWindow* window) {
    if (m_skinTraverser && window != nullptr) {
        m_skinTraverser->skinWindow(window);
    }
}

void CApp::skinNativeControl(wxWindow*) {}

void CApp::setSkinFolder(const wxFileName& folder) {
    m_skinFolder = folder;
    // The manager needs the new folder before reload, which would otherwise work with the former
    // one.
    m_skinManager->setSkinFolder(folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
    m_skinManager->reload();
}

void CApp::setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider) {
    m_skinProvider = provider;
    // Cleared first, so that neither a null provider nor an error thrown by the manager leaves a
    // traverser for the former provider.
    m_skinTraverser.reset();
    m_skinManager->setSkinProvider(provider);
    if (provider) {
        m_skinTraverser = std::make_shared<common::skin::CBaseSkinTraverser>(
            std::make_shared<common::skin::CBaseSkinMessageOverride>(), provider);
    }
}

void CApp::setLogFile(const wxString& logFilePath, const wxString& title) {
    // The old log is unregistered and forgotten before the new one is created; if that throws, the
    // destructor has nothing left to remove.
    if (m_logFile) {
        m_logManager->removeLog(m_logComponent, m_logFile);
        m_logFile = nullptr;
    }
    const vanto::P<vanto::IURI> uri =
        vanto::globalObject<vanto::IPathes>()->pathToUri(wxutil::fromWxString(logFilePath));
    m_logFile = vanto::newObject<vanto::CTextFileLog>(*uri, true, true);
    // Registered before the header calls, so that their lines reach the new file.
    m_logManager->addLog(m_logComponent, m_logFile);
    const vanto::String component = wxutil::fromWxString(title);
    wxutil::logExecutableInfo(component);
    wxutil::logDisplayInfo(component);
    wxutil::logSystemInfo(component);
    wxutil::logProcessorInfo(component);
}

void CApp::loadLanguages() {
    const vanto::P<zub_lang::CLanguageManager>& languages =
        vanto::globalObject<zub_lang::CLanguageManager>();
    const vanto::P<vanto::IURI> folder = vanto::globalObject<vanto::IPathes>()->pathToUri(
        wxutil::fromWxString(m_languageFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR)));
    // The packs have to be added before setLanguage, which loads their files.
    for (const char16_t* prefix : {u"backupsyncer", u"common", u"vanto", u"wxwidgets"}) {
        languages->addLanguagePack(*folder, vanto::String(prefix));
    }
    zub_lang::CLanguageID language = languages->getCurrentLanguage();
    if (!language.isValid()) {
        language = languages->detectSystemLanguage();
    }
    languages->setLanguage(language);
}

vanto::P<CApp>& getApp() {
    return vanto::globalObject<CApp>();
}

}  // namespace backupsyncerlib

// Gives vanto::globalObject the way to build the object that getApp hands out.
void vanto::TGlobalObjectCreator<backupsyncerlib::CApp>::create(
    vanto::P<backupsyncerlib::CApp>& out) {
    out = vanto::newObject<backupsyncerlib::CApp>();
}
