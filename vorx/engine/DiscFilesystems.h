#pragma once
// Which file systems a disc holds: ISO 9660, Joliet, UDF (with its revision), FAT and HFS,
// and whether an El Torito boot record is there, from the volume structures at the start of a
// session.

#include <cstdint>
#include <functional>
#include <vector>

namespace vorx::engine {

struct FilesystemScan {
    bool iso9660 = false;
    bool joliet = false;
    bool udf = false;
    bool fat = false;
    bool hfs = false;
    bool bootRecord = false;
    // The UDF revision read as decimal digits (0x0102 -> 102), -1 without UDF or when the
    // logical volume does not tell.
    int32_t udfRevision = -1;
    // Some block of the volume structures could be read.
    bool readable = false;

    bool any() const { return iso9660 || joliet || udf || fat || hfs; }
};

// Reads count 2048-byte blocks from block on into out (resized); false when they cannot be
// read.
using BlockReader = std::function<bool(int64_t block, uint32_t count, std::vector<uint8_t>& out)>;

// Looks at the session that begins at block sessionStart.
FilesystemScan scanFilesystems(const BlockReader& read, int64_t sessionStart);

}  // namespace vorx::engine
