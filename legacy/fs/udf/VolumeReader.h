#pragma once
// The reading side of a whole UDF volume on a medium: the anchor at block 256 of the session,
// the partition and logical volume descriptors of the main sequence, the metadata partition
// where the logical volume has one, the file set and its root directory. Directories are read
// entry by entry; a file's data is told as runs of the medium's bytes (or of bytes read from
// the entry itself or through the metadata partition), so that a caller can stream large files
// without holding them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "legacy/fs/udf/Descriptors.h"
#include "legacy/fs/udf/FileNode.h"
#include "legacy/fs/udf/PartitionTable.h"

namespace fs::udf {

// Reads count blocks from block on (absolute block numbers of the medium) into dest; throws a
// member of the fs::CException family when they cannot be read.
using MediumBlockReader = std::function<void(uint64_t block, uint8_t* dest, uint64_t count)>;

// One entry of a directory (never the parent entry, never a deleted one).
struct SDirectoryEntry {
    std::u16string name;
    bool directory = false;
    std::shared_ptr<const IFileNode> node;
};

// A piece of a file's data: length bytes from mediumOffset of the medium, or the bytes held
// here when the data lie in the entry itself or in a partition mapped through another.
struct SDataRun {
    uint64_t mediumOffset = 0;
    uint64_t length = 0;
    std::vector<uint8_t> bytes;
    bool held = false;
};

class CVolumeReader {
public:
    // Finds the volume whose anchor lies at block sessionStart + 256 of the medium. Throws
    // fs::CFilesystemCorrupt (or another member of the family) when there is none.
    CVolumeReader(MediumBlockReader read, uint64_t blockSize, uint64_t sessionStart);
    ~CVolumeReader();
    CVolumeReader(const CVolumeReader&) = delete;
    CVolumeReader& operator=(const CVolumeReader&) = delete;

    // The logical volume identifier.
    const std::u16string& label() const { return label_; }
    const std::shared_ptr<const IFileNode>& root() const { return root_; }
    // The entries of a directory in their order on the medium. Throws for a damaged directory;
    // an entry whose node cannot be read is left out.
    std::vector<SDirectoryEntry> list(const IFileNode& directory) const;
    // The runs of a file's data, their lengths adding up to the file's length.
    std::vector<SDataRun> dataRuns(const IFileNode& file) const;

private:
    class CMediumPartition;
    class CMappedPartition;

    MediumBlockReader read_;
    uint64_t blockSize_;
    std::unique_ptr<CMediumPartition> physical_;
    std::unique_ptr<CMappedPartition> metadata_;
    CPartitionTable table_;
    std::u16string label_;
    std::shared_ptr<const IFileNode> root_;
};

}  // namespace fs::udf
