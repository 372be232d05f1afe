#pragma once
// The Matsushita CW-7502 and the MMC write commands it brought: disc and track information,
// the write parameters page, SEND CUE SHEET. Several later recorders reuse its free-space,
// session and speed forms.

#include "legacy/scsi/ScsiDevice.h"

// One cue sheet entry: CTL/ADR, TNO, INDEX, DATA FORM, SCMS, MIN, SEC, FRAME.
using CueEntry = std::array<uint8_t, 8>;
// Traces the cue sheet under the title: a header line and one line per entry with its time as
// a block address (times in BCD when bcd is set).
void traceCueSheet(const char* title, const std::vector<CueEntry>& entries, bool bcd);

class Dev_Panasonic7502 : public ScsiDevice {
public:
    explicit Dev_Panasonic7502(ScsiManager& manager) : ScsiDevice(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    // SET CD SPEED with factor x 177 (99: read FFFFh, write 708).
    bool SetSpeed(int factor) override;
    bool MapTracksToSessions(DiscLayout& layout) override;
    int ReadAudio(int32_t lba, int count) override { return readCdAudio(lba, count); }
    int32_t RemainingBlocks() override { return freeBlocksFromDiscInformation(); }
    bool CddaWithoutModeSwitch() override { return true; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int SelectTrack(int track) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int keepOpen) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;
    bool SupportsDAOSubchannel() override { return true; }
    // Write parameters for session at once, the cue sheet of the layout (block addresses), and
    // the first pregap written as zero blocks.
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

    // RESERVE TRACK of the blocks.
    virtual bool ReserveTrack(uint32_t blocks);
    // Raw write parameters (2368-byte blocks) and three single blocks just before the next
    // writable address; the track writer's next address becomes that address - 150.
    virtual bool WriteLeadInGap();

    // The cue sheet PrepareDAO sends for the layout.
    static std::vector<CueEntry> cueSheetOf(const DiscLayout& layout);
    int16_t speedFactor() const { return speedFactor_; }

protected:
    int readDiscInformation();
    int readTrackInformation(uint32_t track);
    int modeSelect10(uint32_t length);

private:
    int16_t speedFactor_ = 4;
};
