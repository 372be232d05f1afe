/*
 * Allocates memory blocks and fills them from a stream or from bytes already in memory. Both
 * filling functions go through newMemoryBlockOfSize, which picks the block's source and turns
 * sizes below 1 into null. They take 64-bit sizes and check them against the int32 limit before
 * narrowing.
 */
#include "filetag/MemoryBlocks.h"

#include <cstring>
#include <limits>

#include "vanto/core/Errors.h"
#include "vanto/data/StreamFactory.h"

namespace filetag {

using vanto::P;

P<vanto::IMemoryBlock> newMemoryBlockOfSize(std::int32_t size, vanto::IMemoryManager* manager) {
    if (size < 1) {
        return nullptr;
    }
    if (manager) {
        return manager->getMemoryBlock(size);
    }
    P<vanto::IMemoryBlock> block;
    vanto::newMemoryBlock(size, block);
    return block;
}

P<vanto::IInStream> openInStreamForReading(const vanto::IURI& uri) {
    return vanto::getStreamManager()->createInStream(uri, 1);
}

P<vanto::IMemoryBlock> readMemoryBlockFromURI(const vanto::IURI& uri,
                                              vanto::IMemoryManager* manager) {
    const P<vanto::IInStream> in = openInStreamForReading(uri);
    if (!in) {
        return nullptr;
    }
    const std::int64_t size = in->getSize();
    // Must come before the cast below: 4294967297 would narrow to 1 and give a one-byte block.
    if (size > std::numeric_limits<std::int32_t>::max()) {
        throw vanto::CFileError("The file '%URI%' is too large for a picture.", &uri);
    }
    P<vanto::IMemoryBlock> block = newMemoryBlockOfSize(static_cast<std::int32_t>(size), manager);
    // An empty file gave no block, but its stream still has to be closed.
    if (block) {
        in->readFully(block->getData(), block->getSize());
    }
    in->close();
    return block;
}

P<vanto::IMemoryBlock> memoryBlockFromBytes(const void* data, std::int64_t size,
                                            vanto::IMemoryManager* manager) {
    // Here a size above 2147483647 gives null, whereas readMemoryBlockFromURI raises an error.
    if (!data || size < 1 || size > std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    P<vanto::IMemoryBlock> block = newMemoryBlockOfSize(static_cast<std::int32_t>(size), manager);
    std::memcpy(block->getData(), data, static_cast<std::size_t>(size));
    return block;
}

}  // namespace filetag
