/*
 * Turns the kernel's name and release text into a version object, taking up to three leading
 * numbers and keeping the full text for display. A release without a readable first number raises
 * the same exception as a failed uname.
 */
#include "vanto/win32/OSVersion.h"

#include <sys/utsname.h>

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "vanto/core/Exception.h"

namespace vanto::win32 {
namespace {

[[noreturn]] void throwNoVersion() {
    throw CException(String("Failed to get the version of of the operating system"),
                     String("Error"));
}

}  // namespace

P<COSVersionInfo> osVersionFromRelease(const char* systemName, const char* release) {
    if (!systemName || !release) {
        throwNoVersion();
    }
    // Up to three dot-separated numbers at the start: major, minor, patch.
    std::array<std::int32_t, 3> numbers{};
    const char* at = release;
    const char* const end = release + std::strlen(release);
    std::size_t count = 0;
    // "6.1.0-18-amd64" yields 6, 1 and 0; "6.1" leaves the patch at 0. The digit test also keeps
    // from_chars from accepting a minus sign.
    while (count < numbers.size() && at != end && *at >= '0' && *at <= '9') {
        const auto [next, error] = std::from_chars(at, end, numbers[count]);
        // On overflow from_chars leaves the number unchanged, so it stays 0 and is not counted.
        if (error != std::errc()) {
            break;  // a number beyond 32 bits
        }
        ++count;
        at = next;
        if (at == end || *at != '.') {
            break;
        }
        ++at;
    }
    if (count == 0) {
        throwNoVersion();
    }
    const std::string display = std::string(systemName) + " " + release;
    return newObject<COSVersionInfo>(
        String::fromUTF8Bytes(display.data(), static_cast<std::int32_t>(display.size())),
        numbers[0], numbers[1], 0, numbers[2]);
}

P<COSVersionInfo> getOSVersion() {
    utsname names{};
    if (uname(&names) != 0) {
        throwNoVersion();
    }
    return osVersionFromRelease(names.sysname, names.release);
}

}  // namespace vanto::win32
