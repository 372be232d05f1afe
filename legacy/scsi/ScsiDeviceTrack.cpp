// The generic track writer of ScsiDevice: where a track starts, writing it from memory or
// streaming it from a file, and ending it.

#include <cstdio>
#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/BlockRing.h"
#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// The classes whose drives need the start address with the track parameters.
bool addressBeforeTrack(int model) {
    return model == 11 || model == 12 || model == 17 || model == 30 || model == 34;
}

}  // namespace

// BeginTrack and WriteTrackFromStream ask this twice: when true they fetch the address before
// WriteTrack and pass it along, otherwise they pass 0 and fetch the address afterwards.
bool ScsiDevice::usesAddressBeforeTrack() const {
    return addressBeforeTrack(modelId());
}

// Selects track 1 first to learn the number of the last track, then selects that one and computes
// from its end. A last track at 0 with 10000 blocks gives 0 + 10000 + 11250 = 21250. This leaves
// `selected_` describing the last track.
int32_t ScsiDevice::FirstWriteAdress(int, int, int32_t, int) {
    if (SelectTrack(1) != 0) {
        // Sense key 8 is the SCSI blank check, so the disc is taken as blank and not as a failure.
        return (senseBuffer()[2] & 0x0F) == 8 ? -150 : -1;
    }
    if (SelectTrack(selected_.lastTrack) != 0) {
        return selected_.lastTrack == 0 ? -150 : -1;
    }
    if (selected_.lastTrack == 0) {
        return -150;
    }
    return selected_.start + selected_.length + 11250;
}

int32_t ScsiDevice::RemainingBlocks() {
    const int32_t address = FirstWriteAdress(0, 1, 0, 0);
    // A next address of 21250 leaves 333000 - 21250 = 311750 blocks. A negative address, or one
    // above 333000, gives 0.
    return address < 0 || address > 333000 ? 0 : 333000 - address;
}

// The generic command is sent only when no drive model is set; for a known model this body
// refuses, so its class has to supply its own. The block count and start address are not used
// here.
int ScsiDevice::WriteTrack(int trackMode, int dataType, int, int value4, int value5, int32_t,
                           int32_t, int, int) {
    if (modelId() != kNoDriveModel) {
        setErrorTextFromFile("ERR_CW_NOT_SUPPORTED");
        status_ = -1;
        return -1;
    }
    uint8_t cdb[10] = {0xE6};
    // Byte 6 combines three values by OR, with data type 3 sent as 2: track mode 0, data type 3
    // and value5 0 give 2.
    cdb[6] = static_cast<uint8_t>(trackMode | (dataType == 3 ? 2 : dataType) | value5);
    cdb[9] = static_cast<uint8_t>(value4);
    return ExecCommand(10, cdb, 0, scsiNoData);
}

// Starts the bookkeeping that write() continues with each run. It has to come before the first
// write(), because the block size, the total and the flags decide how that call counts and when it
// marks the last block.
void ScsiDevice::setTrackWriting(int32_t total, int flags, ProgressCallback progress, int blockSize,
                                 int32_t start) {
    total_ = total;
    flags_ = flags;
    progress_ = std::move(progress);
    blockSize_ = blockSize;
    nextAddress_ = start;
    written_ = 0;
}

// Prepares a track that is then fed through write(). The drive is configured first, then told of
// the track, and the address found is where write() begins.
bool ScsiDevice::BeginTrack(int32_t blocks, int xaFlag, int dataType, int value4, int value5,
                            int flags, ProgressCallback progress) {
    setTrackWriting(blocks, flags, std::move(progress), 2048, 0);
    setCancel(false);
    WriteConfig config;
    // Reading the configuration first keeps the drive's present values in the fields not changed
    // here.
    if (GetConfig(0, config) != 0) {
        return false;
    }
    config.blockSize = 2048;
    if (dataType == 2) {
        config.discKind = 2;
    }
    if (SetConfig(config, 1) != 0) {
        return false;
    }
    int32_t start = 0;
    if (usesAddressBeforeTrack()) {
        start = FirstWriteAdress(0, dataType, blocks, 0);
    }
    // Bit 1 of the flags travels as the continue flag; the same bit keeps write() from marking a
    // last block.
    if (WriteTrack(0, dataType, xaFlag, value4, value5, blocks, start, (flags >> 1) & 1, 1) != 0) {
        return false;
    }
    if (!usesAddressBeforeTrack()) {
        start = FirstWriteAdress(0, dataType, 0, 0);
        // Only -1 is a failure. The -150 of a blank disc is a valid start address and must pass.
        if (start == -1) {
            return false;
        }
    }
    nextAddress_ = start;
    written_ = 0;
    return true;
}

// Sends one run to the drive and moves the count and the next address on only when Write_1
// succeeds, so EndTrack closes at the address after the last accepted block.
bool ScsiDevice::write(const void* data, int32_t bytes) {
    if (isCancelled()) {
        setErrorTextFromFile("USER_BREAK");
        return false;
    }
    // Keeps the copy below inside the transfer buffer and the division below away from a block
    // size of 0.
    if (bytes < 0 || static_cast<uint32_t>(bytes) > kTransferBufferSize || blockSize_ <= 0) {
        setErrorTextFromFile("INTERNAL_ERROR");
        return false;
    }
    setTransferLength(static_cast<uint32_t>(bytes));
    // WriteTrackFromStream passes the transfer buffer itself, and memcpy must not be given
    // overlapping memory.
    if (data != transferBuffer()) {
        std::memcpy(transferBuffer(), data, static_cast<size_t>(bytes));
    }
    const int32_t blocks = bytes / blockSize_;
    // With a total of 1000 and 973 blocks written, a run of 27 is the last.
    const bool last = written_ + blocks == total_ && (flags_ & 0x02) == 0;
    if (Write_1(nextAddress_, blocks, last, blockSize_) != 0) {
        // Nothing of this run reached the disc: the count stays with what did.
        return false;
    }
    written_ += blocks;
    if (progress_ && total_ > 0) {
        // Dividing as double keeps the fraction: 270 of 1000 gives 27, where whole-number division
        // would stay at 0 until the end.
        progress_(static_cast<int>(static_cast<double>(written_) / total_ * 100));
    }
    nextAddress_ += blocks;
    return true;
}

// Hands CloseTrack the address after the last block and the same kind value the stream writer
// uses: 4 for audio, 0 for data.
bool ScsiDevice::EndTrack(int xaFlag, int flags, bool audio) {
    traceMessage("ScsiDevice :: EndTrack (1)");
    if (CloseTrack(1, 1, xaFlag, nextAddress_, audio ? 4 : 0, (flags >> 1) & 1) != 0) {
        traceMessage("ScsiDevice :: EndTrack (2)");
        return false;
    }
    traceMessage("ScsiDevice :: EndTrack (3)");
    setMessageText("ERR_CW_BLOCKS_WRITTEN", {std::to_string(total_)});
    return true;
}

// Runs file reading and disc writing side by side on one thread by polling both. The ring sits
// between them, so a slow file read can be bridged by the batches already waiting. At most one
// read and one write are under way at a time.
int ScsiDevice::WriteTrackFromStream(DC_File& stream, int xaFlag, int size, int dataType,
                                     int value4, int value5, int flags,
                                     const ProgressCallback& progress) {
    const int batch = size == 2352 ? kRawBatch : kBatch;
    setCancel(false);
    // Each batch is read from the file as one block and must fit its buffer: 23 * 2352 = 54096
    // bytes for audio, 27 * 2048 = 55296 for data. The 64-bit product cannot overflow, and
    // refusing a size of 0 protects the later division.
    if (size <= 0 || static_cast<int64_t>(batch) * size > DC_File::kBlockBufferSize) {
        setErrorTextFromFile("INTERNAL_ERROR");
        return -1;
    }
    // Counts from the current position. An audio stream is not rewound below, so a caller that has
    // moved past a header gets just the samples counted and written.
    const int64_t bytes = static_cast<int64_t>(stream.fileSize()) - stream.tell();
    if (bytes <= 0) {
        setErrorTextFromFile("ERR_CW_FILE_ACCESS");
        return -1;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return -1;
    }
    config.blockSize = static_cast<uint16_t>(size);
    if (dataType == 2) {
        config.discKind = 2;
    }
    if (SetConfig(config, 1) != 0) {
        return -1;
    }
    const bool audio = size == 2352;
    if (!audio) {
        stream.rewind();
    }
    // Rounds down to whole blocks: 2049000 bytes at 2048 give 1000 blocks, and the 1000 bytes left
    // over are not written.
    const auto blocks =
        static_cast<int32_t>(static_cast<uint64_t>(bytes) / static_cast<uint32_t>(size));
    const int trackMode = audio ? 4 : 0;
    int32_t start = 0;
    if (usesAddressBeforeTrack()) {
        start = FirstWriteAdress(trackMode, dataType, blocks, 0);
    }
    if (WriteTrack(trackMode, dataType, xaFlag, value4, value5, blocks, start, (flags >> 1) & 1,
                   1) != 0) {
        return -1;
    }
    if (!usesAddressBeforeTrack()) {
        start = FirstWriteAdress(trackMode, dataType, 0, 0);
        if (start == -1) {
            return -1;
        }
    }
    // No callback is passed on, so write() reports no percentage; the caller's progress receives
    // the ring's fill level instead.
    setTrackWriting(blocks, flags, nullptr, size, start);
    streamStart_ = start;
    BlockRing ring(kRingSlots, kRingSlotBytes);
    setTransferLength(static_cast<uint32_t>(size * batch));
    int32_t address = start;
    const auto report = [&] {
        if (progress) {
            progress(ring.level());
        }
    };

    // `reading` and `writing` are set when an operation starts and cleared when a later poll finds
    // it finished.
    bool reading = false, writing = false, failed = false;
    int32_t blocksRead = 0, blocksSent = 0;
    uint8_t* readBuffer = nullptr;
    int32_t readCount = 0;
    while (blocksSent < blocks) {
        if (isCancelled()) {
            setErrorTextFromFile("USER_BREAK");
            failed = true;
            break;
        }
        if (stream.PollCommand() == -1) {
            setErrorText(stream.getLastErrorText());
            failed = true;
            break;
        }
        // A finished read goes into the ring before another may start. Its slot is sure to be
        // free: the ring was not full when the read began, and nothing else adds to it.
        if (reading && stream.PollCommand() == 0) {
            const uint32_t n = static_cast<uint32_t>(readCount * size);
            std::memcpy(ring.writeSlot(), readBuffer, n);
            ring.commit(n);
            blocksRead += readCount;
            reading = false;
            report();
        }
        if (!ring.full() && blocksRead < blocks && stream.PollCommand() == 0 && !reading) {
            reading = true;
            // The final batch may be short: 1000 blocks make 37 batches of 27 and one of 1.
            readCount = std::min(batch, blocks - blocksRead);
            readBuffer = stream.readBlock(readCount * size);
            if (readBuffer == nullptr) {
                setErrorText("Could not read from:\n" + stream.fileName() + "\n" +
                             stream.getLastErrorText());
                failed = true;
                break;
            }
        }
        // A write that fails after it was started shows up here as -1, possibly several passes
        // later.
        const int drive = PollCommand();
        if (drive == -1) {
            failed = true;
            break;
        }
        if (writing && drive == 0) {
            // The slot is given back once the drive has finished with its batch, so the reported
            // level still includes the batch being written.
            ring.release();
            writing = false;
            report();
        }
        if (!ring.empty()) {
            if (blocksSent >= blocks) {
                break;
            }
            // The drive must be idle before the transfer buffer is filled again, or the data of a
            // running write would be overwritten.
            if (!writing && PollCommand() == 0) {
                writing = true;
                uint32_t n = 0;
                const uint8_t* slot = ring.oldest(n);
                if (slot == nullptr) {
                    setErrorTextFromFile("INTERNAL_ERROR");
                    failed = true;
                    break;
                }
                std::memcpy(transferBuffer(), slot, n);
                const int32_t k = static_cast<int32_t>(n) / size;
                // Blocks count as sent when their write is issued, so the loop can end with the
                // last write still running.
                blocksSent += k;
                if (!write(transferBuffer(), k * size)) {
                    failed = true;
                    break;
                }
                address += k;
                report();
            }
        }
    }
    if (!failed) {
        int state = 0;
        // Waits for that last write; the track may be closed only after the drive has finished it.
        while ((state = PollCommand()) == 1) {
        }
        if (state == -1) {
            status_ = -1;
            return -1;
        }
        // Cleared because `status_` is the return value after CloseTrack, and an older value must
        // not be taken for its result.
        status_ = 0;
        if (progress) {
            progress(0);
        }
        if (CloseTrack(1, 1, xaFlag, address, trackMode, (flags >> 1) & 1) == 0) {
            setMessageText("ERR_CW_BLOCKS_WRITTEN", {std::to_string(blocks)});
        }
        return status_;
    }
    // The track is closed after a failure or a cancel too. CloseTrack may set a text of its own,
    // so the first reason is kept and put back.
    const std::string reason = errorText();
    CloseTrack(1, 1, xaFlag, address, trackMode, (flags >> 1) & 1);
    setErrorText(reason);
    status_ = -1;
    return -1;
}

int ScsiDevice::Fixation(int, int, int, int) {
    setErrorTextFromFile("ERR_CW_NOT_SUPPORTED");
    status_ = -1;
    return -1;
}

bool ScsiDevice::PrepareDAO(DiscLayout&, bool) {
    setErrorText("DAO not supported");
    return false;
}

bool ScsiDevice::EndDAO(DiscLayout&) {
    setErrorText("DAO not supported");
    return false;
}

// The limit is tested only after a failed poll, so a drive that becomes ready late still succeeds.
// The first sleep counts towards the 30 minutes, and the wait can overrun them by about one
// interval.
bool ScsiDevice::waitUntilReady(std::chrono::seconds first, std::chrono::seconds interval,
                                const char* what) {
    auto& clock = AspiManager::instance().clock();
    const auto start = clock.now();
    clock.sleepFor(first);
    while (TestUnitReady() != 0) {
        if (clock.now() - start >= kReadyWaitLimit) {
            char text[kMaxErrorText + 1];
            std::snprintf(text, sizeof text, "The drive was still not ready %lld minutes after %s",
                          static_cast<long long>(kReadyWaitLimit.count() / 60), what);
            setErrorText(text);
            status_ = -1;
            return false;
        }
        clock.sleepFor(interval);
    }
    return true;
}

const uint32_t* ScsiDevice::speedListOr(std::initializer_list<uint32_t> fallback) {
    // The class name in the call bypasses virtual dispatch: an override of WriteSpeedList that
    // calls this method would otherwise call itself without end.
    const uint32_t* list = ScsiDevice::WriteSpeedList();
    if (list[0] != 0) {
        return list;
    }
    speeds_.assign(fallback);
    // Lists end with a 0, which is also why a first entry of 0 means an empty list. The pointer
    // returned stays usable until `speeds_` is next changed.
    speeds_.push_back(0);
    return speeds_.data();
}

int32_t ScsiDevice::freeBlocksFromDiscInformation(bool traceAnswer) {
    const uint8_t cdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, 32, 0};
    // Bytes up to 23 are used below, so an answer shorter than 24 bytes counts as a failure.
    if (ExecCommand(10, cdb, 32, scsiDataIn) != 0 || transferLength() < 24) {
        return 0;
    }
    const uint8_t* info = transferBuffer();
    const int state = info[2] & 0x03;
    // The low two bits give the disc status; 0 (empty) and 1 (incomplete) can still take data.
    if (state != 0 && state != 1) {
        return 0;
    }
    for (int i = 0; traceAnswer && i < 32; ++i) {
        traceMessage("%d: %02x\n", i, info[i]);
    }
    // Turns minutes, seconds and frames into a block address: 74:00:00 gives 333000 - 150 =
    // 332850, and with a next address of 21250 the result is 311600. It is computed before
    // FirstWriteAdress, whose commands may reuse the transfer buffer.
    const int32_t leadOut = info[21] * 4500 + info[22] * 75 + info[23] - 150;
    const int32_t next = FirstWriteAdress(0, 1, 0, 0);
    return next < 0 || leadOut - next < 0 ? 0 : leadOut - next;
}

// The count takes four bytes from byte 6 here, whereas readCdAudio has three bytes for it and a
// selection byte after them.
int ScsiDevice::readCddaD8(int32_t lba, int count) {
    uint8_t cdb[12] = {0xD8};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian32(cdb + 6, static_cast<uint32_t>(count));
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * 2352, scsiDataIn) != 0 &&
        (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    return status_;
}

int ScsiDevice::readCdAudio(int32_t lba, int count) {
    // The 04h in byte 1 restricts the read to audio sectors, and the 10h in byte 9 asks for the
    // user data alone, which for audio is the full 2352 bytes.
    uint8_t cdb[12] = {0xBE, 0x04};
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian24(cdb + 6, static_cast<uint32_t>(count));
    cdb[9] = 0x10;
    if (ExecCommand(12, cdb, static_cast<uint32_t>(count) * 2352, scsiDataIn) != 0 &&
        (senseBuffer()[2] & 0x0F) == 1) {
        status_ = 0;
    }
    return status_;
}

bool ScsiDevice::blankAndWait(uint8_t type, bool acceptZeroSense) {
    // Must come directly before the command it applies to; ExecCommand then returns once blanking
    // has started, and the loop follows it by polling.
    SetNoWait();
    const uint8_t cdb[12] = {0xA1, type};
    if (ExecCommand(12, cdb, 0, scsiNoData) != 0) {
        return false;
    }
    auto& clock = AspiManager::instance().clock();
    const auto started = clock.now();
    for (;;) {
        clock.sleepFor(kBlankPoll);
        switch (PollCommand()) {
            case 0:
                return true;
            case 1:
                // With a poll every 10 seconds, the limit is reached after about 180 polls.
                if (clock.now() - started >= kReadyWaitLimit) {
                    setErrorText("The drive was still blanking the disc after 30 minutes");
                    status_ = -1;
                    return false;
                }
                continue;
            default:
                // Bytes 12 and 13 are the additional sense code and its qualifier. Both at 0 mean
                // the drive named no cause, which callers can choose to accept as finished.
                if (acceptZeroSense && senseBuffer()[12] == 0 && senseBuffer()[13] == 0) {
                    status_ = 0;
                    return true;
                }
                return false;
        }
    }
}
