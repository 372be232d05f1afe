#pragma once
// What the nodes and directories of an ISO volume's tree need of the volume that holds them.
// The ISO volume object implements it; the volume outlives its nodes.

#include <cstdint>

#include "vorx/Manager.h"
#include "vorx/Text.h"

class CISOTreeVolume {
public:
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    // The engine manager, with a reference added.
    virtual vorx::IManager* GetEngine() = 0;
    // The volume's flags word (ISO naming level, Joliet, CD-XA, UDF bits).
    virtual int32_t GetFlags() = 0;
    // A Joliet descriptor is held and the Joliet flag is set.
    virtual bool HasJolietTree() = 0;
    // First sector of the volume on its medium.
    virtual int64_t GetStartSector() = 0;
    // Adds (possibly negative) numbers of files and directories to the volume's counts.
    virtual void AddCountedEntries(int32_t files, int32_t directories) = 0;
    // Adds (possibly negative) file data bytes, already rounded to whole sectors.
    virtual void AddFileBytes(int64_t bytes) = 0;
    // The node name of a directory record read from a medium (identifier without version;
    // UCS-2 big-endian when joliet), with a reference.
    virtual vorx::IString* MakeNodeName(const uint8_t* record, bool joliet, bool wideForm) = 0;

protected:
    virtual ~CISOTreeVolume() = default;
};
