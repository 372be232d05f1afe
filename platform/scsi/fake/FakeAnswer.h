/*
 * Helpers for the fake drive's command handlers: they take big-endian numbers out of a command
 * block, put them into an answer, and end the command. A handler returns what reply() or
 * checkCondition() returns, true or false, as the outcome of execute. The put functions do not
 * grow the vector, so the answer must have its full size beforehand.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scsi/ScsiCommand.h"

namespace platform::scsi::fake {

// Keeps the low 16 bits, high byte first: 300 is stored as 01h 2Ch.
inline void putBE16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v);
}
inline void putBE32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}
inline std::uint32_t cdbBE16(const ScsiRequest& r, std::size_t at) {
    return std::uint32_t{r.cdb[at]} << 8 | r.cdb[at + 1];
}
inline std::uint32_t cdbBE32(const ScsiRequest& r, std::size_t at) {
    return std::uint32_t{r.cdb[at]} << 24 | std::uint32_t{r.cdb[at + 1]} << 16 |
           std::uint32_t{r.cdb[at + 2]} << 8 | r.cdb[at + 3];
}
// Minute, second, frame of a block address as a disc time (address + 150).
inline void putMsf(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t lba) {
    // Block 0 gives 150 frames, which is 00:02:00; block 4350 gives 4500 frames, which is
    // 01:00:00.
    const std::uint32_t frames = lba + 150;
    out[at] = static_cast<std::uint8_t>(frames / 4500);
    out[at + 1] = static_cast<std::uint8_t>(frames / 75 % 60);
    out[at + 2] = static_cast<std::uint8_t>(frames % 75);
}

// Copies as much of the answer as the allocation length and the caller's buffer take.
inline bool reply(const ScsiRequest& request, ScsiResult& result,
                  const std::vector<std::uint8_t>& answer, std::size_t allocation) {
    // A short buffer or allocation length is no error: the answer is cut and the command still
    // succeeds.
    const std::size_t n = std::min({answer.size(), allocation, request.data.size()});
    std::copy_n(answer.begin(), n, request.data.begin());
    result.transferred = n;
    return true;
}

inline bool checkCondition(ScsiResult& result, std::uint8_t key, std::uint8_t asc,
                           std::uint8_t ascq) {
    result.setCheckCondition(key, asc, ascq);
    return false;
}

}  // namespace platform::scsi::fake
