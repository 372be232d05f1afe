/*
 * Builds a path component that shares its file system and icon factory with the caller but clones
 * the URI; a null URI stays null.
 */
#include "common/components/wx/QuickFileSystemNavigatorItem.h"

namespace common::components::wx {

CQuickFileSystemNavigatorItem::CQuickFileSystemNavigatorItem(
    const vanto::String& name, const vanto::P<vanto::IFileSystem>& fileSystem,
    const vanto::P<vanto::IIconFactory>& iconFactory, const vanto::IURI* uri)
    : m_name(name),
      m_fileSystem(fileSystem),
      m_iconFactory(iconFactory),
      m_uri(uri != nullptr ? uri->clone() : vanto::P<vanto::IURI>()) {}

}  // namespace common::components::wx
