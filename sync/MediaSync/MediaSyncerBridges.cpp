/*
 * Translates the scanner's and the operations' result codes into media sync results and passes
 * their progress calls on to a media sync listener. The listener's answer goes back unchanged, so
 * a false reaches the scanner or the running operation.
 */
#include "sync/MediaSync/MediaSyncerBridges.h"

namespace MediaSync {

// The scanner and the operations number their results differently, so the two mappings can't be
// exchanged: 4 is a missing source here but a full destination in mapRunResult.
std::int32_t mapScanResult(std::int32_t scanResult) {
    switch (scanResult) {
        case 1:
            return MediaSyncResult::NoFileComparer;
        case 2:
            return MediaSyncResult::NoFileInformationProvider;
        case 3:
            return MediaSyncResult::WrongOrInvalidConfiguration;
        case 4:
            return MediaSyncResult::SourceNotExists;
        case 5:
            return MediaSyncResult::FileOperationError;
        case 6:
            return MediaSyncResult::UserAbort;
        case 7:
            return MediaSyncResult::Unknown;
        case 8:
            return MediaSyncResult::MissingVolume;
        // Takes 0 and every code without a case, so a new failure code needs its own case or it
        // will count as success.
        default:
            return MediaSyncResult::Ok;
    }
}

std::int32_t mapRunResult(std::int32_t runResult) {
    switch (runResult) {
        case 1:
            return MediaSyncResult::FileOperationError;
        case 2:
            return MediaSyncResult::UserAbort;
        case 3:
            return MediaSyncResult::SourceNotExists;
        case 4:
            return MediaSyncResult::NotEnoughSpace;
        case 5:
            return MediaSyncResult::MissingVolume;
        default:
            return MediaSyncResult::Ok;
    }
}

CScanFolderToMediaSyncerProgressBridge::CScanFolderToMediaSyncerProgressBridge(
    IMediaSyncerProgressListener* listener)
    : m_listener(listener) {}

bool CScanFolderToMediaSyncerProgressBridge::onStartScan(vanto::String uriText) {
    return m_listener->onOperationStart(-1, -1, kScanEntryKind, uriText, vanto::String(""));
}

bool CScanFolderToMediaSyncerProgressBridge::onEndScan(vanto::String uriText, std::int32_t result) {
    return m_listener->onOperationEnd(-1, -1, mapScanResult(result));
}

CSyncOperationToMediaSyncerProgressBridge::CSyncOperationToMediaSyncerProgressBridge(
    IMediaSyncerProgressListener* listener)
    : m_listener(listener) {}

bool CSyncOperationToMediaSyncerProgressBridge::onProgress(std::int64_t done, std::int64_t total) {
    return m_listener->onOperationProgress(done, total);
}

}  // namespace MediaSync
