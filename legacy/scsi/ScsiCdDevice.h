#pragma once
// The layer of the drive classes that knows CD drives: the table of contents as a disc layout,
// data and audio blocks, block size and read speed, the last session, the volume label and
// the tray.

#include <atomic>
#include <cstdint>
#include <functional>

#include "legacy/scsi/DiscLayout.h"
#include "legacy/scsi/ScsiBaseDevice.h"

// Progress in percent.
using ProgressCallback = std::function<void(int percent)>;

// A CD drive. Every command goes through ExecCommand; answers are read only as far as the
// drive transferred them and the tables reach. The recorder and reader classes override what
// their drives do differently. The cancel flag may be set from another thread; it stops the
// long loops between commands. Otherwise one thread at a time.
class ScsiCdDevice : public ScsiBaseDevice {
public:
    // The TOC answers are read into this many bytes.
    static constexpr uint32_t kTocAllocation = 796;
    // D4h reads carry their block count in one byte.
    static constexpr int kMaxD4Blocks = 255;

    explicit ScsiCdDevice(ScsiManager& manager);

    // Zero-terminated write speed factors; this level knows 1x only.
    virtual const uint32_t* WriteSpeedList();
    virtual int GetMaxSpeed() { return 0; }
    // Read and write speed to factor x 177 kB/s (99: the maximum); -1 leaves the speed.
    virtual bool SetSpeed(int factor);
    virtual bool IsRecorder() { return false; }
    virtual bool CanReadCDDA() { return false; }
    virtual bool IsReady() { return TestUnitReady() == 0; }
    virtual bool SetBlockSize(int bytes);
    // The last track number of the TOC, 0 on failure.
    virtual int GetLastTrack();
    virtual int ReadSessionCount();
    // The label of the primary volume descriptor from block start + 16 on (at most 40 blocks);
    // the buffer gets min(size, 32) - 1 characters and a terminator.
    virtual bool ReadVolumeLabel(int32_t start, bool& bridge, char* label, int size);
    virtual bool ReadDiscLayout(DiscLayout& layout, const ProgressCallback& progress);
    // 1 when the track's descriptor and the next one were found, else 0.
    virtual int ReadTocEntry(int track, int32_t& start, int32_t& length, bool& audio, bool& data);
    virtual bool MapTracksToSessions(DiscLayout&) { return true; }
    // READ(10); recovered errors count as success. Returns the status.
    virtual int ReadBlocks(int32_t lba, int count, int blockSize);
    // count x 2352 bytes of audio by the audio read command; 0 without one. Returns the status.
    virtual int ReadAudio(int32_t lba, int count);
    virtual int32_t RemainingBlocks() { return 0; }
    virtual int32_t DefaultCapacity() { return 330000; }
    // The first track of the last session (its address out), 0 and address 0 on failure.
    virtual int GetLastSessionStart(int32_t& address);
    virtual bool CanCloseTray() { return false; }
    virtual bool AllowMediumRemoval(bool allow);
    virtual int OpenTray();
    virtual int CloseTray();
    virtual void ProbeLoad() {}

    uint8_t audioReadCommand() const { return audioCommand_; }
    void setAudioReadCommand(uint8_t opcode) { audioCommand_ = opcode; }
    bool swapsSamples() const { return swapSamples_ != 0; }
    void setSwapSamples(bool swap) { swapSamples_ = swap ? 1 : 0; }

    void setCancel(bool cancel) { cancel_ = cancel ? 1 : 0; }
    bool isCancelled() const { return cancel_.load() != 0; }

protected:
    // READ TOC (10 bytes) with the given CDB bytes 2, 6 and 9 into the transfer buffer.
    int readToc(uint8_t format, uint8_t start, uint8_t control, uint32_t allocation);
    // Bytes of the last answer that may be read: what the drive transferred, within the
    // answer's own length (bytes 0-1 + 2) and the allocation.
    uint32_t tocBytes(uint32_t allocation) const;
    // Exchanges the two bytes of every 16-bit sample.
    static void swapSampleBytes(uint8_t* data, size_t bytes);
    // MODE SELECT(6) of a 12-byte block descriptor list with the density and block length.
    int selectBlockLength(uint8_t density, uint32_t bytes, uint8_t byte1 = 0x10);
    bool isToshiba() const;

    uint8_t audioCommand_ = 0;
    uint8_t swapSamples_ = 0;
    std::atomic<uint8_t> cancel_{0};
};

// Density codes of a block size (Toshiba drives have their own).
uint8_t densityOfBlockSize(int bytes, bool toshiba);
