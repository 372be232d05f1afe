#pragma once
// Formatting rewritable media (DVD-RW, DVD-RW in restricted overwrite, DVD+RW, DVD-RAM,
// BD-RE) before they are written like a disk: the formats a medium can take, formatting it,
// ending the format, and the record that describes its recordable area. Failures of the drive
// post the SCSI error report and end the slot with false or no collection. One thread at a
// time per context.

#include <array>
#include <cstdint>
#include <vector>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcCommand.h"
#include "vorx/Interface.h"
#include "vorx/RAAreaFormat.h"

// An 8-byte format capacity descriptor: block count (bytes 0-3), format type (byte 4 bits
// 2-7) and its parameter (bytes 5-7).
using FormatDescriptor = std::array<uint8_t, 8>;

// Format types.
constexpr uint8_t kFullFormatType = 0x00;
constexpr uint8_t kQuickGrowFormatType = 0x13;
constexpr uint8_t kQuickFormatType = 0x15;
constexpr uint8_t kPlusRwFormatType = 0x26;

// The recordable area of a medium (all zero until filled): start, size and end in blocks, the
// block size, seven flags and the drive's fastest write and read rates in kB/s. f2 is set while
// a background format runs, f1 when the end is unknown because the format is not complete, f3
// for a current random-writable area, f4-f7 on a formatted medium.
struct AreaRecord {
    uint64_t start = 0;
    uint64_t size = 0;
    uint64_t blockSize = 0;
    uint64_t end = 0;
    uint8_t f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0, f7 = 0;
    uint32_t maxWriteKbps = 0;
    uint32_t maxReadKbps = 0;
};

// The first formattable descriptor of the type in a READ FORMAT CAPACITIES answer.
bool findFormatDescriptor(const std::vector<uint8_t>& answer, uint8_t formatType,
                          FormatDescriptor& out);
// DVD-RW: the quick format descriptor (made from the full format's block count when the drive
// lists none), the current capacity and whether the medium is formatted.
bool findQuickFormatDescriptor(MediumDriver& medium, FormatDescriptor& out, uint32_t& capacity,
                               bool& formatted);
// DVD-RAM: the full format descriptor.
bool findFullFormatDescriptor(DriverContext& ctx, FormatDescriptor& out, bool& formatted);
// DVD+RW: the basic format descriptor (made from the first track's size when the drive lists
// none), the current capacity and whether the medium is formatted.
bool findDvdPlusRwFormatDescriptor(MediumDriver& medium, FormatDescriptor& out, uint32_t& capacity,
                                   bool& formatted);

// The formats the medium of area 1 can take, as an enumerator of IRAAreaFormat objects (empty
// when none is offered); null for any other area or when the drive cannot tell.
vorx::Ref<vorx::IEnum> getFormats(MediumDriver& medium, int area);
// Formats the medium with one of the formats getFormats offered and waits until the drive has
// finished, reporting its progress.
bool format(MediumDriver& medium, int area, vorx::IRAAreaFormat* chosen,
            const WaitProgress& progress);
// Ends formatting by closing the session where the medium needs it.
bool finishFormat(MediumDriver& medium, int area, const WaitProgress& progress);
// Describes the recordable area (for most media the track numbered area).
bool getTrackRecord(MediumDriver& medium, int area, AreaRecord& out);
