#pragma once

#include <cstdint>

#include "vanto/data/Stream.h"

namespace vanto {

// The largest count that writeAllBytes and readAllBytes hand to one call of a stream.
inline constexpr std::int32_t kStreamTransferChunk = 1 << 30;

// Writes count bytes (a 64-bit count: one transfer of a stream is limited to 32 bits) in
// calls of at most kStreamTransferChunk bytes. A negative count raises CInvalidArgError;
// errors of the stream pass through.
void writeAllBytes(IOutStream& out, const void* buffer, std::int64_t count);

// Reads exactly count bytes with readFully in calls of at most kStreamTransferChunk bytes;
// CEndOfStreamError when the stream ends first. A negative count raises CInvalidArgError.
void readAllBytes(IInStream& in, void* buffer, std::int64_t count);

}  // namespace vanto
