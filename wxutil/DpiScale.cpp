/*
 * Scales a length by the primary monitor's DPI, multiplying before it divides: 10 at 144 DPI gives
 * 1440 / 96 = 15.
 */
#include "wxutil/DpiScale.h"

#include "vanto/core/SystemInformation.h"

namespace wxutil {

namespace {
constexpr std::int64_t kStandardDpi = 96;
}  // namespace

std::int32_t dpiScale(std::int32_t length) {
    const std::int64_t dpi = vanto::getSystemInformation()->getPrimaryMonitorDpi();
    return static_cast<std::int32_t>(std::int64_t{length} * dpi / kStandardDpi);
}

}  // namespace wxutil
