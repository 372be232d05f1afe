#pragma once

#include <cstdint>
#include <vector>

#include "sync/FolderSync/FilePathRegEx.h"
#include "sync/FolderSync/ISyncOperation.h"
#include "sync/FolderSync/SyncFileInformationProvider.h"
#include "sync/FolderSync/SyncFileProfile.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace FolderSync {

// The result of a scan, and of the scan of one folder or file.
namespace ScanResult {
enum : std::int32_t {
    // Scanned; ignored errors included.
    Ok = 0,
    NoComparer = 1,
    NoFileInformationProvider = 2,
    NoProfiles = 3,
    // The source root, a folder or a file is missing (or a folder URI was expected).
    SourceMissing = 4,
    // An error was raised, or a file has no destination of its own.
    Failed = 5,
    // A listener asked to stop.
    Cancelled = 6,
    // Something other than a std::exception was raised.
    UnexpectedError = 7,
    // The source volume is gone.
    VolumeMissing = 8,
};
}  // namespace ScanResult

// Sees every file and folder before and after it is examined; false asks to stop.
class IFolderSyncScannerProgressListener : public virtual vanto::IBase {
public:
    virtual bool onStartScan(vanto::String uriText) = 0;
    virtual bool onEndScan(vanto::String uriText, std::int32_t result) = 0;
};

// Plans the operations that bring the destination folders of its profiles up to date with a
// source root: a Copy for every source file whose destination copy is missing or older, and
// a CreateFolder for every destination folder such a copy needs (and, on request, for every
// source folder). It neither deletes nor runs anything.
class IFolderSyncScanner : public virtual vanto::IBase {
public:
    using Profiles = std::vector<vanto::P<ISyncFileProfileDefinition>>;
    using Excludes = std::vector<vanto::P<IFilePathRegEx>>;

    // Null installs a new standard provider with a CSyncFileComparer.
    virtual void setFileInformationProvider(CSyncFileInformationProvider* provider) = 0;
    // Copy the size and times of the sources into the operations.
    virtual void setTransferFileInformation(bool transfer) = 0;
    // Appended; tried in the order of adding, the first match decides. Null is ignored.
    virtual void addProfile(ISyncFileProfileDefinition* profile) = 0;
    virtual const Profiles& getProfiles() = 0;
    virtual void clearProfiles() = 0;
    // Also plan the destination counterpart of every source folder.
    virtual void setCreateEmptyFolders(bool create) = 0;
    virtual bool getCreateEmptyFolders() = 0;
    // Folder entries whose decoded path matches an exclude are skipped. Null is ignored.
    virtual void addExclude(IFilePathRegEx* exclude) = 0;
    // Ignored for a null or empty text; else a new CFilePathRegEx with options 0.
    virtual void addExclude(const vanto::String& regEx) = 0;
    virtual const Excludes& getExcludes() = 0;
    virtual void clearExcludes() = 0;
    // The operations of the last scan; null before the first.
    virtual vanto::P<ISyncOperationCursor> getSyncOperations() = 0;
    // Plans anew; the listener may be null. Returns a ScanResult.
    virtual std::int32_t scan(bool stopOnError, IFolderSyncScannerProgressListener* listener) = 0;
};

}  // namespace FolderSync
