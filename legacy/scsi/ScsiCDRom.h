#pragma once
// The CD-ROM reader: the table of contents with pregaps and sessions, audio sectors by
// whichever read command the drive understands, and reading settings for drives with unusual
// TOC forms (found by trial and kept in "MSG\CDROM.MSG").

#include <cstdint>
#include <functional>
#include <string>

#include "legacy/scsi/ScsiCdDevice.h"

// A CD reader. The writer opens one on the address of every recorder, borrowing the
// recorder's transfer and sense buffers. A track chosen with selectTrack can be read like a
// file (rewind, seek, tell, readData, readNextBlocks). Answers of the drive are read only as
// far as they were transferred. One thread at a time; the cancel flag from any.
class ScsiCDRom : public ScsiCdDevice {
public:
    // Full TOC reads.
    static constexpr uint32_t kFullTocAllocation = 2000;
    static constexpr uint32_t kSessionTocAllocation = 8192;

    explicit ScsiCDRom(ScsiManager& manager);

    // The file-like reading of the selected track (block addresses, sizes in bytes).
    bool close() override;
    bool rewind() override;
    bool seekToEnd() override;
    bool seek(int64_t offset, int origin) override;
    int64_t tell() override;
    bool isOpen() const override { return track_ != 0; }
    uint32_t fileSize() override;
    uint32_t freeDiskSpace() override { return 700000000; }
    // Chooses the track the file-like operations read, with that block size.
    bool selectTrack(int track, int blockSize);

    bool Inquiry() override;
    int GetMaxSpeed() override { return 0; }
    // -1 and 0 leave the speed; SET CD SPEED, else the vendor speed pages.
    bool SetSpeed(int code) override;
    bool IsRecorder() override { return false; }
    bool CanReadCDDA() override { return audioCommand_ != 0; }
    bool SetBlockSize(int bytes) override;
    int ReadTocEntry(int track, int32_t& start, int32_t& length, bool& audio, bool& data) override;
    bool MapTracksToSessions(DiscLayout& layout) override;
    int ReadAudio(int32_t lba, int count) override;
    int32_t DefaultCapacity() override;

    virtual bool UseReadToc12() { return false; }
    virtual bool SaveDriveSettings();
    virtual bool DetectCDDA(int track);
    virtual int GetSubchannelMode() { return settings_.subchannel; }
    // The mode page in the transfer buffer; null when the drive has none.
    virtual uint8_t* GetModePage(uint8_t page);
    virtual bool GetBlockMode(int& blockSize, int& headerSize, int& discKind);
    virtual bool ReadToc(DiscLayout& layout, const ProgressCallback& progress, bool mapSessions);
    virtual bool PauseAudio();
    virtual bool SetVolume(uint8_t level);
    // count x 2352 bytes of audio by the CDDA setting; true on success.
    virtual bool ReadCDDA(int32_t lba, int count);
    // Reads bytes (whole blocks) of the selected track into the buffer.
    virtual bool readData(void* buffer, int32_t bytes);
    // Starts reading the next blocks; the transfer buffer holds them once PollCommand answers 0.
    virtual uint8_t* readNextBlocks(int32_t bytes);
    // Finds full-TOC settings under which the extents of tracks a and b are the expected ones.
    virtual bool CalibrateToc(const std::function<void(const std::string&)>& report, int trackA,
                              int32_t expectedA, int trackB, int32_t expectedB);

    struct Settings {
        uint8_t tocParm = 0;  // 0 format 0, 2 full TOC, 80h full TOC by CDB byte 9
        uint8_t subchannel = 0;
        uint8_t useDensity = 0;
        uint16_t correction = 2;
        uint16_t speed = 1;
        uint16_t audioProblems = 0;
        uint16_t tocPos1 = 0, tocValue1 = 0, tocPos2 = 0, tocValue2 = 0;
        uint16_t tocBcd = 0;
    };
    Settings& settings() { return settings_; }
    uint8_t GetCddaCommand() const { return audioCommand_; }
    void SetCddaCommand(uint8_t opcode) { audioCommand_ = opcode; }
    uint16_t GetAudioProblems() const { return settings_.audioProblems; }
    void SetAudioProblems(uint16_t value) { settings_.audioProblems = value; }
    uint16_t GetSpeedSetting() const { return settings_.speed; }
    void SetSpeedSetting(uint16_t value) { settings_.speed = value; }
    uint16_t GetCorrection() const { return settings_.correction; }
    void SetCorrection(uint16_t value) { settings_.correction = value; }
    uint8_t GetUseDensity() const { return settings_.useDensity; }
    void SetUseDensity(uint8_t value) { settings_.useDensity = value; }
    void setProgress(ProgressCallback progress) { progress_ = std::move(progress); }

private:
    bool sendFullToc(uint32_t allocation);
    bool fullTocTrack(int track, int32_t& start, int32_t& length, bool& audio);
    bool tryVendorSpeedPage(uint8_t page, int code);
    int32_t measurePregap(int32_t lba);
    // The blocks of a read at the position: count fitting the track, after zeroing.
    int blocksAvailable(int32_t bytes, uint8_t* zeroed);
    void reportPosition();

    Settings settings_;
    int16_t track_ = 0;
    int32_t position_ = 0;
    int32_t trackStart_ = 0;
    int32_t blockSize_ = 0;
    int32_t trackLength_ = 0;
    ProgressCallback progress_;
};
