#pragma once
// The component's own objects behind its manager: texts, property bags and read streams.
// The manager hands these out; they are declared here so that the library's parts can share
// them.

#include <cstdint>
#include <string_view>

#include "vorx/Manager.h"

namespace vorx {

// A text object from narrow (Windows-1252) or UTF-16 text; length -1 means up to the 0, a
// null text is an empty one.
IString* makeNarrowText(const char* text, int32_t length);
IString* makeWideText(const char16_t* text, int32_t length);

// An empty property bag of the component.
IProperties* makePropertyBag();

// The streams of the manager (see IManager for what each does). Each answers none when its
// arguments cannot make a stream.
IReadStream* makePartStream(IReadStream* stream, uint64_t offset, uint64_t length);
IReadStream* makeMemoryStream(const void* buffer, uint64_t size);
IReadStream* makePaddingStream(uint64_t size);
IReadStream* makeBlockStreamReader(IBlockReadStream* blocks, uint32_t blocksPerRead);
IReadStream* makeJoinedStream(IReadStream* const* streams, uint32_t count);
IReadStream* makeBufferStream(void* block, uint64_t size, ReleaseBufferRoutine release);
IReadStream* makeDeferredStream(MakeStreamCallback make, ReleaseStreamCallback release,
                                void* context, uint64_t length);
IReadStream* makeGuardedStream(IReadStream* stream, IReadStream* standby, int32_t mode);
IScratchBuffer* makeScratchBuffer(uint32_t size);

}  // namespace vorx
