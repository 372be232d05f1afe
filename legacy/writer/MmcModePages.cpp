/*
 * Reads a mode page into a new page object, writes one back by merging it into the list the drive
 * has just returned, and asks for mechanism status and buffer room. The commands sent here share
 * the context's one transfer buffer, so an answer is parsed or copied out before the next command
 * overwrites it. A write therefore runs in a fixed order: sense, find the page, merge, select. The
 * context's descriptor decides per slot whether the 6-byte path, whose lists are walked here,
 * replaces the usual one.
 */
#include "legacy/writer/MmcModePages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/DriverDescriptors.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcFeatures.h"

namespace {

constexpr uint8_t kModeSelect6 = 0x15;
constexpr uint8_t kModeSense6 = 0x1A;
constexpr uint8_t kModeSelect10 = 0x55;
constexpr uint8_t kReadBufferCapacity = 0x5C;
constexpr uint8_t kMechanismStatus = 0xBD;
constexpr int32_t kModeSenseFailed = -51;
constexpr int32_t kModeSelectFailed = -50;
constexpr int32_t kUnitAttention = 6;
constexpr uint32_t kMechanismLength = 7168;
constexpr size_t kShortHeader = 4;
// The 6-byte commands hold the list length in a single CDB byte, so a longer list cannot be asked
// for or sent.
constexpr size_t kShortListLimit = 255;
constexpr int32_t kMostBufferBlocks = 0x20000;

uint8_t* transfer(const DriverContext& ctx) {
    return ctx.writer->transferBuffer();
}

// A context without a descriptor takes the general path.
bool scsi2(const DriverContext& ctx, DriverSlot slot) {
    return ctx.descriptor != nullptr && ctx.descriptor->slot(slot) == SlotVariant::scsi2;
}

void modeSenseFailed(const DriverContext& ctx) {
    reportDriverMessage(ctx.sink, areaWriting, classNotice, kModeSenseFailed);
}

// Page at the offset: its whole length (the SPF form has a 16-bit one), cut at the limit.
size_t pageLengthAt(const uint8_t* list, size_t offset, size_t limit) {
    const uint8_t* page = list + offset;
    size_t length = 0;
    if ((page[0] & 0x40) != 0) {
        // The 16-bit length sits in bytes 2-3 and excludes the 4 bytes before the page data. When
        // those 4 bytes do not fit, the rest of the list counts as the page.
        length = offset + 4 <= limit ? readBigEndian16(page + 2) + 4u : limit - offset;
    } else {
        length = page[1] + 2u;
    }
    // A page that claims more than the list holds is cut, so callers can copy the returned length
    // without reading past the limit.
    return std::min(length, limit - offset);
}

// The page in a 6-byte mode parameter list that ends at limit.
bool findShortPage(const uint8_t* list, size_t limit, uint8_t code, size_t& offset,
                   size_t& length) {
    if (limit < kShortHeader) {
        return false;
    }
    // Byte 3 of the header is the length of the block descriptors, which lie before the first
    // page: with 8 bytes of them the search starts at offset 12. At least 2 bytes must remain for
    // a page header, which also makes each step at least 2 long, so the walk ends.
    for (size_t at = kShortHeader + list[3]; at + 2 <= limit;) {
        const size_t pageLength = pageLengthAt(list, at, limit);
        // Bits 6-7 are flags, so only the low six bits are compared.
        if ((list[at] & 0x3F) == code) {
            offset = at;
            length = pageLength;
            return true;
        }
        at += pageLength;
    }
    return false;
}

// MODE SENSE(6) of the page; the list's length (byte 0 + 1, at most what came back).
bool shortModeSense(DriverContext& ctx, uint8_t pageByte, int subpage, size_t& limit) {
    const uint8_t cdb[6] = {kModeSense6,
                            0,
                            pageByte,
                            static_cast<uint8_t>(subpage < 0 ? 0 : subpage),
                            static_cast<uint8_t>(kShortListLimit),
                            0};
    if (!executeCommand(ctx, 6, cdb, kShortListLimit, mmcDataIn)) {
        reportDriverText(ctx.sink, hexDump(transfer(ctx), 4, 4));
        postScsiErrorReport(ctx);
        return false;
    }
    // Byte 0 does not count itself: a value of 27 means a list of 28 bytes. A value of 255 would
    // give 256, one more than was requested, hence the cap.
    limit = std::min<size_t>(transfer(ctx)[0] + 1u, kShortListLimit);
    return true;
}

vorx::Ref<CModePage_Impl> pageObject(const uint8_t* page, size_t length, uint8_t pageByte) {
    // The page byte is split again here: 0x85 gives page code 5 and page control 2.
    auto object = vorx::Ref<CModePage_Impl>::adopt(CModePage_Impl::create(
        static_cast<uint32_t>(length), pageByte & 0x3F, static_cast<uint8_t>(pageByte >> 6)));
    std::memcpy(object->GetData(), page, length);
    return object;
}

// A refused MODE SELECT: the report and the list; a unit attention still took the page.
bool selectRefused(DriverContext& ctx, const uint8_t* list, size_t length) {
    postScsiErrorReport(ctx);
    reportDriverText(ctx.sink, hexDump(list, length, 8));
    if (lastSenseKey(ctx) == kUnitAttention) {
        return true;
    }
    reportDriverMessage(ctx.sink, areaWriting, classFailed, kModeSelectFailed);
    return false;
}

// One read, merge and select round. Bit 0 of flags is handed to preparePageForSelect, and bit 1
// picks the large form of the sense command.
bool setModePageOnce(DriverContext& ctx, CModePage_Impl& page, int flags) {
    std::vector<uint8_t> list;
    const uint8_t code = page.GetPageCode();
    const bool read = (flags & 2) != 0 ? modeSense10Large(ctx, code, -1, -1, list)
                                       : modeSense10(ctx, code, -1, -1, list);
    size_t offset = 0;
    size_t length = 0;
    if (!read || !findModePage(ctx, list.data(), list.size(), code, offset, length)) {
        return false;
    }
    // Copying the shorter of the two lengths keeps the write inside the drive's page; where the
    // caller's page is shorter, the drive's own remaining bytes are sent back unchanged.
    std::memcpy(list.data() + offset, page.GetData(), std::min<size_t>(page.GetLength(), length));
    if (preparePageForSelect(ctx, list.data(), list.size(), code, (flags & 1) != 0) < 0 ||
        list.size() > ScsiBaseDevice::kTransferBufferSize) {
        return false;
    }
    std::memcpy(transfer(ctx), list.data(), list.size());
    // 0x10 is the page format bit, which says that the parameters are in standard page form.
    uint8_t cdb[10] = {kModeSelect10, 0x10};
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(list.size()));
    if (executeCommand(ctx, 10, cdb, static_cast<uint32_t>(list.size()), mmcDataOut)) {
        return true;
    }
    return selectRefused(ctx, list.data(), list.size());
}

// The 6-byte counterpart of setModePageOnce, tried once with the medium type cleared. A page over
// 255 bytes is turned down before any command is sent.
bool setShortModePage(DriverContext& ctx, CModePage_Impl& page) {
    const uint8_t code = page.GetPageCode();
    size_t limit = 0;
    size_t offset = 0;
    size_t length = 0;
    if (page.GetLength() > kShortListLimit || !shortModeSense(ctx, code, -1, limit) ||
        !findShortPage(transfer(ctx), limit, code, offset, length)) {
        return false;
    }
    std::vector<uint8_t> list(transfer(ctx), transfer(ctx) + limit);
    std::memcpy(list.data() + offset, page.GetData(), std::min<size_t>(page.GetLength(), length));
    // Byte 1 of the short header is the medium type.
    list[1] = 0;
    // The merge may have replaced the page's first bytes, code and length included, so the page is
    // looked up again before its header is changed.
    if (!findShortPage(list.data(), list.size(), code, offset, length)) {
        return false;
    }
    // Bit 7 is the "parameters saveable" flag, which a drive reports in MODE SENSE but which is
    // reserved in MODE SELECT.
    list[offset] &= 0x7F;
    std::memcpy(transfer(ctx), list.data(), list.size());
    const uint8_t cdb[6] = {kModeSelect6, 0x10, 0, 0, static_cast<uint8_t>(list.size()), 0};
    if (executeCommand(ctx, 6, cdb, static_cast<uint32_t>(list.size()), mmcDataOut)) {
        return true;
    }
    return selectRefused(ctx, list.data(), list.size());
}

}  // namespace

vorx::Ref<CModePage_Impl> getModePage(DriverContext& ctx, uint8_t pageByte, int subpage) {
    const uint8_t code = pageByte & 0x3F;
    if (scsi2(ctx, DriverSlot::getModePage)) {
        size_t limit = 0;
        size_t offset = 0;
        size_t length = 0;
        if (shortModeSense(ctx, pageByte, subpage, limit) &&
            findShortPage(transfer(ctx), limit, code, offset, length)) {
            // The page is copied straight from the transfer buffer, which is valid only because no
            // other command runs after the sense.
            return pageObject(transfer(ctx) + offset, length, pageByte);
        }
        modeSenseFailed(ctx);
        return {};
    }
    std::vector<uint8_t> list;
    size_t offset = 0;
    size_t length = 0;
    if (!modeSense10(ctx, pageByte, -1, subpage, list) ||
        !findModePage(ctx, list.data(), list.size(), code, offset, length)) {
        modeSenseFailed(ctx);
        return {};
    }
    return pageObject(list.data() + offset, length, pageByte);
}

bool setModePage(DriverContext& ctx, CModePage_Impl& page) {
    if (scsi2(ctx, DriverSlot::setModePage)) {
        return setShortModePage(ctx, page);
    }
    // The second round starts with a fresh sense and runs only if the first returned false; a unit
    // attention in the first round already ends the attempt.
    return setModePageOnce(ctx, page, 0) || setModePageOnce(ctx, page, 1);
}

bool getMechanismStatus(DriverContext& ctx, uint8_t* buffer, uint32_t length) {
    if (scsi2(ctx, DriverSlot::getMechanismStatus)) {
        std::memset(buffer, 0, length);
        return true;
    }
    uint8_t cdb[12] = {kMechanismStatus};
    writeBigEndian16(cdb + 8, kMechanismLength);
    if (!executeCommand(ctx, 12, cdb, kMechanismLength, mmcDataIn)) {
        postScsiErrorReport(ctx);
        return false;
    }
    // The caller sees zero in bytes 7 and 8, whatever the drive returned there.
    transfer(ctx)[7] = 0;
    transfer(ctx)[8] = 0;
    // A caller's buffer longer than 7168 bytes keeps its old contents beyond that point.
    std::memcpy(buffer, transfer(ctx), std::min(length, kMechanismLength));
    return true;
}

bool getBufferCapacity(DriverContext& ctx, uint32_t* bufferLength, uint32_t* freeLength) {
    const uint8_t cdb[10] = {kReadBufferCapacity, 0, 0, 0, 0, 0, 0, 0, 12};
    if (!executeCommand(ctx, 10, cdb, 12, mmcDataIn)) {
        postScsiErrorReport(ctx);
        return false;
    }
    if (bufferLength != nullptr) {
        *bufferLength = readBigEndian32(transfer(ctx) + 4);
    }
    if (freeLength != nullptr) {
        *freeLength = readBigEndian32(transfer(ctx) + 8);
    }
    return true;
}

// The answer lands in the transfer buffer, so its first 12 bytes are saved and put back even when
// the command fails. A caller can thus ask for free room while data waits in that buffer.
int32_t getFreeBufferBlocks(DriverContext& ctx, uint32_t blockSize, int mode) {
    std::array<uint8_t, 12> kept{};
    std::memcpy(kept.data(), transfer(ctx), kept.size());
    const uint8_t cdb[10] = {
        kReadBufferCapacity, static_cast<uint8_t>(mode == 0 ? 1 : 0), 0, 0, 0, 0, 0, 0, 12};
    const bool read = executeCommand(ctx, 10, cdb, 12, mmcDataIn);
    // Both values must be taken before the saved bytes are restored; after a failure they are
    // meaningless and go unused.
    const uint32_t free = readBigEndian32(transfer(ctx) + 8);
    const bool inBlocks = (transfer(ctx)[3] & 0x01) != 0;
    std::memcpy(transfer(ctx), kept.data(), kept.size());
    if (!read) {
        postScsiErrorReport(ctx);
        return -1;
    }
    int64_t blocks = free;
    // A drive may ignore the request for blocks and answer in bytes, which bit 0 of byte 3
    // reveals. For example, 1048576 free bytes at 2048 per block make 512 blocks. A block size of
    // zero gives 0 instead of a division by zero.
    if (!inBlocks || mode == 1) {
        blocks = blockSize == 0 ? 0 : free / blockSize;
    }
    if (blocks < 1) {
        return 0;
    }
    return static_cast<int32_t>(std::min<int64_t>(blocks, kMostBufferBlocks));
}
