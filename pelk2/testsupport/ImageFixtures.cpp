/*
 * Builds the whole BIN in memory, wrapping each ISO block in a raw 2352-byte sector and appending
 * silence for the audio tracks. The BIN's length so far gives each audio track's start in the cue
 * sheet.
 */
#include "pelk2/testsupport/ImageFixtures.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace pelk2::testsupport {

namespace {

// Minutes, seconds and frames in binary-coded decimal.
char bcdOf(size_t value) {
    // One decimal digit per half byte, so 42 becomes 0x42. Values must stay below 100.
    return static_cast<char>((value / 10) << 4 | value % 10);
}

}  // namespace

void writeCueBin(const std::filesystem::path& cue, const std::string& iso, int audioTracks) {
    constexpr size_t kRawSector = 2352;
    constexpr size_t kUserData = 2048;
    constexpr size_t kLeadIn = 150;
    std::string bin;
    // The division drops an incomplete block at the end of iso.
    for (size_t s = 0; s < iso.size() / kUserData; ++s) {
        std::string sector(kRawSector, '\0');
        // The sync pattern is a zero, ten 0xFF bytes and a zero; bytes 0 and 11 are already zero.
        std::memset(&sector[1], 0xFF, 10);
        // Header addresses include the two-second lead-in, so the first sector is 00:02:00.
        const size_t address = s + kLeadIn;
        sector[12] = bcdOf(address / 75 / 60);
        sector[13] = bcdOf(address / 75 % 60);
        sector[14] = bcdOf(address % 75);
        sector[15] = 1;
        std::memcpy(&sector[16], iso.data() + s * kUserData, kUserData);
        bin += sector;
    }
    const std::filesystem::path binPath = std::filesystem::path(cue).replace_extension(".bin");
    std::string sheet = "FILE \"" + binPath.filename().string() + "\" BINARY\n";
    int track = 1;
    if (!iso.empty()) {
        sheet += "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
        ++track;
    }
    for (int a = 0; a < audioTracks; ++a, ++track) {
        // Index times count from the start of the BIN, without the lead-in: after 600 data sectors
        // the first audio track starts at 00:08:00, the next at 00:12:00.
        const size_t frame = bin.size() / kRawSector;
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02zu:%02zu:%02zu\n",
                      track, frame / 75 / 60, frame / 75 % 60, frame % 75);
        sheet += line;
        bin += std::string(kRawSector * 300, '\0');
    }
    std::ofstream(binPath, std::ios::binary) << bin;
    std::ofstream(cue, std::ios::binary) << sheet;
}

}  // namespace pelk2::testsupport
