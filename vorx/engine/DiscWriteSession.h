#pragma once
// The last recorded session of the disc in a drive as a session object: a project that
// continues the disc reads the earlier file system through it.

#include <cstdint>

#include "vorx/Manager.h"
#include "vorx/engine/Drive.h"

namespace vorx::engine {

// A recorded session of blocks [start, end) of the drive's disc of the type; its stream reads
// them through the drive (byte 0 at block start), taking the drive's lock for each read. One
// reference for the caller; the drive is kept.
ISession* createDiscSession(CEngineDrive* drive, int32_t discType, int64_t start, int64_t end);

}  // namespace vorx::engine
