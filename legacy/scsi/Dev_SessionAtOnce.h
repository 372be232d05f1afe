#pragma once
// SCSI recorders that speak SCSI-3 MMC: track at once by the write parameters page 05h, disc at
// once by a cue sheet (SEND CUE SHEET). One class holds the method; the four drive classes
// differ in their speed tables, where their write configuration lives and how the first pregap
// is written.

#include "legacy/scsi/Dev_Panasonic7502.h"
#include "legacy/scsi/ScsiDevice.h"

class Dev_SessionAtOnceRecorder : public ScsiDevice {
public:
    // What a drive class changes.
    struct Variant {
        const char* name;        // class name in trace lines
        const uint32_t* speeds;  // default speed list, zero-terminated
        // Speed code to factor: 0 Sanyo (1x asks 2x, others by the common conversion), 1 JVC
        // (unknown codes 255), 2 the stored-configuration drives (unknown codes the highest).
        int speedTable;
        bool storedConfig;       // the write configuration is kept in the object
        uint16_t kbPerFactor;    // kB/s per speed factor in SET CD SPEED
        bool firstPregapAtZero;  // the first pregap is written at -150 to -1
        bool hostWritesPregap;   // the host writes the first pregap's 150 blocks
        bool blanks;             // BLANK of disc and session
    };
    // The pauses of the disc-at-once preparation and of CloseTrack (stored configuration).
    static constexpr int kAfterPageSeconds = 3;
    static constexpr int kAfterCueSheetSeconds = 5;
    static constexpr int kCloseTrackSeconds = 10;

    Dev_SessionAtOnceRecorder(ScsiManager& manager, const Variant& variant);
    ~Dev_SessionAtOnceRecorder() override;

    const uint32_t* WriteSpeedList() override;
    // READ CD of user data; recovered errors and additional sense code D7h count as success.
    int ReadAudio(int32_t lba, int count) override;
    int32_t RemainingBlocks() override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return variant_.blanks; }
    bool CanBlankAlt() override { return false; }
    bool BlankDisc() override;
    bool BlankSession() override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int nextSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int track) override;
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool nextSession) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

    // The cue sheet PrepareDAO sends for the layout (block addresses in, times out).
    std::vector<CueEntry> cueSheetOf(const DiscLayout& layout) const;
    // The speed factor SET CD SPEED asks for the code (-1: the highest).
    int speedFactorOf(int16_t code) const;
    // The write configuration the stored-configuration drives hold.
    const WriteConfig& storedConfig() const { return stored_; }

private:
    int senseTen(uint8_t page, uint8_t bytes);
    int setSpeed(int16_t code);
    // Page 05h for track at once in the cleared list of the length.
    // (step names the operation in the JVC's trace lines).
    uint8_t* trackPage(uint32_t cleared, const WriteConfig& config, const char* step);
    int modeSelectTen(uint32_t length, bool lengthInByte7);
    int readTrackInformation();
    void readDiscInformationTwice();
    bool writeFirstPregap(const TrackRecord& first);

    const Variant& variant_;
    // The pause of the last SetConfig (the drive-asking classes).
    uint16_t pause_ = 0;
    WriteConfig stored_;
};

// Sanyo CRD-R800S and its relatives.
class Dev_SanyoR800 : public Dev_SessionAtOnceRecorder {
public:
    explicit Dev_SanyoR800(ScsiManager& manager);
};
// JVC XR-W2082: the first pregap at -150, speeds of 176 kB/s.
class Dev_JVC2082 : public Dev_SessionAtOnceRecorder {
public:
    explicit Dev_JVC2082(ScsiManager& manager);
};
// Matshita CW-7582: the configuration kept by the driver, the speed set before each track.
class Dev_Panasonic7582 : public Dev_SessionAtOnceRecorder {
public:
    explicit Dev_Panasonic7582(ScsiManager& manager);
};
// HP 9200: as the CW-7582, blanks, and the drive writes the first pregap itself.
class Dev_HP9200 : public Dev_SessionAtOnceRecorder {
public:
    explicit Dev_HP9200(ScsiManager& manager);
};
