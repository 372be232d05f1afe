#pragma once
// The command channel of one addressed drive (host adapter, target, LUN).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scsi/PostedCommand.h"
#include "platform/scsi/ScsiCommand.h"

// Direction flags of a command: data from the device, data to the device (0: no data).
constexpr uint8_t kAspiDataIn = 8;
constexpr uint8_t kAspiDataOut = 16;

// One drive's channel. Commands wait for their end (execute) or run on the channel's own
// worker while the caller polls (executeNoWait, pollCommand); a second posted command waits
// until the first has ended. A drive answering BUSY is asked again after a pause, a bounded
// number of times. Every failure leaves the sense bytes, the OS error and a text. Used by one
// thread at a time (the device that owns it).
class ISCSIDeviceChannel {
public:
    virtual ~ISCSIDeviceChannel() = default;
    // The peripheral device type (0-31); -2 with "No Device at %i" when nothing answers at the
    // address; -1 with the system's reason when a drive is there but cannot be opened.
    virtual int getDeviceType() = 0;
    virtual int16_t getHostAdapter() const = 0;
    virtual int16_t getTarget() const = 0;
    virtual int16_t getLun() const = 0;
    virtual void getSense(uint8_t* sense32) const = 0;
    virtual void getOsError(int32_t* error) const = 0;
    // group 0, 1 or 2 (6, 10 or 12 CDB bytes); timeout in seconds (0: the opcode's default).
    virtual bool execute(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                         const uint8_t* cdb, uint32_t timeoutSeconds) = 0;
    virtual bool executeNoWait(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                               const uint8_t* cdb, uint32_t timeoutSeconds) = 0;
    // 0 done (or nothing posted), 1 still running, -1 failed.
    virtual int pollCommand() = 0;
    // Waits for a posted command to end; answers 1.
    virtual int abort() = 0;
    virtual int reset() = 0;
    virtual const std::string& getLastErrorText() const = 0;
    virtual std::unique_ptr<ISCSIDeviceChannel> clone() const = 0;
    // Keeps other programs away from the drive (see IScsiTransport::lockExclusive).
    virtual bool lockDrive(bool lock, std::string& problem) {
        (void)lock;
        (void)problem;
        return true;
    }
};

class CAspiChannel : public ISCSIDeviceChannel {
public:
    // A drive answering BUSY is asked this many times more, this long apart.
    static constexpr int kBusyRetries = 20;
    static constexpr int kBusyPauseMs = 250;

    CAspiChannel(int16_t adapter, int16_t index, int16_t target, int16_t lun);
    ~CAspiChannel() override;

    int getDeviceType() override;
    int16_t getHostAdapter() const override { return adapter_; }
    int16_t getTarget() const override { return target_; }
    int16_t getLun() const override { return lun_; }
    void getSense(uint8_t* sense32) const override;
    void getOsError(int32_t* error) const override { *error = osError_; }
    bool execute(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer, const uint8_t* cdb,
                 uint32_t timeoutSeconds) override;
    bool executeNoWait(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                       const uint8_t* cdb, uint32_t timeoutSeconds) override;
    int pollCommand() override;
    int abort() override;
    int reset() override;
    const std::string& getLastErrorText() const override { return errorText_; }
    std::unique_ptr<ISCSIDeviceChannel> clone() const override;
    bool lockDrive(bool lock, std::string& problem) override;

    // The manager's return value of the last command: 1 done, 4 failed, 229 busy.
    uint32_t lastReturn() const { return lastReturn_; }

private:
    bool makeRequest(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                     const uint8_t* cdb, uint32_t timeoutSeconds,
                     platform::scsi::ScsiRequest& request);
    bool finish(const platform::scsi::ScsiResult& result, bool ok);
    bool open();

    int16_t adapter_, index_, target_, lun_;
    std::shared_ptr<platform::scsi::IScsiTransport> transport_;
    std::string openProblem_;
    std::unique_ptr<platform::scsi::CPostedCommand> posted_;
    bool hasPosted_ = false;
    std::array<uint8_t, platform::scsi::kSenseLength> sense_{};
    int32_t osError_ = 0;
    uint32_t lastReturn_ = 0;
    std::string errorText_;
};
