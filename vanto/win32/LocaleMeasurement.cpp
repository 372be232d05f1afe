#include "vanto/win32/LocaleMeasurement.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace vanto::win32 {

std::string userMeasurementLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

int measurementSystemOfLocale(const std::string& localeName) {
    if (localeName.empty() || localeName == "C" || localeName == "POSIX" ||
        localeName.rfind("C.", 0) == 0) {
        return 0;
    }
    const locale_t locale = ::newlocale(LC_MEASUREMENT_MASK, localeName.c_str(), nullptr);
    if (locale == nullptr) {
        return 0;
    }
    // The first byte of the item is the system's number.
    const char* item = ::nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    const int system = item != nullptr ? static_cast<unsigned char>(item[0]) : 0;
    ::freelocale(locale);
    return (system == 1 || system == 2) ? system : 0;
}

int userMeasurementSystem() {
    return measurementSystemOfLocale(userMeasurementLocaleName());
}

}  // namespace vanto::win32
