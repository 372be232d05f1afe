#include "vanto/core/DataSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "vanto/core/LocaleText.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {
namespace {

struct Unit {
    const char* key;
    const char* englishName;
};

constexpr Unit kUnits[] = {
    {"vanto.dataSize.Bytes", "Bytes"}, {"vanto.dataSize.KB", "KB"}, {"vanto.dataSize.MB", "MB"},
    {"vanto.dataSize.GB", "GB"},       {"vanto.dataSize.TB", "TB"},
};
constexpr std::int32_t kLargestUnit = 4;

}  // namespace

String getDataSizeUnitName(std::int32_t unitIndex) {
    if (unitIndex < 0 || unitIndex > kLargestUnit) {
        return String(null);
    }
    return lookupText(String(kUnits[unitIndex].key), String(kUnits[unitIndex].englishName));
}

String dataSizeToString(std::int64_t value, std::int32_t unitIndex, std::int32_t decimals) {
    double x = std::fabs(static_cast<double>(value));
    std::int32_t unit = 0;
    if (unitIndex < 0) {
        while (unit < kLargestUnit && x >= 950) {
            x /= 1024;
            ++unit;
        }
    } else {
        unit = std::min(unitIndex, kLargestUnit);
        for (std::int32_t i = 0; i < unit; ++i) {
            x /= 1024;
        }
    }
    if (value < 0) {
        x = -x;
    }
    const int length = std::snprintf(nullptr, 0, "%.*f ", decimals, x);
    std::vector<char> number(static_cast<std::size_t>(std::max(length, 0)) + 1);
    std::snprintf(number.data(), number.size(), "%.*f ", decimals, x);
    std::u16string text =
        fromLocaleText(std::string_view(number.data(), number.size() - 1)).toStdU16String();
    text += getDataSizeUnitName(unit).toStdU16String();
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace vanto
