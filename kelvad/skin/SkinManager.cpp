/*
 * Builds the list of usable skins at start and settles which one is current. LoadSkins scans the
 * installed skins first, then the user packages, and each candidate folder passes through
 * LoadSkinFolder, which parses it, checks it and adds it to the shared skin array. Only afterwards
 * is the active skin initialised and the stored choice looked up in that array. The three feature
 * flags, read from the host at construction, decide how much is scanned and whether the user may
 * choose.
 */
#include "kelvad/skin/SkinManager.h"

#include <filesystem>

#include "kelvad/skin/SkinManagerException.h"
#include "kelvad/skin/SkinParser.h"
#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/support/AppServices.h"

namespace {

namespace fs = std::filesystem;

// The length is checked first so that std::equal stays within the literal; the unsigned char
// parameters keep tolower defined for bytes above 127.
bool isDefaultName(const std::string& name) {
    return name.size() == 7 &&
           std::equal(name.begin(), name.end(), "default",
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}

// "/a/skins" becomes "/a/skins/", while an empty folder stays empty instead of turning into the
// root "/".
vanto::String folderText(const std::u16string& folder) {
    std::u16string text = folder;
    if (!text.empty() && text.back() != u'/') {
        text += u'/';
    }
    return textOf(text);
}

}  // namespace

std::vector<std::string> listSkinSubfolders(const std::string& folder) {
    std::vector<std::string> names;
    // The folders in the order the file system lists them.
    std::error_code error;
    // Errors go to the error code instead of being thrown; one that occurs midway ends the loop
    // and keeps the names gathered so far.
    for (fs::directory_iterator it(fs::u8path(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isDefaultName(name)) {
            continue;
        }
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            names.push_back(name);
        }
    }
    return names;
}

CSkinManager::CSkinManager(ISkinHost& host)
    : m_host(host),
      m_selectionEnabled(host.IsFeatureEnabled(kFeatureSkinSelection)),
      m_colorSkinsEnabled(host.IsFeatureEnabled(kFeatureColorSkins)),
      m_imageSkinsEnabled(host.IsFeatureEnabled(kFeatureImageSkins)),
      m_userSkinTemplate(vanto::newObject<CUserSkinTemplate>()),
      m_skins(vanto::newObject<CSkinArray>()) {
    m_skins->SetUserSkinsFolder(folderText(host.GetFolder(7, 18)));
}

// GetSkins hands out the shared pointer, so the array may outlive the manager; it is emptied here
// in any case.
CSkinManager::~CSkinManager() {
    m_skins->RemoveAll();
}

void CSkinManager::LoadSkins() {
    try {
        // A missing default folder raises before the user skins and the template are reached, so
        // both are skipped; the error is reported below and the empty list then raises
        // kSkinErrorNoSkins.
        ScanSkinFolder(folderText(m_host.GetFolder(7, 4)), true, false);
        if (m_selectionEnabled || m_colorSkinsEnabled || m_imageSkinsEnabled) {
            ScanUserSkins();
        }
        if (m_colorSkinsEnabled || m_imageSkinsEnabled) {
            LoadUserSkinTemplate();
        }
    } catch (const CSkinManagerException& error) {
        skinReportException(error);
    }
    if (m_skins->GetCount() == 0) {
        throw CSkinManagerException(kSkinErrorNoSkins, "no skins found");
    }
    // Set before the dialog can open, so IsLoaded already answers true while it runs.
    m_loaded = true;
    m_skins->InitActiveSkin();
    if (!m_selectionEnabled) {
        return;
    }
    // Without a match, for example when the chosen skin's folder is gone, the user is asked after
    // the startup task has finished.
    const vanto::P<CSkinInfo> stored = m_skins->FindByGuid(ReadStoredSkinGuid());
    if (stored) {
        skinReportLog(u"selecting skin: " + stored->GetDisplayName().toStdU16String() +
                      u" Color: " + decimalText(stored->GetUserColor()) + u" guid: " +
                      stored->GetGuid().toStdU16String());
        m_skins->SetActiveGuid(stored->GetGuid());
        return;
    }
    m_host.WaitForStartupTask();
    ShowSkinSelection(false, false, true, m_imageSkinsEnabled, m_selectionEnabled, false);
}

// Each package is a folder holding its own "default/" skin, so "pack1" is read from root +
// "pack1/default/".
void CSkinManager::ScanUserSkins() {
    const vanto::String root = folderText(m_host.GetFolder(7, 18));
    for (const std::string& name : listSkinSubfolders(root.toStdString())) {
        try {
            ScanSkinFolder(root + vanto::String::fromUTF8Bytes(name + "/"), true, true);
        } catch (...) {
            // One broken user skin package never stops the others.
        }
    }
}

void CSkinManager::LoadUserSkinTemplate() {
    const std::string path = textOf(m_host.GetFolder(7, 19)).toStdString();
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(fs::u8path(path), error)) {
        return;
    }
    // "/t/own/skin.xml" splits into "/t/own/" and "skin.xml". Without a slash, npos + 1 wraps to
    // 0, giving an empty folder and the whole text as name.
    const std::size_t slash = path.rfind('/');
    try {
        auto loaded = vanto::newObject<CUserSkinTemplate>(
            vanto::String::fromUTF8Bytes(path.substr(0, slash + 1)),
            vanto::String::fromUTF8Bytes(path.substr(slash + 1)));
        loaded->Load();
        // Replaced only after Load succeeded, so a half-read template is not kept.
        m_userSkinTemplate = loaded;
    } catch (...) {
        m_userSkinTemplate = vanto::newObject<CUserSkinTemplate>();
    }
}

// The default skin is loaded ahead of its siblings, and listSkinSubfolders leaves it out, so it is
// not tried twice. With selection disabled it is the one skin taken from the folder.
void CSkinManager::ScanSkinFolder(const vanto::String& folder, bool defaultRequired,
                                  bool imported) {
    if (defaultRequired) {
        const vanto::String defaultFolder = folder + vanto::String(u"default/");
        std::error_code error;
        if (!fs::is_directory(fs::u8path(defaultFolder.toStdString()), error)) {
            throw CSkinManagerException(kSkinErrorNoDefaultSkin, "default skin not installed",
                                        folder.toStdString());
        }
        LoadSkinFolder(defaultFolder, imported);
    }
    if (!m_selectionEnabled) {
        return;
    }
    for (const std::string& name : listSkinSubfolders(folder.toStdString())) {
        LoadSkinFolder(folder + vanto::String::fromUTF8Bytes(name + "/"), imported);
    }
}

// False covers every rejection, from a missing skin.xml to a parser failure. Exceptions of other
// types pass through; ScanUserSkins stops them per package.
bool CSkinManager::LoadSkinFolder(const vanto::String& folder, bool imported) {
    std::error_code error;
    if (!fs::is_regular_file(fs::u8path(folder.toStdString() + "skin.xml"), error)) {
        return false;
    }
    try {
        const vanto::P<CSkinInfo> skin = ParseSkin(folder, imported, m_skins->GetCount(), m_host);
        // At least one declared version must be 16, 17 or 18, and the GUID must be present because
        // lookup and the stored choice rely on it.
        if (!skin->hasVersionBetween(16, 18) || skin->GetGuid().isEmpty()) {
            return false;
        }
        // The first skin with a GUID wins; as installed skins are scanned first, a user package
        // cannot displace one of them during the scan.
        if (m_skins->Contains(skin->GetGuid())) {
            skinReportLog(u"duplicated skin id found - skin not loaded: " +
                          folder.toStdU16String() + u" guid: " + skin->GetGuid().toStdU16String());
            return false;
        }
        m_skins->Add(skin);
        skinReportLog(u"adding Skin: " + skin->GetDisplayName().toStdU16String() + u" guid: " +
                      skin->GetGuid().toStdU16String());
        return true;
    } catch (const CSkinManagerException& failure) {
        skinReportException(failure);
        return false;
    }
}
