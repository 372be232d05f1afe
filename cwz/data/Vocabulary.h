#pragma once
// The car wizard's small vocabularies: the kinds of drive a player reads from, the audio codecs
// it plays and the playlist types it reads. Every value is a single bit; a player supports a
// set of them, a target drive has exactly one kind.

#include <cstdint>

namespace cwz::data {

// Drive kinds (DriveType).
inline constexpr std::uint8_t kDriveCd = 1;
inline constexpr std::uint8_t kDriveDvd = 2;
inline constexpr std::uint8_t kDriveSd = 4;
inline constexpr std::uint8_t kDriveUsb = 8;
// The optical group (CD, DVD) and the flash group (SD card, USB stick).
inline constexpr std::uint8_t kOpticalDrives = kDriveCd | kDriveDvd;
inline constexpr std::uint8_t kFlashDrives = kDriveSd | kDriveUsb;

inline constexpr bool isOpticalDriveKind(std::uint32_t kind) {
    return (kind & kOpticalDrives) != 0;
}
inline constexpr bool isFlashDriveKind(std::uint32_t kind) {
    return (kind & kFlashDrives) != 0;
}

// Codecs (CodecType); 0 is none.
inline constexpr std::uint16_t kCodecMp3 = 1;
inline constexpr std::uint16_t kCodecAac = 2;
inline constexpr std::uint16_t kCodecWma = 4;
inline constexpr std::uint16_t kCodecFlac = 8;
inline constexpr std::uint16_t kCodecWav = 16;
inline constexpr std::uint16_t kCodecOgg = 32;

// Playlist types.
inline constexpr std::uint16_t kPlaylistM3u = 1;
inline constexpr std::uint16_t kPlaylistPls = 2;

// The player-type filter of the player database: car radios, portable players, or both.
inline constexpr std::int32_t kPlayerTypeRadios = 1;
inline constexpr std::int32_t kPlayerTypePortables = 2;
inline constexpr std::int32_t kPlayerTypeAll = 3;

}  // namespace cwz::data
