/*
 * Helpers shared by the fake drive's tests, which build command blocks, run them and reduce the
 * answer to something easy to compare. A test usually inserts a disc, calls settle once, then
 * passes requests to outcome when only success or the sense matters, or to ask when the returned
 * bytes matter.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake::testing {

// "ok", "KK/AA/QQ" (sense of a check condition), "busy" or "os:N".
inline std::string outcome(IScsiTransport& drive, const ScsiRequest& request) {
    // A system error is looked at before the status, and busy before the sense, so sense bytes are
    // only printed when neither applies.
    ScsiResult result;
    if (drive.execute(request, result)) {
        return "ok";
    }
    if (result.osError != 0) {
        return "os:" + std::to_string(result.osError);
    }
    if (result.status == kStatusBusy) {
        return "busy";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02X/%02X/%02X", result.senseKey(), result.asc(),
                  result.ascq());
    return text;
}

inline ScsiRequest cdb10(std::uint8_t opcode, std::uint32_t lba, std::uint16_t count,
                         ScsiDirection direction = ScsiDirection::none,
                         std::span<std::uint8_t> data = {}) {
    // The address fills bytes 2 to 5 and the count bytes 7 and 8. The data is a span, so the
    // caller's buffer must outlive the request.
    return ScsiRequest::make(
        {opcode, 0, static_cast<std::uint8_t>(lba >> 24), static_cast<std::uint8_t>(lba >> 16),
         static_cast<std::uint8_t>(lba >> 8), static_cast<std::uint8_t>(lba), 0,
         static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count), 0},
        direction, data);
}

inline std::vector<std::uint8_t> pattern(std::uint32_t blocks, std::uint8_t seed) {
    std::vector<std::uint8_t> data(std::size_t{blocks} * 2048);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Since 2048 * 7 is a multiple of 256, the first two terms alone would make all blocks
        // equal; i / 2048 raises each block by one over the block before.
        data[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 2048);
    }
    return data;
}

// Sends a command that reads an answer of `length` bytes; empty on failure.
inline std::vector<std::uint8_t> ask(IScsiTransport& drive, ScsiRequest request,
                                     std::size_t length) {
    std::vector<std::uint8_t> answer(length);
    request.direction = ScsiDirection::fromDevice;
    request.data = answer;
    ScsiResult result;
    if (!drive.execute(request, result)) {
        return {};
    }
    // Cut to what the drive delivered, so a test can check the answer's length.
    answer.resize(result.transferred);
    return answer;
}

inline std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // at() throws on an answer that is too short, so the test fails instead of reading past the
    // end.
    return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
           std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

// The drive after the unit attention of a newly inserted disc has been taken.
inline void settle(IScsiTransport& drive) {
    // The result is dropped on purpose: right after an insertion this command is expected to fail
    // with 06/28/00.
    ScsiResult result;
    drive.execute(ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0}), result);
}

inline ScsiRequest readTrackInfo(std::uint32_t track) {
    // Asks by track number and accepts at most 36 bytes.
    return ScsiRequest::make(
        {op::kReadTrackInformation, 0x01, static_cast<std::uint8_t>(track >> 24),
         static_cast<std::uint8_t>(track >> 16), static_cast<std::uint8_t>(track >> 8),
         static_cast<std::uint8_t>(track), 0, 0, 36, 0});
}

}  // namespace platform::scsi::fake::testing
