#pragma once

#include <string>
#include <unordered_map>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace common::components::wx {

class CFilesFoldersListCtrlThreadItem;

// Completes what the local file system leaves out of a fetched entry: its icons and its type
// name, as the shell namespace describes the item. Files are described by their extension,
// once per extension; folders one by one, since the home folder, the user folders and mount
// points have icons of their own. Entries of other schemes, and fields already set, are left
// as they are. One describer serves one thread.
class CLocalItemDescriber {
public:
    void complete(CFilesFoldersListCtrlThreadItem& item);

private:
    struct SFileType {
        vanto::P<vanto::IURI> iconUri;
        vanto::String typeName;
    };

    const SFileType& fileTypeOf(const std::string& name);
    void completeFolder(CFilesFoldersListCtrlThreadItem& item);

    std::unordered_map<std::string, SFileType> m_fileTypes;
};

}  // namespace common::components::wx
