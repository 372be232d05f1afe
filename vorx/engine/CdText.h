#pragma once
// The texts of a CD's CD-Text packs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorx::engine {

// Titles and performers of the first text block by track number (0 the disc).
struct CdTexts {
    std::map<int32_t, std::string> titles;
    std::map<int32_t, std::string> performers;
};

// Reads 18-byte packs: for each kind (80h title, 81h performer) the text bytes of block 0
// follow one another; each string ends with a zero byte and belongs to the next track after
// the one before, the first to the track number of its pack; a string of one tab repeats the
// one before. Double-byte blocks, other kinds and packs past the last whole one are left out.
CdTexts parseCdText(const std::vector<uint8_t>& packs);

}  // namespace vorx::engine
