#pragma once
// The type names and icons of the content list's rows, by name alone: the desktop's type of a
// file's extension (shared-mime-info, through kelvad/enginetexts' node information) and the
// icon-theme icon of that type, asked once per extension (in lower case) and kept; folders
// have one entry of their own. No file is looked at. GUI thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "vorx/FileSystem.h"

struct SContentType {
    std::u16string name;
    // Index in the image list of the icon indexer; -1 none.
    std::int32_t icon = -1;
};

class CContentTypeCache {
public:
    // The index of an icon-theme icon in the list's small image list (folder: the icon is a
    // folder's, for a default when the name does not load); -1 when there is none.
    using IconIndexer = std::function<std::int32_t(const std::string& iconName, bool folder)>;

    // Without an indexer the icons come from the process's shell icon list
    // (CShellIconCache, whose image list the page gives the content list).
    explicit CContentTypeCache(IconIndexer icons = {});

    // The type of the node, a folder or a file of the name.
    const SContentType& TypeOf(vorx::INode* node, bool folder, const std::u16string& name);
    // How many extensions have been asked for (the folder entry not counted).
    std::size_t GetExtensionCount() const { return m_byExtension.size(); }

private:
    SContentType Ask(vorx::INode* node, bool folder);

    IconIndexer m_icons;
    std::map<std::u16string, SContentType> m_byExtension;
    SContentType m_folder;
    bool m_folderKnown = false;
};
