#pragma once
// SCSI CD recorders that write a disc at once from an MMC cue sheet and a track at once through
// the write parameters page, with 10-byte commands throughout. They read their configuration
// back from the drive's mode pages; one pair also keeps the last configuration it was given,
// which it reports when the drive does not answer.

#include "legacy/scsi/ScsiDevice.h"

class Dev_ScsiCueSheetRecorder : public ScsiDevice {
public:
    // What a drive class changes.
    struct Variant {
        const char* name;        // class name in trace lines
        const uint32_t* speeds;  // default speed list, zero-terminated
        bool storedSettings;     // keeps the configuration it was given
        // Speed factor of a speed code where a write sets the speed; null: the common rule.
        int (*writeFactor)(int speedCode);
    };
    // Pauses of the disc-at-once set-up and of the stored-settings cache flush.
    static constexpr int kAfterPageMs = 3000;
    static constexpr int kAfterSpeedMs = 5000;
    static constexpr int kAfterCueSheetMs = 5000;
    static constexpr int kAfterFlushMs = 10000;
    // Interval of the plain pair's wait for a closed session, and how long it waits at most: a
    // drive that never gets ready again must not hold the writer forever.
    static constexpr int kClosePollSeconds = 20;
    static constexpr int kCloseLimitSeconds = 30 * 60;

    Dev_ScsiCueSheetRecorder(ScsiManager& manager, const Variant& variant);

    const uint32_t* WriteSpeedList() override;
    bool SetSpeed(int factor) override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    bool PrepareDAO(DiscLayout& layout, bool multiSession) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int Fixation(int wait, int second, int closeArg, int trackNumber) override;
    // The cache flush after a track.
    int CloseTrack(int a, int b, int track, int32_t nextAddress, int kind, int flag) override;
    bool EndDAO(DiscLayout& layout) override;
    int32_t RemainingBlocks() override;
    int ReadAudio(int32_t lba, int count) override;
    bool CanBlank() override { return true; }
    bool CanBlankAlt() override { return false; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
    bool BlankSession() override { return blankAndWait(0x06, false); }
    bool SupportsDAOSubchannel() override { return true; }
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

    // The pause length the last configuration gave.
    uint16_t pauseLength() const { return pauseLength_; }

private:
    // The parameter list of MODE SELECT(10): cleared, header and page 05h.
    uint8_t* clearPage05(uint32_t cleared);
    int selectPage05();
    // SET CD SPEED, read speed as fast as possible, write speed of the factor.
    int setWriteSpeed(int factor);
    int writeFactorOf(int speedCode) const;
    // Twice READ DISC INFORMATION, the answers unused: the stored-settings drives need it
    // before their write parameters change.
    void touchDiscInformation();
    int modeSense10(uint8_t page, uint8_t allocation);
    void trace(const char* what, int value) const;

    const Variant& variant_;
    uint16_t pauseLength_ = 0;
    // The stored settings.
    uint8_t testWrite_ = 1;
    uint8_t speedCode_ = 2;
    uint32_t blockValue_ = 2048;
    uint32_t pause_ = 150;
    uint8_t underrun_ = 0;
};

#define TW_SCSI_CUE_SHEET_RECORDER(Name)           \
    class Name : public Dev_ScsiCueSheetRecorder { \
    public:                                        \
        explicit Name(ScsiManager& manager);       \
    };

TW_SCSI_CUE_SHEET_RECORDER(Dev_Plextor_PX_W1210S)
TW_SCSI_CUE_SHEET_RECORDER(Dev_Generic_CRD_BP4)
TW_SCSI_CUE_SHEET_RECORDER(Dev_Panasonic7585)
TW_SCSI_CUE_SHEET_RECORDER(Dev_Toshiba_SDR1002)

#undef TW_SCSI_CUE_SHEET_RECORDER

// The write speed field of SET CD SPEED: factor x 177 kB/s; a factor without a speed (0 or
// less) asks for the fastest, FFFFh.
uint16_t writeSpeedField(int factor);
