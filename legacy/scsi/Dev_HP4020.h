#pragma once
// HP SureStore 4020 and 6020: IMS522 drives with the vendor page list of page 3Fh, the pause
// between tracks kept by the driver and, with the flag of SetConfig, the disc kind page 21h.

#include "legacy/scsi/Dev_IMS521.h"

class Dev_HP4020 : public Dev_IMS522 {
public:
    // MODE SENSE(10) of all pages: this many bytes.
    static constexpr uint32_t kPagesBytes = 509;

    explicit Dev_HP4020(ScsiManager& manager) : Dev_IMS522(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2}); }
    int GetMaxSpeed() override { return 2; }
    int GetConfig(int reserved, WriteConfig& config) override;
    // With flag set the list also carries page 21h (disc kind, audio medium, extra bytes).
    int SetConfig(const WriteConfig& config, int flag) override;

protected:
    // The sensed speed byte's offset and its speed code.
    virtual int speedOffset() const { return 106; }
    virtual int16_t speedCodeOf(uint8_t sensed) const;
    // Bytes 18 and 20 of the list for the speed code (sensed: the list as sensed).
    virtual void putSpeed(uint8_t* list, int16_t code) const;

    uint16_t pause_ = 2;
};

class Dev_HP6020 : public Dev_HP4020 {
public:
    explicit Dev_HP6020(ScsiManager& manager) : Dev_HP4020(manager) {}

    int GetMaxSpeed() override { return 6; }
    int OpenTray() override { return startStop(0x02); }
    int CloseTray() override { return startStop(0x03); }

protected:
    int speedOffset() const override { return 108; }
    int16_t speedCodeOf(uint8_t sensed) const override;
    void putSpeed(uint8_t* list, int16_t code) const override;

private:
    int startStop(uint8_t action);
};
