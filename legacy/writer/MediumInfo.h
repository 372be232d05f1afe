#pragma once
// What the writer learns of the disc in a drive: its disc information, sessions, TOC and
// tracks, its type and class, its layers and capacities.

#include <cstdint>
#include <string>
#include <vector>

// The disc as the medium information reads it. Buffers hold the drive's answers in the MMC
// layouts; the counts say how many entries they hold. Empty buffers where nothing was read.
struct MediumInfoRecord {
    std::vector<uint8_t> discInformation;     // 34 bytes of READ DISC INFORMATION
    std::vector<uint8_t> sessionInformation;  // 12 bytes of READ TOC format 1
    int32_t pmaCount = 0;
    std::vector<uint8_t> pma;  // 11 bytes each
    int32_t tocCount = 0;
    std::vector<uint8_t> toc;  // 4-byte header, 8-byte entries, the last the lead-out
    int32_t trackCount = 0;
    std::vector<uint8_t> tracks;  // 34 bytes each; the last is the next writable track
    int32_t reportedFreeBlocks = 0;
    int32_t fullTocCount = 0;
    std::vector<uint8_t> fullToc;  // 4-byte header, 11-byte entries
    int32_t cdTextCount = 0;
    std::vector<uint8_t> cdText;  // 18-byte packs
    std::string mediumName;       // "CD-R", "DVD+RW" ... "UNKNOWN"
    std::string mediumClassName;  // "CD", "DVD", "BD", "HDDVD", "UNKNOWN"
    int32_t mediumIndex = -1;
    int32_t mediumClass = -1;
    bool rewritable = false;
    int32_t layerCount = 0;
    std::vector<uint8_t> layers;  // per layer its block count (int32) and 0
    int64_t compatibilitySize = 0;
    int64_t freeBlocks = 0;
    int64_t lastBlock = 0;
};
