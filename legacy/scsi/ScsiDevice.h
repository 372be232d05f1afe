#pragma once
// The recorder layer of the drive classes: speed, write configuration, track and disc-at-once
// writing, blanking, reading back and verifying tracks. Its own bodies are the generic forms
// for a SCSI-2 drive; the recorder classes replace what their drives do differently.

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "legacy/scsi/DriveModel.h"
#include "legacy/scsi/ScsiCdDevice.h"

class DC_File;

// The write configuration GetConfig reads and SetConfig takes; each class decides which
// fields it honours.
struct WriteConfig {
    int16_t speedCode = -1;  // -1 leaves the speed
    uint8_t testWrite = 0;
    uint16_t blockSize = 2048;
    uint8_t vendorMode = 0;
    uint8_t knownMedium = 0;
    uint8_t audioMedium = 0;
    uint8_t fullSizeDisc = 0;
    uint8_t mediumFlag = 0;
    int8_t discKind = 0;  // the data-mode word: 2 for mode-2 tracks
    // Class-specific bytes (the HP and Plasmon recorders use bytes 0 and 5).
    std::array<uint8_t, 13> extra{};
    uint16_t pauseSeconds = 2;
    uint8_t underrunProtection = 0;
};

// The track SelectTrack found.
struct SelectedTrack {
    uint8_t lead = 0;
    uint8_t lastTrack = 0;
    int32_t start = 0;
    int32_t length = 0;
    uint8_t control = 0;
    // 3 data, 15 audio (the MMC classes put the data mode 1 or 2 here).
    uint8_t mode = 0;
    uint32_t freeBlocks = 0;
    uint8_t extra[3] = {};
};

// Speed factor (multiple of 1x) to the configuration's speed code and back.
int SpeedFactorToCode(int factor);
int SpeedCodeToFactor(int code);
// The medium byte of a drive's configuration page: known medium (80h), audio medium (04h), the
// medium flag (40h) and the disc kind (low two bits, 2 and 3 counted as -2 and -1). Where the
// disc size is found differs by drive.
void setMediumFields(uint8_t medium, WriteConfig& config);
// Deletes every space of the text in place.
void removeSpaces(char* text);
// A message text of the installation with each printf conversion replaced by the next value
// (text, never read as a format: the file is outside data); "%%" gives "%".
std::string fillMessage(const std::string& format, std::initializer_list<std::string> values);

// A recorder (also the base of the ATAPI reader). The writer engine drives a track either
// from memory (BeginTrack, write for each run of blocks, EndTrack) or from a file
// (WriteTrackFromStream). Reads and verifies stop with "USER_BREAK" when the cancel flag is
// set. One thread drives a device at a time; the cancel flag may be set from another.
class ScsiDevice : public ScsiCdDevice {
public:
    // Streaming: the ring's slots, each holding one batch.
    static constexpr int kRingSlots = 30;
    static constexpr int kRingSlotBytes = 132000;
    // Blocks per write when streaming 2352-byte blocks and other sizes.
    static constexpr int kRawBatch = 23;
    static constexpr int kBatch = 27;
    // Longest wait for a drive to become ready after closing a session or blanking.
    static constexpr std::chrono::seconds kReadyWaitLimit{30 * 60};
    static constexpr std::chrono::seconds kBlankPoll{10};
    // Polls of READ SUB-CHANNEL while an audio pregap is measured.
    static constexpr int kSubchannelPolls = 2000;
    // The bytes of each TOC cache.
    static constexpr size_t kTocCacheSize = 804;

    explicit ScsiDevice(ScsiManager& manager);
    ~ScsiDevice() override;

    // The track writer's block output: whole blocks at the next address.
    bool write(const void* data, int32_t bytes) override;

    // Also reads the drive's audio read settings ("READER" of the drive message file).
    bool Inquiry() override;
    // By the "WriteSpeed" setting of the model (empty without one).
    const uint32_t* WriteSpeedList() override;
    int GetMaxSpeed() override { return 1; }
    bool SetSpeed(int factor) override;
    bool IsRecorder() override { return true; }
    int GetLastTrack() override;
    // READ(10); 2324-byte blocks are read as 2336 and compacted.
    int ReadBlocks(int32_t lba, int count, int blockSize) override;
    int ReadAudio(int32_t lba, int count) override;
    int32_t RemainingBlocks() override;
    int32_t DefaultCapacity() override { return 325000; }
    bool CanCloseTray() override { return true; }

    // Where the pregap of the next track begins before lba (offset out); always true.
    virtual bool ReadSubchannel(int32_t lba, int32_t& offset);
    virtual bool PlayAudio(int32_t lba, int length);
    virtual bool PauseAudio();
    virtual bool WriteCapabilityA() { return true; }
    virtual bool CddaWithoutModeSwitch() { return false; }
    // 0 or the status of a failure.
    virtual int GetConfig(int reserved, WriteConfig& config);
    virtual int SetConfig(const WriteConfig& config, int reserved);
    virtual bool CanBlank() { return false; }
    virtual bool CanBlankAlt() { return CanBlank(); }
    virtual bool BlankDisc();
    virtual bool BlankSession();
    virtual bool BlankTrack();
    // Fills the selected track; a blank disc clears it and answers 0. Returns the status.
    virtual int SelectTrack(int track);
    // READ TOC into the cache of the format (0, 40h, C0h); always 0.
    virtual int ReadTocCache(uint8_t format, uint8_t number);
    // Copies the track into the open file (audio as WAV); 0 or -1.
    virtual int ReadTrack(DC_File& file, int track, int blockSize);
    // -150 for a blank disc, -1 on failure.
    virtual int32_t FirstWriteAdress(int mode, int dataType, int32_t blocks, int reserved);
    virtual int WriteTrack(int trackMode, int dataType, int xaFlag, int value4, int value5,
                           int32_t blocks, int32_t start, int continueFlag, int multiSession);
    virtual int WriteTrackFromStream(DC_File& stream, int xaFlag, int blockSize, int dataType,
                                     int value4, int value5, int flags,
                                     const ProgressCallback& progress);
    virtual bool VerifyTrack(DC_File& file, int track, int blockSize);
    virtual int Write_1(int32_t lba, int count, bool last, int blockSize);
    // Ends the track (the recorder classes synchronise the drive's cache); 0 or -1.
    virtual int CloseTrack(int a, int b, int track, int32_t nextAddress, int kind, int flag);
    virtual int Fixation(int wait, int second, int keepOpen, int track);
    virtual bool BeginTrack(int32_t blocks, int xaFlag, int dataType, int value4, int value5,
                            int flags, ProgressCallback progress);
    virtual bool EndTrack(int xaFlag, int flags, bool audio);
    virtual bool WriteCapabilityB() { return false; }
    virtual bool SupportsDAOSubchannel() { return false; }
    virtual bool PrepareDAO(DiscLayout& layout, bool keepOpen);
    virtual bool EndDAO(DiscLayout& layout);
    virtual int DataBlockSize() { return 2048; }
    virtual int XaBlockSize() { return 2336; }
    virtual void EncodeSector(const TrackRecord& track, int32_t lba, uint8_t* sector);
    virtual void ResetWriteState() {}

    const SelectedTrack& selectedTrack() const { return selected_; }
    uint8_t readerSecondValue() const { return readerValue_; }
    const uint8_t* tocCache() const { return toc_.data(); }
    const uint8_t* sessionCache() const { return sessions_.data(); }
    int32_t blocksWritten() const { return written_; }
    int32_t nextAddress() const { return nextAddress_; }
    int32_t streamStart() const { return streamStart_; }
    // Where the speed list's setting comes from (default: the settings registry).
    void setSpeedSetting(DeviceOverride source) { speedSetting_ = std::move(source); }

protected:
    // The "MESSAGE" entry of the key with its conversions filled by the values in order.
    void setMessageText(const char* key, std::initializer_list<std::string> values);
    // "ERR_CW_NOT_SUPPORTED" from the "MESSAGE" section; status -1.
    bool notSupported();
    void setTrackWriting(int32_t total, int flags, ProgressCallback progress, int blockSize,
                         int32_t start);
    // The next address of the track writer (the recorder classes that place tracks).
    void setNextAddress(int32_t address) { nextAddress_ = address; }
    int trackFlags() const { return flags_; }
    int blockSize() const { return blockSize_; }
    bool usesAddressBeforeTrack() const;
    // Waits until TEST UNIT READY reports ready: first after `first`, then every `interval`.
    // A drive still not ready after kReadyWaitLimit ends the wait with a text naming it.
    bool waitUntilReady(std::chrono::seconds first, std::chrono::seconds interval,
                        const char* what);
    // The model's speed list from the settings, or the class's own when that is empty.
    const uint32_t* speedListOr(std::initializer_list<uint32_t> fallback);
    // The last possible lead-out less the next writable address; 0 for a closed disc or a
    // failure. With traceAnswer the disc information goes to the trace, a line a byte.
    int32_t freeBlocksFromDiscInformation(bool traceAnswer = false);
    // BLANK of the type started without waiting, then polled every kBlankPoll until done
    // (true), failed (false; with acceptZeroSense a failure without a sense code counts as
    // done) or kReadyWaitLimit passed.
    bool blankAndWait(uint8_t type, bool acceptZeroSense);
    // READ CD of count 2352-byte audio sectors; sense key 1 counts as success. The status.
    int readCdAudio(int32_t lba, int count);
    // The vendor audio read D8h of count 2352-byte sectors; sense key 1 counts as success. The
    // status.
    int readCddaD8(int32_t lba, int count);
    // READ TOC (byte 2 as given) into the copy of the format; with sessionTable a format-40h
    // answer becomes the table of 100 numbered sessions holding the last one. Always 0.
    // WRITE(10) of count blocks at lba from the transfer buffer, with retry. The status.
    int writeTen(int32_t lba, int count, int blockSize);
    int readTocCopy(uint8_t format, uint8_t number, uint8_t byte2, bool sessionTable);
    uint8_t* sessionCopy() { return sessions_.data(); }

    SelectedTrack selected_;

private:
    bool readTrackBlocks(bool audio, int32_t lba, int count, int blockSize);

    uint8_t readerValue_ = 0;
    std::vector<uint32_t> speeds_{0};
    DeviceOverride speedSetting_;
    int32_t total_ = 0;
    int32_t written_ = 0;
    int32_t nextAddress_ = 0;
    int flags_ = 0;
    ProgressCallback progress_;
    int blockSize_ = 2048;
    int32_t streamStart_ = 0;
    std::array<uint8_t, kTocCacheSize> toc_{};
    std::array<uint8_t, kTocCacheSize> sessions_{};
    std::array<uint8_t, kTocCacheSize> tocC0_{};
};
