#include "vanto/win32/MachineFacts.h"

#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// The user half of the x86-64 address space: 47 bits less the guard page at its end.
constexpr std::uint64_t kUserAddressSpace = (std::uint64_t{1} << 47) - 4096;

constexpr int kInputPropDirect = 1;
constexpr int kAbsMtPositionX = 0x35;

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The value of the first NAME=value line of an environment-style file, quotes removed.
std::string assignmentValue(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    const std::string key = name + "=";
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) {
            value.pop_back();
        }
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

// A number of kilobytes of a "Name:   1234 kB" line.
bool meminfoValue(const std::string& text, std::string_view name, std::uint64_t& bytes) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == ':') {
            std::istringstream value(line.substr(name.size() + 1));
            std::uint64_t kilobytes = 0;
            if (!(value >> kilobytes)) {
                return false;
            }
            bytes = kilobytes * 1024;
            return true;
        }
    }
    return false;
}

// Whether a bit is set in a bitmap of /proc/bus/input/devices: words of hex digits, the most
// significant word first, each as wide as a long.
bool bitmapHasBit(std::string_view words, int bit) {
    std::vector<std::string> parts;
    std::istringstream in{std::string(words)};
    std::string part;
    while (in >> part) {
        parts.push_back(part);
    }
    const int bitsPerWord = static_cast<int>(sizeof(long) * 8);
    const std::size_t wordIndex = static_cast<std::size_t>(bit / bitsPerWord);
    if (wordIndex >= parts.size()) {
        return false;
    }
    const std::string& word = parts[parts.size() - 1 - wordIndex];
    const unsigned long value = std::strtoul(word.c_str(), nullptr, 16);
    return (value >> (bit % bitsPerWord)) & 1UL;
}

}  // namespace

String languageTagOfLocale(const std::string& locale) {
    std::string name = locale;
    std::string modifier;
    if (const std::size_t at = name.find('@'); at != std::string::npos) {
        modifier = name.substr(at + 1);
        name.resize(at);
    }
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    if (name.empty() || name == "C" || name == "POSIX") {
        return String("en-US");
    }
    std::string language = name;
    std::string region;
    if (const std::size_t underscore = name.find('_'); underscore != std::string::npos) {
        language = name.substr(0, underscore);
        region = name.substr(underscore + 1);
    }
    std::string tag = language;
    if (modifier == "latin") {
        tag += "-Latn";
    } else if (modifier == "cyrillic") {
        tag += "-Cyrl";
    }
    if (!region.empty()) {
        tag += "-" + region;
    }
    return String::fromUTF8(tag.c_str());
}

std::string userLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = environmentText(name);
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

std::string systemLocaleName() {
    for (const char* path : {"/etc/default/locale", "/etc/locale.conf"}) {
        const std::string text = readFile(path);
        for (const char* name : {"LC_ALL", "LANG"}) {
            const std::string value = assignmentValue(text, name);
            if (!value.empty()) {
                return value;
            }
        }
    }
    return {};
}

String computerName() {
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0) {
        return String("");
    }
    return String::fromUTF8(name);
}

String userName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == 0 && found && found->pw_name && *found->pw_name) {
        return String::fromUTF8(found->pw_name);
    }
    for (const char* name : {"USER", "LOGNAME"}) {
        const std::string value = environmentText(name);
        if (!value.empty()) {
            return String::fromUTF8(value.c_str());
        }
    }
    throwErrnoError(error != 0 ? error : ENOENT, String(null));
}

std::int32_t processorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) {
            return count;
        }
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<std::int32_t>(online) : 1;
}

bool parseMemInfo(const std::string& text, std::uint64_t& total, std::uint64_t& available) {
    if (!meminfoValue(text, "MemTotal", total)) {
        return false;
    }
    if (!meminfoValue(text, "MemAvailable", available) &&
        !meminfoValue(text, "MemFree", available)) {
        available = 0;
    }
    return true;
}

MemoryStatus readMemoryStatus() {
    MemoryStatus status;
    parseMemInfo(readFile("/proc/meminfo"), status.totalPhysical, status.availablePhysical);
    status.totalVirtual = kUserAddressSpace;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < status.totalVirtual) {
        status.totalVirtual = limit.rlim_cur;
    }
    std::uint64_t mapped = 0;
    meminfoValue(readFile("/proc/self/status"), "VmSize", mapped);
    status.availableVirtual = mapped < status.totalVirtual ? status.totalVirtual - mapped : 0;
    return status;
}

bool listsTouchScreen(const std::string& devicesText) {
    // Devices are blocks of lines separated by an empty line.
    std::istringstream lines(devicesText + "\n\n");
    std::string line;
    bool direct = false;
    bool multiTouch = false;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            if (direct && multiTouch) {
                return true;
            }
            direct = multiTouch = false;
        } else if (line.starts_with("B: PROP=")) {
            direct = bitmapHasBit(std::string_view(line).substr(8), kInputPropDirect);
        } else if (line.starts_with("B: ABS=")) {
            multiTouch = bitmapHasBit(std::string_view(line).substr(7), kAbsMtPositionX);
        }
    }
    return false;
}

bool touchInputAvailable() {
    return listsTouchScreen(readFile("/proc/bus/input/devices"));
}

}  // namespace vanto::win32
