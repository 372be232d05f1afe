#pragma once
// ATAPI recorders that write through the write parameters page (05h) read back from the
// drive and a cue sheet: the Yamaha CRW4001 family and the Delta / HP 3100 family.

#include "legacy/scsi/Dev_ATAPI.h"
#include "legacy/scsi/Dev_Panasonic7502.h"

// Base of both families: the sensed page 05h as a MODE SELECT(10) list.
class Dev_AtapiPageRecorder : public Dev_ATAPIRecorder {
public:
    explicit Dev_AtapiPageRecorder(ScsiManager& manager) : Dev_ATAPIRecorder(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    bool SupportsDAOSubchannel() override { return true; }
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

protected:
    // 8 zero bytes and the first pageBytes bytes of the sensed page 05h in the transfer
    // buffer; the page (at offset 8), or null without one.
    uint8_t* sensedPageList(uint32_t pageBytes);
    // MODE SELECT(10) of the list (12-byte packet unless tenByte).
    int selectList(uint32_t length, bool tenByte = false);
    // SEND CUE SHEET of the entries; the status.
    int sendCueSheet(const std::vector<CueEntry>& sheet);
    // WRITE(12) without data that starts the first pregap the drive generates.
    int startPregap(int32_t lba, uint32_t blocks);
    int synchronizeCache();
};

// Yamaha CRW4001-class ATAPI drives (CRW2260 and CRW4001 here).
class Dev_Yamaha401 : public Dev_AtapiPageRecorder {
public:
    explicit Dev_Yamaha401(ScsiManager& manager) : Dev_AtapiPageRecorder(manager) {}

    bool CanCloseTray() override { return inquiryData()[16 + 6] == 't'; }
    bool CddaWithoutModeSwitch() override { return false; }
    int SetConfig(const WriteConfig& config, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int closeFlag) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;

    // The speed factor of a configuration's speed code for these drives.
    static int factorOfCode(int code);

protected:
    // The sensed page list with write type 1 and the configuration's test and underrun bits.
    uint8_t* trackAtOncePage(const WriteConfig& config);
};

class Dev_Yamaha4001 : public Dev_Yamaha401 {
public:
    explicit Dev_Yamaha4001(ScsiManager& manager) : Dev_Yamaha401(manager) {}

    bool CanCloseTray() override { return true; }
    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return false; }
};

// Delta ATAPI recorders: WRITE(10) in a 12-byte packet, pregaps only where the layout has
// them, a host-written postgap.
class Dev_Delta : public Dev_AtapiPageRecorder {
public:
    explicit Dev_Delta(ScsiManager& manager) : Dev_AtapiPageRecorder(manager) {}

    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    // 150 zero blocks after the last track, then SYNCHRONIZE CACHE.
    bool EndDAO(DiscLayout& layout) override;
};

// HP 3100: the sensed MODE SENSE(10) answer sent back with the session format, WRITE(10), and
// blanking.
class Dev_HP3100 : public Dev_Delta {
public:
    explicit Dev_HP3100(ScsiManager& manager) : Dev_Delta(manager) {}

    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, false); }
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
};
