#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/data/FileTimes.h"

namespace vanto::win32 {

// The times of a file (or folder) read from the file system, in milliseconds since
// 1 January 1900 UTC: creation is the birth time where the file system keeps one, else the
// time of the last status change. A URI that names nothing readable gives three times of 0.
class CFileTimes : public vanto::CFileTimes {
public:
    explicit CFileTimes(const IURI& uri);

    // Milliseconds between 1 January 1900 and 1 January 1970.
    static constexpr std::int64_t kUnixEpochMs = 2208988800000;
    // The milliseconds since 1900 of a POSIX time (seconds and nanoseconds since 1970).
    static std::int64_t fromUnixTime(std::int64_t seconds, std::uint32_t nanoseconds) {
        return kUnixEpochMs + seconds * 1000 + nanoseconds / 1000000;
    }
};

}  // namespace vanto::win32
