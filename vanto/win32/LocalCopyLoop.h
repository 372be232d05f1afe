#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/String.h"
#include "vanto/core/System.h"
#include "vanto/data/Stream.h"

namespace vanto::win32 {

// The copy loop of the system's copyLocalFile. Reads of up to kLocalCopyChunk bytes go to the
// output until the input is at its end. After each read that gave bytes the listener, when
// given, is told the input's position and size; when it answers false the copy stops and the
// answer is false. A read that gives nothing before the end is tried again after
// kLocalCopyRetryMs; when the input has given nothing for idleLimitMs, CStreamError naming the
// input's URI ends the copy (a source that never comes to its end does not hold the caller
// forever). Errors of the streams pass through.
inline constexpr std::int32_t kLocalCopyChunk = 65535;
inline constexpr std::int32_t kLocalCopyRetryMs = 250;
bool copyForLocalFile(IInStream& input, IOutStream& output, const IURI& target,
                      ICopyLocalProgessListener* listener,
                      std::int32_t idleLimitMs = kStreamIdleLimitMs);

// "<base>-<number><extension>", the extension being the name's last "." and what follows
// (none for a name without a "." after its first character).
String numberedFileName(const String& name, std::uint32_t number);

}  // namespace vanto::win32
