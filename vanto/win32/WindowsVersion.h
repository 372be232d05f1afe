#pragma once

#include <cstdint>

namespace vanto::win32 {

// The version of the Windows programming interface that callers test against to choose
// between older and newer behaviour. This layer offers the newest behaviour everywhere, so it
// answers as an NT-family system of version 10.0 whatever kernel it runs on.
struct WindowsVersion {
    bool ntPlatform;
    std::int32_t major;
    std::int32_t minor;
};

inline constexpr WindowsVersion kReportedWindowsVersion{true, 10, 0};

// Whether the version is at least (ntMajor, ntMinor) on the NT platform, or at least
// (otherMajor, otherMinor) on any other; a pair containing -1 gives false.
bool isWindowsVersionAtLeast(const WindowsVersion& running, std::int32_t ntMajor,
                             std::int32_t ntMinor, std::int32_t otherMajor,
                             std::int32_t otherMinor);
bool isWindowsVersionAtLeast(std::int32_t ntMajor, std::int32_t ntMinor, std::int32_t otherMajor,
                             std::int32_t otherMinor);

// Whether the version is of the NT platform with exactly this major version and at least this
// minor version; -1 in either gives false.
bool isWindowsNTVersion(const WindowsVersion& running, std::int32_t major, std::int32_t minor);
bool isWindowsNTVersion(std::int32_t major, std::int32_t minor);

// The character of one byte of the system code page (Windows-1252); every byte has one.
char16_t ansiCharToWide(unsigned char byte);

}  // namespace vanto::win32
