#include "legacy/writer/Erasing.h"

#include <algorithm>
#include <array>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/Closing.h"
#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFormatting.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/RecordableFormats.h"
#include "legacy/writer/WriteBlocks.h"
#include "legacy/writer/WritePreparation.h"

namespace {

constexpr uint8_t kBlank = 0xA1;
// BLANK with the immediate bit: blanking type 1 (minimal) or 0 (the whole disc).
constexpr uint8_t kBlankMinimal = 0x11;
constexpr uint8_t kBlankWholeDisc = 0x10;
constexpr uint32_t kLongBlankWaitMs = 6000000;
constexpr uint32_t kLongBlankWaitPolls = 6000;
constexpr uint32_t kShortBlankMinutes = 50;
constexpr int kArea = 1;
constexpr uint32_t kBlockSize = 2048;
// Shares of the whole a full erase of DVD-RAM or BD-RE gives its format and its empty file
// system; and inside the file system step the writing and the closing of the format.
constexpr double kFormatShare = 0.9;
constexpr double kWritingShare = 0.7;

bool isTable(const MediumDriver& medium, const MediumTable& table) {
    return medium.table == &table;
}

// Holds the drive for the context while it lives.
class DriveLock {
public:
    explicit DriveLock(DeviceContext& ctx) : m_ctx(ctx), m_locked(lockDrive(ctx, true)) {}
    DriveLock(const DriveLock&) = delete;
    DriveLock& operator=(const DriveLock&) = delete;
    ~DriveLock() {
        if (m_locked) {
            lockDrive(m_ctx, false);
        }
    }
    bool locked() const { return m_locked; }

private:
    DeviceContext& m_ctx;
    bool m_locked;
};

bool blankLong(DeviceContext& ctx, bool quick, const WaitProgress& progress) {
    const uint8_t cdb[12] = {kBlank, quick ? kBlankMinimal : kBlankWholeDisc};
    if (!executeCommand(ctx, 12, cdb, 0, mmcNoData)) {
        const SenseInfo sense = getSenseData(ctx);
        if (sense.key != 0 || sense.asc != 0 || sense.ascq != 0) {
            postScsiErrorReport(ctx);
            return false;
        }
    }
    return waitForCompletion(ctx, kLongBlankWaitMs, kLongBlankWaitPolls, progress);
}

// Formats area 1 with the fitting format of the medium's list: the full format (kind 0) for
// a full erase when the medium offers one, else the other fresh format.
bool formatStep(MediumDriver& medium, bool quick, const WaitProgress& progress) {
    const auto formats = getFormats(medium, kArea);
    if (!formats) {
        return false;
    }
    vorx::Ref<vorx::IRAAreaFormat> other;
    vorx::Ref<vorx::IRAAreaFormat> full;
    while (formats->HasMore()) {
        auto entry = vorx::Ref<vorx::IRAAreaFormat>::adopt(
            static_cast<vorx::IRAAreaFormat*>(formats->Next(vorx::kIdRAAreaFormat)));
        if (!entry || entry->GetFlag() != 0) {
            continue;
        }
        if (entry->GetKind() != 0 && !other) {
            other = entry;
        } else if (entry->GetKind() == 0 && !full) {
            full = entry;
        }
    }
    const vorx::Ref<vorx::IRAAreaFormat> chosen = quick || !full ? other : full;
    if (!chosen || !format(medium, kArea, chosen.get(), progress)) {
        return false;
    }
    std::array<uint8_t, kDiscInformationSize> disc{};
    return readDiscInformation(*medium.context, disc, false, true);
}

// Overwrites the start of area 1 with an empty file system, unless the disc is blank.
bool emptyFileSystemStep(MediumDriver& medium, const WaitProgress& progress) {
    DeviceContext& ctx = *medium.context;
    std::array<uint8_t, kDiscInformationSize> disc{};
    if (!readDiscInformation(ctx, disc, false, true)) {
        return false;
    }
    if ((disc[2] & 0x03) == 0) {
        return true;
    }
    AreaRecord area;
    if (!getTrackRecord(medium, kArea, area)) {
        return false;
    }
    EmptyVolumeImage image(ctx.manager.get());
    if (!image.build() || image.atEnd() || !prepareOverwrite(medium, kArea, 0, 0)) {
        return false;
    }
    const uint64_t chunkBlocks = std::max<uint64_t>(
        std::min<uint64_t>(getMaxTransferLength(medium), ScsiBaseDevice::kTransferBufferSize) /
            kBlockSize,
        1);
    const uint64_t areaEnd = area.start + area.size;
    const uint64_t total = image.sizeInBlocks();
    const WaitProgress writing = scaleProgress(progress, 0, kWritingShare);
    bool ok = true;
    uint64_t block = 0;
    while (!image.atEnd() && block < areaEnd) {
        const uint64_t wanted = std::min(chunkBlocks, areaEnd - block);
        const uint64_t got = image.read(ctx.writer->transferBuffer(), wanted);
        if (got == 0) {
            break;
        }
        if (!writeBlocks(medium, static_cast<uint32_t>(block), static_cast<uint32_t>(got),
                         kBlockSize, 0)) {
            ok = false;
            break;
        }
        block += got;
        if (writing) {
            writing(100.0 * static_cast<double>(block) / static_cast<double>(total));
        }
    }
    const bool flushed = finishOverwrite(medium);
    const bool closed =
        finishFormat(medium, kArea, scaleProgress(progress, kWritingShare, 1 - kWritingShare));
    return ok && flushed && closed;
}

}  // namespace

bool erase(MediumDriver& medium, bool quick, const WaitProgress& progress) {
    if (!medium.table || !medium.context || !medium.table->has(MediumSlot::erase)) {
        return false;
    }
    DeviceContext& ctx = *medium.context;
    const DriveLock lock(ctx);
    if (!lock.locked()) {
        return false;  // another program holds the drive
    }
    if (isTable(medium, kMmcCdWriteTable) || isTable(medium, kCwCdWriteTable) ||
        isTable(medium, kDvdPlusRTable) || isTable(medium, kDvdPlusRDlTable) ||
        isTable(medium, kBdRTable)) {
        return blankLong(ctx, quick, progress);
    }
    if (isTable(medium, kDvdPlusRwTable)) {
        return formatStep(medium, quick, scaleProgress(progress, 0, 1));
    }
    if (isTable(medium, kDvdRamTable) || isTable(medium, kBdReTable)) {
        if (quick) {
            return emptyFileSystemStep(medium, scaleProgress(progress, 0, 1));
        }
        return formatStep(medium, false, scaleProgress(progress, 0, kFormatShare)) &&
               emptyFileSystemStep(medium, scaleProgress(progress, kFormatShare, 1 - kFormatShare));
    }
    // DVD drives' CD table, DVD-R, DVD-R DL, DVD-RW and DVD-RW in restricted overwrite.
    return blankAndWait(ctx, quick, kShortBlankMinutes, progress);
}
