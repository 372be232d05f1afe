#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// A source of memory blocks that may keep released blocks for reuse.
class IMemoryManager : public virtual IBase {
public:
    // A block whose size is the requested size (bytes uninitialised).
    virtual P<IMemoryBlock> getMemoryBlock(std::int32_t size) = 0;
    // Frees every block kept for reuse.
    virtual void releaseCachedBlocks() = 0;
    // The bytes accounted to the blocks kept for reuse.
    virtual std::uint32_t getCachedSize() = 0;
};

}  // namespace vanto
