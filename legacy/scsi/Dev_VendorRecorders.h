#pragma once
// Early SCSI recorders with vendor command sets: the Yamaha CDR100/CDR102 and the Matsushita
// CW-7501 family.

#include "legacy/scsi/ScsiDevice.h"

// Yamaha CDR100: vendor mode page 31h-style configuration at bytes 71 and 75, vendor track
// commands, a BCD cue sheet for disc at once.
class Dev_Yamaha100 : public ScsiDevice {
public:
    // A write the drive answers "busy" (sense key 9) is sent again this often at most, this far
    // apart.
    static constexpr int kBusyWrites = 600;
    static constexpr int kBusyPauseMs = 100;

    explicit Dev_Yamaha100(ScsiManager& manager) : ScsiDevice(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    bool CanCloseTray() override { return false; }
    int ReadAudio(int32_t lba, int count) override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int SelectTrack(int track) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;
    bool WriteCapabilityB() override { return true; }
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;
};

// Matsushita CW-7501 family: vendor pages 20h/23h/24h, vendor track commands, WRITE(6) at
// the drive's own position; no disc at once.
class Dev_Panasonic : public ScsiDevice {
public:
    explicit Dev_Panasonic(ScsiManager& manager) : ScsiDevice(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2}); }
    int GetMaxSpeed() override { return 2; }
    int ReadAudio(int32_t lba, int count) override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;

private:
    // Vendor E9h: the drive's track state (12 bytes); the status.
    int trackState();
};
