#pragma once
// Plextor SCSI recorders (PX-R412C and the 8220): MMC track at once and disc at once like the
// CW-7502, with their own configuration pages (a block descriptor before page 05h), a cue
// sheet whose first pregap the host writes, and track reservation.

#include "legacy/scsi/Dev_Panasonic7502.h"

class Dev_Plextor412 : public Dev_Panasonic7502 {
public:
    explicit Dev_Plextor412(ScsiManager& manager) : Dev_Panasonic7502(manager) {}

    int ReadAudio(int32_t lba, int count) override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int nextSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    bool PrepareDAO(DiscLayout& layout, bool nextSession) override;
    bool EndDAO(DiscLayout& layout) override;

    int16_t currentSpeed() const { return speed_; }

protected:
    virtual const char* traceName() const { return "Dev_Plextor412"; }
    // The speed code of the current write speed factor.
    virtual int16_t speedCodeOf(int factor, int16_t current) const;
    // MODE SENSE(10) of the page into the transfer buffer; unit attention counts as success.
    int sensePage(uint8_t page, uint32_t allocation, bool twice);

    int16_t speed_ = 4;
};

class Dev_Plextor8220 : public Dev_Plextor412 {
public:
    explicit Dev_Plextor8220(ScsiManager& manager) : Dev_Plextor412(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4, 6, 8}); }
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return true; }
    bool CanBlankAlt() override { return false; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, false); }

protected:
    const char* traceName() const override { return "Dev_Plextor8220"; }
    int16_t speedCodeOf(int factor, int16_t current) const override;
};
