#include "legacy/writer/SectorReaderDevice.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <vector>

#include "legacy/fs/CDSector.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiCDRom.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcCommand.h"

namespace {

constexpr uint32_t kRaw = 2352;
constexpr uint32_t kMode2 = 2336;
constexpr uint32_t kUserData = 2048;
constexpr uint32_t kUserDataFlag = 0x10;
constexpr int kReadyTests = 4;
// A quarter of 600 ms between the later readiness tests.
constexpr auto kReadyPause = std::chrono::milliseconds(150);
constexpr auto kAttemptSpacing = std::chrono::milliseconds(1000);
constexpr int kBlockAttempts = 3;
// Sub-header copies may differ in a few bits before the block counts as unreadable.
constexpr int kSubheaderTolerance = 3;
// Audio read commands tried in turn when the drive's is not known.
constexpr uint8_t kAudioOpcodes[] = {0x40, 0x08, 0x28, 0xD4, 0xD8, 0xD4, 0x28, 0xBE};

platform::scsi::IClock& readerClock() {
    return AspiManager::instance().clock();
}

bool readerReady(ScsiCDRom& reader) {
    for (int test = 0; test < kReadyTests; ++test) {
        if (test >= 2) {
            readerClock().sleepFor(kReadyPause);
        }
        if (reader.TestUnitReady() == 0) {
            return true;
        }
    }
    readerClock().sleepFor(kReadyPause);
    return false;
}

// The block size the reader reads the sector type in; 0 when it cannot read it.
uint32_t readerBlockSize(int32_t sectorType, int32_t readFlags) {
    if (sectorType == -3 || sectorType == 0) {
        return kRaw;
    }
    if ((readFlags & kUserDataFlag) == 0) {
        return 0;
    }
    return sectorType == 9 || (sectorType >= 11 && sectorType <= 14) ? kMode2 : kUserData;
}

bool subheadersAgree(const uint8_t* block) {
    uint32_t first = 0, second = 0;
    std::memcpy(&first, block, 4);
    std::memcpy(&second, block + 4, 4);
    return std::popcount(first ^ second) <= kSubheaderTolerance;
}

bool isForm2(const uint8_t* block) {
    return (block[2] & 0x20) != 0;
}

// Form 1 and Form 2 blocks read as 2336-byte sectors, each packed to the transfer size.
bool readFormBlocks(ScsiCDRom& reader, const SectorReadRequest& request, int64_t block,
                    uint32_t count, uint32_t size) {
    if (reader.ReadBlocks(static_cast<int32_t>(block), static_cast<int>(count), kMode2) != 0) {
        return false;
    }
    uint8_t* data = reader.transferBuffer();
    const std::vector<uint8_t> read(data, data + size_t{count} * kMode2);
    const bool wantForm2 = request.sectorType == 12;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* source = read.data() + size_t{i} * kMode2;
        uint8_t* target = data + size_t{i} * size;
        if (!subheadersAgree(source)) {
            return false;
        }
        if (isForm2(source) != wantForm2) {
            if (request.checkType != 0) {
                return false;
            }
            std::memset(target, 0, size);
            continue;
        }
        const uint32_t copied = std::min(size, kMode2);
        std::memcpy(target, source, copied);
        std::memset(target + copied, 0, size - copied);
    }
    return true;
}

void chooseAudioRead(MediumDriver& medium, ScsiCDRom& reader, int64_t block) {
    int32_t configured = 0;
    if (medium.properties && medium.properties->GetInt32("CDDACommand", &configured)) {
        reader.SetCddaCommand(static_cast<uint8_t>(configured));
        return;
    }
    for (const uint8_t opcode : kAudioOpcodes) {
        if (!reader.SetBlockSize(kRaw)) {
            break;
        }
        reader.SetCddaCommand(opcode);
        if (reader.ReadAudio(static_cast<int32_t>(block), 1) == 0) {
            return;
        }
    }
    reader.SetCddaCommand(0);
}

// One chunk of count blocks into the transfer buffer, each block size bytes.
bool readChunk(MediumDriver& medium, ScsiCDRom& reader, const SectorReadRequest& request,
               int64_t block, uint32_t count, uint32_t size) {
    const uint32_t blockSize = readerBlockSize(request.sectorType, request.readFlags);
    if (blockSize == 0 || !reader.SetBlockSize(static_cast<int>(blockSize))) {
        return false;
    }
    const auto lba = static_cast<int32_t>(block);
    switch (request.sectorType) {
        case 11:
        case 12:
            return readFormBlocks(reader, request, block, count, size);
        case 10: {
            if (request.checkType != 0) {
                if (detectMode2Form(reader, block, count) != kFormOne ||
                    !reader.SetBlockSize(static_cast<int>(blockSize))) {
                    return false;
                }
                return reader.ReadBlocks(lba, static_cast<int>(count), kUserData) == 0;
            }
            if (reader.ReadBlocks(lba, static_cast<int>(count), kUserData) == 0) {
                return true;
            }
            if (detectMode2Form(reader, block, count) != kFormTwo) {
                return false;
            }
            std::memset(reader.transferBuffer(), 0, size_t{count} * size);
            return true;
        }
        case -3:
            if (reader.GetCddaCommand() == 0) {
                chooseAudioRead(medium, reader, block);
            }
            return reader.ReadAudio(lba, static_cast<int>(count)) == 0;
        default:
            return reader.ReadBlocks(lba, static_cast<int>(count), static_cast<int>(blockSize)) ==
                   0;
    }
}

}  // namespace

int detectMode2Form(ScsiCDRom& reader, int64_t firstBlock, int64_t blockCount) {
    if (blockCount <= 0) {
        return kFormNoBlocks;
    }
    int answer = kFormNone;
    std::vector<uint8_t> sector(kMode2);
    for (int64_t i = 0; i < blockCount; ++i) {
        const auto lba = static_cast<int32_t>(firstBlock + i);
        if (!reader.SetBlockSize(kMode2) || reader.ReadBlocks(lba, 1, kMode2) != 0) {
            return kFormNone;
        }
        std::memcpy(sector.data(), reader.transferBuffer(), kMode2);
        if (!subheadersAgree(sector.data())) {
            return kFormNone;
        }
        const bool form2 = isForm2(sector.data());
        if (i == 0) {
            answer = form2 ? kFormTwo : (sector[2] & 0x08) != 0 ? kFormOne : kFormNone;
            if (answer == kFormNone) {
                return kFormNone;
            }
        }
        if (answer == kFormOne) {
            if (form2) {
                answer = kFormMixed;
                continue;
            }
            // The check data over the sub-header and the user data read on their own.
            if (!reader.SetBlockSize(kUserData) || reader.ReadBlocks(lba, 1, kUserData) != 0) {
                return kFormNone;
            }
            std::vector<uint8_t> covered(sector.begin(), sector.begin() + 8);
            covered.insert(covered.end(), reader.transferBuffer(),
                           reader.transferBuffer() + kUserData);
            const uint32_t stored = uint32_t{sector[2056]} | uint32_t{sector[2057]} << 8 |
                                    uint32_t{sector[2058]} << 16 | uint32_t{sector[2059]} << 24;
            if (sectorEdc(covered.data(), covered.size()) != stored) {
                return kFormNone;
            }
        } else if (answer == kFormTwo && !form2) {
            answer = kFormMixed;
        }
    }
    return answer;
}

bool readSectorsThroughReader(MediumDriver& medium, uint8_t* buffer, uint64_t bufferSize,
                              SectorReadRequest& request, uint64_t& bytesRead,
                              uint32_t& sectorSize) {
    bytesRead = 0;
    const uint32_t s =
        sectorTransferSize(request.sectorType, static_cast<uint32_t>(request.readFlags));
    sectorSize = s;
    if (!buffer && request.checkType == 0) {
        return true;
    }
    DeviceContext& ctx = *medium.context;
    if (s == 0 || !ctx.readView) {
        return false;
    }
    ScsiCDRom& reader = *ctx.readView;
    const SectorReadRequest copy = request;
    const uint32_t t = std::max(s, kRaw);
    const uint64_t maxTransfer =
        std::min<uint64_t>(getMaxTransferLength(medium), ScsiBaseDevice::kTransferBufferSize);
    const uint64_t wanted = copy.blockCount > 0 ? uint64_t(copy.blockCount) * s : 0;
    uint64_t n = 1;
    if (buffer) {
        n = std::min({maxTransfer, bufferSize, wanted}) / s;
        if (n * t > maxTransfer) {
            n = maxTransfer / t;
        }
    }
    if (n == 0) {
        return false;
    }
    const auto count = static_cast<uint32_t>(n);
    const auto copyOut = [&](uint64_t offset, uint64_t bytes) {
        if (buffer) {
            std::memcpy(buffer + offset, reader.transferBuffer(), bytes);
        }
    };
    bool done = readerReady(reader) && readChunk(medium, reader, copy, copy.startBlock, count, s);
    if (done) {
        copyOut(0, n * s);
    } else {
        done = true;
        for (uint32_t i = 0; i < count && done; ++i) {
            const int64_t block = copy.startBlock + i;
            bool good = false;
            for (int attempt = 1; attempt <= kBlockAttempts && !good; ++attempt) {
                readerReady(reader);
                const auto began = readerClock().now();
                good =
                    readChunk(medium, reader, copy, block, 1, s) ||
                    (request.retryCallback && request.retryCallback(&request, attempt, block, s, 0,
                                                                    reader.transferBuffer()) == 1);
                const auto spent = readerClock().now() - began;
                if (!good && spent < kAttemptSpacing) {
                    readerClock().sleepFor(kAttemptSpacing - spent);
                }
            }
            if (good) {
                copyOut(uint64_t{i} * s, s);
            }
            done = good;
        }
    }
    if (!done) {
        postScsiErrorReport(ctx);
        return false;
    }
    bytesRead = n * s;
    return true;
}
