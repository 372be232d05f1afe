#pragma once
// The Ricoh MP6200 recorders (SCSI and ATAPI): disc at once with the host-written lead-in,
// first pregap and lead-out.

#include "legacy/scsi/Dev_AtapiWriteParameters.h"
#include "legacy/scsi/Dev_Yamaha400.h"
#include "legacy/scsi/HostLeadIn.h"

// MP6200S: the Yamaha CDR400 family's track at once with its own configuration lists.
class Dev_MP6200S : public Dev_Yamaha400 {
public:
    explicit Dev_MP6200S(ScsiManager& manager) : Dev_Yamaha400(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2}); }
    // Vendor D8h; a recovered error counts as success.
    int ReadAudio(int32_t lba, int count) override;
    int32_t RemainingBlocks() override;
    bool CanCloseTray() override { return true; }
    bool CddaWithoutModeSwitch() override { return false; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, false); }
    bool BlankTrack() override;
    // The family's track parameters in the drive's own 64-byte list, page header as sensed.
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int keepOpen) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;

    int32_t leadOutBlocks() const { return leadOut_; }

private:
    int32_t leadOut_ = 0;
};

// MP6200A: the generic ATAPI recorder with the sensed page 05h and WRITE(10) at the drive's
// position.
class Dev_MP6200A : public Dev_AtapiPageRecorder {
public:
    explicit Dev_MP6200A(ScsiManager& manager) : Dev_AtapiPageRecorder(manager) {}

    bool CanCloseTray() override { return true; }
    bool CddaWithoutModeSwitch() override { return false; }
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, true); }
    // WRITE(10) without an address: the drive writes at its own position.
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;

    int32_t leadOutBlocks() const { return leadOut_; }

private:
    int32_t leadOut_ = 0;
};
