#pragma once
// The recorders of the Philips CDD521/522 command set: E2h asks for the first writable address,
// E5h describes a track, E6h opens a track of a mode, E9h fixates, E7h loads and ejects. Audio
// goes to these drives with the bytes of every 16-bit sample swapped.

#include "legacy/scsi/HostLeadIn.h"
#include "legacy/scsi/ScsiDevice.h"

// IMS CDD521 (also the Kodak PCD 225).
class Dev_IMS521 : public ScsiDevice {
public:
    // Raw blocks per write command: longer calls are sent in pieces of this many.
    static constexpr int kMaxRawBlocks = 27;

    explicit Dev_IMS521(ScsiManager& manager) : ScsiDevice(manager) {}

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
    int SelectTrack(int track) override;
    int32_t FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) override;
    int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    int Write_1(int32_t lba, int count, bool last, int blockSize) override;
    int CloseTrack(int, int, int, int32_t, int, int) override;
    int Fixation(int wait, int second, int third, int track) override;

    int32_t firstAudioAddress() const { return firstAudio_; }

protected:
    int vendorLoad(uint8_t byte8);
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
