#pragma once
// The recorders of the Philips CDD521/522 command set: E2h asks for the first writable address,
// E5h describes a track, E6h opens a track of a mode, E9h fixates, E7h loads and ejects. Audio
// goes to these drives with the bytes of every 16-bit sample swapped.

#include "legacy/scsi/HostLeadIn.h"
#include "legacy/scsi/ScsiDevice.h"

// The vendor commands the family's classes share.
class Dev_PhilipsRecorder : public ScsiDevice {
public:
    explicit Dev_PhilipsRecorder(ScsiManager& manager) : ScsiDevice(manager) {}

protected:
    // E7h: byte 8 = 01h ejects, 00h loads.
    int vendorLoad(uint8_t byte8);
    // E5h: the drive's 19-byte track block becomes the selected track. A failure clears it
    // unless keepOnFailure is set. Returns the status.
    int selectTrackBlock(int track, bool keepOnFailure);
    // E2h with byte 2 = fourth, byte 3 = kind | data mode, byte 7 = third; -1 on failure.
    int32_t firstWritableAddress(int kind, int dataMode, int32_t third, int fourth);
    // E9h; with wait 1 TEST UNIT READY is polled every 20 s until the drive is ready.
    int fixate(int wait, int second, int third);
};

// IMS CDD521 (also the Kodak PCD 225).
class Dev_IMS521 : public Dev_PhilipsRecorder {
public:
    // Raw blocks per write command: longer calls are sent in pieces of this many.
    static constexpr int kMaxRawBlocks = 27;

    explicit Dev_IMS521(ScsiManager& manager) : Dev_PhilipsRecorder(manager) {}

    const uint32_t* WriteSpeedList() override { return speedListOr({1}); }
    int GetMaxSpeed() override { return 0; }
    // READ(10) of 2352-byte blocks, samples swapped to the host's order.
    int ReadAudio(int32_t lba, int count) override;
    int GetLastSessionStart(int32_t& address) override;
    bool CanCloseTray() override { return true; }
    int OpenTray() override { return vendorLoad(0x01); }
    int CloseTray() override { return vendorLoad(0x00); }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    int SelectTrack(int track) override { return selectTrackBlock(track, false); }
    // The session table is filled whatever the drive model.
    int ReadTocCache(uint8_t format, uint8_t number) override {
        return readTocCopy(format, number, 0, true);
    }
    int32_t FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int) override {
        return fixate(wait, second, third);
    }

    int32_t firstAudioAddress() const { return firstAudio_; }

protected:
    // MODE SENSE(10) of page 23h (24 bytes); unit attention passed over.
    int sensePage23();
    // The 24-byte page 23h list with the speed byte.
    int selectPage23(const WriteConfig& config, uint8_t speedByte);

    int32_t firstAudio_ = 0;
};

// IMS CDD522: 1x and 2x, and disc at once with the host-written lead-in.
class Dev_IMS522 : public Dev_IMS521 {
public:
    explicit Dev_IMS522(ScsiManager& manager) : Dev_IMS521(manager) {}

    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override { return 1; }
    int GetConfig(int reserved, WriteConfig& config) override;
    int SetConfig(const WriteConfig& config, int reserved) override;
    bool SupportsDAOSubchannel() override { return true; }
    bool PrepareDAO(DiscLayout& layout, bool keepOpen) override;
    bool EndDAO(DiscLayout& layout) override;
    int DataBlockSize() override { return 2352; }
    int XaBlockSize() override { return 2352; }

    bool ReadLeadLengths(int32_t& leadIn, int32_t& leadOut);
    int32_t leadOutBlocks() const { return leadOut_; }

private:
    int32_t leadOut_ = 0;
};
