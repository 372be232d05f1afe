#pragma once
// The packed form in which a block buffer keeps a compacted block: its bytes as alternating
// runs of literal bytes and zeros. Descriptor blocks (file entries, identifier descriptors) are
// a third to a half zeros in runs of a few to a few dozen bytes, so the packed form holds them
// in well under their length.
//
// Layout: repeated { literal count (1 byte), that many bytes, zero count (1 byte) } until the
// unpacked length is reached; counts above 255 are split into several groups.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fs {

// The packed form of bytes[0, size); empty when it would not be shorter than size.
std::vector<uint8_t> PackZeroRuns(const uint8_t* bytes, size_t size);

// Writes the size bytes that packed[0, packedSize) stands for to destination.
void UnpackZeroRuns(const uint8_t* packed, size_t packedSize, uint8_t* destination, size_t size);

}  // namespace fs
