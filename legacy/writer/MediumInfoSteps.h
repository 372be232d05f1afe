#pragma once
// The steps the writer's and the reader's medium information share: the record's TOC and
// disc information fields, CD-Text, the capacities and layer sizes, and the compatibility
// size of a DVD. Used by ReadMediumInfo and ReaderMediumInfo only.

#include <cstdint>
#include <vector>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MediumInfo.h"

namespace medium_info {

constexpr size_t kTocHeader = 4;
constexpr uint8_t kLeadOut = 0xAA;
// Blocks between the sessions of a CD as the drive reports the tracks: lead-out, lead-in and
// pregap after the first session, and after every later one.
constexpr int32_t kFirstSessionGap = 11250;
constexpr int32_t kLaterSessionGap = 6750;

enum MediumClass : int32_t { cdClass = 0, dvdClass = 1, bdClass = 2, hdDvdClass = 3 };

// The disc's last track number (bytes 11 and 6) and session count (bytes 9 and 4).
uint32_t lastTrackOf(const std::vector<uint8_t>& discInformation);
uint32_t sessionCountOf(const std::vector<uint8_t>& discInformation);

uint8_t* tocEntry(MediumInfoRecord& record, size_t index);
// Writes an LBA into a TOC entry's minute, second and frame (bytes 5-7).
void putTocAddress(uint8_t* entry, int32_t lba);

// CD-Text packs into the record. A CD without CD-Text answers no packs: that is no failure.
bool readCdText(DriverContext& ctx, MediumInfoRecord& record);

// Free and last blocks (requestCapacities), layer sizes (requestLayers), the DVD layer 0
// compatibility size, and for a written rewritable DVD, BD or HD DVD the largest format.
void readSizes(DeviceContext& ctx, uint32_t flags, bool blank, MediumInfoRecord& record);

}  // namespace medium_info
