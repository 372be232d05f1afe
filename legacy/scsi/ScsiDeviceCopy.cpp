// Copying a track of the disc into a file and comparing a track with a file.

#include <cstring>
#include <memory>

#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// Failed reads in a row at one address before a copy gives up, and before a verify does.
constexpr int kReadRetries = 5;
// The limit is higher than for a copy, and VerifyTrack retries every kind of read failure,
// whatever the sense key.
constexpr int kVerifyRetries = 20;
// A track whose first blocks cannot be read gets this many zero blocks in their place.
constexpr int kUnreadableStart = 16;
// Near a track's end unreadable single blocks are taken as zeros (run-out blocks).
constexpr int32_t kTrackEndZone = 150;

}  // namespace

// Turns the two read calls into one yes/no answer. The block size matters for data alone, because
// ReadAudio takes none.
bool ScsiDevice::readTrackBlocks(bool audio, int32_t lba, int count, int blockSize) {
    return (audio ? ReadAudio(lba, count) : ReadBlocks(lba, count, blockSize)) == 0;
}

// Copies by advancing `done`, the number of blocks already in the file, so each read address is
// `start + done`. A failed read leaves `done` alone and the loop tries the same address again,
// unless one of the two zero-fill cases applies.
int ScsiDevice::ReadTrack(DC_File& file, int track, int blockSize) {
    // An adapter limited to small transfers gets as many whole blocks as fit in 32767 bytes, for
    // example 32767 / 2048 = 15; others get 27.
    int perRead = isSmallTransferAdapter() ? 32767 / blockSize : kBatch;
    if (!file.isOpen()) {
        setErrorTextFromFile("FILE_INVALID");
        return -1;
    }
    WriteConfig config;
    if (GetConfig(0, config) != 0 || SelectTrack(track) != 0) {
        return -1;
    }
    setCancel(false);
    const int32_t start = selected_.start;
    // The last two blocks of the track are left out: a track of 1000 blocks is copied as 998.
    int32_t length = selected_.length - 2;
    const bool audio = selected_.mode == 15;
    if (audio) {
        blockSize = 2352;
    }
    // A request for 2324 is configured as 2336. blockSize then takes the configured value, so the
    // space check, the buffer limit and the file writes all count with the same size.
    config.blockSize = static_cast<uint16_t>(blockSize == 2324 ? 2336 : blockSize);
    blockSize = config.blockSize;
    if (SetConfig(config, 0) != 0 || GetConfig(0, config) != 0) {
        return -1;
    }
    // At least one block per read, and no more than the transfer buffer holds.
    perRead = std::max(1, std::min<int>(perRead, kTransferBufferSize / blockSize));
    // A negative length counts as 0 here; cast to unsigned as it stands, it would demand an
    // enormous space.
    const uint64_t needed =
        static_cast<uint64_t>(blockSize) * static_cast<uint64_t>(std::max(length, 0));
    // What the open file already occupies counts as available along with the free space of the
    // disk.
    const uint64_t available = static_cast<uint64_t>(file.freeDiskSpace()) + file.fileSize();
    if (available < needed) {
        setMessageText("ERR_CW_NOT_ENOUGH_SPACE", {file.fileName(), std::to_string(needed / 1024),
                                                   std::to_string(available / 1024)});
        return -1;
    }
    if (audio) {
        int32_t offset = 0;
        // The pregap before the next track does not belong in the copy. This must come before the
        // header, which records the data size: 1000 blocks with an offset of 150 leave 850, or
        // 1999200 bytes.
        ReadSubchannel(start + length, offset);
        length -= offset;
        WaveHeader header;
        initWaveHeader(header, static_cast<uint32_t>(2352 * std::max(length, 0)));
        writeWaveHeader(file, header);
    }
    int32_t done = 0;
    int failures = 0;
    // `failures` counts failed reads in a row at one address; a successful read sets it back to 0.
    while (done < length && !isCancelled()) {
        const int n = std::min<int32_t>(perRead, length - done);
        const int32_t lba = start + done;
        const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(blockSize);
        if (readTrackBlocks(audio, lba, n, blockSize)) {
            if (!file.write(transferBuffer(), static_cast<int32_t>(bytes))) {
                setErrorText(file.getLastErrorText());
                return -1;
            }
            done += n;
            failures = 0;
            continue;
        }
        // Only an unreadable disc start gets here, whatever the sense key. With 998 blocks to
        // copy, 16 zero blocks are written and reading goes on at block 16, now 16 blocks at a
        // time.
        if (lba == 0 && blockSize == 2048) {
            const int zeros = std::min<int32_t>(kUnreadableStart, length - done);
            std::memset(transferBuffer(), 0, static_cast<size_t>(zeros) * 2048);
            if (!file.write(transferBuffer(), zeros * 2048)) {
                setErrorText(file.getLastErrorText());
                return -1;
            }
            done += zeros;
            perRead = kUnreadableStart;
            continue;
        }
        // Near the end a failed group is read again block by block, so that good blocks beside a
        // bad one are kept. With a length of 998, a failure at block 850 leaves 148 blocks, and
        // perRead stays 1 from there on.
        if (length - done <= kTrackEndZone) {
            if (n == 1) {
                // Whatever the buffer held is not this block: it goes to the file as zeros.
                traceMessage("ReadTrack: block %ld unreadable, written as zeros",
                             static_cast<long>(lba));
                std::memset(transferBuffer(), 0, static_cast<size_t>(blockSize));
                if (!file.write(transferBuffer(), blockSize)) {
                    setErrorText(file.getLastErrorText());
                    return -1;
                }
                ++done;
                failures = 0;
                continue;
            }
            perRead = 1;
        }
        const uint8_t key = senseBuffer()[2] & 0x0F;
        // Sense keys 3 (medium error) and 6 (unit attention) are worth another attempt; other keys
        // end the copy at once. The sixth failure in a row ends it too.
        if ((key != 3 && key != 6) || ++failures > kReadRetries) {
            return -1;
        }
    }
    AllowMediumRemoval(true);
    // A cancel that arrives after the last block still counts, so the file is deleted even when
    // all blocks were copied.
    if (isCancelled()) {
        file.closeAndDelete();
        setErrorTextFromFile("USER_BREAK");
        return -1;
    }
    return 0;
}

// Reads each group once from the file and as often as needed from the disc, then compares the two
// buffers. File position and disc address move forward together, so a retry must repeat the disc
// read alone.
bool ScsiDevice::VerifyTrack(DC_File& file, int track, int blockSize) {
    setCancel(false);
    SelectTrack(track);
    int32_t address = selected_.start;
    WriteConfig config;
    if (GetConfig(0, config) != 0) {
        return false;
    }
    const bool audio = selected_.mode == 15;
    if (audio) {
        blockSize = 2352;
        // Skips the 44-byte WAV header, so the comparison starts at the first sample.
        file.seek(44, 0);
    }
    config.blockSize = static_cast<uint16_t>(blockSize);
    if (SetConfig(config, 0) != 0) {
        return false;
    }
    // The last four blocks are not compared, and a file of four blocks or fewer is refused. For
    // audio the division absorbs the header: 850 * 2352 + 44 bytes give 850 blocks, of which 846
    // are compared.
    const int64_t blocks = static_cast<int64_t>(file.fileSize()) / blockSize - 4;
    if (blocks <= 0) {
        setErrorTextFromFile("FILE_INVALID");
        return false;
    }
    constexpr int kPerCompare = 5;
    std::unique_ptr<uint8_t[]> fromFile(new (std::nothrow)
                                            uint8_t[kPerCompare * static_cast<size_t>(blockSize)]);
    if (!fromFile) {
        setErrorTextFromFile("NOT_ENOUGH_MEMORY");
        return false;
    }
    const int model = modelId();
    // For these models audio is read as plain 2352-byte blocks and the bytes of each sample are
    // swapped before comparing with the file.
    const bool swapRead =
        model == 2 || model == 4 || model == 9 || model == 14 || model == kNoDriveModel;
    for (int64_t done = 0; done < blocks;) {
        const int n = static_cast<int>(std::min<int64_t>(kPerCompare, blocks - done));
        const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(blockSize);
        if (!file.read(fromFile.get(), static_cast<int32_t>(bytes))) {
            setMessageText("ERR_READING_FILE", {file.fileName()});
            return false;
        }
        // Each group starts with a fresh failure count. The cancel flag is looked at after every
        // failure, so a user need not sit through all the retries.
        for (int failures = 0;;) {
            int result = 0;
            if (audio && swapRead) {
                result = ReadBlocks(address, n, 2352);
                if (result == 0) {
                    swapSampleBytes(transferBuffer(), bytes);
                }
            } else if (audio) {
                result = ReadAudio(address, n);
            } else {
                result = ReadBlocks(address, n, blockSize);
            }
            if (result == 0) {
                break;
            }
            if (isCancelled()) {
                setErrorTextFromFile("USER_BREAK");
                return false;
            }
            if (++failures > kVerifyRetries) {
                setErrorTextFromFile("ERR_CW_READERROR");
                return false;
            }
        }
        // A difference ends the verify at once; only failed reads are repeated.
        if (std::memcmp(transferBuffer(), fromFile.get(), bytes) != 0) {
            setErrorTextFromFile("ERR_CW_VERIFY");
            return false;
        }
        if (isCancelled()) {
            setErrorTextFromFile("USER_BREAK");
            return false;
        }
        done += n;
        address += n;
    }
    return true;
}
