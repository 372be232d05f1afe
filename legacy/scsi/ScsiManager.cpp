/*
 * Counts host adapters through the AspiManager singleton and keeps the count and the failure text.
 */
#include "legacy/scsi/ScsiManager.h"

#include "legacy/scsi/AspiManager.h"

ScsiManager theScsiManager;

ScsiManager::ScsiManager() {
    AspiManager::instance();
}

ScsiManager::~ScsiManager() {
    AspiManager::instance().unloadLibrary();
}

bool ScsiManager::countHostAdapters(bool extendedDriveSearch) {
    AspiManager& list = AspiManager::instance();
    if (!list.initialise(extendedDriveSearch)) {
        // Returns before the count is touched, so hostAdapterCount() keeps its earlier value after
        // a failed initialise.
        lastErrorText_ = list.getErrorText().substr(0, kMaxErrorText);
        return false;
    }
    hostAdapterCount_ = list.getAdapterCount();
    if (hostAdapterCount_ != 0) {
        return true;
    }
    lastErrorText_ = "No Host Adapter found";
    return false;
}
