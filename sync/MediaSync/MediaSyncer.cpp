/*
 * Plans a synchronisation with a folder scanner and then runs the planned operations one by one. A
 * successful scan writes the plan into the configuration's records before anything is run, so the
 * records are ahead of the disk until execution ends. Execution therefore puts back the record of
 * each operation that fails or is never reached. The last result ties the steps together: it
 * blocks a later step, ends the run loop and decides whether the remaining records are restored.
 */
#include "sync/MediaSync/MediaSyncer.h"

#include <exception>

#include "sync/FolderSync/FolderSyncScanner.h"
#include "sync/MediaSync/MediaSyncLog.h"
#include "sync/MediaSync/MediaSyncerBridges.h"
#include "sync/MediaSync/SyncConfiguration.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/Log.h"
#include "vanto/win32/DebugOutput.h"

namespace MediaSync {
namespace {

using FolderSync::ISyncOperation;
using vanto::IURI;
using vanto::P;
using vanto::String;
namespace Kind = FolderSync::SyncOperationType;

// The entries whose path has a segment beginning with a dot, and everything below a folder
// named Android that is not at the top of the source.
constexpr const char* kHiddenEntries = ".*/\\..+";
// At least one character must stand before "/Android/", so "/DCIM/Android/x" matches and
// "/Android/x" does not.
constexpr const char* kAndroidBelowTop = "^/?.+/Android/.*";

// The URI whose record an operation changes: a copy's destination, else its source.
P<IURI> recordUriOf(ISyncOperation& operation) {
    // Recording and restoring both choose the URI here; if they chose differently, a restore would
    // miss the record the scan had changed.
    return operation.getType() == Kind::Copy ? operation.getDestination() : operation.getSource();
}

// The error lines of a run that an exception ended: to the log under the empty component and
// to the debugging channel.
void logRunError(const String& logText, const String& debugText) {
    vanto::getLogManager()->error(String(""), logText);
    vanto::win32::outputDebugString(debugText + "\n");
}

}  // namespace

CMediaSyncer::CMediaSyncer(CSyncConfiguration* configuration) {
    log(String("Create CMediaSyncer"));
    m_configuration = configuration != nullptr ? P<CSyncConfiguration>(configuration)
                                               : vanto::newObject<CSyncConfiguration>();
    checkConfiguration();
}

CMediaSyncer::~CMediaSyncer() = default;

P<CSyncConfiguration> CMediaSyncer::getConfiguration() {
    return m_configuration;
}

std::int32_t CMediaSyncer::scan(bool stopOnError, IMediaSyncerProgressListener* listener) {
    const P<CScanFolderToMediaSyncerProgressBridge> bridge =
        listener != nullptr ? vanto::newObject<CScanFolderToMediaSyncerProgressBridge>(listener)
                            : nullptr;
    // The cast selects the scanner-listener overload, also for a null bridge. The local pointer
    // keeps the bridge alive until that scan returns.
    return scan(stopOnError,
                static_cast<FolderSync::IFolderSyncScannerProgressListener*>(bridge.get()));
}

P<FolderSync::ISyncOperationCursor> CMediaSyncer::getSyncOperations() {
    return m_operations;
}

std::int32_t CMediaSyncer::getLastResult() {
    return m_lastResult;
}

void CMediaSyncer::setTransferFileInformation(bool transfer) {
    // Takes effect at the next scan, because each scan sets up a new scanner; operations already
    // planned stay as they are.
    m_transferFileInformation = transfer;
}

void CMediaSyncer::setFileInformationProvider(FolderSync::CSyncFileInformationProvider* provider) {
    m_fileInformationProvider = provider;
}

void CMediaSyncer::checkConfiguration() {
    if (!m_configuration->checkValid()) {
        log(String("CMediaSyncer::checkConfiguration -> invalid config"));
        m_lastResult = MediaSyncResult::WrongOrInvalidConfiguration;
    }
}

void CMediaSyncer::resetCancelled() {
    if (m_lastResult == MediaSyncResult::UserAbort) {
        m_lastResult = MediaSyncResult::Ok;
    }
}

std::int32_t CMediaSyncer::scan(bool stopOnError,
                                FolderSync::IFolderSyncScannerProgressListener* listener) {
    log(String("CMediaSyncer::scan"));
    m_configuration->logCurrentSettings();
    resetCancelled();
    checkConfiguration();
    // An earlier cancel has just been cleared, but another failure is still here: after a 7 the
    // scan returns 7 without planning, even when the configuration is valid.
    if (m_lastResult != MediaSyncResult::Ok) {
        return m_lastResult;
    }
    log(String("CMediaSyncer::scan -> create Folder scanner"));
    const P<FolderSync::CFolderSyncScanner> scanner =
        vanto::newObject<FolderSync::CFolderSyncScanner>(m_configuration->getSourceFolder().get());
    if (!scanner) {
        m_lastResult = MediaSyncResult::NoSyncScanner;
        return m_lastResult;
    }
    log(String("CMediaSyncer::scan -> set profiles"));
    for (std::int32_t i = 0; i < m_configuration->getDestinationCount(); ++i) {
        // An empty profile slot is skipped.
        if (const P<ISyncDestinationConfiguration> profile = m_configuration->getDestination(i)) {
            scanner->addProfile(profile.get());
        }
    }
    scanner->setCreateEmptyFolders(m_configuration->getDoCreateEmptyFolders());
    scanner->setTransferFileInformation(m_transferFileInformation);
    if (m_fileInformationProvider) {
        scanner->setFileInformationProvider(m_fileInformationProvider.get());
    }
    scanner->addExclude(String(kHiddenEntries));
    scanner->addExclude(String(kAndroidBelowTop));

    m_lastResult = mapScanResult(scanner->scan(stopOnError, listener));
    m_operations = scanner->getSyncOperations();
    if (m_lastResult != MediaSyncResult::Ok) {
        return m_lastResult;
    }
    // recordScan uses the cursor unchecked, so a scan that reports success without one has to end
    // here.
    if (!m_operations) {
        m_lastResult = MediaSyncResult::NoSyncOperationCursor;
        return m_lastResult;
    }
    recordScan();
    // Recording has walked the cursor to its end; callers get it back standing before the first
    // operation.
    m_operations->reset();
    return MediaSyncResult::Ok;
}

void CMediaSyncer::recordScan() {
    // What earlier synchronisations recorded is the state this one's failures return to.
    m_configuration->acceptSyncedObjects();
    m_operations->reset();
    while (m_operations->moveNext()) {
        const P<ISyncOperation> operation = m_operations->getCurrent();
        if (!operation) {
            continue;
        }
        const std::int32_t kind = operation->getType();
        const P<IURI> uri = recordUriOf(*operation);
        if (!uri) {
            continue;
        }
        if (kind == Kind::CreateFolder || kind == Kind::Copy) {
            // The times go in as access, modified, created, unlike the created, access, modified
            // order of the operation's setTimes. An operation that was given no size is recorded
            // with -1.
            m_configuration->addSyncedObject(
                uri.get(), operation->getSize(), operation->getAccessTimeMicros(),
                operation->getModifiedTimeMicros(), operation->getCreatedTimeMicros());
        } else if (kind == Kind::DeleteFolder || kind == Kind::Delete) {
            m_configuration->removeSyncedObject(uri.get());
        }
    }
}

void CMediaSyncer::restoreRecords(ISyncOperation& operation) {
    // An operation without this URI was skipped by recordScan too, so there is nothing to put
    // back.
    if (const P<IURI> uri = recordUriOf(operation)) {
        m_configuration->restoreSyncedObject(uri.get());
    }
}

std::int32_t CMediaSyncer::executeSyncOperations(bool stopOnError,
                                                 IMediaSyncerProgressListener* listener) {
    log(String("CMediaSyncer::executeSyncOperations"));
    resetCancelled();
    if (m_lastResult != MediaSyncResult::Ok) {
        return m_lastResult;
    }
    if (!m_operations) {
        const std::int32_t scanned = scan(stopOnError, listener);
        // Returning here also keeps the code below from using a cursor that a failed scan may not
        // have left.
        if (scanned != MediaSyncResult::Ok) {
            m_lastResult = scanned;
            return scanned;
        }
    }
    const P<CSyncOperationToMediaSyncerProgressBridge> bridge =
        listener != nullptr ? vanto::newObject<CSyncOperationToMediaSyncerProgressBridge>(listener)
                            : nullptr;
    log(String("CMediaSyncer::executeSyncOperations -> start execute"));
    m_operations->reset();
    // Passed by reference so that its value survives an exception. If the third of five operations
    // throws, it is still 1 and the records of positions 2, 3 and 4 are restored; -1 means that
    // none was settled and all go back.
    std::int32_t settled = -1;
    try {
        if (vanto::getFileSystemManager()) {
            runOperations(stopOnError, listener, bridge.get(), settled);
        } else {
            m_lastResult = MediaSyncResult::FileOperationError;
        }
    } catch (const std::exception& error) {
        const char* what = error.what();
        const String text = what != nullptr && *what != '\0' ? String::fromUTF8Bytes(what)
                                                             : String("unknown std::exception");
        logRunError(text, text);
        m_lastResult = MediaSyncResult::FileOperationError;
    } catch (...) {
        logRunError(String("unknown"), String("unknown exception"));
        m_lastResult = MediaSyncResult::FileOperationError;
    }
    // The operations that did not run leave nothing in place: their records go back to what
    // they were before the scan, so that the next synchronisation does not take them for done.
    if (m_lastResult != MediaSyncResult::Ok) {
        const std::int32_t count = m_operations->getCount();
        // Goes by position and leaves the cursor where the run stopped. Failed operations up to
        // settled were already put back by runOperations.
        for (std::int32_t i = settled + 1; i < count; ++i) {
            if (const P<ISyncOperation> operation = m_operations->getAt(i)) {
                restoreRecords(*operation);
            }
        }
    }
    log(String("CMediaSyncer::executeSyncOperations -> end execute"));
    return m_lastResult;
}

void CMediaSyncer::runOperations(bool stopOnError, IMediaSyncerProgressListener* listener,
                                 FolderSync::ISyncOperationProgressListener* bridge,
                                 std::int32_t& settled) {
    const std::int32_t count = m_operations->getCount();
    while (m_lastResult == MediaSyncResult::Ok) {
        if (!m_operations->moveNext()) {
            break;
        }
        const std::int32_t index = m_operations->getPosition();
        const P<ISyncOperation> operation = m_operations->getCurrent();
        const std::int32_t kind = operation->getType();
        // Asked before the operation runs: on a refusal settled still names the previous position,
        // so the caller restores this one as well.
        if (listener != nullptr &&
            !listener->onOperationStart(index, count, kind, operation->getSourceText(),
                                        operation->getDestinationText())) {
            m_lastResult = MediaSyncResult::UserAbort;
            break;
        }
        const std::int32_t result = mapRunResult(operation->run(bridge));
        if (result != MediaSyncResult::Ok) {
            restoreRecords(*operation);
        }
        // Set before the listener is told, so that a refusal or an exception from it does not make
        // the caller undo the record of an operation that has succeeded.
        settled = index;
        if (listener != nullptr && !listener->onOperationEnd(index, count, result)) {
            m_lastResult = MediaSyncResult::UserAbort;
            break;
        }
        if (result == MediaSyncResult::UserAbort) {
            m_lastResult = MediaSyncResult::UserAbort;
            break;
        }
        // Without stopOnError a result of 7 leaves the last result at 0 and the loop goes on, so
        // only onOperationEnd reports that failure. Results 10 and 11 end the run whatever
        // stopOnError says.
        if ((result != MediaSyncResult::Ok && stopOnError) ||
            result == MediaSyncResult::MissingVolume || result == MediaSyncResult::NotEnoughSpace) {
            m_lastResult = result;
        }
    }
}

}  // namespace MediaSync
