#pragma once
// What a drive can do when it reads a medium, and what its tray can do: probed from the
// drive's features and capabilities page, replaced by the configuration's "Caps_..." numbers
// where they are set.

#include <array>
#include <cstdint>
#include <vector>

#include "legacy/writer/DeviceFactory.h"

struct DriveReadCaps {
    // One of the offered lists (read speeds in X), or null.
    const std::vector<uint32_t>* readSpeedList = nullptr;
    int32_t maxReadSpeed = 0;
    uint8_t trayOperations = 0;
    uint8_t canReadAudio = 0;
    uint8_t canReadCdText = 0;
    uint8_t canReadSubChannel = 0;
    uint8_t audioStreamAccurate = 0;
    int32_t jitterCorrectionOverlap = 0;
    uint8_t canRead = 0;
    double maxReadSpeedValue = 0;
    double maxReadSpeedSetting = 0;
    double kbsPerX = 0;
    // The caller's; bit 0 of byte 0 asks for the medium's fastest speed when nothing else
    // gives one.
    std::array<uint8_t, 4> callerFlags{};
    int32_t maxTransferLength = 0;
};

struct TrayCaps {
    uint8_t canCloseTray = 0;
    uint8_t canEject = 0;
    int32_t loadingMechanism = 0;
};

// False when the drive tells nothing of its tray and no tray setting exists.
bool getTrayCaps(DeviceContext& ctx, TrayCaps& caps);
// Always true; the plain driver's table clears the whole record.
bool getReadCaps(MediumDriver& medium, DriveReadCaps& caps);
