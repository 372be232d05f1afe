/*
 * Maps a source folder below a destination root once and then derives the destinations of its
 * files and subfolders by appending their names, which spares a full rebase for each. The shortcut
 * holds only for plain names and for URIs without query or fragment; everything else goes through
 * rebaseUri. Both constructors set the mapped folder first and then call listEntries, which
 * decides whether the shortcut is available.
 */
#include "sync/FolderSync/DestinationFolder.h"

#include <string>

#include "sync/FolderSync/RebaseUri.h"

namespace FolderSync {

CDestinationFolder::CDestinationFolder(vanto::IURI* sourceFolder, vanto::IURI* sourceRoot,
                                       vanto::IURI* destinationRoot)
    : m_sourceRoot(sourceRoot),
      m_destinationRoot(destinationRoot),
      m_folder(rebaseUri(sourceFolder, sourceRoot, destinationRoot)) {
    listEntries();
}

CDestinationFolder::CDestinationFolder(const CDestinationFolder& parent, vanto::IURI* sourceFolder,
                                       const vanto::String& name)
    : m_sourceRoot(parent.m_sourceRoot), m_destinationRoot(parent.m_destinationRoot) {
    // The object stays without a mapped folder, and its files are rebased one by one.
    if (!sourceFolder) {
        return;
    }
    if (parent.m_entries && !sourceFolder->hasQuery() && !sourceFolder->hasFragment() &&
        isPlainName(name)) {
        m_folder = parent.m_entries->getEntryURI(name, true);
    } else {
        m_folder = rebaseUri(sourceFolder, m_sourceRoot.get(), m_destinationRoot.get());
    }
    listEntries();
}

void CDestinationFolder::listEntries() {
    if (m_folder) {
        m_folderText = m_folder->toString();
        // Without entries, mapFile and child folders fall back to rebaseUri.
        if (!m_folder->hasQuery() && !m_folder->hasFragment()) {
            m_entries.emplace(*m_folder);
        }
    }
}

vanto::P<vanto::IURI> CDestinationFolder::mapFile(vanto::IURI* file, const vanto::String& name,
                                                  bool& inFolder) const {
    // Cleared first, so null and rebased results both report false.
    inFolder = false;
    if (!file) {
        return nullptr;
    }
    if (m_entries && !file->hasQuery() && !file->hasFragment() && isPlainName(name)) {
        inFolder = true;
        return m_entries->getEntryURI(name, false);
    }
    return rebaseUri(file, m_sourceRoot.get(), m_destinationRoot.get());
}

// Only the exact names "." and ".." are refused, so "..x.jpg" is plain, while "50%.jpg" is not. A
// null name counts as empty.
bool isPlainName(const vanto::String& name) {
    const std::u16string text = name.isNull() ? std::u16string() : name.toStdU16String();
    if (text.empty() || text == u"." || text == u"..") {
        return false;
    }
    for (const char16_t c : text) {
        if (c < 32 || c == 127) {
            return false;
        }
        switch (c) {
            case u'<':
            case u'>':
            case u':':
            case u'"':
            case u'/':
            case u'\\':
            case u'|':
            case u'?':
            case u'*':
            case u'%':
            case u'#':
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace FolderSync
