#pragma once

#include <chrono>
#include <cstdint>

namespace platform::scsi {

// The time a command of an opcode may take before the transport gives up on it: long for the
// commands that move the medium or write its lead-in and lead-out (blanking, formatting,
// closing a session: up to an hour on slow media), a few minutes for writes and cache flushes,
// and half a minute for everything else.
std::chrono::seconds defaultCommandTimeout(std::uint8_t opcode);

}  // namespace platform::scsi
