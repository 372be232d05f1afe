#pragma once
// What a drive can do with a medium at random: read, write, verify, write and verify, and
// whether it must flush between writing and reading; the largest transfer per command; and
// the exclusive use of the drive around a sequence of commands. The configuration of the
// medium driver ("Caps_..." numbers, "MaxTransferLength") overrides what the drive says.

#include <array>
#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

// Bytes 0-4: read, write, verify, write and verify, flush after write before read (each 0
// or 1); bytes 5-7 zero.
using AccessCaps = std::array<uint8_t, 8>;

bool getAccessCaps(MediumDriver& medium, AccessCaps& caps);
// A number of a configuration store, integer or real; false when the store lacks it.
bool configNumber(vorx::IProperties* store, const char* name, double& out);
// Bytes per command: the stored "MaxTransferLength", else the host adapter's buffer for the
// medium's class limited by "Caps_MaxTransferLength", and never more than the drive object's
// transfer buffer. The first answer is stored in the medium's configuration.
uint32_t getMaxTransferLength(MediumDriver& medium);
// Takes the drive for this program alone (lock) or gives it back. A transport without a way
// to keep others out answers true; a drive another program holds fails, with the reason
// posted as a "MESSAGE".
bool lockDrive(DriverContext& ctx, bool lock);
