/*
 * Lists the formats a rewritable medium offers, formats it, finishes the format and describes its
 * areas. The medium's table decides both whether an operation is available and which branch
 * handles it. Most branches begin with the drive's READ FORMAT CAPACITIES answer, pick or build an
 * 8-byte format descriptor from it, and then either report its block count or send it with FORMAT
 * UNIT and wait. A format chosen by the caller supplies at most a flag and a capacity, because the
 * descriptor itself is looked up again on the drive.
 */
#include "legacy/writer/MmcFormatting.h"

#include <algorithm>

#include "legacy/fs/InterfaceCollections.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcSpeeds.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/RecordableFormats.h"

namespace {

// Where the formattable descriptors of a READ FORMAT CAPACITIES answer begin.
constexpr size_t kFirstFormattable = 12;
// The current capacity descriptor follows the 4-byte list header. The formattable ones come after
// its 8 bytes.
constexpr size_t kCurrentDescriptor = 4;
constexpr uint64_t kBlockSize = 2048;
// Blocks per format unit.
constexpr uint64_t kDvdUnit = 16;
constexpr uint64_t kBdUnit = 32;
// FORMAT UNIT of DVD-RW and DVD+RW is followed by a wait of up to 80 minutes, polled 4000 times.
constexpr uint32_t kFormatWaitMs = 4800000;
// 4800000 ms over 4000 polls comes to 1200 ms for each poll.
constexpr uint32_t kFormatWaitPolls = 4000;
constexpr uint32_t kBdFormatMinutes = 80;
constexpr uint32_t kDvdMinusCloseMinutes = 20;
constexpr uint32_t kDvdPlusCloseMinutes = 30;
constexpr uint16_t kRandomWritableFeature = 0x0020;
// The 8-byte answer header plus a 16-byte feature descriptor.
constexpr uint32_t kRandomWritableLength = 24;
// The block count a failed FORMAT UNIT is sent again with: the whole medium.
constexpr uint32_t kWholeMedium = 0xFFFFFFFF;

DeviceContext& ctxOf(MediumDriver& medium) {
    return *medium.context;
}

uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Writes the block count big-endian into bytes 0-3. The format type and parameter in bytes 4-7 are
// left alone, so a descriptor can be resized after it was found.
void putBlocks(FormatDescriptor& d, uint32_t blocks) {
    d[0] = static_cast<uint8_t>(blocks >> 24);
    d[1] = static_cast<uint8_t>(blocks >> 16);
    d[2] = static_cast<uint8_t>(blocks >> 8);
    d[3] = static_cast<uint8_t>(blocks);
}

// The capacity list, its current descriptor's state (formatted) and its current capacity;
// a failed read or a current descriptor of type 00b posts the report and fails.
bool readCapacities(DriverContext& ctx, std::vector<uint8_t>& answer, bool& formatted) {
    // Callers read the current descriptor without checking the size again, so 12 bytes are the
    // least accepted. An empty answer fails without a report from here.
    if (!readFormatCapacities(ctx, answer) || answer.size() < kFirstFormattable) {
        if (!answer.empty()) {
            postScsiErrorReport(ctx);
        }
        return false;
    }
    const uint8_t state = answer[kCurrentDescriptor + 4] & 0x03;
    if (state == 0) {
        postScsiErrorReport(ctx);
        return false;
    }
    // Just 01b means unformatted; 10b and 11b both count as formatted.
    formatted = state != 0x01;
    return true;
}

// Each formattable descriptor in order; stops when visit answers true.
template <class Visit>
bool eachFormattable(const std::vector<uint8_t>& answer, Visit visit) {
    if (answer.size() < kCurrentDescriptor) {
        return false;
    }
    // Byte 3 is the length of the list after its 4-byte header. With 32 there the list ends at 36
    // and holds formattable descriptors at 12, 20 and 28. A shorter answer ends the walk earlier,
    // and a partial descriptor is not visited.
    const size_t end = std::min<size_t>(answer.size(), answer[3] + size_t{4});
    for (size_t at = kFirstFormattable; at + 8 <= end; at += 8) {
        if (visit(answer.data() + at)) {
            return true;
        }
    }
    return false;
}

// Copies the first descriptor that matches; out is left as it was when there is none.
bool takeFirst(const std::vector<uint8_t>& answer, FormatDescriptor& out,
               bool (*matches)(const uint8_t*)) {
    return eachFormattable(answer, [&](const uint8_t* d) {
        if (!matches(d)) {
            return false;
        }
        std::copy_n(d, 8, out.begin());
        return true;
    });
}

// The kind of medium is told by the address of its table, so a copy of a table would not be
// recognised.
bool isTable(const MediumDriver& medium, const MediumTable& table) {
    return medium.table == &table;
}

bool isDvdMinusRw(const MediumDriver& medium) {
    return isTable(medium, kDvdMinusRwTable) || isTable(medium, kDvdMinusRwRoTable);
}

// The new format's first reference belongs to the vector until collection releases it.
void addFormat(std::vector<vorx::IRAAreaFormat*>& formats, const CRAAreaFormat::Values& values) {
    formats.push_back(new CRAAreaFormat(values));
}

// Builds the enumerator first and then gives up the references held by the vector, so the pointers
// in it must not be used after this call. No formats give an empty enumerator, which differs from
// the null reference getFormats returns on failure.
vorx::Ref<vorx::IEnum> collection(std::vector<vorx::IRAAreaFormat*>& formats) {
    auto out = vorx::Ref<vorx::IEnum>::adopt(
        new CEnumInterfaceCollHolder<vorx::IRAAreaFormat>(formats, nullptr));
    for (vorx::IRAAreaFormat* format : formats) {
        format->Release();
    }
    return out;
}

// FORMAT UNIT (immediate), once more over the whole medium when refused, then the wait.
bool formatWithRetry(DriverContext& ctx, FormatDescriptor& descriptor,
                     const WaitProgress& progress) {
    if (!formatUnit(ctx, descriptor.data(), true)) {
        // The retry changes the caller's descriptor, but only its block count; type and parameter
        // are sent again unchanged.
        putBlocks(descriptor, kWholeMedium);
        if (!formatUnit(ctx, descriptor.data(), true)) {
            return false;
        }
    }
    // The format was started in immediate mode, so the command returns before the work is done and
    // completion has to be waited for.
    return waitForCompletion(ctx, kFormatWaitMs, kFormatWaitPolls, progress);
}

void addPerformances(DriverContext& ctx, AreaRecord& out) {
    out.maxWriteKbps = getMaximumPerformance(ctx, true);
    out.maxReadKbps = getMaximumPerformance(ctx, false);
}

// Combines the background format status with the capacity list, since a DVD+RW can be in use while
// its format is still incomplete. Areas above 1 are refused.
bool trackRecordDvdPlusRw(MediumDriver& medium, int area, AreaRecord& out) {
    DeviceContext& ctx = ctxOf(medium);
    if (area > 1) {
        return false;
    }
    out.blockSize = kBlockSize;
    std::array<uint8_t, kDiscInformationSize> disc{};
    if (!readDiscInformation(ctx, disc, false, true)) {
        return false;
    }
    // The background format status: 01b is a format begun but interrupted, 10b one that is
    // running.
    const uint8_t background = disc[7] & 0x03;
    const bool backgroundActive = background == 0x01 || background == 0x02;
    out.f2 = background == 0x02 ? 1 : 0;
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    bool formatted = false;
    bool beingFormatted = false;
    if (findDvdPlusRwFormatDescriptor(medium, descriptor, capacity, formatted)) {
        // The capacity list can still say unformatted after a format has begun. An active
        // background format, or a disc status other than empty, makes the medium count as
        // formatted here.
        if (!formatted && (backgroundActive || (disc[2] & 0x03) != 0)) {
            formatted = true;
            beingFormatted = true;
        }
    } else {
        // Without a capacity list the record can still be filled while a background format runs:
        // the size then comes from track 1.
        if (out.f2 == 0) {
            return false;
        }
        std::array<uint8_t, kTrackInformationSize> track{};
        if (!readTrackInformation(ctx, 1, true, track)) {
            return false;
        }
        capacity = be32(track.data() + 24);
        formatted = true;
    }
    const uint8_t f = formatted ? 1 : 0;
    out.f4 = out.f5 = out.f6 = out.f7 = f;
    // An unformatted medium shows the size it could be formatted to, a formatted one its current
    // capacity.
    out.size = formatted ? capacity : be32(descriptor.data());
    out.end = out.size;
    // An unfinished format is marked by f1 and an end of 0. With an interrupted format the result
    // is f1 = 1, f2 = 0 and f4 to f7 = 1; with a running one f2 is 1 as well.
    if (beingFormatted && backgroundActive) {
        out.end = 0;
        out.f1 = 1;
    }
    addPerformances(ctx, out);
    return true;
}

bool trackRecordDvdMinusRw(MediumDriver& medium, int area, AreaRecord& out) {
    DeviceContext& ctx = ctxOf(medium);
    out.blockSize = kBlockSize;
    // An area above 1 succeeds with nothing but the block size filled in, where the DVD+RW,
    // DVD-RAM and BD-RE functions answer false.
    if (area > 1) {
        return true;
    }
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    bool formatted = false;
    if (!findQuickFormatDescriptor(medium, descriptor, capacity, formatted)) {
        return false;
    }
    std::array<uint8_t, kTrackInformationSize> track{};
    if (!readTrackInformation(ctx, static_cast<uint32_t>(area), true, track)) {
        return false;
    }
    out.size = be32(track.data() + 24);
    const bool nextValid = (track[7] & 0x01) != 0;
    // The end is the next writable address if the drive marks it valid, otherwise the track size
    // less its free blocks: 1000 blocks with 200 free end at 800.
    out.end = nextValid ? be32(track.data() + 12) : out.size - be32(track.data() + 16);
    const uint8_t f = formatted ? 1 : 0;
    if (isTable(medium, kDvdMinusRwRoTable)) {
        // For this table a valid next writable address is enough to set the four flags, even when
        // the capacity list says unformatted.
        out.f4 = out.f5 = out.f6 = out.f7 = nextValid ? 1 : f;
    } else {
        out.f4 = out.f6 = f;
    }
    addPerformances(ctx, out);
    return true;
}

bool trackRecordDvdRam(MediumDriver& medium, int area, AreaRecord& out) {
    DeviceContext& ctx = ctxOf(medium);
    if (area > 1) {
        return false;
    }
    const std::vector<uint8_t> feature =
        getFeature(ctx, kRandomWritableFeature, kRandomWritableLength);
    if (feature.size() < kRandomWritableLength) {
        return false;
    }
    // The one-feature answer: an 8-byte header, then the descriptor.
    const uint8_t* descriptor = feature.data() + 8;
    // The descriptor holds the last block address, so one is added to get the count: 999 gives
    // 1000. Widening to 64 bits first keeps the sum from wrapping.
    out.size = out.end = uint64_t{be32(descriptor + 4)} + 1;
    // The feature's current bit, which tells whether random writing works with the medium as it is
    // now.
    out.f3 = descriptor[2] & 0x01;
    FormatDescriptor full{};
    bool formatted = false;
    // The lookup serves for its formatted state; the descriptor it finds is not used, yet the
    // record fails without one.
    if (!findFullFormatDescriptor(ctx, full, formatted)) {
        return false;
    }
    out.f4 = out.f5 = out.f6 = out.f7 = formatted ? 1 : 0;
    out.blockSize = kBlockSize;
    addPerformances(ctx, out);
    return true;
}

bool trackRecordBdRe(MediumDriver& medium, int area, AreaRecord& out) {
    DeviceContext& ctx = ctxOf(medium);
    if (area > 1) {
        return false;
    }
    std::vector<uint8_t> answer;
    bool formatted = false;
    if (!readCapacities(ctx, answer, formatted)) {
        return false;
    }
    // Size and end both come from the current capacity descriptor, as the medium is treated as one
    // area of that many blocks.
    out.size = out.end = be32(answer.data() + kCurrentDescriptor);
    out.f4 = out.f5 = out.f6 = out.f7 = formatted ? 1 : 0;
    out.blockSize = kBlockSize;
    addPerformances(ctx, out);
    return true;
}

// Every other medium: the track numbered area, as the medium information lists it.
bool trackRecordOfTrack(MediumDriver& medium, int area, AreaRecord& out) {
    std::array<uint8_t, kTrackInformationSize> track{};
    // The track number is split over bytes 32 (high) and 2 (low). A track that cannot be read, or
    // an answer for another track, leaves the record at its defaults but still answers true, so
    // callers must look at the record and not just the result.
    if (area < 0 ||
        !readTrackInformation(ctxOf(medium), static_cast<uint32_t>(area), true, track) ||
        (track[32] << 8 | track[2]) != area) {
        return true;
    }
    out.start = be32(track.data() + 8);
    out.size = be32(track.data() + 24);
    out.end = out.start + out.size;
    out.f3 = out.f4 = 1;
    // The block size and f6 are set for data mode 1 only; other tracks keep a block size from the
    // cleared record.
    if ((track[6] & 0x0F) == 1) {
        out.blockSize = kBlockSize;
        out.f6 = 1;
    }
    return true;
}

}  // namespace

// The format type is in the upper six bits of byte 4: 98h there is type 26h. When no descriptor
// has the type, out is not changed.
bool findFormatDescriptor(const std::vector<uint8_t>& answer, uint8_t formatType,
                          FormatDescriptor& out) {
    return eachFormattable(answer, [&](const uint8_t* d) {
        if ((d[4] >> 2) != formatType) {
            return false;
        }
        std::copy_n(d, 8, out.begin());
        return true;
    });
}

// Fails only when the capacity list cannot be used. A drive that lists no quick format gets a
// descriptor built here, so success does not mean the drive offered one.
bool findQuickFormatDescriptor(MediumDriver& medium, FormatDescriptor& out, uint32_t& capacity,
                               bool& formatted) {
    std::vector<uint8_t> answer;
    if (!readCapacities(ctxOf(medium), answer, formatted)) {
        return false;
    }
    capacity = be32(answer.data() + kCurrentDescriptor);
    if (findFormatDescriptor(answer, kQuickFormatType, out)) {
        return true;
    }
    FormatDescriptor full{};
    const bool hasFull = findFormatDescriptor(answer, kFullFormatType, full);
    out = {};
    // The built descriptor borrows the block count of the full format, or 0 if that is not listed
    // either.
    putBlocks(out, hasFull ? be32(full.data()) : 0);
    out[4] = kQuickFormatType << 2;
    out[7] = 0x10;
    return true;
}

bool findFullFormatDescriptor(DriverContext& ctx, FormatDescriptor& out, bool& formatted) {
    std::vector<uint8_t> answer;
    if (!readCapacities(ctx, answer, formatted)) {
        return false;
    }
    // A value up to 3 in byte 4 means format type 0 with any setting of the two low bits.
    if (!takeFirst(answer, out, [](const uint8_t* d) { return d[4] <= 3; })) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

bool findDvdPlusRwFormatDescriptor(MediumDriver& medium, FormatDescriptor& out, uint32_t& capacity,
                                   bool& formatted) {
    DeviceContext& ctx = ctxOf(medium);
    std::vector<uint8_t> answer;
    if (!readCapacities(ctx, answer, formatted)) {
        return false;
    }
    capacity = be32(answer.data() + kCurrentDescriptor);
    if (findFormatDescriptor(answer, kPlusRwFormatType, out)) {
        return true;
    }
    out = {};
    out[4] = kPlusRwFormatType << 2;
    std::array<uint8_t, kTrackInformationSize> track{};
    uint32_t blocks = 0;
    // Without a listed descriptor the block count comes from track 1 or, if that cannot be read,
    // from track number 255. If both fail the count is 0, and the function still answers true.
    if (readTrackInformation(ctx, 1, true, track) || readTrackInformation(ctx, 255, true, track)) {
        blocks = be32(track.data() + 24);
    }
    putBlocks(out, blocks);
    return true;
}

// Offers formats for area 1 only. A second entry, told apart by a 1 in its second value, appears
// when the medium's state allows an alternative to the plain format.
vorx::Ref<vorx::IEnum> getFormats(MediumDriver& medium, int area) {
    if (area != 1 || !medium.table || !medium.table->has(MediumSlot::getFormats)) {
        return {};
    }
    DeviceContext& ctx = ctxOf(medium);
    std::vector<vorx::IRAAreaFormat*> formats;
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    bool formatted = false;
    if (isDvdMinusRw(medium)) {
        if (!findQuickFormatDescriptor(medium, descriptor, capacity, formatted)) {
            return {};
        }
        const uint64_t d = be32(descriptor.data());
        addFormat(formats, {1, 0, kBlockSize, kDvdUnit, d, 0, 0, 0, d});
        if (isTable(medium, kDvdMinusRwRoTable) && formatted) {
            std::array<uint8_t, kTrackInformationSize> track{};
            readTrackInformation(ctx, 1, true, track);
            // The extra format needs a track without a valid next writable address. It covers what
            // the track does not yet use: with d at 1000 and t at 600 its last value is 400.
            if ((track[7] & 0x01) == 0) {
                const uint64_t t = be32(track.data() + 24);
                addFormat(formats, {1, 1, kBlockSize, kDvdUnit, d, 0, t, t, d - t});
            }
        }
    } else if (isTable(medium, kDvdPlusRwTable)) {
        std::array<uint8_t, kDiscInformationSize> disc{};
        if (!readDiscInformation(ctx, disc, false, true) ||
            !findDvdPlusRwFormatDescriptor(medium, descriptor, capacity, formatted)) {
            return {};
        }
        const uint64_t d = be32(descriptor.data());
        addFormat(formats, {1, 0, kBlockSize, kDvdUnit, d, 0, d, d, 0});
        // An interrupted background format adds a second entry, and format restarts the background
        // format when the chosen entry's flag is set.
        if ((disc[7] & 0x03) == 0x01) {
            addFormat(formats, {1, 1, kBlockSize, kDvdUnit, d, 0, d, d, 0});
        }
    } else if (isTable(medium, kDvdRamTable)) {
        if (!findFullFormatDescriptor(ctx, descriptor, formatted)) {
            return {};
        }
        const uint64_t d = be32(descriptor.data());
        addFormat(formats, {0, 0, kBlockSize, kDvdUnit, d, 0, d, d, 0});
    } else if (isTable(medium, kBdReTable)) {
        std::vector<uint8_t> answer;
        if (!readFormatCapacities(ctx, answer)) {
            return {};
        }
        // If the drive lists no full format, the result is an empty collection and not a null
        // reference.
        if (findFormatDescriptor(answer, kFullFormatType, descriptor)) {
            const uint64_t d = be32(descriptor.data());
            addFormat(formats, {1, 0, kBlockSize, kBdUnit, d, 0, d, d, 0});
        }
    }
    return collection(formats);
}

// Repeats the descriptor lookup, because a chosen format carries no descriptor. Only its flag and
// capacity are used, and which of them counts depends on the medium.
bool format(MediumDriver& medium, int /*area*/, vorx::IRAAreaFormat* chosen,
            const WaitProgress& progress) {
    if (!chosen || !medium.table || !medium.table->has(MediumSlot::format)) {
        return false;
    }
    DeviceContext& ctx = ctxOf(medium);
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    bool formatted = false;
    if (isDvdMinusRw(medium)) {
        if (!findQuickFormatDescriptor(medium, descriptor, capacity, formatted)) {
            return false;
        }
        // The chosen capacity is not used for these media: the first try sends a block count of 0,
        // and formatWithRetry follows with the whole medium if that is refused.
        putBlocks(descriptor, 0);
        if (chosen->GetFlag() != 0) {
            // Quick grow of the last session.
            descriptor[4] =
                static_cast<uint8_t>((descriptor[4] & 0x03) | kQuickGrowFormatType << 2);
        }
        return formatWithRetry(ctx, descriptor, progress);
    }
    if (isTable(medium, kDvdPlusRwTable)) {
        if (!findDvdPlusRwFormatDescriptor(medium, descriptor, capacity, formatted)) {
            return false;
        }
        // The capacity chosen by the caller replaces the listed block count; the descriptor field
        // holds 32 bits of it.
        putBlocks(descriptor, static_cast<uint32_t>(chosen->GetCapacity()));
        if (chosen->GetFlag() != 0) {
            descriptor[7] = 1;  // restart the interrupted background format
        }
        return formatWithRetry(ctx, descriptor, progress);
    }
    if (isTable(medium, kDvdRamTable)) {
        if (!findFullFormatDescriptor(ctx, descriptor, formatted)) {
            return false;
        }
        putBlocks(descriptor, static_cast<uint32_t>(chosen->GetCapacity()));
        // DVD-RAM is tried once, without the second attempt over the whole medium.
        return formatUnit(ctx, descriptor.data(), true) &&
               waitForCompletion(ctx, kFormatWaitMs, kFormatWaitPolls, progress);
    }
    if (isTable(medium, kBdReTable)) {
        std::vector<uint8_t> answer;
        if (!readFormatCapacities(ctx, answer) || answer.size() < kFirstFormattable ||
            !findFormatDescriptor(answer, kFullFormatType, descriptor)) {
            return false;
        }
        // Type 00b in the current descriptor is refused, the same test readCapacities makes for
        // the other media.
        if ((answer[kCurrentDescriptor + 4] & 0x03) == 0) {
            return false;
        }
        // The descriptor goes out just as the drive listed it; neither the flag nor the capacity
        // of the chosen format is used.
        return formatAndWait(ctx, descriptor.data(), kBdFormatMinutes, progress);
    }
    return false;
}

// Closes the session where the medium needs it. DVD-RAM and BD-RE have nothing to close and
// succeed at once, and a table outside the ones named here answers false.
bool finishFormat(MediumDriver& medium, int /*area*/, const WaitProgress& progress) {
    if (!medium.table || !medium.table->has(MediumSlot::finishFormat)) {
        return false;
    }
    DeviceContext& ctx = ctxOf(medium);
    if (isDvdMinusRw(medium)) {
        std::array<uint8_t, kDiscInformationSize> disc{};
        if (!readDiscInformation(ctx, disc, false, true)) {
            return false;
        }
        // Bits 2-3 of byte 2 give the state of the last session. Without this test a session that
        // is already complete would be closed again.
        if (((disc[2] >> 2) & 0x03) == 0x03) {
            return true;  // the last session is complete
        }
        return closeAndWait(ctx, closeSessionFunction, 0, kDvdMinusCloseMinutes, progress);
    }
    if (isTable(medium, kDvdPlusRwTable)) {
        return closeAndWait(ctx, closeSessionFunction, 0, kDvdPlusCloseMinutes, progress);
    }
    return isTable(medium, kDvdRamTable) || isTable(medium, kBdReTable);
}

bool getTrackRecord(MediumDriver& medium, int area, AreaRecord& out) {
    // Cleared first, so a failure does not leave values of an earlier call. A branch that fails
    // midway can still have filled some fields, so the record counts only when the answer is true.
    out = AreaRecord{};
    if (!medium.table || !medium.table->has(MediumSlot::getTrackRecord)) {
        return false;
    }
    if (isTable(medium, kDvdPlusRwTable)) {
        return trackRecordDvdPlusRw(medium, area, out);
    }
    if (isDvdMinusRw(medium)) {
        return trackRecordDvdMinusRw(medium, area, out);
    }
    if (isTable(medium, kDvdRamTable)) {
        return trackRecordDvdRam(medium, area, out);
    }
    if (isTable(medium, kBdReTable)) {
        return trackRecordBdRe(medium, area, out);
    }
    return trackRecordOfTrack(medium, area, out);
}
