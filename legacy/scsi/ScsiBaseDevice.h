#pragma once
// The root of every drive class: one drive's transport handle, its inquiry data and model id,
// and the command executor that turns every failure into a readable text.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "legacy/scsi/AspiCmd.h"
#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/DriveModel.h"

class ScsiManager;

// Command directions of ExecCommand.
enum ScsiDirection : int {
    scsiDataIn = 0,   // from the drive into the transfer buffer
    scsiDataOut = 1,  // from the transfer buffer to the drive
    scsiNoData = 2,
};

// One drive, opened by host adapter and target. Keeps the file interface of DC_File (its
// positioning and buffer slots stay those of the file); getName answers the drive's vendor and
// product, getLastErrorText the text of the last failed command.
//
// Every command goes through ExecCommand: status 0 after success, -1 after a failure with the
// sense bytes, the OS error and a text naming the sense key, the OS error, the opcode and the
// additional sense code and qualifier (also traced). Texts of the drive message file
// "MSG\SCSI.MSG" are empty when the file or the entry is missing. All command data passes
// through the transfer buffer (310000 bytes, owned unless a borrowed one was set; a borrowed
// buffer must outlive its use and is never freed here). Nothing throws. One thread at a time.
class ScsiBaseDevice : public DC_File {
public:
    static constexpr uint32_t kTransferBufferSize = 310000;
    static constexpr size_t kSenseSize = 32;
    static constexpr size_t kInquirySize = 44;
    static constexpr uint32_t kDefaultTimeout = 240;
    // The error text is a 256-byte field.
    static constexpr size_t kMaxErrorText = 255;
    // Pause between the tries of ExecCommandRetry, so that a drive becoming ready is not
    // asked thousands of times a second.
    static constexpr int kRetryPauseMs = 500;

    explicit ScsiBaseDevice(ScsiManager& manager);
    ~ScsiBaseDevice() override;

    // True when a device answers at the address and its inquiry succeeds; a failed Open leaves
    // the object ready for another.
    virtual bool Open(int16_t adapterIndex, int16_t target);

    // The DC_File slots the drive classes give their own meaning.
    std::string getLastErrorText() override;
    const std::string& fileName() const override;
    void SetNoWait() override;
    // Forgets a SetNoWait whose command was never sent.
    void ClearNoWait() { noWait_ = false; }
    // 0 the started command completed, 1 still running, -1 failed (text set).
    int PollCommand() override;

    // Takes the drive for this program alone, or gives it back. False with the reason as the
    // error text when another program holds it (or the drive is not open).
    bool lockExclusive(bool lock);

    virtual bool RezeroUnit();
    // A fixed probe of the disc state that also resets the write parameters page to track at
    // once: disc and track information, mode pages and the TOC's lead-out. True when every
    // checked command succeeded (the TOC's answer is not checked).
    bool testCD();
    virtual bool Inquiry();
    virtual int TestUnitReady();

    // Direction: scsiDataIn, scsiDataOut or scsiNoData. Returns the status (0 or -1).
    int ExecCommand(int cdbLength, const uint8_t* cdb, uint32_t dataLength, int direction);
    // The same with the data at the offset of the transfer buffer (offset + dataLength within
    // the buffer, else a failure before anything is sent).
    int ExecCommandAt(uint32_t offset, int cdbLength, const uint8_t* cdb, uint32_t dataLength,
                      int direction);
    int ExecCommandNoWait(int cdbLength, const uint8_t* cdb, uint32_t dataLength, int direction);
    // Repeats the command, with a pause, while the drive reports that it is becoming ready or
    // busy with an operation (ASC/ASCQ 04/01, 04/04-09, 21/00, 21/02, 24/00, 28/00), until the
    // opcode's time-out has passed since the first try.
    int ExecCommandRetry(int cdbLength, const uint8_t* cdb, uint32_t dataLength, int direction);

    const uint8_t* inquiryData() const { return inquiry_.data(); }
    uint8_t* senseBuffer() const { return sense_; }
    int32_t osError() const { return osError_; }
    int16_t adapterIndex() const { return adapterIndex_; }
    int16_t target() const { return target_; }
    int16_t status() const { return status_; }
    const std::string& errorText() const { return errorText_; }
    void setErrorText(const std::string& text);
    int modelId() const { return modelId_; }
    bool isOpenDevice() const { return open_; }
    uint8_t lastOpcode() const { return lastOpcode_; }

    uint32_t getTimeout(uint8_t opcode) const { return timeouts_[opcode]; }
    uint32_t setTimeout(uint8_t opcode, uint32_t seconds);
    void setAllTimeouts(uint32_t seconds);
    uint8_t* transferBuffer() const { return transfer_; }
    // Uses the given buffer (kTransferBufferSize bytes, borrowed) instead of the own one.
    void setTransferBuffer(uint8_t* buffer);
    void setSenseBuffer(uint8_t* buffer);
    uint32_t transferLength() const { return transferLength_; }
    void setTransferLength(uint32_t length) { transferLength_ = length; }
    // The error text becomes the "ERROR" entry of the key in the drive message file.
    void setErrorTextFromFile(const char* key);

    // Where the model's override comes from (default: the settings registry).
    void setModelOverride(DeviceOverride override) { override_ = std::move(override); }
    // The model id of the inquiry data held: the override, else the model table. With the
    // device-list flag set the model string goes to "devicelist_cdr.txt".
    int IdentifyModel();

    // Conversions of block addresses (block 0 is 00:02:00) and BCD numbers.
    static void lbaToMsf(int32_t lba, uint8_t& m, uint8_t& s, uint8_t& f);
    static int32_t msfToLba(uint8_t m, uint8_t s, uint8_t f);
    static int32_t bcdMsfToLba(uint8_t m, uint8_t s, uint8_t f);
    static int bcdToInt(uint8_t value);
    static uint8_t intToBcd(int value);
    // Sleeps on the drive layer's clock.
    static void sleepSeconds(int seconds);

    // The entry of the drive message file "MSG\SCSI.MSG" (empty when missing).
    static std::string driveMessage(const char* section, const char* key);
    // The text of the sense key (its low four bits).
    static const char* senseKeyText(uint8_t senseKey);

protected:
    int16_t status_ = 0;
    int modelId_ = kNoDriveModel;
    std::array<uint8_t, kInquirySize> inquiry_{};

private:
    // Sends the command (steps shared by the waiting and the posted form); false when no
    // handle or a wrong CDB length stopped it before the drive, with the status set.
    bool checkCommand(int cdbLength, int& group);
    uint8_t flagsOf(int direction) const;
    void setFailureText();

    bool open_ = false;
    bool deviceList_ = false;
    int32_t osError_ = 0;
    std::string errorText_;
    std::string name_;
    std::unique_ptr<uint8_t[]> ownSense_;
    uint8_t* sense_ = nullptr;
    std::array<uint8_t, 12> lastCdb_{};
    bool noWait_ = false;
    ScsiManager& manager_;
    int16_t adapterIndex_ = 0;
    int16_t target_ = 0;
    uint8_t lastOpcode_ = 0;
    std::unique_ptr<AspiCmd> handle_;
    std::array<uint32_t, 256> timeouts_{};
    std::unique_ptr<uint8_t[]> ownTransfer_;
    uint8_t* transfer_ = nullptr;
    uint32_t transferLength_ = 0;
    DeviceOverride override_;
};
