#pragma once
// The Yamaha CDR400 family of SCSI recorders: track at once by the write parameters page
// (MODE SELECT(6) over the sensed page 05h), WRITE(12), and disc at once by a cue sheet after
// which the drive writes the first pregap itself. Speed, free space, track reservation and the
// lead-in gap are the CW-7502's.

#include <atomic>

#include "legacy/scsi/Dev_Panasonic7502.h"

// Yamaha CDR400 (also the base of the 200, 4260 and 4416).
class Dev_Yamaha400 : public Dev_Panasonic7502 {
public:
    explicit Dev_Yamaha400(ScsiManager& manager) : Dev_Yamaha400(manager, 4) {}

    // The test-write flag of the last disc-at-once preparation, shared by all devices.
    static bool testWriteFlag() { return testWrite_.load(); }

    int ReadAudio(int32_t lba, int count) override { return readCd(lba, count, 0x00); }
    // Seventh character of the product a lower-case "t": a tray the drive can pull in.
    bool CanCloseTray() override;
    int OpenTray() override { return startStop(0x02); }
    int CloseTray() override { return startStop(0x03); }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    // The session table is filled for every drive of the family; byte 2 asks for sessions.
    int ReadTocCache(uint8_t format, uint8_t number) override {
        return readTocCopy(format, number, format == 0x40 ? 1 : 0, true);
    }
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int keepOpen) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;
    // Write parameters for session at once, the cue sheet, and the first pregap started with a
    // WRITE(12) of 150 blocks that the drive fills itself. A refused start is reported.
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;

    // The cue sheet of a session at once (block addresses in the layout, absolute times out).
    // The first track's index 0 has the forms the drive fills itself (14h, 24h, 01h) unless the
    // host writes that pregap.
    // Without firstIndexZeroAlways the first track gets its index 0 only with a pregap.
    static std::vector<CueEntry> yamahaCueSheet(const DiscLayout& layout,
                                                bool hostWritesFirstPregap = false,
                                                bool firstIndexZeroAlways = true);

protected:
    Dev_Yamaha400(ScsiManager& manager, int16_t factor) : Dev_Panasonic7502(manager) {
        factor_ = factor;
    }
    int startStop(uint8_t action);
    // Whether Fixation leaves a test-written disc open.
    virtual bool skipsCloseWhenTesting() const { return true; }
    // The sensed page 05h with the header and block descriptor made ready for MODE SELECT(6).
    void prepareSelect(uint8_t* data, bool testWrite, bool underrun);
    int modeSelect6(uint8_t length);
    // The sensed list of GetConfig made ready for the track: header, write type, and by the
    // track the block length (otherLength for data modes without their own), page bytes 3-4,
    // the session format and the multi-session bits.
    void prepareTrack(uint8_t* data, const WriteConfig& config, int trackMode, int dataType,
                      int sessionFlag, int keepOpen, uint32_t otherLength);
    // READ CD of audio blocks with the byte 9; a recovered error counts as success.
    int readCd(int32_t lba, int count, uint8_t byte9);

    int16_t factor_ = 4;
    static std::atomic<bool> testWrite_;
};

// Yamaha CDR200: 1x and 2x, and Fixation always closes the session.
class Dev_Yamaha200 : public Dev_Yamaha400 {
public:
    explicit Dev_Yamaha200(ScsiManager& manager) : Dev_Yamaha400(manager, 2) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2}); }

protected:
    bool skipsCloseWhenTesting() const override { return false; }
};

// Yamaha CDR4260: blanks rewritable discs (disc, session, first track).
class Dev_Yamaha4260 : public Dev_Yamaha400 {
public:
    explicit Dev_Yamaha4260(ScsiManager& manager) : Dev_Yamaha400(manager) {}

    bool CanCloseTray() override { return true; }
    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, false); }
    bool BlankTrack() override;
};

// Yamaha CDR4416: audio with the C2 error flags' bit set in READ CD, and a disc-at-once end
// that waits for the disc status to change.
class Dev_Yamaha4416 : public Dev_Yamaha4260 {
public:
    // How long EndDAO polls READ DISC INFORMATION for a finished disc at most.
    static constexpr std::chrono::seconds kFinishLimit{30 * 60};

    explicit Dev_Yamaha4416(ScsiManager& manager) : Dev_Yamaha4260(manager) {}

    int ReadAudio(int32_t lba, int count) override { return readCd(lba, count, 0x10); }
    bool EndDAO(DiscLayout& layout) override;
};
