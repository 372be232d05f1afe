/*
 * Builds command blocks, sends them and takes the answers from the writer device's one transfer
 * buffer, so an answer has to be used or copied out before the next command. Short commands pass
 * through sendReported, which adds the SCSI error report to a failure. Long ones that are polled
 * to their end hand the outcome of the send to waitAfterSend, which judges a refusal by the sense
 * still held from that send. The two cache flushes that take a medium end in completeFlush
 * instead, which polls and then confirms with the disc information. flushCache leaves the work to
 * the writer device's CloseTrack.
 */
#include "legacy/writer/MmcDiscCommands.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/RecordableFormats.h"
#include "legacy/writer/SectorReading.h"

namespace {

constexpr uint8_t kSynchronizeCache = 0x35;
constexpr uint8_t kReadCapacity = 0x25;
constexpr uint8_t kReadToc = 0x43;
constexpr uint8_t kReadDiscInformation = 0x51;
constexpr uint8_t kReadTrackInformation = 0x52;
constexpr uint8_t kReserveTrack = 0x53;
constexpr uint8_t kSendOpcInformation = 0x54;
constexpr uint8_t kCloseTrackSession = 0x5B;
constexpr uint8_t kBlank = 0xA1;
constexpr uint8_t kReadDiscStructure = 0xAD;
constexpr uint8_t kSendDiscStructure = 0xBF;
// The immediate bit of CLOSE TRACK/SESSION; BLANK and SYNCHRONIZE CACHE carry theirs at other
// positions (0x10 and 0x02).
constexpr uint8_t kImmediate = 0x01;
constexpr int32_t kNotReady = 2;
constexpr uint32_t kMsPerMinute = 60000;
// The waits for a flushed cache poll 50 times over their time.
constexpr uint32_t kCompletionPolls = 50;
constexpr int32_t kFlushing = 57;
constexpr int32_t kFlushed = 58;

// The buffer is shared by the commands of the context: data to send is put here first, and an
// answer stays valid only until the next command.
uint8_t* transfer(const DriverContext& ctx) {
    return ctx.writer->transferBuffer();
}

// The error report is built from the sense of the last command, so it has to be posted before
// anything else is sent.
bool sendReported(DriverContext& ctx, int length, const uint8_t* cdb, uint32_t dataLength,
                  int direction, int timeoutSeconds = 0) {
    if (executeCommand(ctx, length, cdb, dataLength, direction, timeoutSeconds)) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

bool readTrackInformationInto(DriverContext& ctx, uint32_t address, bool isTrack, uint8_t* out,
                              size_t size, size_t allocation) {
    uint8_t cdb[10] = {kReadTrackInformation, static_cast<uint8_t>(isTrack ? 1 : 0)};
    writeBigEndian32(cdb + 2, address);
    // Only the low byte of the allocation length is set, which is enough for the 34 and 40 bytes
    // asked for here.
    cdb[8] = static_cast<uint8_t>(allocation);
    std::memset(out, 0, size);
    if (!sendReported(ctx, 10, cdb, static_cast<uint32_t>(allocation), mmcDataIn)) {
        return false;
    }
    // Bytes the drive did not fill stay zero.
    const size_t returned = std::min<size_t>(readBigEndian16(transfer(ctx)) + 2u, allocation);
    std::memcpy(out, transfer(ctx), std::max<size_t>(returned, 2));
    return true;
}

}  // namespace

bool readDiscInformation(DriverContext& ctx, std::array<uint8_t, kDiscInformationSize>& out,
                         bool clearHighTrackBytes, bool report) {
    const uint8_t cdb[10] = {kReadDiscInformation, 0, 0, 0, 0, 0, 0, 0, kDiscInformationSize};
    if (!executeCommand(ctx, 10, cdb, kDiscInformationSize, mmcDataIn, 0, report)) {
        if (report) {
            postScsiErrorReport(ctx);
        }
        return false;
    }
    std::memcpy(out.data(), transfer(ctx), out.size());
    out[32] = 0;
    if (clearHighTrackBytes) {
        out[9] = out[10] = out[11] = 0;
    }
    return true;
}

bool readDiscInformationWithOpc(DriverContext& ctx, bool forceOpc) {
    uint8_t cdb[10] = {kReadDiscInformation, 0, 0, 0, 0, 0, 0, 0, kDiscInformationSize};
    if (!sendReported(ctx, 10, cdb, kDiscInformationSize, mmcDataIn)) {
        return false;
    }
    // The first answer serves only for its length field; the second command reuses the block with
    // that length as its allocation.
    const uint32_t length = readBigEndian16(transfer(ctx));
    writeBigEndian16(cdb + 7, length);
    if (!sendReported(ctx, 10, cdb, length, mmcDataIn)) {
        return false;
    }
    // Byte 33 counts the OPC tables. It belongs to this answer only when more than 33 bytes were
    // asked for; otherwise the buffer position could hold bytes of an earlier command.
    const bool opcTables = length > 33 && transfer(ctx)[33] != 0;
    if (!opcTables && !forceOpc) {
        return true;
    }
    const uint8_t opc[10] = {kSendOpcInformation, 0x01};
    return sendReported(ctx, 10, opc, 0, mmcNoData);
}

bool readTrackInformation(DriverContext& ctx, uint32_t address, bool addressIsTrackNumber,
                          std::array<uint8_t, kTrackInformationSize>& out) {
    return readTrackInformationInto(ctx, address, addressIsTrackNumber, out.data(), out.size(),
                                    kTrackInformationSize);
}

// Asks for 34 bytes first and for 40 only when the length field announces them: a field of 38
// gives 38 + 2 = 40 and leads to the second read, while 34 gives 36 and keeps the first result.
// The array is cleared before each read, so after the short one bytes 34 to 39 are zero.
bool readTrackInformationExtended(DriverContext& ctx, uint32_t address, bool addressIsTrackNumber,
                                  std::array<uint8_t, kTrackInformationExtendedSize>& out) {
    if (!readTrackInformationInto(ctx, address, addressIsTrackNumber, out.data(), out.size(),
                                  kTrackInformationSize)) {
        return false;
    }
    if (readBigEndian16(out.data()) + 2u < kTrackInformationExtendedSize) {
        return true;
    }
    // The second read clears the array before sending, so a failure here also loses the first
    // result. Callers that get true must therefore be ready for an all-zero answer.
    if (!readTrackInformationInto(ctx, address, addressIsTrackNumber, out.data(), out.size(),
                                  kTrackInformationExtendedSize)) {
        out.fill(0);
    }
    return true;
}

bool readCapacity(DriverContext& ctx, uint32_t& lastLba) {
    const uint8_t cdb[10] = {kReadCapacity};
    if (!sendReported(ctx, 10, cdb, 8, mmcDataIn)) {
        return false;
    }
    // The answer is the last block's address followed by the block length, which is not used.
    // lastLba keeps its old value when the command fails.
    lastLba = readBigEndian32(transfer(ctx));
    return true;
}

bool readSessionInformation(DriverContext& ctx, std::array<uint8_t, kSessionInformationSize>& out) {
    const uint8_t cdb[10] = {kReadToc, 0, 1, 0, 0, 0, 0, 0, kSessionInformationSize};
    if (!sendReported(ctx, 10, cdb, kSessionInformationSize, mmcDataIn)) {
        return false;
    }
    std::memcpy(out.data(), transfer(ctx), out.size());
    return true;
}

bool reserveTrack(DriverContext& ctx, uint32_t blocks) {
    uint8_t cdb[10] = {kReserveTrack};
    writeBigEndian32(cdb + 5, blocks);
    return sendReported(ctx, 10, cdb, 0, mmcNoData);
}

namespace {

// Bytes 4 and 5 take the track or session number. The mask keeps the function within its three-bit
// field, so finalizeFunction (5) passes unchanged.
bool sendClose(DriverContext& ctx, bool immediate, int function, uint16_t number,
               int timeoutSeconds) {
    uint8_t cdb[10] = {kCloseTrackSession, static_cast<uint8_t>(immediate ? kImmediate : 0),
                       static_cast<uint8_t>(function & 0x07)};
    writeBigEndian16(cdb + 4, number);
    return sendReported(ctx, 10, cdb, 0, mmcNoData, timeoutSeconds);
}

}  // namespace

bool closeTrackSession(DriverContext& ctx, int function, uint16_t number, int timeoutSeconds) {
    return sendClose(ctx, false, function, number, timeoutSeconds);
}

bool closeTrackSessionImmediate(DriverContext& ctx, int function, uint16_t number) {
    // The opcode's own time-out is enough, since the drive answers before the closing is done;
    // waiting for the end is left to the caller.
    return sendClose(ctx, true, function, number, 0);
}

bool sendCloseTrack(DriverContext& ctx, uint16_t trackNumber, int timeoutSeconds) {
    return closeTrackSession(ctx, closeTrackFunction, trackNumber, timeoutSeconds);
}

bool sendCloseSession(DriverContext& ctx, uint16_t trackNumber, int timeoutSeconds) {
    return closeTrackSession(ctx, closeSessionFunction, trackNumber, timeoutSeconds);
}

bool sendCloseTrackImmediate(DriverContext& ctx, uint16_t trackNumber) {
    return closeTrackSessionImmediate(ctx, closeTrackFunction, trackNumber);
}

bool sendCloseSessionImmediate(DriverContext& ctx, uint16_t trackNumber) {
    return closeTrackSessionImmediate(ctx, closeSessionFunction, trackNumber);
}

namespace {

// Shared by the length query and the full reads. The media type fills the low four bits of byte 1,
// where 1 selects BD, and the agid the top two bits of byte 10, so an agid of 1 becomes 0x40.
bool sendReadDiscStructure(DriverContext& ctx, uint8_t mediaType, uint8_t format, uint8_t layer,
                           uint32_t address, uint8_t agid, uint32_t allocation,
                           int timeoutSeconds) {
    uint8_t cdb[12] = {kReadDiscStructure, static_cast<uint8_t>(mediaType & 0x0F)};
    writeBigEndian32(cdb + 2, address);
    cdb[6] = layer;
    cdb[7] = format;
    writeBigEndian16(cdb + 8, allocation);
    cdb[10] = static_cast<uint8_t>(agid << 6);
    return sendReported(ctx, 12, cdb, allocation, mmcDataIn, timeoutSeconds);
}

}  // namespace

bool readDiscStructureData(DriverContext& ctx, int mediaType, uint8_t format, uint8_t layer,
                           uint32_t address, uint8_t agid, std::vector<uint8_t>& out,
                           uint32_t minLength, int timeoutSeconds) {
    // Clearing first means that a failure at any later step leaves the caller with an empty
    // vector, not with an older structure.
    out.clear();
    const auto type = static_cast<uint8_t>(mediaType);
    if (!sendReadDiscStructure(ctx, type, format, layer, address, agid, 4, timeoutSeconds)) {
        return false;
    }
    // The length has to be taken now because the second read overwrites the buffer. A field of
    // 2050 gives 2052 bytes, and the result keeps the four header bytes in front of the structure.
    const uint32_t length = readBigEndian16(transfer(ctx)) + 2u;
    if (length < minLength) {
        return false;
    }
    if (!sendReadDiscStructure(ctx, type, format, layer, address, agid, length, 0)) {
        return false;
    }
    out.assign(transfer(ctx), transfer(ctx) + length);
    return true;
}

bool readBdDiscInformation(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t length) {
    out.clear();
    // The allocation field of the command has 16 bits, so a greater length is refused before
    // anything is sent.
    if (length > 0xFFFF || !sendReadDiscStructure(ctx, 1, 0, 0, 0, 0, length, 0)) {
        return false;
    }
    // Both shorter and longer structures are refused: for a length of 4100 the field must read
    // exactly 4098.
    if (readBigEndian16(transfer(ctx)) + 2u != length) {
        return false;
    }
    out.assign(transfer(ctx), transfer(ctx) + length);
    return true;
}

bool readBdDiscInformation64(DriverContext& ctx, std::array<uint8_t, 64>& out, int timeoutSeconds) {
    if (!sendReadDiscStructure(ctx, 1, 0, 0, 0, 0, static_cast<uint32_t>(out.size()),
                               timeoutSeconds)) {
        return false;
    }
    out.fill(0);
    const size_t held = std::min<size_t>(readBigEndian16(transfer(ctx)), out.size());
    std::memcpy(out.data(), transfer(ctx), held);
    return true;
}

bool sendDiscStructure(DriverContext& ctx, uint8_t format, const std::vector<uint8_t>& data) {
    // With fewer than two bytes there is no length field to read.
    if (data.size() < 2) {
        return false;
    }
    const uint32_t length = readBigEndian16(data.data()) + 2u;
    // The length field must describe the data that is there.
    if (length > data.size() || length > ScsiBaseDevice::kTransferBufferSize) {
        return false;
    }
    // executeCommand sends from the transfer buffer, so the data must be there before the call.
    // Bytes of the vector beyond the stated length are not sent.
    std::memcpy(transfer(ctx), data.data(), length);
    uint8_t cdb[12] = {kSendDiscStructure};
    cdb[7] = format;
    writeBigEndian16(cdb + 8, length);
    return sendReported(ctx, 12, cdb, length, mmcDataOut);
}

bool waitAfterSend(DriverContext& ctx, bool sent, bool blanking, uint32_t minutes,
                   const WaitProgress& progress) {
    if (!sent) {
        const int32_t key = lastSenseKey(ctx);
        // NOT READY after a refused send can mean that the drive is already working on the
        // operation, so polling goes on. With blanking, a failed send that left no sense is
        // treated the same way. Any other key ends the wait here.
        if (key != kNotReady && !(blanking && key == 0)) {
            postScsiErrorReport(ctx);
            return false;
        }
    }
    // The minutes become 32-bit milliseconds: 10 give 600000, and the product fits up to 71582
    // minutes.
    if (waitOperationComplete(ctx, minutes * kMsPerMinute, progress, nullptr) == kWaitDone) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

bool blankAndWait(DriverContext& ctx, bool minimal, uint32_t minutes,
                  const WaitProgress& progress) {
    // Byte 1 joins the immediate bit 0x10 with the blanking type, giving 0x11 for a minimal blank
    // and 0x10 for the whole disc.
    const uint8_t cdb[12] = {kBlank, static_cast<uint8_t>(0x10 | (minimal ? 1 : 0))};
    // Sent without sendReported, so that the SCSI error report is not posted for a refusal which
    // waitAfterSend still accepts.
    const bool sent = executeCommand(ctx, 12, cdb, 0, mmcNoData);
    return waitAfterSend(ctx, sent, true, minutes, progress);
}

bool synchronizeCacheAndWait(DriverContext& ctx, uint32_t minutes, const WaitProgress& progress) {
    const uint8_t cdb[10] = {kSynchronizeCache, 0x02};
    const bool sent = executeCommand(ctx, 10, cdb, 0, mmcNoData);
    return waitAfterSend(ctx, sent, false, minutes, progress);
}

bool closeAndWait(DriverContext& ctx, int function, uint16_t number, uint32_t minutes,
                  const WaitProgress& progress) {
    uint8_t cdb[10] = {kCloseTrackSession, kImmediate, static_cast<uint8_t>(function & 0x07)};
    writeBigEndian16(cdb + 4, number);
    const bool sent = executeCommand(ctx, 10, cdb, 0, mmcNoData);
    return waitAfterSend(ctx, sent, false, minutes, progress);
}

bool formatAndWait(DriverContext& ctx, const uint8_t descriptor[8], uint32_t minutes,
                   const WaitProgress& progress) {
    const bool sent = formatUnit(ctx, descriptor, true);
    return waitAfterSend(ctx, sent, false, minutes, progress);
}

int detectDataMode(DeviceContext& ctx, int64_t lba, const uint8_t* discInformation) {
    // Mode 2 form 1, form 2 and formless, user data only. The drive is asked to check the
    // sector type: without the check any data block reads in any form.
    constexpr int32_t kModeTwoForms[] = {10, 12, 9};
    MediumDriver& medium = ctx.media[0];
    // 2336 bytes hold the user data of a formless mode 2 sector, the largest of the three forms
    // tried.
    std::vector<uint8_t> block(2336);
    for (const int32_t sectorType : kModeTwoForms) {
        SectorReadRequest request;
        request.startBlock = lba;
        request.blockCount = 1;
        request.sectorType = sectorType;
        request.readFlags = 0x10;
        request.checkType = 1;
        uint64_t bytesRead = 0;
        uint32_t sectorSize = 0;
        // A read that succeeds but delivers no bytes does not count as a match, and the next form
        // is tried.
        if (readSectors(medium, block.data(), block.size(), request, bytesRead, sectorSize) &&
            bytesRead > 0) {
            return 2;
        }
    }
    // CD-I (10h) and CD-ROM XA (20h) discs hold mode 2 data.
    if (discInformation != nullptr && (discInformation[8] == 0x10 || discInformation[8] == 0x20)) {
        return 2;
    }
    return 1;
}

bool closeSessionAndWait(DriverContext& ctx) {
    const uint8_t cdb[10] = {kCloseTrackSession, 0, closeSessionFunction};
    if (!sendReported(ctx, 10, cdb, 0, mmcNoData)) {
        return false;
    }
    // The outcome of this ready test is not used; the disc information read after it decides the
    // result.
    waitUntilReady(ctx, 4, 4, {}, nullptr);
    return confirmDiscInformation(ctx, 4);
}

namespace {

// Polling and confirmation are separate steps: a drive that reports completion must still deliver
// its disc information before the flush counts as done. A spacing of 4 lets the pauses between
// those tries grow by 1 ms.
bool completeFlush(DriverContext& ctx, uint32_t seconds, const WaitProgress& progress) {
    if (!waitForCompletion(ctx, seconds * 1000, kCompletionPolls, progress)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return confirmDiscInformation(ctx, 4);
}

}  // namespace

bool synchronizeCache(MediumDriver& medium, uint32_t seconds) {
    DriverContext& ctx = *medium.context;
    const uint8_t cdb[10] = {kSynchronizeCache};
    // The seconds apply twice, first as this command's time-out and then as the limit of the
    // completion wait, so the call can last longer than the value given. With 0 the opcode's own
    // time-out stays in force.
    if (!executeCommand(ctx, 10, cdb, 0, mmcNoData, static_cast<int>(seconds))) {
        return false;
    }
    return completeFlush(ctx, seconds, {});
}

bool synchronizeCacheImmediate(MediumDriver& medium, uint32_t seconds,
                               const WaitProgress& progress) {
    DriverContext& ctx = *medium.context;
    const uint8_t cdb[10] = {kSynchronizeCache, 0x02};
    // Here the seconds limit only the polling, because the command itself returns at once and
    // keeps its opcode's time-out.
    if (!executeCommand(ctx, 10, cdb, 0, mmcNoData)) {
        return false;
    }
    return completeFlush(ctx, seconds, progress);
}

bool flushCache(DeviceContext& ctx, const FlushTrack* track, int value) {
    reportDriverMessage(ctx.sink, areaWriting, classNotice, kFlushing);
    const int number = track != nullptr ? track->number : 0;
    const int mode = track != nullptr ? track->mode : 0;
    // Any result other than 0 is a failure, and then the closing notice is not posted. Without a
    // track, number and mode are passed as 0.
    if (ctx.device->CloseTrack(1, 1, number, value, mode, 0) != 0) {
        postScsiErrorReport(ctx);
        return false;
    }
    reportDriverMessage(ctx.sink, areaWriting, classNotice, kFlushed);
    return true;
}
