#include "legacy/scsi/AspiCmd.h"

#include "legacy/scsi/AspiManager.h"

AspiCmd::AspiCmd(int16_t adapterIndex, int16_t target)
    : adapterIndex_(adapterIndex), target_(target) {
    AspiManager& manager = AspiManager::instance();
    IHostAdapter* adapter = manager.adapter(adapterIndex);
    if (adapter == nullptr) {
        manager.setErrorText("Host not found.");
        return;
    }
    channel_ = adapter->createChannel(target);
}

AspiCmd::~AspiCmd() = default;

int AspiCmd::getDeviceType() {
    return channel_ ? channel_->getDeviceType() : -1;
}

bool AspiCmd::execute(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                      const uint8_t* cdb, uint32_t timeoutSeconds) {
    return channel_ && channel_->execute(group, flags, dataLength, buffer, cdb, timeoutSeconds);
}

bool AspiCmd::executeNoWait(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                            const uint8_t* cdb, uint32_t timeoutSeconds) {
    return channel_ &&
           channel_->executeNoWait(group, flags, dataLength, buffer, cdb, timeoutSeconds);
}

void AspiCmd::getSense(uint8_t* sense32) const {
    if (channel_) {
        channel_->getSense(sense32);
    }
}

void AspiCmd::getOsError(int32_t* error) const {
    if (channel_) {
        channel_->getOsError(error);
    }
}

bool AspiCmd::lockDrive(bool lock, std::string& problem) {
    if (!channel_) {
        problem = "Host not found.";
        return false;
    }
    return channel_->lockDrive(lock, problem);
}

int AspiCmd::pollCommand() {
    return channel_ ? channel_->pollCommand() : -1;
}

std::string AspiCmd::getLastErrorText() const {
    return channel_ ? channel_->getLastErrorText() : "No device attached.";
}
