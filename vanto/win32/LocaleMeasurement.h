#pragma once

#include <string>

namespace vanto::win32 {

// The measurement system of the user's locale as glibc's LC_MEASUREMENT tells it: the locale
// named by the first set of LC_ALL, LC_MEASUREMENT and LANG; 1 metric, 2 U.S.; 0 for "C",
// "POSIX", no name or a locale the system does not have. Reads the environment; the process's
// own locale is left alone. Any thread.
int userMeasurementSystem();
// The same for a locale name ("de_DE.UTF-8").
int measurementSystemOfLocale(const std::string& localeName);
// The locale name userMeasurementSystem looks at; empty when none is set.
std::string userMeasurementLocaleName();

}  // namespace vanto::win32
