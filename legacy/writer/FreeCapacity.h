#pragma once
// How many blocks can still be written on the medium in the drive: 2048-byte blocks (frames
// on CD), 0 when nothing can be written or nothing is known. Each medium family has its own
// source: the recorder class, the next track's free blocks, the lead-out in the disc
// information, or the track size of a random-access medium.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

int32_t getFreeBlocks(MediumDriver& medium);
