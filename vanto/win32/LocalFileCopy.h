#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

namespace vanto::win32 {

// Told the bytes copied so far and the size of the source; false stops the copy.
using LocalCopyProgress = std::function<bool(std::int64_t copied, std::int64_t total)>;

// Copies one local file, its permission bits and its access and modification times.
//
// The data goes into a new hidden file beside the destination, which takes the destination's
// name only once it is complete, so an old destination stays as it was until then, and a
// copy that fails or stops leaves nothing behind. Without overwrite an existing destination
// is refused (also one that appears during the copy); with it a read-only destination is
// still refused, as is a folder. Progress is told after every piece; the copy stops when the
// progress answers false or the stop flag is set.
//
// The result is empty on success; std::errc::operation_canceled for a stopped copy; else the
// system's error (std::generic_category).
std::error_code copyFileIntoPlace(const std::string& source, const std::string& destination,
                                  bool overwrite, const LocalCopyProgress& progress,
                                  const std::atomic<bool>& stop);

}  // namespace vanto::win32
