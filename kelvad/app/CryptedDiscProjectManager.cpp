/*
 * Translates between the wide strings the disc manager uses and the UTF-8 and vanto strings the
 * application's manager interfaces pass, and finds the disc manager again through the application
 * object. Nothing is cached here: each text call asks the manager anew.
 */
#include "kelvad/app/CryptedDiscProjectManager.h"

#include "bckprj/TextConversions.h"
#include "kelvad/app/KelvadApp.h"

std::vector<std::string> CCryptedDiscProjectManager::GetFileExtensions() {
    std::vector<std::string> extensions;
    for (const SCryptedDiscFileType& type : m_manager->GetFileTypes()) {
        extensions.push_back(bckprj::wideToUtf8(type.extension));
    }
    return extensions;
}

std::string CCryptedDiscProjectManager::GetFileName() {
    return bckprj::wideToUtf8(m_manager->GetFileName());
}

void CCryptedDiscProjectManager::SetFileName(const std::string& path) {
    m_manager->SetFileName(bckprj::utf8ToWide(path));
}

std::vector<kelvat::SFileType> CCryptedDiscProjectManager::GetFileTypes(bool* allFiles) {
    (void)allFiles;
    std::vector<kelvat::SFileType> types;
    for (const SCryptedDiscFileType& type : m_manager->GetFileTypes()) {
        kelvat::SFileType entry;
        entry.description = vanto::String::copyOf(type.description.c_str());
        entry.extensions.push_back(vanto::String::copyOf(type.extension.c_str()));
        types.push_back(std::move(entry));
    }
    return types;
}

CCryptedDiscManager* cryptedDiscManagerOf(const CKelvadApp& app) {
    // The cast gives null both for an empty slot and for an adapter of another class, so callers
    // must test the result. The pointer returned owns nothing.
    const auto* const adapter = dynamic_cast<const CCryptedDiscProjectManager*>(
        app.FindProjectManager(CCryptedDiscManager::kProjectType).get());
    return adapter ? &adapter->GetManager() : nullptr;
}
