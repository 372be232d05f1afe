#include "vorx/engine/VideoCDInfoFiles.h"

#include <cmath>
#include <cstring>

namespace vorx::engine {
namespace {

constexpr size_t kSector = 2048;
constexpr size_t kAlbumLength = 16;
constexpr size_t kMaximumEntries = 500;

void putBE16(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

void putText(uint8_t* out, const char* text) {
    std::memcpy(out, text, std::strlen(text));
}

bool superVcd(VideoCDStandard standard) {
    return standard == VideoCDStandard::kSuperVideoCD;
}

}  // namespace

std::string albumDescriptionOf(const std::u16string& title) {
    std::string album;
    for (const char16_t c : title) {
        if (album.size() == kAlbumLength) {
            break;
        }
        album.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '_');
    }
    album.resize(kAlbumLength, ' ');
    return album;
}

std::vector<uint8_t> makeVideoCDInfo(VideoCDStandard standard, const std::u16string& title,
                                     const std::vector<VideoCDTrackFacts>& tracks) {
    std::vector<uint8_t> info(kSector, 0);
    uint8_t* d = info.data();
    putText(d, superVcd(standard) ? "SUPERVCD" : "VIDEO_CD");
    // Version 2.0 of the video CD, 1.0 of the super video CD; the plain system profile.
    d[8] = superVcd(standard) ? 1 : 2;
    d[9] = 0;
    std::memcpy(d + 10, albumDescriptionOf(title).data(), kAlbumLength);
    // One disc of a set of one.
    putBE16(d + 26, 1);
    putBE16(d + 28, 1);
    // A bit per movie track from track 2: set for a PAL movie.
    for (size_t i = 0; i < tracks.size() && i < kVideoCDMaximumMovies; ++i) {
        if (tracks[i].pal) {
            d[30 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        }
    }
    // Flags 0, no play sequence (its size 0), no segment items (their first address 0); the
    // offset multiplier of the list of offsets is 8.
    d[51] = 8;
    return info;
}

std::vector<uint8_t> makeVideoCDEntries(VideoCDStandard standard, const VideoCDLayout& layout) {
    std::vector<uint8_t> entries(kSector, 0);
    uint8_t* d = entries.data();
    // Both standards name the entries "ENTRYVCD"; the version tells them apart.
    putText(d, "ENTRYVCD");
    d[8] = superVcd(standard) ? 1 : 2;
    d[9] = 0;
    const size_t count = std::min(layout.movies.size(), kMaximumEntries);
    putBE16(d + 10, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        uint8_t* entry = d + 12 + 4 * i;
        entry[0] = bcd(static_cast<int>(i) + 2);
        writeBcdTime(entry + 1, layout.movies[i].firstPack);
    }
    return entries;
}

std::vector<uint8_t> makeVideoCDListOffsets() {
    std::vector<uint8_t> lot(static_cast<size_t>(kVideoCDLotBlocks) * kSector, 0xFF);
    lot[0] = 0;
    lot[1] = 0;
    return lot;
}

std::vector<uint8_t> makeSuperVideoCDTracks(const std::vector<VideoCDTrackFacts>& tracks) {
    std::vector<uint8_t> table(kSector, 0);
    uint8_t* d = table.data();
    putText(d, "TRACKSVD");
    d[8] = 1;
    const size_t count = std::min(tracks.size(), static_cast<size_t>(kVideoCDMaximumMovies));
    d[10] = static_cast<uint8_t>(count);
    uint8_t* times = d + 11;
    uint8_t* contents = times + 3 * count;
    for (size_t i = 0; i < count; ++i) {
        // The playing time as minutes, seconds and frames, frames rounded down.
        const auto frames = static_cast<int64_t>(std::floor(std::max(0.0, tracks[i].seconds) * 75));
        times[3 * i] = bcd(static_cast<int>(std::min<int64_t>(frames / (60 * 75), 99)));
        times[3 * i + 1] = bcd(static_cast<int>(frames / 75 % 60));
        times[3 * i + 2] = bcd(static_cast<int>(frames % 75));
        // One audio stream (bits 0-1) and the picture's norm (bits 2-4: 3 NTSC, 7 PAL).
        contents[i] = static_cast<uint8_t>(1 | ((tracks[i].pal ? 7 : 3) << 2));
    }
    return table;
}

}  // namespace vorx::engine
