/*
 * Builds command blocks from byte lists, fills in sense data for failures raised without a drive,
 * and checks command lengths.
 */
#include "platform/scsi/ScsiCommand.h"

#include <algorithm>

namespace platform::scsi {

ScsiRequest ScsiRequest::make(std::initializer_list<std::uint8_t> bytes, ScsiDirection direction,
                              std::span<std::uint8_t> data) {
    ScsiRequest request;
    // A list longer than the 16-byte array is cut, not refused; isValidCdbLength() is the check
    // for lengths a device takes.
    const std::size_t n = std::min(bytes.size(), request.cdb.size());
    std::copy_n(bytes.begin(), n, request.cdb.begin());
    request.cdbLength = static_cast<std::uint8_t>(n);
    request.direction = direction;
    request.data = data;
    return request;
}

void ScsiResult::setCheckCondition(std::uint8_t key, std::uint8_t ascValue,
                                   std::uint8_t ascqValue) {
    sense.fill(0);
    sense[0] = 0x70;
    sense[2] = key & 0x0F;
    // Additional length: 10 bytes after the first 8, which covers ASC and ASCQ at 12 and 13.
    sense[7] = 10;
    sense[12] = ascValue;
    sense[13] = ascqValue;
    status = kStatusCheckCondition;
}

bool isValidCdbLength(std::size_t length) {
    return length == 6 || length == 10 || length == 12;
}

}  // namespace platform::scsi
