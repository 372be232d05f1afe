#include "kelvad/util/FormatHelpers.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "kelvad/support/TextHelpers.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// 100-ns units between 1601-01-01 and 1900-01-01, the epoch of the time manager's values.
constexpr std::int64_t kFileTimeOf1900 = 94'354'848'000'000'000;

std::u16string localized(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string fromAscii(const char* text) {
    return utf8ToWstring(text);
}

// True when the format holds exactly `count` integer directives (flags, width, precision,
// then d or i) and nothing else but "%%": such a format reads exactly the integers passed.
bool hasIntegerDirectives(const std::string& format, int count) {
    int found = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        if (++i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() &&
               std::string_view("-+ 0#").find(format[i]) != std::string_view::npos) {
            ++i;
        }
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            ++i;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
                ++i;
            }
        }
        if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) {
            return false;
        }
        ++found;
    }
    return found == count;
}

// The time manager's microseconds since 1900 of a FILETIME.
std::int64_t microsecondsOf(FileTimeValue fileTime) {
    return (static_cast<std::int64_t>(fileTime) - kFileTimeOf1900) / 10;
}

std::u16string formatDateAndTime(std::int64_t us) {
    vanto::ITimeManager& times = *vanto::getTimeManager();
    return (times.formatDate(us) + vanto::String(" ") + times.formatTime(us)).toStdU16String();
}

}  // namespace

std::u16string formatSize(std::int64_t bytes, int precision) {
    const char* format = precision == 2 ? "%5.2f" : "%5.1f";
    char number[64];
    std::u16string unit;
    if (bytes < 1024) {
        std::snprintf(number, sizeof number, "%d", static_cast<std::int32_t>(bytes));
        unit = localized("Global.Unit.B", "bytes");
    } else if (bytes < (std::int64_t{1} << 20)) {
        std::snprintf(number, sizeof number, format, static_cast<double>(bytes) * 0x1p-10);
        unit = localized("Global.Unit.KB", "KB");
    } else if (bytes < (std::int64_t{1} << 30)) {
        std::snprintf(number, sizeof number, format, static_cast<double>(bytes) * 0x1p-20);
        unit = localized("Global.Unit.MB", "MB");
    } else if (bytes < (std::int64_t{1} << 40)) {
        std::snprintf(number, sizeof number, format, static_cast<double>(bytes) * 0x1p-30);
        unit = localized("Global.Unit.GB", "GB");
    } else {
        std::snprintf(number, sizeof number, format, static_cast<double>(bytes) * 0x1p-40);
        unit = localized("Global.Unit.TB", "TB");
    }
    return fromAscii(number) + u" " + unit;
}

std::u16string formatPlayTime(double seconds) {
    if (seconds < 0 || std::isnan(seconds)) {
        return {};
    }
    const int total = static_cast<int>(std::ceil(seconds));
    std::string format = wstringToUtf8(localized("Global.MinSecFormat", "%02d:%02d"));
    if (!hasIntegerDirectives(format, 2)) {
        format = "%02d:%02d";
    }
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), total / 60, total % 60);
    return utf8ToWstring(text);
}

std::u16string formatSpeedFactor(double factor) {
    char text[64];
    std::snprintf(text, sizeof text, factor < 10 ? "%.2gx" : "%.3gx", factor);
    return fromAscii(text);
}

std::u16string formatFileTime(FileTimeValue fileTime) {
    return formatDateAndTime(microsecondsOf(fileTime));
}

vanto::TimeFields timestampToLocalSystemTime(const STimeValue& time) {
    const std::int64_t utcUs = microsecondsOf(time.nanoseconds / 100);
    vanto::TimeFields fields;
    vanto::ITimeManager& times = *vanto::getTimeManager();
    try {
        times.usToLocalFields(fields, utcUs);
    } catch (...) {
        times.usToFields(fields, utcUs);
    }
    return fields;
}

std::u16string formatTimestamp(const STimeValue& time) {
    vanto::ITimeManager& times = *vanto::getTimeManager();
    const std::int64_t utcUs = microsecondsOf(time.nanoseconds / 100);
    return formatDateAndTime(times.utcToLocalUs(utcUs));
}

std::u16string formatNumber(std::int64_t value) {
    if (IUtilHost* host = getUtilHost()) {
        return host->FormatNumber(value);
    }
    return fromAscii(std::to_string(value).c_str());
}

std::u16string intToCString(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<std::int32_t>(value));
    return fromAscii(text);
}

std::u16string boolToText(bool value) {
    return value ? u"true" : u"false";
}

std::u16string joinWithComma(const std::u16string& a, const std::u16string& b) {
    if (b.empty()) {
        return a;
    }
    return a.empty() ? b : a + u", " + b;
}

int progressUpdateStep(int itemCount) {
    if (itemCount <= 100) {
        return 10;
    }
    if (itemCount <= 200) {
        return 100;
    }
    return itemCount <= 500 ? 200 : 300;
}

std::int64_t discCountForSize(std::int64_t capacity, std::int64_t total) {
    if (total <= 0) {
        return 0;
    }
    const std::int64_t usable = capacity - 2'097'152;
    if (usable <= 0) {
        return 0;
    }
    return (total + usable - 1) / usable;
}
