/*
 * Switches all registered language packs to one language and answers questions about their files.
 * setLanguage drives the change: it records the language, empties the shared localizer, lets each
 * pack load its file and then calls the listeners. Registering a pack loads no texts, so a pack
 * added later takes part from the next setLanguage on. Detecting the system language just returns
 * an identifier and leaves the current one alone.
 */
#include "zub_lang/LanguageManager.h"

#include <exception>
#include <utility>

#include "vanto/core/StringLocalizer.h"
#include "zub_lang/LanguageLog.h"

namespace zub_lang {

namespace {

const vanto::String kComponent(u"zub_lang::manager");

vanto::String tagOf(const CLanguageID& language) {
    // The string from toString lives only until the end of this statement, so the result must not
    // point into it.
    return vanto::String::copyOf(language.toString().c_str());
}

}  // namespace

CLanguageManager::CLanguageManager() = default;

void CLanguageManager::addLanguagePack(const vanto::IURI& folder, const vanto::String& prefix) {
    // A known prefix keeps its first folder, even when the new one differs.
    if (m_packs.contains(prefix)) {
        return;
    }
    vanto::P<CLanguagePack> pack;
    makeLanguagePack(pack, folder, prefix);
    m_packs.emplace(prefix, std::move(pack));
}

void CLanguageManager::addListener(const vanto::P<ILanguageManagerListener>& listener) {
    m_listeners.push_back(listener);
}

bool CLanguageManager::setLanguage(const CLanguageID& language) {
    logInfo(kComponent, "Setting Language: " + tagOf(language));
    // Set before the listeners run, so one that asks for the current language already gets the new
    // one.
    m_current = language;
    // The texts of the language before stay nowhere: a key that no file of the new language
    // holds shows its English text rather than the old language's.
    vanto::getStringLocalizer()->clear();
    bool allRead = true;
    for (auto& [prefix, pack] : m_packs) {
        bool failed = false;
        // The return value is false for a missing file too, so the flag is what counts here: a
        // pack without a file for the language does not make setLanguage return false.
        pack->loadLanguage(language, &failed);
        allRead = allRead && !failed;
    }
    // Told after the last pack has loaded, and also when one could not be read, so listeners can
    // fetch the new texts at once.
    for (const vanto::P<ILanguageManagerListener>& listener : m_listeners) {
        listener->onLanguageChanged(language);
    }
    return allRead;
}

CLanguageID CLanguageManager::detectSystemLanguage() {
    logInfo(kComponent, "--------------------------");
    logInfo(kComponent, "Getting system language ID");
    logInfo(kComponent, "--------------------------");
    try {
        const CLanguageID user = CLanguageID::fromUserLocale();
        if (user.isValid()) {
            logInfo(kComponent, "System Language ID: " + tagOf(user));
            return user;
        }
        logInfo(kComponent, "could not detect systemm language");
    } catch (const std::exception& error) {
        logException(kComponent, "error while detecting the system language", error);
    } catch (...) {
        logError(kComponent, "An unknown an error occurred while detecting the system language");
    }
    // Reached for an invalid locale and after either handler.
    return LANGUAGE_EN_US;
}

// A key held by two packs is listed twice.
std::vector<vanto::String> CLanguageManager::getLoadedKeys() const {
    std::vector<vanto::String> keys;
    for (const auto& [prefix, pack] : m_packs) {
        keys.insert(keys.end(), pack->getLoadedKeys().begin(), pack->getLoadedKeys().end());
    }
    return keys;
}

// The pointer is borrowed: the map goes on owning the pack. Null means that the prefix is unknown.
CLanguagePack* CLanguageManager::findPack(const vanto::String& prefix) {
    const auto it = m_packs.find(prefix);
    return it == m_packs.end() ? nullptr : it->second.get();
}

int CLanguageManager::getLanguageFileCount(const vanto::String& prefix) {
    CLanguagePack* pack = findPack(prefix);
    return pack == nullptr ? 0 : pack->getLanguageFileCount();
}

vanto::P<CLanguageFile> CLanguageManager::getLanguageFile(const vanto::String& prefix, int index) {
    CLanguagePack* pack = findPack(prefix);
    // Asking for the count may scan the folder first. The range check gives null for an index at
    // which the pack itself would raise an exception.
    if (pack == nullptr || index < 0 || index >= pack->getLanguageFileCount()) {
        return nullptr;
    }
    return pack->getLanguageFile(index);
}

std::vector<vanto::P<CLanguageFile>> CLanguageManager::getLanguageFiles(
    const CLanguageID& language) {
    std::vector<vanto::P<CLanguageFile>> files;
    files.reserve(10);
    for (auto& [prefix, pack] : m_packs) {
        vanto::P<CLanguageFile> file;
        // Nothing is caught here, so an error in one file ends the call and the files gathered so
        // far are dropped. The 10 reserved above is capacity, not a limit.
        makeLanguageFile(file, *pack->getLanguageFileURI(language));
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<vanto::P<CLanguageFile>> CLanguageManager::getCurrentLanguageFiles() {
    return getLanguageFiles(m_current);
}

}  // namespace zub_lang

// Defined outside zub_lang because the specialization belongs to vanto, and without a template
// prefix because it is a member of an explicit specialization.
void vanto::TGlobalObjectCreator<zub_lang::CLanguageManager>::create(
    vanto::P<zub_lang::CLanguageManager>& out) {
    out = vanto::newObject<zub_lang::CLanguageManager>();
}
