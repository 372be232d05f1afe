#pragma once

#include "vanto/core/String.h"

namespace BackupSync {

// A trace line of the backup syncer: an info line to the process log manager under the
// component "BackupSyncLib" and, followed by "\n", a line on the debugging channel.
void log(const vanto::String& text);

}  // namespace BackupSync
