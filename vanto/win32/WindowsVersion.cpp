#include "vanto/win32/WindowsVersion.h"

#include "vanto/core/CharCodecs.h"

namespace vanto::win32 {

bool isWindowsVersionAtLeast(const WindowsVersion& running, std::int32_t ntMajor,
                             std::int32_t ntMinor, std::int32_t otherMajor,
                             std::int32_t otherMinor) {
    const std::int32_t major = running.ntPlatform ? ntMajor : otherMajor;
    const std::int32_t minor = running.ntPlatform ? ntMinor : otherMinor;
    if (major == -1 || minor == -1) {
        return false;
    }
    return running.major > major || (running.major == major && running.minor >= minor);
}

bool isWindowsVersionAtLeast(std::int32_t ntMajor, std::int32_t ntMinor, std::int32_t otherMajor,
                             std::int32_t otherMinor) {
    return isWindowsVersionAtLeast(kReportedWindowsVersion, ntMajor, ntMinor, otherMajor,
                                   otherMinor);
}

bool isWindowsNTVersion(const WindowsVersion& running, std::int32_t major, std::int32_t minor) {
    return running.ntPlatform && major != -1 && minor != -1 && running.major == major &&
           running.minor >= minor;
}

bool isWindowsNTVersion(std::int32_t major, std::int32_t minor) {
    return isWindowsNTVersion(kReportedWindowsVersion, major, minor);
}

char16_t ansiCharToWide(unsigned char byte) {
    return static_cast<char16_t>(charcodec::cp1252Decode(byte));
}

}  // namespace vanto::win32
