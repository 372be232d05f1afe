/*
 * Writes a byte count as whole units, dividing by powers of 1024 and dropping the remainder.
 */
#include "kelvad/statistics/ByteSize.h"

namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = kKiB * 1024;
constexpr std::int64_t kGiB = kMiB * 1024;

vanto::String withUnit(std::int64_t count, const char16_t* unit) {
    vanto::String text = vanto::String::fromInt64(count);
    text += unit;
    return text;
}

}  // namespace

// A unit starts only above its size: 1024 gives "1024 Bytes", 1025 gives "1 KB" and 2047 still "1
// KB". Without allowGB, 5 GiB becomes "5120 MB".
vanto::String formatByteSize(std::int64_t value, bool allowGB) {
    if (allowGB && value > kGiB) {
        return withUnit(value / kGiB, u" GB");
    }
    if (value > kMiB) {
        return withUnit(value / kMiB, u" MB");
    }
    if (value > kKiB) {
        return withUnit(value / kKiB, u" KB");
    }
    return withUnit(value, u" Bytes");
}
