#pragma once

#include <optional>

#include "vanto/core/FolderEntryURIs.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace FolderSync {

// Where the files of one source folder go below one destination root: the folder is mapped
// once, and the files of the folder follow it by name. A name that a mapping could change
// (characters a local name cannot hold, "%", "#", ".", "..") and URIs with a query or fragment
// take rebaseUri for each file, so that every destination is what rebaseUri gives.
class CDestinationFolder {
public:
    CDestinationFolder(vanto::IURI* sourceFolder, vanto::IURI* sourceRoot,
                       vanto::IURI* destinationRoot);
    // The source folder listed in the parent's source folder under its decoded name, mapped
    // below the parent's destination root: inside the parent's mapped folder by name where
    // that is what rebaseUri gives, as files are.
    CDestinationFolder(const CDestinationFolder& parent, vanto::IURI* sourceFolder,
                       const vanto::String& name);

    // The destination root the folder was mapped onto, and the mapped folder (null when the
    // source folder has no place below the destination root).
    const vanto::P<vanto::IURI>& getDestinationRoot() const { return m_destinationRoot; }
    const vanto::P<vanto::IURI>& getFolder() const { return m_folder; }
    const vanto::String& getFolderText() const { return m_folderText; }

    // The destination of a file of the source folder with its decoded name; null when it has
    // none. inFolder tells that it lies directly in the mapped folder.
    vanto::P<vanto::IURI> mapFile(vanto::IURI* file, const vanto::String& name,
                                  bool& inFolder) const;

    // Whether the mapped folder has been made sure of (planned or found) in this scan.
    bool isEnsured() const { return m_ensured; }
    void setEnsured() { m_ensured = true; }

private:
    void listEntries();

    vanto::P<vanto::IURI> m_sourceRoot;
    vanto::P<vanto::IURI> m_destinationRoot;
    vanto::P<vanto::IURI> m_folder;
    vanto::String m_folderText;
    std::optional<vanto::CFolderEntryURIs> m_entries;
    bool m_ensured = false;
};

// Whether the decoded name is passed over unchanged by every mapping.
bool isPlainName(const vanto::String& name);

}  // namespace FolderSync
