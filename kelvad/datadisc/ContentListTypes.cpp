/*
 * Finds the type name and icon index for a row and remembers them, so that the desktop is asked
 * once per lower-case extension and once for all folders. TypeOf looks in the cache and calls Ask
 * only on a miss; Ask turns the system icon index into an icon name and lets m_icons map that to
 * the list's own index.
 */
#include "kelvad/datadisc/ContentListTypes.h"

#include "kelvad/enginetexts/NodeShellInfo.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/util/PathText.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/win32/SystemImageList.h"

CContentTypeCache::CContentTypeCache(IconIndexer icons) : m_icons(std::move(icons)) {
    if (!m_icons) {
        m_icons = [](const std::string& iconName, bool folder) {
            return CShellIconCache::Get().IndexOf(iconName, folder);
        };
    }
}

SContentType CContentTypeCache::Ask(vorx::INode* node, bool folder) {
    SShellFileInfo info;
    nodeShellFileInfo(node, info, kShellInfoTypeName | kShellInfoIconIndex);
    SContentType type;
    type.name = info.typeName;
    const vanto::String iconName = vanto::win32::CSystemImageList::get().nameAt(info.iconIndex);
    type.icon = m_icons(iconName.isNull() ? std::string() : iconName.toStdString(), folder);
    return type;
}

// The first node seen with an extension supplies the answer for all later ones. The returned
// reference stays valid while the cache lives, because inserting into a std::map does not move its
// entries.
const SContentType& CContentTypeCache::TypeOf(vorx::INode* node, bool folder,
                                              const std::u16string& name) {
    if (folder) {
        if (!m_folderKnown) {
            m_folder = Ask(node, true);
            m_folderKnown = true;
        }
        return m_folder;
    }
    const std::u16string extension = toLowerUnicode(fileExtensionW(name));
    if (const auto found = m_byExtension.find(extension); found != m_byExtension.end()) {
        return found->second;
    }
    return m_byExtension.emplace(extension, Ask(node, false)).first->second;
}
