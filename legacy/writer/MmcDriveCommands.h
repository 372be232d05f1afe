#pragma once
// The medium operations that each send one or two plain commands: the read speed, audio play,
// stop and pause, verifying written blocks and ending the writing with a cache flush. Every
// refused command posts the SCSI error report as a "MESSAGE" and the operation answers false.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

// The read speed in factors of the medium's 1x rate, 0 for the fastest. DVD, BD and HD DVD
// fall back on SET STREAMING with the drive's nearest performance when SET CD SPEED is
// refused.
bool setReadSpeed(MediumDriver& medium, uint32_t factor);
bool playAudio(MediumDriver& medium, uint32_t startBlock, uint32_t blockCount);
bool stopAudio(MediumDriver& medium);
bool pauseAudio(MediumDriver& medium, bool resume);
// VERIFY(10) of the blocks whose data waits in the transfer buffer.
bool verifyBlocks(MediumDriver& medium, uint32_t startBlock, uint32_t blockCount,
                  uint32_t blockSize);
// Flushes the drive's cache (messages 57 and 58 around it); false when the drive refused it.
bool fixate(MediumDriver& medium);
