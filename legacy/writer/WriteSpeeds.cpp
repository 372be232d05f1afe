/*
 * Finds the write speeds a drive offers for the medium and wraps them as descriptors for the host.
 * DVD and BD media are asked through the drive's performance data and CD media through its
 * capabilities page; when that yields no answer, or for the drive-class CD driver, the factors of
 * the write capabilities are used. Values are snapped to the nominal speeds of the medium, and
 * repeated ones are dropped.
 */
#include "legacy/writer/WriteSpeeds.h"

#include <algorithm>
#include <array>

#include "legacy/fs/InterfaceCollections.h"
#include "legacy/fs/WriteSpeedDescriptor.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcSpeeds.h"
#include "legacy/writer/WriteBlocks.h"
#include "legacy/writer/WriteCapabilities.h"

namespace {

// The number of descriptors asked for. The count passed to getPerformance comes back as the number
// to read, so it is set anew before a second request.
constexpr uint32_t kAsked = 60;
constexpr uint32_t kDescriptorSize = 16;

bool isPerformanceTable(const MediumTable* table) {
    return table == &kDvdMinusRTable || table == &kDvdPlusRTable || table == &kDvdMinusRwTable ||
           table == &kDvdPlusRwTable || table == &kDvdPlusRDlTable ||
           table == &kDvdMinusRwRoTable || table == &kDvdMinusRDlTable || table == &kDvdRamTable ||
           table == &kBdRTable || table == &kBdReTable;
}

// Brings a reported speed to a nominal one for the medium, so that nearly equal values of a drive
// fall together and the search for duplicates catches them.
uint32_t snapped(int index, uint32_t kbps) {
    return static_cast<uint32_t>(roundToNominalSpeed(index, kbps));
}

// Asks for the write speeds at block 0, and if that fails at the next writable address, which a
// partly written disc may need. Fails when neither request brings a descriptor.
bool performanceSpeeds(MediumDriver& medium, std::vector<uint32_t>& speeds) {
    DriverContext& ctx = *medium.context;
    const int index = mediumIndexOf(medium);
    uint32_t count = kAsked;
    std::vector<uint8_t> data;
    bool read = getPerformance(ctx, 0, 0, 3, kDescriptorSize, count, data);
    if (!read) {
        std::array<uint8_t, kDiscInformationSize> info{};
        int32_t next = 0;
        // An address of 0 would only repeat the request that has just failed.
        if (readDiscInformation(ctx, info, true, true) &&
            getNextWritableAddress(medium, 1, 0, info[6], next) && next != 0) {
            count = kAsked;
            read = getPerformance(ctx, 0, static_cast<uint32_t>(next), 3, kDescriptorSize, count,
                                  data);
        }
    }
    if (!read || count == 0) {
        return false;
    }
    // Descriptors follow an 8-byte header, with the write speed in their last four bytes. The size
    // check guards against a count larger than the data: 72 bytes hold four descriptors, since 8 +
    // 4 x 16 = 72.
    for (uint32_t i = 0; i < count && 8 + (i + 1) * kDescriptorSize <= data.size(); ++i) {
        const uint32_t speed = snapped(index, readBigEndian32(data.data() + 8 + i * 16 + 12));
        // A speed of 0 ends the list, while pageSpeeds merely skips one.
        if (speed == 0) {
            break;
        }
        if (std::find(speeds.begin(), speeds.end(), speed) == speeds.end()) {
            speeds.push_back(speed);
        }
    }
    std::sort(speeds.begin(), speeds.end(), std::greater<>());
    return true;
}

// The page has its descriptor count at byte 30 and the descriptors of four bytes from byte 32 on,
// each with its speed in the last two. Hence the least size of 32 and the offset 34 below.
bool pageSpeeds(MediumDriver& medium, std::vector<uint32_t>& speeds) {
    std::vector<uint8_t> page;
    if (!getCapabilitiesPage(*medium.context, page, -1) || page.size() < 32) {
        return false;
    }
    uint32_t count = readBigEndian16(page.data() + 30);
    if (count == 0) {
        return false;
    }
    // The count is held to what the page's own length byte leaves room for: a length of 50 allows
    // (50 - 30) / 4 = 5 descriptors, and one below 30 allows none.
    count = std::min(count, page[1] < 30 ? 0u : (page[1] - 30u) / 4);
    const int index = mediumIndexOf(medium);
    for (uint32_t i = 0; i < count && 36 + i * 4 <= page.size(); ++i) {
        const uint32_t speed = snapped(index, readBigEndian16(page.data() + 34 + i * 4));
        if (speed != 0 && std::find(speeds.begin(), speeds.end(), speed) == speeds.end()) {
            speeds.push_back(speed);
        }
    }
    std::sort(speeds.begin(), speeds.end(), std::greater<>());
    return true;
}

// The factors of the medium's write capabilities, in their order.
bool capabilitySpeeds(MediumDriver& medium, std::vector<uint32_t>& speeds) {
    DriveWriteCaps caps;
    // The result is not checked, as the list stays empty when nothing was learned.
    getWriteCaps(medium, caps);
    if (caps.writeSpeedList.empty()) {
        return false;
    }
    const int index = mediumIndexOf(medium);
    for (const uint32_t factor : caps.writeSpeedList) {
        const uint32_t speed = factorToKbps(factor, index);
        if (speed != 0 && std::find(speeds.begin(), speeds.end(), speed) == speeds.end()) {
            speeds.push_back(speed);
        }
    }
    return true;
}

}  // namespace

// found tells whether a source answered, so it must be checked apart from the list. The
// drive-class CD table passes the branches with found still false and so goes straight to the
// capabilities; an unknown table returns at once with nothing found.
std::vector<uint32_t> writeSpeedsOf(MediumDriver& medium, bool& found) {
    std::vector<uint32_t> speeds;
    const MediumTable* table = medium.table;
    found = false;
    if (isPerformanceTable(table)) {
        found = performanceSpeeds(medium, speeds);
    } else if (table == &kMmcCdWriteTable || table == &kDvdDriveCdWriteTable) {
        found = pageSpeeds(medium, speeds);
    } else if (table != &kCwCdWriteTable) {
        return speeds;
    }
    if (!found) {
        speeds.clear();
        found = capabilitySpeeds(medium, speeds);
    }
    return speeds;
}

// Returns null when no source answered. Otherwise the caller receives a new enumerator and has to
// release it.
vorx::IEnum* getWriteSpeeds(MediumDriver& medium) {
    bool found = false;
    const std::vector<uint32_t> speeds = writeSpeedsOf(medium, found);
    if (!found) {
        return nullptr;
    }
    const int index = mediumIndexOf(medium);
    std::vector<vorx::IWriteSpeedDescriptor*> list;
    for (const uint32_t speed : speeds) {
        list.push_back(new CWriteSpeedDescriptor(index, speed));
    }
    auto* holder = new CEnumInterfaceCollHolder<vorx::IWriteSpeedDescriptor>(list, nullptr);
    // The references from creation are dropped once the enumerator has been built, which leaves
    // the descriptors to live as long as it holds them.
    for (auto* descriptor : list) {
        descriptor->Release();
    }
    return holder;
}
