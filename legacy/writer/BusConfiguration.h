#pragma once
// Services of the writer between its drivers and the drive layer: starting the drive layer
// once, questions about a host adapter, the transfer buffer size to use on it, and where the
// system shows a drive known by host adapter and target.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vanto::win32 {
class CRegistry;
}

// The transfer buffer of a drive object; no buffer size goes above it.
constexpr uint32_t kLargestBusBuffer = 310000;

// Lists the host adapters once per process (drive logging off); a failed start is tried again
// on the next call.
bool startLegacyDriveLayer(bool extendedDriveSearch);
// Forgets the start (tests that change the bus).
void resetLegacyDriveLayer();
// The adapter's identification (at most 16 characters); false when unknown.
bool getHostAdapterName(int16_t adapter, std::string& name);
// The adapter's largest transfer, at least 32000 bytes; 0 for an unknown adapter.
uint32_t getAdapterMaxTransferLength(int16_t adapter);
// The buffer size for the adapter and disc type: "CDMaxBufferSize" (types 0-2) or
// "DVDMaxBufferSize" of "SOFTWARE\quilmont\DRIVER2EXT\BUSDRIVERCONFIG" (user before machine),
// else from the adapter's largest transfer. Never above kLargestBusBuffer.
uint32_t getBusBufferSize(int16_t adapter, int32_t discType, vanto::win32::CRegistry* registry);
// The drive's device path ("/dev/sr0", or the name of a drive the program attached) copied
// into the buffer (at most size bytes, no terminator); answers the bytes copied, the path's
// length plus one without a buffer, 0 when no drive is there.
int getDriveLetter(int16_t adapter, int16_t target, char* buffer, size_t size);
