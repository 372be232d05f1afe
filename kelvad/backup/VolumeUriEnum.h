#pragma once
// The files of the program's disc volume (the data compilation) as (source, target) pairs:
// the local path of each file's data and its path inside the disc with "/" separators
// ("/Docs/2016/report.txt"). Folders give no pairs; an empty folder is not represented.
//
// The walk takes the root first, then each folder's sub-folders last-listed first, each
// followed by its own subtree (root R with A {A1, A2} and B: R, B, A, A2, A1); files come in
// their folder's order. reset (or the first moveNext) takes the volume as it is then. A
// folder's disc path is made once, when its first file is reached. One thread at a time.

#include <string>
#include <vector>

#include "kelvad/backup/UriItemsEnumerator.h"
#include "vanto/core/Object.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"

class CVolumeUriEnum final : public vanto::CObject, public IUriItemsEnumerator {
public:
    // volume: a vorx::IVolume or none (nothing is enumerated); a reference is taken.
    explicit CVolumeUriEnum(vorx::IInterface* volume);

    bool moveNext() override;
    void reset() override;
    vanto::String getSourcePath() const override;
    vanto::String getTargetPath() const override;

private:
    void clear();
    static void collectFolders(vorx::IDirectory& folder,
                               std::vector<vorx::Ref<vorx::IDirectory>>& into);

    vorx::Ref<vorx::IVolume> m_volume;
    vorx::Ref<vorx::IEnum> m_files;
    vorx::Ref<vorx::IFile> m_file;
    // The disc path of the folder whose files are enumerated, "/" at both ends ("/Docs/").
    std::u16string m_folderPath;
    bool m_initialized = false;
    std::vector<vorx::Ref<vorx::IDirectory>> m_pending;
};
