#pragma once
// The transport handle each drive object owns: its channel through the host adapter list.

#include <cstdint>
#include <memory>
#include <string>

#include "legacy/scsi/AspiChannel.h"

// The channel to (adapter index, target, LUN 0), or none when the index is not in the
// manager's list ("Host not found." in the manager's text). Every operation answers for a
// missing channel. Owns the channel; one thread at a time.
class AspiCmd {
public:
    AspiCmd(int16_t adapterIndex, int16_t target);
    virtual ~AspiCmd();

    bool hasChannel() const { return channel_ != nullptr; }
    int getDeviceType();
    bool execute(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer, const uint8_t* cdb,
                 uint32_t timeoutSeconds);
    bool executeNoWait(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                       const uint8_t* cdb, uint32_t timeoutSeconds);
    void getSense(uint8_t* sense32) const;
    void getOsError(int32_t* error) const;
    int pollCommand();
    // Keeps other programs away from the drive while locked; the reason of a refusal in
    // problem.
    bool lockDrive(bool lock, std::string& problem);
    std::string getLastErrorText() const;
    uint8_t getLun() const { return 0; }

private:
    int16_t adapterIndex_;
    int16_t target_;
    std::unique_ptr<ISCSIDeviceChannel> channel_;
};
