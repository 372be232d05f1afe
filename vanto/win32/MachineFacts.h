#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/MachineInformation.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// Facts of the machine and the user, read from the kernel, /proc and the locale settings.

// The language tag of a POSIX locale name: "de_DE.UTF-8" gives "de-DE", "sr_RS@latin"
// "sr-Latn-RS", "pt" "pt"; the C and POSIX locales and the empty name give "en-US".
String languageTagOfLocale(const std::string& locale);
// The locale the user's programs speak: LC_ALL, else LC_MESSAGES, else LANG.
std::string userLocaleName();
// The locale the machine is set up with: LANG of /etc/default/locale or /etc/locale.conf.
std::string systemLocaleName();

// The host name as the kernel knows it; the empty text when it cannot be read.
String computerName();
// The account name of the process's user; $USER or $LOGNAME when the account database does
// not know the user. Raises the system error when neither names one.
String userName();
// The processors the process may run on (at least 1).
std::int32_t processorCount();

// The memory of the process and the machine: the process's address space (the address-space
// limit, else the user half of the 64-bit space) less what it maps (VmSize), and the
// machine's MemTotal and MemAvailable.
MemoryStatus readMemoryStatus();
// MemTotal and MemAvailable (MemFree when the kernel is too old to tell) of a /proc/meminfo
// text, in bytes; false when the text has no MemTotal.
bool parseMemInfo(const std::string& text, std::uint64_t& total, std::uint64_t& available);

// Whether a /proc/bus/input/devices text lists a touch screen: a device that points directly
// (INPUT_PROP_DIRECT) and reports multi-touch positions (ABS_MT_POSITION_X).
bool listsTouchScreen(const std::string& devicesText);
bool touchInputAvailable();

}  // namespace vanto::win32
