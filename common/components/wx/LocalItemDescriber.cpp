#include "common/components/wx/LocalItemDescriber.h"

#include "common/components/wx/FilesFoldersListCtrlThread.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/SystemImageList.h"

namespace common::components::wx {
void CLocalItemDescriber::complete(CFilesFoldersListCtrlThreadItem& item) {
    const vanto::P<vanto::IURI> uri = item.getUri();
    if (!uri || !uri->isScheme(vanto::String("file"))) {
        return;
    }
    if (item.getIconUri() && item.getOpenIconUri() && !item.getTypeName().isNull()) {
        return;
    }
    if (item.isFolder()) {
        completeFolder(item);
        return;
    }
    const SFileType& type = fileTypeOf(item.getName().toStdString());
    // One icon URI serves every file of the type; nobody changes it.
    if (!item.getIconUri()) {
        item.takeIconUri(type.iconUri);
    }
    if (!item.getOpenIconUri()) {
        item.takeOpenIconUri(type.iconUri);
    }
    if (item.getTypeName().isNull()) {
        item.setTypeName(type.typeName);
    }
}

const CLocalItemDescriber::SFileType& CLocalItemDescriber::fileTypeOf(const std::string& name) {
    const std::string key = vanto::win32::lowerExtensionOf(name);
    const auto known = m_fileTypes.find(key);
    if (known != m_fileTypes.end()) {
        return known->second;
    }
    SFileType type;
    const std::int32_t icon = vanto::win32::CSystemImageList::get().indexOf(
        vanto::String::fromUTF8Bytes(vanto::win32::fileIconNameOfName(name)));
    if (icon >= 0) {
        type.iconUri = vanto::win32::makeSystemIconUri(icon);
    }
    type.typeName = vanto::win32::fileTypeNameOfName(name);
    return m_fileTypes.emplace(key, std::move(type)).first->second;
}

void CLocalItemDescriber::completeFolder(CFilesFoldersListCtrlThreadItem& item) {
    vanto::P<vanto::win32::CItemIDList> list;
    try {
        list = vanto::win32::itemIDListFromPath(vanto::nativePathOfURI(*item.getUri(), false));
    } catch (const vanto::CException&) {
        // Gone since it was listed, or outside what the shell shows: no description.
        return;
    }
    if (!item.getIconUri()) {
        item.setIconUri(vanto::win32::iconUriOfItemIDList(*list, false).get());
    }
    if (!item.getOpenIconUri()) {
        item.setOpenIconUri(vanto::win32::iconUriOfItemIDList(*list, true).get());
    }
    if (item.getTypeName().isNull()) {
        item.setTypeName(vanto::win32::shellItemTypeName(*list));
    }
}

}  // namespace common::components::wx
