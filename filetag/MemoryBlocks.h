#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace filetag {

// Memory blocks for picture bytes and other binary fields of the tag classes. Each block comes
// from the given memory manager, or is an ordinary block when it is null.

// A block of size bytes (uninitialised); null when size is below 1.
vanto::P<vanto::IMemoryBlock> newMemoryBlockOfSize(std::int32_t size,
                                                   vanto::IMemoryManager* manager);
// An input stream on the URI from the stream manager; raises its vanto::CFileNotFoundError.
vanto::P<vanto::IInStream> openInStreamForReading(const vanto::IURI& uri);
// The whole content of the URI's file; null for an empty file. Files of 2 GiB or more raise
// vanto::CFileError: a block holds at most that many bytes.
vanto::P<vanto::IMemoryBlock> readMemoryBlockFromURI(const vanto::IURI& uri,
                                                     vanto::IMemoryManager* manager);
// A copy of size bytes at data; null when size is below 1 or data is null.
vanto::P<vanto::IMemoryBlock> memoryBlockFromBytes(const void* data, std::int64_t size,
                                                   vanto::IMemoryManager* manager);

}  // namespace filetag
