#pragma once
// One file of a mobile-device backup as the scan found it: copied into the backup, or deleted
// on the device since the last run. Made from the scan's operations when the scan page is left;
// the disc splitter reads the copies.

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class CMobileBackupOperation {
public:
    static constexpr std::int32_t kKindCopy = 1;
    static constexpr std::int32_t kKindDeleted = 2;

    // Keeps a copy of the source URI and writes the record to the debug output.
    CMobileBackupOperation(std::int32_t kind, const vanto::IURI& source, vanto::String path,
                           std::uint64_t size);

    std::int32_t GetKind() const { return m_kind; }
    const vanto::P<vanto::IURI>& GetSource() const { return m_source; }
    // The file's path on the backup; empty for a deleted file.
    const vanto::String& GetPath() const { return m_path; }
    std::uint64_t GetSize() const { return m_size; }

private:
    std::int32_t m_kind;
    vanto::P<vanto::IURI> m_source;
    vanto::String m_path;
    std::uint64_t m_size;
};
