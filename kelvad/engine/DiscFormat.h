#pragma once
// Small helpers of the legacy disc layers: path splitting of UTF-16 paths, big-endian fields,
// descriptor tag checks, disc addresses and a seconds-based time value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Splits a path into drive ("C:" when the second character is ':'), directory (up to and
// including the last '\' or '/'), name and extension (from the last '.' of the rest on,
// the dot included; empty without one). Any output may be none.
void SplitPath(std::u16string_view path, std::u16string* drive, std::u16string* directory,
               std::u16string* name, std::u16string* extension);

// The 32-bit value stored most significant byte first.
uint32_t ReadBigEndian32(const void* bytes);

// Checks a 16-byte descriptor tag: its checksum (byte 4, the 8-bit sum of bytes 0-3 and
// 5-15) and the CRC-16 (0x1021, start 0) of the CRC-length bytes after it (length at byte
// 10, CRC at byte 8, both little-endian). False when fewer than 16 + CRC length bytes are
// available; nothing beyond available bytes is read.
bool CheckDescriptorTag(const void* tag, size_t available);

// The frame (0-74) of the minute:second:frame address of a block address.
int32_t BlockToFrame(int64_t blockAddress);

// Closes a section of exclusive use that the legacy layer opened on a device with
// lockExclusive(true).
template <class Device>
void EndDeviceSection(Device* device) {
    if (device) {
        device->lockExclusive(false);
    }
}

// Seconds since 1970-01-01 00:00 UTC, read and made in the local time zone.
struct TimeValue {
    int64_t seconds = 0;

    // Local time with daylight saving time taken as not in effect; a year from 1900 on is a
    // calendar year, a smaller one counts years since 1900.
    static TimeValue FromFields(int32_t year, int32_t month, int32_t day, int32_t hour,
                                int32_t minute, int32_t second);
    // 0 means now.
    static TimeValue FromSeconds(int32_t seconds);
    static TimeValue Now();
    // The current day's local midnight.
    static TimeValue StartOfToday();
    // 1-31 and 1-12 in local time; 0 when the value has no local time.
    int32_t DayOfMonth() const;
    int32_t Month() const;
    // "hh:mm:ss" in local time, "??:??:??" when the value has no local time.
    std::string ToTimeText() const;
};
