#pragma once
// Reading and writing one mode page through a driver, and the drive's mechanism status and
// buffer fill. The SCSI-2 reader driver uses the 6-byte mode commands, every other driver the
// 10-byte ones. A failed command posts the SCSI error report as a "MESSAGE" (message 59).

#include <cstdint>

#include "legacy/writer/DriverContext.h"
#include "legacy/writer/EngineObjects.h"
#include "vorx/Interface.h"

// The page (page code with the page control in bits 6-7; subpage -1 for none) as a new mode
// page object; null after a failure, reported as message -51.
vorx::Ref<CModePage_Impl> getModePage(DriverContext& ctx, uint8_t pageByte, int subpage);
// Writes the page over the drive's current one: first with the medium type cleared, then
// keeping it. A unit attention after MODE SELECT counts as success; a refusal is reported as
// message -50.
bool setModePage(DriverContext& ctx, CModePage_Impl& page);
// MECHANISM STATUS into the caller's buffer (at most 7168 bytes); the SCSI-2 reader driver
// has none and fills the buffer with zeros.
bool getMechanismStatus(DriverContext& ctx, uint8_t* buffer, uint32_t length);
// READ BUFFER CAPACITY: the buffer's size and its free bytes (either may be null).
bool getBufferCapacity(DriverContext& ctx, uint32_t* bufferLength, uint32_t* freeLength);
// The free room of the drive's buffer in blocks of the size, between 1 and 131072 (0 when
// none), -1 after a failure. Mode 0 asks the drive to answer in blocks; with mode 1 a count
// in bytes is always divided by the block size. The first 12 bytes of the transfer buffer are
// kept.
int32_t getFreeBufferBlocks(DriverContext& ctx, uint32_t blockSize, int mode);
