#pragma once
// A module's files in the engine's data project for one write: what a module produced is
// copied into the data volume's tree, every node added carries the module's owner tag, a
// user's file of a module file's name makes way and is remembered; after the write every
// tagged node goes and each remembered file comes back. The data track's file systems can be
// set for the write and are put back with the rest. Runs on the write page's worker while the
// GUI thread waits (PrepareWrite), and on the GUI thread afterwards (FinishWrite).

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "vorx/FileSystem.h"
#include "vorx/Project.h"

namespace modulehost {

// One entry of a module's output: a folder with its entries, or a file read from path.
struct SModuleItem {
    bool folder = false;
    wxString name;
    wxString path;
    std::vector<SModuleItem> items;
};

class CModuleVolumeExport {
public:
    explicit CModuleVolumeExport(std::int32_t ownerTag) : m_ownerTag(ownerTag) {}

    std::int32_t OwnerTag() const { return m_ownerTag; }

    // Copies the folder's entries into target: a folder of the same name (exactly) is used,
    // else made and tagged; a file of the same name is removed first (a user's file is
    // remembered). Sets abort and stops where the engine holds a folder for a module file or
    // a file for a module folder, or a node cannot be made. Raises vanto::CException when a
    // module file cannot be read.
    void Export(const SModuleItem& folder, vorx::IDirectory& target, bool& abort);

    // Removes every tagged node below root (at any depth) and puts back each remembered user
    // file; then the file systems remembered by SetFileSystems. root may be null.
    void RemoveAll(vorx::IDirectory* root);

    // The data track's file systems become the names; the ones it had are remembered once
    // until RemoveAll puts them back.
    void SetFileSystems(vorx::IDataComponent& data, const std::vector<std::string>& names);

    // The node's owner tag (0 for a node without the program's extension).
    static std::int32_t TagOf(vorx::IInterface* node);

private:
    struct SReplaced {
        vorx::Ref<vorx::IDirectory> folder;
        vorx::Ref<vorx::IString> name;
        vorx::Ref<vorx::IReadStream> source;
    };
    void Tag(vorx::IInterface* node) const;
    bool RemoveTagged(vorx::IDirectory& folder);

    std::int32_t m_ownerTag;
    std::vector<SReplaced> m_replaced;
    vorx::Ref<vorx::IDataComponent> m_fileSystemsOf;
    std::vector<vorx::Ref<vorx::IString>> m_fileSystems;
};

// An engine text of the wx text (UTF-16, every character kept), and back.
vorx::Ref<vorx::IString> moduleEngineText(const wxString& text);
wxString moduleTextOf(vorx::IString* text);

}  // namespace modulehost
