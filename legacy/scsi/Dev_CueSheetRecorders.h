#pragma once
// ATAPI recorders that write a disc at once by the MMC method: write parameters page 05h with
// session at once, SEND CUE SHEET, then WRITE(12). One common class holds the method; each
// drive class states what it does differently.

#include "legacy/scsi/Dev_ATAPI.h"
#include "legacy/scsi/Dev_Panasonic7502.h"

class Dev_CueSheetRecorder : public Dev_ATAPIRecorder {
public:
    // What a drive class changes.
    struct Variant {
        const char* name;        // class name in trace lines
        const uint32_t* speeds;  // default speed list, zero-terminated
        bool productLetterTray;  // tray loading by inquiry byte 22 being 't'
        uint8_t pageFlags;       // MODE SELECT byte 1: 10h, or 12h with save pages
        bool sessionBits;        // WriteTrack sets or clears the multi-session bits
        bool traceWrites;        // Write_1 writes a trace line
        enum class Fixing { reselectAndWait, reselectNoWait, recorder, closeAndWait } fixation;
        bool leadInByTrack;     // lead-in CTL/ADR by the first track (else always 01h)
        bool rawFirstPregap;    // the host writes the first pregap (forms 11h/21h/00h)
        int pregapWriteBlocks;  // blocks per write of the first pregap (0: the drive's)
        bool traceAtStart;      // "<name> :: PrepareDAO" before anything else
        bool timedEndDao;       // EndDAO waits by the speed instead of syncing
        bool reapplySpeed;      // PrepareDAO sets the stored speed again
        // The drive generates the first pregap's form, yet the host writes its blocks with
        // posted commands.
        bool postedPregap = false;
        bool flushTwice = false;               // EndDAO: two cache flushes, no trace
        bool narrowSpeedTable = false;         // speed codes above 40 fall back to 6x
        bool audioFirstPregapControl = false;  // first pregap entry always CTL/ADR 01h
    };
    // Seconds PrepareDAO waits after the cue sheet.
    static constexpr std::chrono::seconds kCueSheetPause{5};

    Dev_CueSheetRecorder(ScsiManager& manager, const Variant& variant);

    const uint32_t* WriteSpeedList() override;
    bool CanCloseTray() override;
    bool CddaWithoutModeSwitch() override { return false; }
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool CanBlank() override { return true; }
    bool CanBlankAlt() override { return false; }
    bool BlankDisc() override;
    bool BlankSession() override;
    int WriteTrack(int trackMode, int dataType, int sessionFlag, int value4, int value5,
                   int32_t blocks, int32_t start, int continueFlag, int nextSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int Fixation(int wait, int second, int third, int fourth) override;
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool nextSession) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

    // The cue sheet of the layout (block addresses) as this class sends it.
    std::vector<CueEntry> cueSheetOf(const DiscLayout& layout) const;
    // The cue sheet of the layout as a drive class of the variant sends it.
    static std::vector<CueEntry> cueSheetOf(const DiscLayout& layout, const Variant& variant);
    int16_t speedFactor() const { return speedFactor_; }

protected:
    // The 60-byte write parameters list in the transfer buffer (256 bytes cleared first),
    // page length 32h.
    uint8_t* buildPage05(uint8_t writeType, const WriteConfig& config);
    int selectPage05(uint8_t byte1);
    // Waits for the posted command to end; false when it failed.
    bool finishPosted();

private:
    const Variant& variant_;
    int16_t speedFactor_ = 4;
};

class Dev_HP8100 : public Dev_CueSheetRecorder {
public:
    explicit Dev_HP8100(ScsiManager& manager);
};
class Dev_SonyCRX100 : public Dev_CueSheetRecorder {
public:
    explicit Dev_SonyCRX100(ScsiManager& manager);
};
class Dev_SonyCRX140E : public Dev_CueSheetRecorder {
public:
    explicit Dev_SonyCRX140E(ScsiManager& manager);
};
class Dev_MP7040A : public Dev_CueSheetRecorder {
public:
    explicit Dev_MP7040A(ScsiManager& manager);
};
class Dev_Phi_Pca460 : public Dev_CueSheetRecorder {
public:
    explicit Dev_Phi_Pca460(ScsiManager& manager);
};
class Dev_LG8042B : public Dev_CueSheetRecorder {
public:
    explicit Dev_LG8042B(ScsiManager& manager);
};
