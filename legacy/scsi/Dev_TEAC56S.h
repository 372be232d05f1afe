#pragma once
// The TEAC CD-R56S: reads like the TEAC family, writes through the MMC write parameters page
// (05h) and a cue sheet, with the first pregap written by the host.

#include "legacy/scsi/Dev_JvcTeac.h"

class Dev_TEAC56S : public Dev_TEAC {
public:
    explicit Dev_TEAC56S(ScsiManager& manager) : Dev_TEAC(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4, 6}); }
    int32_t RemainingBlocks() override { return freeBlocksFromDiscInformation(); }
    bool WriteCapabilityA() override { return true; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int closeFlag) override;
    // WRITE(10) with retry.
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int track) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;

private:
    int readNextTrackInformation();
    int synchronizeCache();
};
