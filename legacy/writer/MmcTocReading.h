#pragma once
// The table of contents of a CD in its READ TOC/PMA/ATIP forms (formatted TOC, full TOC, PMA)
// and its CD-Text packs, each read in two steps: the answer's length first, then exactly its
// whole descriptors. And the TOC entry that covers a block address.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "legacy/writer/DriverContext.h"
#include "legacy/writer/WriteJob.h"

class DiscLayout;

// Descriptor sizes of the forms.
constexpr uint32_t kTocDescriptorSize = 8;
constexpr uint32_t kFullTocDescriptorSize = 11;
constexpr uint32_t kPmaDescriptorSize = 11;
constexpr uint32_t kCdTextPackSize = 18;

// READ TOC/PMA/ATIP of the format: out holds the 4-byte header and the whole descriptors,
// descriptorCount their number. A failure (or an answer without a data length) posts the SCSI
// error report and leaves out empty and the count 0. Each success posts the command, header and
// descriptors as trace messages (message 67).
bool readTocPmaAtip(DriverContext& ctx, uint8_t format, uint32_t descriptorSize,
                    std::vector<uint8_t>& out, uint32_t& descriptorCount);
bool readToc(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t& descriptorCount);
bool readFullToc(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t& descriptorCount);
bool readPma(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t& descriptorCount);
// The CD-Text packs without the header (count x 18 bytes); false when the disc has none.
bool readCdText(DriverContext& ctx, std::vector<uint8_t>& packs, uint32_t& count);

// The block address of a formatted-TOC descriptor's start (minute, second, frame in bytes 5-7).
int32_t tocEntryAddress(const uint8_t* descriptor);
// The formatted-TOC descriptor (8 bytes each, byteCount bytes at descriptors) whose track
// covers the address: the last one starting at or before it, else the first.
const uint8_t* findTocEntry(const uint8_t* descriptors, size_t byteCount, int64_t lba);

// The drive layer's disc layout of the session for writing it at once: one entry per track at
// its place from the session's start offset, with its write code and pregap (00:02:00 for the
// first track of a job of kind 1). Posts the layout as a table; false when the session has more
// tracks than a layout holds or the layout is not consistent.
bool buildDiscLayout(DriverContext& ctx, const WriteJob& project, DiscLayout& layout);
