#pragma once
// The JVC and TEAC SCSI recorders. The host describes every track before writing it: SET LIMITS
// (B3h) fences the blocks that follow, vendor C2h sets the Q sub-code the drive records with
// them; at the end the host sends the lead-in TOC itself (C2h again) and closes with E3h.

#include <array>

#include "legacy/scsi/ScsiDevice.h"

// JVC XR-W2010. Base of the family: reading, addresses, limits, sub-codes, the lead-in TOC.
// Verifying goes through the common VerifyTrack, which reads the track back.
class Dev_JVC2010 : public ScsiDevice {
public:
    // Lead-in TOC: 3 bytes of 0, then 5-byte entries (Q byte, track in BCD, M, S, F in BCD).
    static constexpr size_t kTocBytes = 1000;
    // Track entries that fit beside A0h, A1h and A2h.
    static constexpr int kMaxTocTracks = static_cast<int>((kTocBytes - 3) / 5) - 3;
    // The drive needs this long after the last block of a track before it takes E1h.
    static constexpr int kCloseTrackSeconds = 470;

    explicit Dev_JVC2010(ScsiManager& manager);

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2}); }
    int GetMaxSpeed() override { return 2; }
    // Vendor D8h; a recovered error or ASC D7h counts as success.
    int ReadAudio(int32_t lba, int count) override { return readCdda(lba, count, false); }
    int32_t RemainingBlocks() override;
    int32_t DefaultCapacity() override;
    int GetLastSessionStart(int32_t& address) override;
    // Loads the disc (vendor E7h); a unit attention is ignored. 0.
    int CloseTray() override;
    bool WriteCapabilityA() override { return false; }
    bool CddaWithoutModeSwitch() override { return true; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int SelectTrack(int track) override;
    int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int a, int b, int track, int32_t nextAddress, int kind, int flag) override;
    int Fixation(int wait, int second, int keepOpen, int track) override;
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }
    void ResetWriteState() override;

    // SET LIMITS of nr blocks from lad; a refusal is recorded (sense key 7) and passed over.
    bool SetLimits(int32_t lad, int32_t nr);
    // The Q sub-code of the blocks that follow (p = 1: the pregap part).
    bool SetSubcode(int p, uint8_t qadr, int track, int index);
    // Vendor D8h of count blocks (2368 bytes each with the sub-channel, else 2352).
    int readCdda(int32_t lba, int count, bool withSubchannel);

    int32_t keptNextAddress() const { return keptNext_; }
    int trackCounter() const { return trackCounter_; }
    const uint8_t* leadInToc() const { return toc_.data(); }

protected:
    // The vendor mode page 3Fh (allocation bytes) into the transfer buffer; unit attention is
    // passed over.
    int senseVendorPage(uint8_t allocation);
    // The medium fields of the mode parameter header and the block length of the descriptor.
    static void readModeHeader(const uint8_t* data, WriteConfig& config);
    // Density byte of the block size (2336 differs between the models), or -1 to keep.
    virtual int densityOf(int blockSize, int discKind) const;
    // The write command with the control byte; logs when logged is set.
    int writeBlocks(int32_t lba, int count, bool continued, int blockSize, bool logged);
    // The TOC entry of slot (0-based) with the Q byte, number byte (BCD or pointer) and time.
    void putTocEntry(int slot, uint8_t q, uint8_t number, const Msf& time);
    // Limits, sub-codes and TOC entries of the layout's tracks; with leadOutLimits also the
    // lead-out's limits and sub-code. Sends the TOC.
    bool placeTracks(DiscLayout& layout, bool leadOutLimits);
    // The first pregap (150 blocks before address 0) as zero blocks.
    bool writeFirstPregap();
    // Sends the table of the entries (tracks + 3) with C2h.
    int sendLeadInToc(int entries);
    int vendorNoData(uint8_t opcode, uint8_t byte5 = 0);
    // The track count of the disc's TOC (0 for a blank disc).
    int tracksOnDisc();

    int32_t keptNext_ = 0;
    uint16_t trackCounter_ = 0;
    uint16_t pause_ = 2;
    int32_t limitEnd_ = 0;
    int32_t afterTrack_ = 0;
    std::array<uint8_t, kTocBytes> toc_{};
};

// JVC XR-R2626: the 28-byte configuration list with speed code 6 above 2x.
class Dev_JVC2020 : public Dev_JVC2010 {
public:
    explicit Dev_JVC2020(ScsiManager& manager) : Dev_JVC2010(manager) {}

    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override { return 6; }
    // START STOP UNIT (load); a unit attention is ignored. 0.
    int CloseTray() override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;

protected:
    int densityOf(int blockSize, int discKind) const override;
};

// JVC XR-W2042: as the 2020, and it blanks.
class Dev_JVC2042 : public Dev_JVC2020 {
public:
    explicit Dev_JVC2042(ScsiManager& manager) : Dev_JVC2020(manager) {}

    bool CanBlank() override { return true; }
    bool BlankDisc() override { return blankAndWait(0x00, true); }
};

// TEAC CD-R50S: page 3Fh of 107 bytes, a 19-byte configuration list, E1h without the wait.
class Dev_TEAC : public Dev_JVC2010 {
public:
    explicit Dev_TEAC(ScsiManager& manager) : Dev_JVC2010(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1, 2, 4}); }
    // START STOP UNIT (load); the status.
    int CloseTray() override;
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int a, int b, int track, int32_t nextAddress, int kind, int flag) override;

    // Vendor EDh with the fixed parameter block.
    bool SendVendorSequence();
};

// TEAC CD-R55S: two configuration selects, vendor ECh around the track, writes always marked
// continued, SYNCHRONIZE CACHE at the end of disc at once.
class Dev_TEAC55S : public Dev_TEAC {
public:
    explicit Dev_TEAC55S(ScsiManager& manager) : Dev_TEAC(manager) {}

    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int a, int b, int track, int32_t nextAddress, int kind, int flag) override;
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;

    // WRITE(10) marked continued unless last, without the limit-end rule.
    int WriteContinued(int32_t lba, int count, bool last, int blockSize);

private:
    void vendorEc();
};
