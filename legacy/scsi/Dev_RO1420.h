#pragma once
// Ricoh RO-1420: Philips-command track at once (E2h, E6h, E9h) with page 31h/21h configuration,
// audio swapped on every raw write, and disc at once with the host-written lead-in.

#include "legacy/scsi/Dev_IMS521.h"
#include "legacy/scsi/HostLeadIn.h"

class Dev_RO1420 : public Dev_PhilipsRecorder {
public:
    // Raw blocks per write command: longer calls are sent in pieces of this many.
    static constexpr int kMaxRawBlocks = 27;

    explicit Dev_RO1420(ScsiManager& manager) : Dev_PhilipsRecorder(manager) {}

    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override { return 1; }
    // Vendor D8h; a recovered error counts as success.
    int ReadAudio(int32_t lba, int count) override;
    int32_t RemainingBlocks() override;
    bool CanCloseTray() override { return false; }
    int GetConfig(int reserved, WriteConfig& config) override;
    // With flag set the disc kind page (21h) follows the speed page (31h).
    int SetConfig(const WriteConfig& config, int flag) override;
    int32_t FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) override {
        return firstWritableAddress(kind, dataMode, third, fourth);
    }
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    // WRITE(6) at the drive's position, samples swapped.
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int track) override;
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

    bool ReadLeadLengths(int32_t& leadIn, int32_t& leadOut);

private:
    int32_t leadOut_ = 0;
};
