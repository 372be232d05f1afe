#pragma once
// Plasmon recorders: the Philips command set (E2h, E5h, E6h, E9h, E7h) with the vendor page
// list of page 3Fh, WRITE(10) at an address, and the cache synchronised at the end of a track.

#include "legacy/scsi/Dev_IMS521.h"

class Dev_Plasmon : public Dev_PhilipsRecorder {
public:
    // MODE SENSE(10) of all pages: this many bytes.
    static constexpr uint32_t kPagesBytes = 479;

    explicit Dev_Plasmon(ScsiManager& manager) : Dev_PhilipsRecorder(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    int GetMaxSpeed() override { return 1; }
    bool CanCloseTray() override { return true; }
    int OpenTray() override { return vendorLoad(0x01); }
    int CloseTray() override { return vendorLoad(0x00); }
    int GetConfig(int reserved, WriteConfig& config) override;
    // Two selects: the speed and test-write bytes of page 23h, then the whole list again (with
    // flag set also the disc kind byte 51 and extra byte 5 in byte 52).
    int SetConfig(const WriteConfig& config, int flag) override;
    // The drive's track block; the length field counts two blocks more than the drive says.
    int SelectTrack(int track) override;
    // Session starts of the drive's format-40h answer are 150 blocks too high.
    int ReadTocCache(uint8_t format, uint8_t number) override;
    int32_t FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) override {
        return firstWritableAddress(kind, dataMode, third, fourth);
    }
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool, int blockSize) override {
        return writeTen(lba, count, blockSize);
    }
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int) override {
        return fixate(wait, second, third);
    }

private:
    int sensePages();
};
