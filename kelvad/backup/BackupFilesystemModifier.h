#pragma once
// Puts the parts of a backup archive into the file system of a disc image while the engine
// builds it: every part the part list has is registered with the image's stream registry as
// soon as it exists, and appears as a file of the image (in the part's folder) once it is
// complete and registered. A path the image already holds that this modifier did not add
// refuses the image: the part would otherwise be missing behind a stranger's file. Called on
// the thread that builds the image; the part list is borrowed.

#include <set>
#include <string>

#include "kelvad/backup/BackupReadStreamManager.h"
#include "vorx/FilesystemModifier.h"

class CBackupFilesystemModifier final
    : public vorx::CInterface_Impl<vorx::IDiscImageFilesystemModifier,
                                   vorx::kIdDiscImageFilesystemModifier> {
public:
    explicit CBackupFilesystemModifier(IBackupReadStreamManager* parts) : m_parts(parts) {}

    // False at the first part file that the image refuses.
    bool ModifyFilesystem(vorx::IImageFilesystem* fileSystem,
                          vorx::IStreamRegistry* registry) override;

    int registeredParts() const { return m_registered; }

private:
    ~CBackupFilesystemModifier() override = default;

    int m_registered = 0;
    std::set<std::u16string> m_added;
    IBackupReadStreamManager* const m_parts;
};
