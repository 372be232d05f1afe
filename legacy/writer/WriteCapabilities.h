#pragma once
// Which write modes, speeds and extras a drive offers for a medium: track at once, session
// at once, disc at once raw and with sub-channel, multisession, simulation, buffer-underrun
// protection and quick erase. Probed per medium family, then replaced field by field by the
// configuration's "Caps_Write..." and "Caps_Simulate..." numbers.

#include <array>
#include <cstdint>
#include <vector>

#include "legacy/writer/DeviceFactory.h"

struct DriveWriteCaps {
    std::vector<uint32_t> writeSpeedList;  // offered factors up to maxWriteSpeed
    int32_t maxWriteSpeed = 0;
    uint8_t burnProof = 0;
    uint8_t dao = 0;
    uint8_t daoSubChannel = 0;
    uint8_t sao = 0;
    uint8_t realSao = 0;
    uint8_t daoRaw = 0;
    uint8_t daoRawMultiSession = 0;
    uint8_t simulateRealSao = 0;
    uint8_t simulate = 0;
    uint8_t canWrite = 0;
    uint8_t tao = 0;
    uint8_t taoMultiSession = 0;
    double maxWriteSpeedValue = 0;
    double maxWriteSpeedReal = 0;
    std::vector<double> settingSpeedList;
    std::vector<double> valueSpeedList;
    uint8_t quickErase = 0;
    uint8_t daoMultiSession = 0;
    uint8_t simulateDao = 0;
    uint8_t mediumMarker = 0;
    // The caller's; bit 0 of byte 0 asks for the medium's fastest speed when nothing else
    // gives one.
    std::array<uint8_t, 4> callerFlags{};
    uint8_t readCompatibilityLayer0Size = 0;
    int32_t maxTransferLength = 0;
};

// Always true; the read tables and the plain driver's table clear the whole record.
bool getWriteCaps(MediumDriver& medium, DriveWriteCaps& caps);
