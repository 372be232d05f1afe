#pragma once
// The Sony CDU920/924/926 recorders: the write parameters live in one vendor page list (MODE
// SENSE(6) of page 3Fh, 152 bytes); F5h opens a track, E1h writes by byte count at the
// drive's position, F0h closes the track and F1h fixates.

#include "legacy/scsi/ScsiDevice.h"

class Dev_Sony924 : public ScsiDevice {
public:
    // The vendor page list, both ways.
    static constexpr uint8_t kPageBytes = 152;
    // A capacity above this many blocks in page 22h is not taken as the disc's.
    static constexpr int32_t kLargestCapacity = 400000;

    explicit Dev_Sony924(ScsiManager& manager) : ScsiDevice(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    int GetMaxSpeed() override { return 6; }
    // Vendor D8h; a recovered error counts as success.
    int ReadAudio(int32_t lba, int count) override;
    // The capacity of page 22h less the next writable address.
    int32_t RemainingBlocks() override;
    bool CanCloseTray() override { return false; }
    // Unit attention is passed over. Extra bytes 1-4 hold the next writable address, 5-12 the
    // track fields of the page.
    int GetConfig(int reserved, WriteConfig& config) override;
    // With flag set the track number (extra byte 5) goes to the page; with it clear the
    // track's data form (extra bytes 11 and 12).
    int SetConfig(const WriteConfig& config, int flag) override;
    // The next writable address of the page.
    int32_t FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) override;
    // The track number (third) and the track's form go to the page, then F5h opens the track.
    int WriteTrack(int trackMode, int dataType, int track, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int track, int32_t, int, int) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;

    // F6h with the byte in byte 5; the status.
    int SendVendorByte(uint8_t value);

protected:
    // Byte 150 of the page for the speed code.
    virtual uint8_t speedByte(int16_t code) const;
    // The page as SetConfig sends it: the flag-clear fields and the header.
    virtual void putTrackForm(uint8_t* page, const WriteConfig& config) const;
    virtual void putHeader(uint8_t* page) const;
    int sensePage();
    // MODE SELECT(6) of the sensed page with the configuration put in.
    int selectPage(const WriteConfig& config, int flag);
    // Fills the page's track fields of the configuration for the track (WriteTrack's
    // configuration steps without the final select).
    void prepareTrackConfig(WriteConfig& config, int trackMode, int dataType, int track);
};

// Sony CDU926: fixed speeds up to 6x (code 6 asks for the highest) and its own header.
class Dev_Sony926 : public Dev_Sony924 {
public:
    explicit Dev_Sony926(ScsiManager& manager) : Dev_Sony924(manager) {}

    const uint32_t* WriteSpeedList() override;

protected:
    uint8_t speedByte(int16_t code) const override;
    void putTrackForm(uint8_t* page, const WriteConfig& config) const override;
    void putHeader(uint8_t* page) const override;
};
