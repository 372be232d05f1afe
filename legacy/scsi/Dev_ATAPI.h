#pragma once
// The drives that speak the published ATAPI / MMC command set without vendor commands: the
// reader, the generic recorder (also for drives of unknown model on small host adapters) and
// the Sony CDU928 variant.

#include <array>

#include "legacy/scsi/ScsiDevice.h"

// An MMC CD-ROM drive used for reading: mode pages by MODE SENSE(10), READ CD for raw and
// audio sectors, speeds from the capabilities page.
class Dev_ATAPIReader : public ScsiDevice {
public:
    // MODE SENSE(10) allocations: the capabilities page, the write parameters page, others.
    static constexpr uint32_t kPage2ABytes = 30, kPage05Bytes = 60, kOtherPageBytes = 7168;
    // Pages are looked for below this offset.
    static constexpr uint32_t kPageSearchLimit = 500;

    explicit Dev_ATAPIReader(ScsiManager& manager) : ScsiDevice(manager) {}

    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override;
    bool SetSpeed(int factor) override;
    bool MapTracksToSessions(DiscLayout& layout) override;
    int ReadBlocks(int32_t lba, int count, int blockSize) override;
    int ReadAudio(int32_t lba, int count) override { return readCdAudio(lba, count); }
    bool CanCloseTray() override;
    int OpenTray() override;
    int CloseTray() override;
    void ProbeLoad() override;
    bool WriteCapabilityA() override { return false; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    // The page inside the transfer buffer (valid until the next command), or null.
    virtual uint8_t* GetModePage(uint8_t page);

    uint16_t currentBlockSize() const { return blockSize_; }

protected:
    // The factor of the capabilities page's speed at the offset (kB/s / 176); 0 without it.
    int speedFactorAt(uint32_t offset);
    const uint32_t* speedListOfFactor(int factor);
    void fillMedium(uint8_t type, WriteConfig& config) const;

    uint16_t blockSize_ = 2048;
    uint8_t canLoad_ = 0;

private:
    std::array<uint32_t, 10> speedList_{};
};

// The generic MMC recorder: track at once by the write parameters page, WRITE(12), two cache
// synchronisations at a track's end, CLOSE SESSION with the drive's own time to finish.
class Dev_ATAPIRecorder : public Dev_ATAPIReader {
public:
    // CLOSE SESSION takes the drive at least this long.
    static constexpr std::chrono::seconds kFixationTime{190};

    explicit Dev_ATAPIRecorder(ScsiManager& manager) : Dev_ATAPIReader(manager) {}

    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override;
    bool SetSpeed(int factor) override { return ScsiCdDevice::SetSpeed(factor); }
    int32_t RemainingBlocks() override { return freeBlocksFromDiscInformation(); }
    bool WriteCapabilityA() override { return true; }
    bool CddaWithoutModeSwitch() override { return true; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int closeFlag) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int fourth) override;
};

// The Sony CDU928: the generic recorder with a fixed speed list (1x, 2x), speed code 8 and
// no tray loading.
class Dev_Sony928 : public Dev_ATAPIRecorder {
public:
    explicit Dev_Sony928(ScsiManager& manager) : Dev_ATAPIRecorder(manager) {}
    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override { return 8; }
    bool CanCloseTray() override { return false; }
};
