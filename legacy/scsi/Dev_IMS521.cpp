/*
 * Drives the Philips command set for track writing and, on the 522, disc at once. Settings travel
 * through page 23h: a GetConfig leaves the sensed page in the transfer buffer, where the derived
 * class picks up its speed byte. WriteTrack selects the block size before it opens the track, and
 * Write_1 then sends data to the drive's own position. For disc at once PrepareDAO must come
 * first, since it sets the address from which Write_1 swaps samples and the lead-out length that
 * EndDAO uses.
 */
#include "legacy/scsi/Dev_IMS521.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kPage23Bytes = 24;
constexpr HostLeadIn kImsMethod{20, 15, false, false, false, 0x00, false};

}  // namespace

int Dev_PhilipsRecorder::vendorLoad(uint8_t byte8) {
    uint8_t cdb[10] = {0xE7};
    cdb[8] = byte8;
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_PhilipsRecorder::selectTrackBlock(int track, bool keepOnFailure) {
    uint8_t cdb[10] = {0xE5};
    cdb[5] = static_cast<uint8_t>(track);
    cdb[8] = 19;
    std::memset(transferBuffer(), 0, 19);
    if (ExecCommand(10, cdb, 19, scsiDataIn) != 0) {
        if (!keepOnFailure) {
            // With keepOnFailure the previous track stays selected, so the caller must look at the
            // status to know whether selected_ is fresh.
            selected_ = SelectedTrack{};
        }
        return status_;
    }
    // The drive's 19-byte track block, field by field.
    const uint8_t* d = transferBuffer();
    selected_.lead = d[0];
    selected_.lastTrack = d[1];
    selected_.start = static_cast<int32_t>(readBigEndian32(d + 2));
    selected_.length = static_cast<int32_t>(readBigEndian32(d + 6));
    selected_.control = d[10];
    selected_.mode = d[11];
    selected_.freeBlocks = readBigEndian32(d + 12);
    std::memcpy(selected_.extra, d + 16, 3);
    return 0;
}

int32_t Dev_PhilipsRecorder::firstWritableAddress(int kind, int dataMode, int32_t third,
                                                  int fourth) {
    uint8_t cdb[10] = {0xE2};
    cdb[2] = static_cast<uint8_t>(fourth);
    cdb[3] = static_cast<uint8_t>(kind | dataMode);
    cdb[7] = static_cast<uint8_t>(third);
    cdb[8] = 6;
    if (ExecCommand(10, cdb, 6, scsiDataIn) != 0) {
        return -1;
    }
    // The address is in bytes 1 to 4 of the 6-byte answer; byte 0 is skipped.
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 1));
}

int Dev_PhilipsRecorder::fixate(int wait, int second, int third) {
    uint8_t cdb[10] = {0xE9};
    cdb[1] = static_cast<uint8_t>(wait);
    cdb[8] = static_cast<uint8_t>(second | third);
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    // Any other wait value returns as soon as the command is accepted, while the drive may still
    // be fixating.
    if (wait == 1) {
        waitUntilReady(std::chrono::seconds(0), std::chrono::seconds(20), "fixating the disc");
    }
    return status_;
}

int Dev_IMS521::ReadAudio(int32_t lba, int count) {
    if (ReadBlocks(lba, count, 2352) != 0) {
        return status_;
    }
    swapSampleBytes(transferBuffer(), static_cast<size_t>(count) * 2352);
    return 0;
}

// Sends READ TOC twice: byte 2 of the first answer becomes the starting number of the second call,
// whose bytes 8 to 11 give the address and byte 6 the return value. If either call fails the
// result is 0 and the address stays 0.
int Dev_IMS521::GetLastSessionStart(int32_t& address) {
    address = 0;
    uint8_t cdb[10] = {0x43};
    cdb[8] = 0xFF;
    cdb[9] = 0x40;
    if (ExecCommand(10, cdb, 12, scsiDataIn) != 0) {
        return 0;
    }
    cdb[6] = transferBuffer()[2];
    if (ExecCommand(10, cdb, 12, scsiDataIn) != 0) {
        return 0;
    }
    address = static_cast<int32_t>(readBigEndian32(transferBuffer() + 8));
    return transferBuffer()[6];
}

int Dev_IMS521::sensePage23() {
    uint8_t cdb[10] = {0x5A, 0, 0x23};
    cdb[8] = kPage23Bytes;
    std::memset(transferBuffer(), 0, kPage23Bytes);
    // Only a failure with sense key 6 is turned into success. The buffer is cleared beforehand, so
    // fields the drive did not fill read as zero rather than as leftovers of an earlier command.
    if (ExecCommand(10, cdb, kPage23Bytes, scsiDataIn) != 0 && (senseBuffer()[2] & 0x0F) == 6) {
        status_ = 0;
    }
    return status_;
}

int Dev_IMS521::GetConfig(int, WriteConfig& config) {
    if (sensePage23() != 0) {
        return status_;
    }
    const uint8_t* data = transferBuffer();
    // The descriptor's 24-bit block length is cut to 16 bits, enough for the sizes up to 2352 used
    // here.
    config.blockSize = static_cast<uint16_t>(readBigEndian24(data + 13));
    const uint8_t medium = data[2];
    setMediumFields(medium, config);
    config.fullSizeDisc = (medium & 0x20) != 0;
    config.speedCode = 0;
    config.underrunProtection = 0;
    config.testWrite = data[19] != 0;
    config.pauseSeconds = 2;
    return 0;
}

int Dev_IMS521::selectPage23(const WriteConfig& config, uint8_t speedByte) {
    uint8_t* list = transferBuffer();
    std::memset(list, 0, kPage23Bytes);
    // Length of the block descriptor; with the 8-byte header and the 8 bytes of page 23h the list
    // comes to the 24 bytes sent.
    list[7] = 8;
    writeBigEndian24(list + 13, config.blockSize);
    list[16] = 0x23;
    list[17] = 0x06;
    list[18] = speedByte;
    list[19] = config.testWrite;
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kPage23Bytes);
    return ExecCommand(10, cdb, kPage23Bytes, scsiDataOut);
}

int Dev_IMS521::SetConfig(const WriteConfig& config, int) {
    // The speed byte is fixed at 2 here, whatever speedCode says; the 522 overrides this to choose
    // between 1 and 2.
    return selectPage23(config, 2);
}

int32_t Dev_IMS521::FirstWriteAdress(int kind, int dataMode, int32_t, int) {
    uint8_t cdb[10] = {0xE2};
    // Kind 4 goes out without a data mode. For kind 0, data mode 2 gives 02h and data mode 15
    // gives 03h, as only the low two bits count.
    cdb[3] = static_cast<uint8_t>(kind + (kind != 4 ? (dataMode & 0x03) : 0));
    cdb[8] = 6;
    if (ExecCommand(10, cdb, 6, scsiDataIn) != 0) {
        return -1;
    }
    return static_cast<int32_t>(readBigEndian32(transferBuffer() + 1));
}

// Senses the current settings first so that test write and speed survive the page select, then
// changes only the block size. A data mode not listed keeps the sensed block size and goes to the
// drive unchanged.
int Dev_IMS521::WriteTrack(int kind, int dataMode, int, int, int, int32_t, int32_t, int, int) {
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return status_;
    }
    uint8_t mode = static_cast<uint8_t>(dataMode);
    if (kind != 0) {
        config.blockSize = 2352, mode = 0x04;
    } else if (dataMode == 1) {
        config.blockSize = 2048, mode = 0x01;
    } else if (dataMode == 2 || dataMode == 3) {
        config.blockSize = 2336, mode = 0x02;
    } else if (dataMode == 15) {
        config.blockSize = 2352, mode = 0x00;
    }
    if (SetConfig(config, 0) != 0) {
        return status_;
    }
    uint8_t cdb[10] = {0xE6};
    cdb[6] = mode;
    return ExecCommand(10, cdb, 0, scsiNoData);
}

int Dev_IMS521::Write_1(int32_t lba, int count, bool, int blockSize) {
    traceMessage("Dev_IMS521 :: Write_1( lba: %li, blockcount: %li, blocksize: %li )",
                 static_cast<long>(lba), static_cast<long>(count), static_cast<long>(blockSize));
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(blockSize);
    // A negative count turns into a huge size_t above, so it is tested on its own before the size
    // is used.
    if (count < 0 || bytes > kTransferBufferSize) {
        setErrorText("Too many blocks for one write");
        status_ = -1;
        return status_;
    }
    // The swap is done in place, so the transfer buffer no longer holds the host's byte order
    // afterwards. firstAudio_ is 0 until PrepareDAO sets it; until then raw blocks from address 0
    // on are swapped, and blocks of other sizes are left alone.
    if (blockSize == 2352 && lba >= firstAudio_) {
        swapSampleBytes(transferBuffer(), bytes);
    }
    uint8_t cdb[10] = {0x2A};
    if (count <= kMaxRawBlocks) {
        writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
        return ExecCommandRetry(10, cdb, static_cast<uint32_t>(bytes), scsiDataOut);
    }
    // The drive writes at its own position; long calls go out in pieces it takes.
    for (int done = 0; done < count;) {
        const int n = std::min(kMaxRawBlocks, count - done);
        writeBigEndian16(cdb + 7, static_cast<uint32_t>(n));
        if (ExecCommandAt(static_cast<uint32_t>(done * blockSize), 10, cdb,
                          static_cast<uint32_t>(n * blockSize), scsiDataOut) != 0) {
            return status_;
        }
        done += n;
    }
    return status_;
}

int Dev_IMS521::CloseTrack(int, int, int, int32_t, int, int) {
    const uint8_t cdb[10] = {0x35};
    // Additional sense code 34h after the cache flush is taken as success; other failures are
    // returned.
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0 && senseBuffer()[12] == 0x34) {
        status_ = 0;
    }
    return status_;
}

const uint32_t* Dev_IMS522::WriteSpeedList() {
    static constexpr uint32_t kSpeeds[] = {1, 2, 0};
    return kSpeeds;
}

int Dev_IMS522::GetConfig(int reserved, WriteConfig& config) {
    if (Dev_IMS521::GetConfig(reserved, config) != 0) {
        return status_;
    }
    // The base class has just left page 23h in the transfer buffer. Speed byte 1 is code 0 and
    // other values are code 1, the inverse of SetConfig.
    config.speedCode = transferBuffer()[18] == 1 ? 0 : 1;
    return 0;
}

int Dev_IMS522::SetConfig(const WriteConfig& config, int) {
    return selectPage23(config, config.speedCode == 0 ? 1 : 2);
}

bool Dev_IMS522::ReadLeadLengths(int32_t& leadIn, int32_t& leadOut) {
    LeadLengths lengths;
    const bool read = readLeadLengths(*this, false, lengths);
    // Both lengths are handed over even when the read failed, so callers must test the result
    // before using them.
    leadIn = lengths.leadIn;
    leadOut = lengths.leadOut;
    return read;
}

bool Dev_IMS522::PrepareDAO(DiscLayout& layout, bool) {
    if (layout.trackCount() == 0) {
        return false;
    }
    int32_t leadIn = 0;
    // leadOut_ is kept for EndDAO, which does not ask the drive again.
    const bool read = ReadLeadLengths(leadIn, leadOut_);
    if (!read) {
        return false;
    }
    // Without an audio track nothing is swapped: raw data blocks go out as they are.
    firstAudio_ = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < layout.trackCount(); ++i) {
        if (layout.GetTrack(i).isAudio()) {
            firstAudio_ = MsfToFrames(layout.GetTrack(i).start) - 150;
            break;
        }
    }
    return writeHostLeadIn(*this, kImsMethod, layout, leadIn, true);
}

bool Dev_IMS522::EndDAO(DiscLayout& layout) {
    return writeHostLeadOut(*this, kImsMethod, layout, leadOut_);
}
