#pragma once

#include <cstdint>
#include <string_view>

namespace platform::scsi::fake {

// MMC profile numbers of the media the fake drive can hold.
enum class Profile : std::uint16_t {
    cdRom = 0x0008,
    cdR = 0x0009,
    cdRw = 0x000A,
    dvdRom = 0x0010,
    dvdR = 0x0011,
    dvdRam = 0x0012,
    dvdRwRestricted = 0x0013,
    dvdRwSequential = 0x0014,
    dvdRDualLayer = 0x0015,
    dvdPlusRw = 0x001A,
    dvdPlusR = 0x001B,
    dvdPlusRDualLayer = 0x002B,
    bdRom = 0x0040,
    bdR = 0x0041,
    bdRe = 0x0043,
};

// What a medium of a profile allows.
struct ProfileTraits {
    std::string_view name;
    bool cd = false;
    // Can be written at all.
    bool writable = false;
    // Written only at the next writable address, in tracks and sessions.
    bool sequential = false;
    // Can be blanked (BLANK) or overwritten.
    bool rewritable = false;
    // Needs or takes FORMAT UNIT.
    bool formattable = false;
    // Blocks of a fresh medium (the size of a common blank disc).
    std::uint32_t capacity = 0;
};

const ProfileTraits& traitsOf(Profile profile);

// Every profile above, in numeric order (the drive's profile list).
inline constexpr Profile kAllProfiles[] = {Profile::cdRom,
                                           Profile::cdR,
                                           Profile::cdRw,
                                           Profile::dvdRom,
                                           Profile::dvdR,
                                           Profile::dvdRam,
                                           Profile::dvdRwRestricted,
                                           Profile::dvdRwSequential,
                                           Profile::dvdRDualLayer,
                                           Profile::dvdPlusRw,
                                           Profile::dvdPlusR,
                                           Profile::dvdPlusRDualLayer,
                                           Profile::bdRom,
                                           Profile::bdR,
                                           Profile::bdRe};

}  // namespace platform::scsi::fake
