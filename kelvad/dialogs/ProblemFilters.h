#pragma once
// The check for filter drivers on the CD/DVD drive class that disturb burning: after the main
// window is shown the registry's machine root is searched for a "LowerFilters" value naming
// "dvd43llh" under the class key, and when one is found the user is warned once with a
// CDontShowAgainDlg ("Filter"/"ShowAgain"). Ticking its box stores the result found as
// "Filter"/"ExtendedFilters", which silences the warning for that result until the general
// settings reset it (resetProblemFilterWarning). Failures to read the registry count as
// nothing found and are not reported. GUI thread.

#include <optional>
#include <string>

#include "vanto/win32/Registry.h"

// The device setup class of CD and DVD drives, below the machine root.
inline constexpr char16_t kCdromClassKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E965-E325-11CE-BFC1-08002BE10318}";

// The count of values of the key that match the rule ("LowerFilters" with the data "dvd43llh",
// both without regard to case; only the first string of a multi-string counts); with a value
// name, only values of that name are looked at. Each match adds "dvd43 detected." to the run
// report. 0 when the key is missing or cannot be read.
int countProblemFilters(vanto::win32::CRegistry& registry, vanto::win32::RegistryRoot root,
                        const std::u16string& subkey,
                        const std::optional<std::u16string>& valueName);
// The same in the process-wide registry.
int countProblemFilters(vanto::win32::RegistryRoot root, const std::u16string& subkey,
                        const std::optional<std::u16string>& valueName);

// The program names of a result: "DVD43" for bit 0, else empty.
std::u16string problemFilterNames(int result);
// The warning text ("CProblemFiltersDlg.ProblematicFilters") with the names in place.
std::u16string problemFiltersMessage(int result);

// The whole check over the process-wide registry, or over the given one.
void checkProblemFilters();
void checkProblemFilters(vanto::win32::CRegistry& registry);

// What the general settings' reset of the confirmation boxes does for this warning:
// "Filter"/"ExtendedFilters" becomes 0, so a filter still present is reported again.
void resetProblemFilterWarning();
