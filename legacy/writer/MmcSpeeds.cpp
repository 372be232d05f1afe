/*
 * Converts between kB/s and the speed factors of a medium, builds lists of offered speeds, and
 * reads and sets the speeds of the drive. The queries first ask for a guessed number of
 * descriptors, then repeat the command with the size the drive reported. Setting a write speed
 * joins these parts: the request becomes kB/s, may be matched to an entry in the drive's own
 * lists, and goes out as SET STREAMING or SET CD SPEED, with the other command as fallback.
 * Answers and parameters pass through the one transfer buffer of the context, so each answer must
 * be used or copied before the next command.
 */
#include "legacy/writer/MmcSpeeds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "kelvad/engine/EngineServices.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MediumType.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/ReadMediumInfo.h"
#include "legacy/writer/RecordableFormats.h"

namespace {

constexpr uint8_t kGetPerformance = 0xAC;
constexpr uint8_t kSetStreaming = 0xB6;
constexpr uint8_t kSetCdSpeed = 0xBB;
constexpr uint32_t kCdUnit = 176;
constexpr uint32_t kDvdUnit = 1385;
constexpr uint32_t kBdUnit = 4496;
// Offered lists end at row 40 (factors up to 78).
constexpr int kSpeedRows = 40;
// A rate counts as a nominal factor within this distance.
constexpr double kNominalTolerance = 0.11;
constexpr uint32_t kPerformanceAsked = 60;
// Answers that claim more descriptors are refused, which bounds the second transfer when 16-byte
// descriptors are expected.
constexpr uint32_t kMostDescriptors = 100;
constexpr uint32_t kPerformanceSize = 16;
// Sizes are given in kB per this time, so over 1000 ms a size field equals the rate in kB/s.
constexpr uint32_t kStreamingTimeMs = 1000;
// Write speeds of the drive's list outside 1x..60x of the medium are not believed.
constexpr double kFastestBelievable = 60;
constexpr uint8_t kCopiedWriteFlags = 0x1E;

uint8_t* transfer(const DriverContext& ctx) {
    return ctx.writer->transferBuffer();
}

// The factors a measured rate may be rounded to. An index not listed here, such as 3, gets an
// empty list.
std::vector<double> nominalFactors(int mediumIndex) {
    std::vector<double> out;
    auto evens = [&out](int last) {
        for (int f = 4; f <= last; f += 2) {
            out.push_back(f);
        }
    };
    switch (mediumIndex) {
        case 1:
        case 2:
            out = {1, 2, 2.4};
            evens(56);
            break;
        case 4:
            out = {1, 2, 2.4, 3, 4, 5, 6, 8, 10, 12, 14, 16};
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            out = {1, 2, 2.4};
            evens(24);
            break;
        default:
            break;
    }
    return out;
}

// Row n holds n factors: 1, then the even numbers from 2 up to 2(n - 1). Row 4 is 1, 2, 4, 6.
std::vector<uint32_t> speedRow(int row) {
    std::vector<uint32_t> out;
    for (int i = 0; i < row; ++i) {
        out.push_back(i == 0 ? 1u : static_cast<uint32_t>(2 * i));
    }
    return out;
}

// Makes one list for each rung, holding that rung and the ones before it: 1, 2, 4 gives {1}, {1,
// 2} and {1, 2, 4}. The index of a list is therefore the index of its fastest speed.
std::vector<std::vector<uint32_t>> ladderLists(std::initializer_list<uint32_t> ladder) {
    std::vector<std::vector<uint32_t>> lists;
    std::vector<uint32_t> list;
    for (const uint32_t rung : ladder) {
        list.push_back(rung);
        lists.push_back(list);
    }
    return lists;
}

// The CDB carries a descriptor count, not a byte count, so the allocation only sizes the transfer
// and must cover the 8-byte header plus the descriptors asked for.
bool sendGetPerformance(DriverContext& ctx, uint8_t byte1, uint32_t lba, uint8_t type,
                        uint32_t count, uint32_t allocation) {
    uint8_t cdb[12] = {kGetPerformance, static_cast<uint8_t>(byte1 & 0x1F)};
    writeBigEndian32(cdb + 2, lba);
    writeBigEndian16(cdb + 8, count);
    cdb[10] = type;
    if (executeCommand(ctx, 12, cdb, allocation, mmcDataIn)) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

}  // namespace

// Lays the fields out big-endian as SET STREAMING expects them; bytes 1-3 stay zero.
std::array<uint8_t, 28> PerformanceDescriptor::bytes() const {
    std::array<uint8_t, 28> out{};
    out[0] = flags;
    writeBigEndian32(out.data() + 4, startLba);
    writeBigEndian32(out.data() + 8, endLba);
    writeBigEndian32(out.data() + 12, readSize);
    writeBigEndian32(out.data() + 16, readTime);
    writeBigEndian32(out.data() + 20, writeSize);
    writeBigEndian32(out.data() + 24, writeTime);
    return out;
}

// The kB/s of 1x for the medium. Categories other than 1, 2 and 3 fall back to the CD unit, so the
// result is never zero and can be divided by.
uint32_t speedUnit(int mediumIndex) {
    switch (GetDiscTypeCategory(mediumIndex)) {
        case 1:
        case 3:
            return kDvdUnit;
        case 2:
            return kBdUnit;
        default:
            return kCdUnit;
    }
}

double kbpsToFactor(double kbps, int mediumIndex) {
    return kbps / speedUnit(mediumIndex);
}

// The fraction is dropped: 2.4 with the CD unit of 176 is 422.4 and becomes 422.
uint32_t factorToKbps(double factor, int mediumIndex) {
    return static_cast<uint32_t>(factor * speedUnit(mediumIndex));
}

// Rows are tried from the longest down, so the first that fits has the highest end. A maximum of
// 50 gives row 26, which ends at 50; 100 gives row 40, ending at 78; anything below 1 gives an
// empty list.
std::vector<uint32_t> speedListFor(double maxFactor) {
    for (int row = kSpeedRows; row >= 1; --row) {
        const std::vector<uint32_t> list = speedRow(row);
        if (list.back() <= maxFactor) {
            return list;
        }
    }
    return {};
}

std::vector<double> speedListForDouble(double maxFactor) {
    const std::vector<uint32_t> list = speedListFor(maxFactor);
    return {list.begin(), list.end()};
}

const std::vector<std::vector<uint32_t>>& cdReadSpeedLists() {
    static const auto lists = ladderLists({1, 2, 4, 6, 8, 10, 12, 16, 20, 24, 32, 40, 48, 52});
    return lists;
}

const std::vector<std::vector<uint32_t>>& dvdReadSpeedLists() {
    static const auto lists = ladderLists({1, 2, 4, 6, 8, 10, 12, 16});
    return lists;
}

// Finds the list whose fastest speed is nearest the target. An empty list ends the search.
std::optional<size_t> closestSpeedList(const std::vector<std::vector<uint32_t>>& lists,
                                       double target) {
    if (target <= 0) {
        return std::nullopt;
    }
    // Starting at the target itself means a list must be nearer to it than zero is: 0.5 matches
    // nothing, because 1 is just as far away.
    double best = target;
    std::optional<size_t> result;
    for (size_t i = 0; i < lists.size() && !lists[i].empty(); ++i) {
        const double largest = *std::max_element(lists[i].begin(), lists[i].end());
        // On a tie the earlier, slower list stays: a target of 18 on the CD ladder lies 2 from
        // both 16 and 20 and yields the list ending at 16.
        if (std::fabs(largest - target) < best) {
            best = std::fabs(largest - target);
            result = i;
        }
    }
    return result;
}

// Snaps a measured rate to the nominal factor it stands for. An index outside 1-10 returns the
// rate unchanged, while a rate near no nominal factor returns 0. With a unit of 1385 and 4 in the
// list, 5500 is factor 3.97 and becomes 5540; 4000 is 2.89, too far from 2.4 and 4, and gives 0.
double roundToNominalSpeed(int mediumIndex, double kbps) {
    if (mediumIndex < 1 || mediumIndex > 10) {
        return kbps;
    }
    const double factor = kbpsToFactor(std::trunc(kbps), mediumIndex);
    double nearest = 0;
    double distance = std::numeric_limits<double>::max();
    for (const double nominal : nominalFactors(mediumIndex)) {
        if (std::fabs(nominal - factor) < distance) {
            distance = std::fabs(nominal - factor);
            nearest = nominal;
        }
    }
    if (nearest == 0 || distance >= kNominalTolerance) {
        return 0;
    }
    return factorToKbps(nearest, mediumIndex);
}

// Returns the highest rate in kB/s in the drive's performance list, or 0 after a failure or an
// empty list. The write bit, 0x04, selects write rates instead of read rates.
uint32_t getMaximumPerformance(DriverContext& ctx, bool writable) {
    const uint8_t byte1 = writable ? 0x14 : 0x10;
    const uint32_t asked = 8 + kPerformanceAsked * kPerformanceSize;
    if (!sendGetPerformance(ctx, byte1, 0, 0, kPerformanceAsked, asked)) {
        return 0;
    }
    const uint32_t length = readBigEndian32(transfer(ctx));
    // The length field does not count its own 4 bytes but does count the other 4 of the header. A
    // length of 68 thus means (68 - 4) / 16 = 4 descriptors and 72 bytes in all. The test for less
    // than 4 keeps the subtraction from wrapping.
    const uint32_t count = length < 4 ? 0 : (length - 4) / kPerformanceSize;
    if (count > kMostDescriptors) {
        postScsiErrorReport(ctx);
        return 0;
    }
    // The first answer may have been cut at 60 descriptors, so the list is fetched again at its
    // reported size.
    if (!sendGetPerformance(ctx, byte1, 0, 0, count, length + 4)) {
        return 0;
    }
    uint32_t fastest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* d = transfer(ctx) + 8 + i * kPerformanceSize;
        // Each descriptor gives a rate at the start and one at the end of its range. Both are
        // compared because the end of the range can be the faster one.
        fastest = std::max({fastest, readBigEndian32(d + 4), readBigEndian32(d + 12)});
    }
    return fastest;
}

double maximumSpeedOfMedium(DeviceContext& ctx, int kind) {
    const int32_t found = currentMediumIndex(ctx);
    // An unknown medium is treated as index 0. A failed query gives a rate of 0, which is still
    // passed on to convertSpeed.
    const int medium = found < 0 ? 0 : found;
    const uint32_t fastest = getMaximumPerformance(ctx, IsDiscTypeWriteable(medium));
    return convertSpeed(medium, kbpsToFactor(fastest, medium), kind);
}

// Fetches a whole performance answer, header included. On input count is how many descriptors to
// ask for, at most 100; on success it becomes the number found. After a failure it keeps its input
// value and out is empty.
bool getPerformance(DriverContext& ctx, uint8_t byte1, uint32_t lba, uint8_t type,
                    uint32_t descriptorSize, uint32_t& count, std::vector<uint8_t>& out) {
    out.clear();
    uint32_t size = 16;
    if (type == 0) {
        // With either of the low two bits set, the first request makes room for the header alone,
        // which is enough to learn the full length.
        size = (byte1 & 0x03) != 0 ? 0 : 16;
    } else if (type == 1) {
        size = 8;
    }
    const uint32_t asked = count;
    if (count > kMostDescriptors ||
        !sendGetPerformance(ctx, byte1, lba, type, count, count * size + 8)) {
        return false;
    }
    const uint32_t length = readBigEndian32(transfer(ctx));
    // The caller's descriptor size is used here, not the size assumed for the first request; zero
    // yields no descriptors instead of a division by zero.
    const uint32_t found = length < 4 || descriptorSize == 0 ? 0 : (length - 4) / descriptorSize;
    if (found > kMostDescriptors) {
        postScsiErrorReport(ctx);
        count = asked;
        return false;
    }
    if (!sendGetPerformance(ctx, byte1, lba, type, found, length + 4)) {
        return false;
    }
    count = found;
    out.assign(transfer(ctx), transfer(ctx) + length + 4);
    return true;
}

bool setCdSpeed(DriverContext& ctx, uint32_t readKbps, uint32_t writeKbps) {
    uint8_t cdb[12] = {kSetCdSpeed};
    // The speed fields are 16 bits wide, so larger rates are capped instead of losing their upper
    // bits.
    writeBigEndian16(cdb + 2, std::min<uint32_t>(readKbps, kFastestCdSpeed));
    writeBigEndian16(cdb + 4, std::min<uint32_t>(writeKbps, kFastestCdSpeed));
    if (executeCommand(ctx, 12, cdb, 0, mmcNoData)) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

bool setStreaming(DriverContext& ctx, const PerformanceDescriptor& descriptor) {
    const auto bytes = descriptor.bytes();
    std::memcpy(transfer(ctx), bytes.data(), bytes.size());
    uint8_t cdb[12] = {kSetStreaming};
    writeBigEndian16(cdb + 9, static_cast<uint32_t>(bytes.size()));
    if (executeCommand(ctx, 12, cdb, static_cast<uint32_t>(bytes.size()), mmcDataOut)) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

// Copies out the 4-byte write speed entry of the capabilities page nearest the target, the first
// one on a tie. False means the page could not be read or has no complete entry, and out is then
// unchanged.
bool closestPageSpeed(MediumDriver& medium, uint32_t targetKbps, std::array<uint8_t, 4>& out) {
    std::vector<uint8_t> page;
    if (!getCapabilitiesPage(*medium.context, page, -1)) {
        return false;
    }
    const uint32_t pageLength = page[1];
    uint32_t count = readBigEndian16(page.data() + 30);
    // The count in the page is not relied on alone. Entries start at byte 32 and the page length
    // excludes its first 2 bytes, so (length - 30) / 4 fit: a length of 50 leaves room for 5.
    count = std::min(count, pageLength < 34 ? 0u : (pageLength - 30) / 4);
    bool found = false;
    uint32_t best = std::numeric_limits<uint32_t>::max();
    for (uint32_t i = 0; i < count && 32 + i * 4 + 4 <= page.size(); ++i) {
        const uint8_t* d = page.data() + 32 + i * 4;
        const uint32_t speed = readBigEndian16(d + 2);
        const uint32_t distance = speed > targetKbps ? speed - targetKbps : targetKbps - speed;
        if (distance < best) {
            best = distance;
            std::memcpy(out.data(), d, 4);
            found = true;
        }
    }
    return found;
}

// Builds a streaming descriptor from the drive's write speed list, taking the believable entry
// nearest the target. When nothing qualifies it returns false and leaves out as it was.
bool chooseWriteSpeedDescriptor(MediumDriver& medium, uint32_t targetKbps, uint32_t endLba,
                                PerformanceDescriptor& out) {
    DriverContext& ctx = *medium.context;
    uint32_t count = kPerformanceAsked;
    std::vector<uint8_t> data;
    if (!getPerformance(ctx, 0, 0, 3, kPerformanceSize, count, data)) {
        return false;
    }
    const double unit = speedUnit(mediumIndexOf(medium));
    const uint8_t* chosen = nullptr;
    uint64_t best = std::numeric_limits<uint64_t>::max();
    for (uint32_t i = 0; i < count && 8 + (i + 1) * kPerformanceSize <= data.size(); ++i) {
        const uint8_t* d = data.data() + 8 + i * kPerformanceSize;
        const uint32_t write = readBigEndian32(d + 12);
        // With a unit of 1385, rates below 1385 or above 83100 are skipped.
        if (write < unit || write > kFastestBelievable * unit) {
            continue;
        }
        uint64_t distance = 0;
        if (targetKbps != 0) {
            distance = write > targetKbps ? write - targetKbps : targetKbps - write;
        } else if ((d[0] & kStreamingRestoreDefaults) != 0) {
            // Without a target, the first entry lacking this flag wins with distance 0. A flagged
            // entry scores its position plus one, so the earliest of them is taken only if no
            // unflagged entry is believable.
            distance = i + 1;
        }
        if (distance < best) {
            best = distance;
            chosen = d;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    out = {};
    // Only bits 1-4 of the entry's flags are carried over.
    out.flags = chosen[0] & kCopiedWriteFlags;
    const uint32_t end = readBigEndian32(chosen + 4);
    // An end of zero in the entry is replaced by the end the caller supplied.
    out.endLba = end != 0 ? end : endLba;
    out.readSize = readBigEndian32(chosen + 8);
    out.writeSize = readBigEndian32(chosen + 12);
    out.readTime = kStreamingTimeMs;
    out.writeTime = kStreamingTimeMs;
    return true;
}

// Methods 0 and 2 try SET STREAMING first, 1 and 3 SET CD SPEED. Method 2 takes its descriptor
// from the drive's list, method 3 its speed from the capabilities page. The result is true as soon
// as one command is accepted, though a refused first one has already posted its error report.
bool setWriteSpeed(MediumDriver& medium, const SpeedRequest& request, uint32_t endLba, int method) {
    DriverContext& ctx = *medium.context;
    const int index = mediumIndexOf(medium);
    uint32_t capacity = 0;
    readCapacity(ctx, capacity);
    const uint32_t end = std::max(capacity, endLba);
    // A rate in kB/s takes precedence over a factor. If both are zero the speed is 0, which SET CD
    // SPEED receives as the fastest value.
    const uint32_t speed = request.kbps != 0 ? request.kbps : factorToKbps(request.factor, index);
    uint32_t cdWrite = speed == 0 ? kFastestCdSpeed : speed;
    PerformanceDescriptor descriptor;
    const auto defaultDescriptor = [&] {
        descriptor = {};
        descriptor.endLba = end;
        // Without a known end or a requested speed there is no range or rate to set, so the drive
        // is told to restore its defaults.
        if (end == 0 || (request.factor == 0 && request.kbps == 0)) {
            descriptor.flags |= kStreamingRestoreDefaults;
        }
        descriptor.readSize = descriptor.writeSize = speed;
        descriptor.readTime = descriptor.writeTime = kStreamingTimeMs;
    };
    switch (method) {
        case 0:
            defaultDescriptor();
            break;
        case 2:
            if (!chooseWriteSpeedDescriptor(medium, speed, end, descriptor)) {
                defaultDescriptor();
            }
            break;
        case 3: {
            std::array<uint8_t, 4> pageSpeed{};
            // A request for the fastest speed needs no match in the page, and if no entry is found
            // the requested rate is sent as it is.
            if (cdWrite != kFastestCdSpeed && closestPageSpeed(medium, cdWrite, pageSpeed)) {
                cdWrite = readBigEndian16(pageSpeed.data() + 2);
            }
            break;
        }
        default:
            break;
    }
    const auto bytes = descriptor.bytes();
    reportDriverText(ctx.sink, hexDump(bytes.data(), bytes.size(), 8));
    if (method == 1 || method == 3) {
        return setCdSpeed(ctx, kFastestCdSpeed, cdWrite) || setStreaming(ctx, descriptor);
    }
    return setStreaming(ctx, descriptor) || setCdSpeed(ctx, kFastestCdSpeed, cdWrite);
}
