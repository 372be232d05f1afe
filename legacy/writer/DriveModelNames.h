#pragma once
// Model names of the drive kinds the writer's device factory knows ("Device" property values
// -1 to 73), and the identification text a driver shows for a drive.

#include <cstdint>
#include <string>

// "" for kind -1, "DEFAULTDRV" for kinds without a class of their own (0, 6, 7, 8, 10) and
// for every kind outside -1 to 73.
const char* driveModelName(int32_t kind);

// The driver's name up to its first blank, then the model name, blank-padded (or cut) to 31
// characters.
std::string driveDisplayName(const std::string& driverName, int32_t kind);
