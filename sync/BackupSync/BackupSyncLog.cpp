/*
 * Writes each trace line to two places; only the debugging copy gets a line end.
 */
#include "sync/BackupSync/BackupSyncLog.h"

#include "vanto/data/Log.h"
#include "vanto/win32/DebugOutput.h"

namespace BackupSync {

void log(const vanto::String& text) {
    vanto::getLogManager()->info(vanto::String("BackupSyncLib"), text);
    vanto::win32::outputDebugString(text + "\n");
}

}  // namespace BackupSync
