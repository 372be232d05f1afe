/*
 * Small helpers for reading disc data and handling local time. The disc side splits paths, decodes
 * big-endian numbers, verifies a 16-byte tag with the data behind it and maps block addresses to
 * frames within a second. The time side wraps a count of seconds since the epoch and converts
 * through the C library's local time zone, with fixed fallback results where that conversion
 * fails.
 */
#include "kelvad/engine/DiscFormat.h"

#include <cstdio>
#include <ctime>

// Cuts from both ends: C:\a.b\c.txt gives C:, \a.b\, c and .txt. Joined in order, the parts give
// the path again. Null outputs are skipped. The parts are views into path until assigned, so path
// must not refer to one of the output strings.
void SplitPath(std::u16string_view path, std::u16string* drive, std::u16string* directory,
               std::u16string* name, std::u16string* extension) {
    std::u16string_view rest = path;
    std::u16string_view drivepart;
    if (rest.size() >= 2 && rest[1] == u':') {
        drivepart = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    const size_t slash = rest.find_last_of(u"\\/");
    const std::u16string_view dirpart =
        slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(0, slash + 1);
    rest.remove_prefix(dirpart.size());
    // Searched after the directory is removed, so a dot in a folder name is not taken for an
    // extension. Without a dot, substr takes the whole rest as the name.
    const size_t dot = rest.rfind(u'.');
    const std::u16string_view namepart = rest.substr(0, dot);
    const std::u16string_view extpart =
        dot == std::u16string_view::npos ? std::u16string_view() : rest.substr(dot);
    if (drive) {
        *drive = drivepart;
    }
    if (directory) {
        *directory = dirpart;
    }
    if (name) {
        *name = namepart;
    }
    if (extension) {
        *extension = extpart;
    }
}

// Needs four readable bytes, at any alignment; 00 00 01 02 gives 258 whatever the host's byte
// order.
uint32_t ReadBigEndian32(const void* bytes) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

namespace {

// CRC-16 with polynomial 0x1021, high bit first, starting from 0. The table holds the effect of
// each possible top byte and is built once, on the first call.
uint16_t crc16(const unsigned char* data, size_t length) {
    static const auto table = [] {
        struct Table {
            uint16_t v[256];
        } t{};
        for (unsigned i = 0; i < 256; ++i) {
            auto c = static_cast<uint16_t>(i << 8);
            for (int k = 0; k < 8; ++k) {
                c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
            }
            t.v[i] = c;
        }
        return t;
    }();
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc = static_cast<uint16_t>((crc << 8) ^ table.v[((crc >> 8) ^ data[i]) & 0xFF]);
    }
    return crc;
}

}  // namespace

bool CheckDescriptorTag(const void* tag, size_t available) {
    if (!tag || available < 16) {
        return false;
    }
    const auto* b = static_cast<const unsigned char*>(tag);
    unsigned sum = 0;
    // Byte 4 holds the sum of the other 15 modulo 256, so it is left out of its own sum.
    for (int i = 0; i < 16; ++i) {
        if (i != 4) {
            sum += b[i];
        }
    }
    if ((sum & 0xFF) != b[4]) {
        return false;
    }
    const size_t crcLength = b[10] | (size_t{b[11]} << 8);
    // The subtraction cannot wrap, as at least 16 bytes were required above. With 512 available,
    // up to 496 may be covered by the CRC.
    if (available - 16 < crcLength) {
        return false;
    }
    const uint16_t stored = static_cast<uint16_t>(b[8] | (b[9] << 8));
    return crc16(b + 16, crcLength) == stored;
}

int32_t BlockToFrame(int64_t blockAddress) {
    // The remainder takes the sign of the dividend, so it is lifted into 0 to 74: address -151
    // gives -1, then 74.
    const int64_t frame = (blockAddress + 150) % 75;
    return static_cast<int32_t>(frame < 0 ? frame + 75 : frame);
}

namespace {

bool localFields(int64_t seconds, std::tm* out) {
    const auto t = static_cast<std::time_t>(seconds);
    return ::localtime_r(&t, out) != nullptr;
}

}  // namespace

TimeValue TimeValue::FromFields(int32_t year, int32_t month, int32_t day, int32_t hour,
                                int32_t minute, int32_t second) {
    std::tm fields{};
    // Smaller numbers count years since 1900 (10 is 1910).
    fields.tm_year = year >= 1900 ? year - 1900 : year;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // The fields are read as standard time, even for a date on which daylight saving applies.
    fields.tm_isdst = 0;
    return TimeValue{static_cast<int64_t>(std::mktime(&fields))};
}

TimeValue TimeValue::FromSeconds(int32_t seconds) {
    // Zero stands for the current time, so the epoch itself cannot be made here.
    return seconds == 0 ? Now() : TimeValue{seconds};
}

TimeValue TimeValue::Now() {
    return TimeValue{static_cast<int64_t>(std::time(nullptr))};
}

TimeValue TimeValue::StartOfToday() {
    std::tm fields{};
    if (!localFields(Now().seconds, &fields)) {
        return Now();
    }
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    // Lets mktime decide whether daylight saving applies at midnight, which can differ from now on
    // the day the clocks change.
    fields.tm_isdst = -1;
    return TimeValue{static_cast<int64_t>(std::mktime(&fields))};
}

int32_t TimeValue::DayOfMonth() const {
    std::tm fields{};
    // 0 is no valid day, so callers can tell a failed conversion; Month does the same.
    return localFields(seconds, &fields) ? fields.tm_mday : 0;
}

int32_t TimeValue::Month() const {
    std::tm fields{};
    return localFields(seconds, &fields) ? fields.tm_mon + 1 : 0;
}

std::string TimeValue::ToTimeText() const {
    std::tm fields{};
    if (!localFields(seconds, &fields)) {
        return "??:??:??";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min,
                  fields.tm_sec);
    return text;
}
