#pragma once
// What the backup of a mobile device hands to its disc splitter: the files to be written, and
// per disc the status file that the restore reads back. The backup's manager owns both.

#include <cstdint>
#include <optional>
#include <string>

#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"

// One entry of the backup's file list.
struct SMobileBackupSource {
    // kind of a file; other kinds are not written.
    static constexpr std::int32_t kKindFile = 1;

    std::int32_t kind = kKindFile;
    // The file as the framework opens it; none: the path is a local path.
    vanto::P<vanto::IFileObject> file;
    // The path on the disc, folders separated by "/" or "\".
    std::u16string path;
    std::int64_t size = 0;
};

// The status file of one disc of the backup: its name in the disc's root and its bytes.
struct SMobileBackupStatus {
    std::u16string fileName;
    std::string content;
};

// Gives the status file of a disc. GUI thread.
class IMobileBackupStatusProvider {
public:
    virtual ~IMobileBackupStatusProvider() = default;
    // The status of the disc of partNumber (1 for the first); lastPart: no disc follows. None
    // when the backup writes no status file.
    virtual std::optional<SMobileBackupStatus> GetStatus(std::int32_t partNumber,
                                                         bool lastPart) = 0;
};
