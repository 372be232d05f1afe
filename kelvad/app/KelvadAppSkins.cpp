// The application object's skin questions, answered by the skin manager's current skin and,
// without a skin manager, by the default skin below the path manager's skins folder.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/skin/SkinManager.h"

#include <fstream>
#include <sstream>

// An empty answer from a loaded skin manager counts as no answer, so the fallback folder is used
// then as well as when no skin is loaded.
vanto::String CKelvadApp::GetDefaultSkinImagesFolder() const {
    if (m_skinManager && m_skinManager->IsLoaded()) {
        const vanto::String folder = m_skinManager->GetDefaultSkinImagesFolder();
        if (!folder.isEmpty()) {
            return folder;
        }
    }
    return GetFallbackSkinFolder();
}

// A loaded skin's folder is returned even when it is empty; only without a loaded skin does the
// default images folder stand in.
vanto::String CKelvadApp::GetSkinImagesFolder() const {
    if (m_skinManager && m_skinManager->IsLoaded()) {
        return m_skinManager->GetSkinImagesFolder();
    }
    return GetDefaultSkinImagesFolder();
}

vanto::String CKelvadApp::GetCurrentSkinFolder() const {
    if (m_skinManager && m_skinManager->IsLoaded()) {
        return m_skinManager->GetSkinFolder();
    }
    // The cut goes by length alone: "images/" has 7 characters, and a path of 7 or fewer gives an
    // empty folder.
    const std::string images = GetDefaultSkinImagesFolder().toStdString();
    // ".../default/images/" without its "images/".
    return vanto::String::fromUTF8Bytes(images.size() > 7 ? images.substr(0, images.size() - 7)
                                                          : std::string());
}

vanto::String CKelvadApp::GetSkinAnimationFolder() const {
    return GetFolder(0, 28);
}

vanto::String CKelvadApp::GetFallbackSkinAnimationFolder() const {
    return GetFolder(0, 29);
}

SSkinMargins CKelvadApp::GetMenuMargins(int menu, int kind, const SSkinMargins& fallback) const {
    if (m_skinManager && m_skinManager->IsLoaded()) {
        return m_skinManager->GetMenuMargins(menu, kind, fallback);
    }
    // The range test relies on the order of the margin constants. Kinds from kMarginInterItem to
    // kMarginSubmenuImage, both included, keep the caller's margins; other kinds get 4 on each
    // side.
    if (kind >= kMarginInterItem && kind <= kMarginSubmenuImage) {
        return fallback;
    }
    return {4, 4, 4, 4};
}

// The result is null without a loaded skin, so callers must test it before use.
const SAnimationSettings* CKelvadApp::GetAnimationSettings(const vanto::String& name) const {
    return m_skinManager && m_skinManager->IsLoaded() ? m_skinManager->GetAnimationSettings(name)
                                                      : nullptr;
}

std::string CKelvadApp::GetCurrentSkinString() const {
    std::string path;
    if (m_skinManager && m_skinManager->IsLoaded()) {
        path = m_skinManager->GetSkinXmlPath();
    } else {
        const std::string folder = GetCurrentSkinFolder().toStdString();
        if (!folder.empty()) {
            // The empty check above makes back() valid. A slash is added only where it is missing,
            // so "a/default" and "a/default/" both lead to "a/default/skin.xml".
            path = folder + (folder.back() == '/' ? "" : "/") + "skin.xml";
        }
    }
    if (path.empty()) {
        return {};
    }
    // Binary mode keeps the file's bytes as they are. A file that cannot be opened gives the same
    // empty text as a missing path.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return in.bad() ? std::string() : text.str();
}
