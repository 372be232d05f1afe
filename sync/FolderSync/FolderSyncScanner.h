#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/FolderSync/DestinationFolder.h"
#include "sync/FolderSync/IFolderSyncScanner.h"
#include "sync/FolderSync/PlannedDestinations.h"
#include "vanto/core/Object.h"

namespace FolderSync {

// The scanner of one source root, a folder URI (ending in "/") or a file URI. One thread at a
// time; the listener is called on that thread. Each scan starts afresh, so one scanner can
// scan again.
//
// A folder's files are examined in the order its cursor gives them, then its subfolders,
// each completely before the next. Every CreateFolder comes before the Copy operations into
// that folder. When two source files map onto one destination (names that differ only in
// characters a local name cannot hold), the first is planned and the second is reported to
// the listener as failed (5), so that no copy overwrites another.
class CFolderSyncScanner : public vanto::CObject, public virtual IFolderSyncScanner {
public:
    // The source is cloned; without a provider the scanner makes a standard one.
    explicit CFolderSyncScanner(vanto::IURI* source,
                                CSyncFileInformationProvider* provider = nullptr);

    void setFileInformationProvider(CSyncFileInformationProvider* provider) override;
    void setTransferFileInformation(bool transfer) override;
    void addProfile(ISyncFileProfileDefinition* profile) override;
    const Profiles& getProfiles() override;
    void clearProfiles() override;
    void setCreateEmptyFolders(bool create) override;
    bool getCreateEmptyFolders() override;
    void addExclude(IFilePathRegEx* exclude) override;
    void addExclude(const vanto::String& regEx) override;
    const Excludes& getExcludes() override;
    void clearExcludes() override;
    vanto::P<ISyncOperationCursor> getSyncOperations() override;
    std::int32_t scan(bool stopOnError, IFolderSyncScannerProgressListener* listener) override;

protected:
    // One folder and everything below it; a relative folder lies below the source.
    std::int32_t scanFolderUri(vanto::IURI* folder, bool stopOnError,
                               IFolderSyncScannerProgressListener* listener);
    // One file.
    std::int32_t scanFileUri(vanto::IFileObject* file, bool stopOnError,
                             IFolderSyncScannerProgressListener* listener);

private:
    // The destinations of the files of one source folder, one per destination root.
    struct FolderWalk {
        vanto::P<vanto::IURI> sourceFolder;
        std::vector<CDestinationFolder> destinations;
        // The walk of the folder that listed this one, and this folder's decoded name there;
        // null at the top of the scan.
        FolderWalk* parent = nullptr;
        vanto::String name;
    };

    // One folder listed by the folder of the parent walk (null at the top).
    std::int32_t scanFolderUri(vanto::IURI* folder, FolderWalk* parent, bool stopOnError,
                               IFolderSyncScannerProgressListener* listener);
    // The walk's source folder mapped below the destination root d, made when first asked
    // for: from the parent walk's own mapping where that gives the same.
    CDestinationFolder& destinationFolderOf(FolderWalk& walk, vanto::IURI* d);

    // One file whose URI (a copy of its own) is known already, with the walk of its folder
    // (null for a single source file).
    std::int32_t scanFileUri(vanto::IFileObject* file, const vanto::P<vanto::IURI>& uri,
                             FolderWalk* walk, bool stopOnError,
                             IFolderSyncScannerProgressListener* listener);
    // The destination of a file below the destination root d.
    vanto::P<vanto::IURI> mapFile(vanto::IURI* file, vanto::IURI* d, FolderWalk* walk,
                                  CDestinationFolder*& folder);
    // Plans a CreateFolder for the destination folder unless it exists or it, or a folder
    // below it, is already planned. True when the folder is planned or there.
    bool ensureFolderOperation(vanto::IURI* destinationFolder, vanto::IURI* sourceFolder);
    bool isExcluded(const vanto::String& path);
    // After a failure: VolumeMissing when the source's volume is gone, SourceMissing when the
    // source is gone from a volume still counted, else Ok.
    std::int32_t sourceGone();
    bool isScheduled(const std::u16string& folderText) const;
    void clearScanState();
    // The listener's answer; cancels when it is false.
    bool startScan(IFolderSyncScannerProgressListener* listener, const vanto::String& text);
    bool endScan(IFolderSyncScannerProgressListener* listener, const vanto::String& text,
                 std::int32_t result);
    // Inside a catch block: traces the exception under the step's name and gives the step's
    // result for it.
    std::int32_t traceCaught(const char* step);
    // How a folder's or a file's step ends: a failed result is handed on (with stopOnError and
    // for a missing volume) or ignored while the scan's volume is still there, and the listener
    // is told the end. noVolume and ignored are the trace texts of those two ends.
    std::int32_t finishStep(const char* step, const char* noVolume, const char* ignored,
                            std::int32_t result, bool stopOnError,
                            IFolderSyncScannerProgressListener* listener,
                            const vanto::String& text);

    vanto::P<vanto::IURI> m_source;
    // The folder that destinations are mapped from: the source itself, or the folder of a
    // single source file (which then keeps its name below each destination).
    vanto::P<vanto::IURI> m_sourceRoot;
    vanto::P<CSyncFileInformationProvider> m_fileInformationProvider;
    bool m_createEmptyFolders = false;
    bool m_cancelled = false;
    Profiles m_profiles;
    Excludes m_excludes;
    // The destination folders planned by this scan, in order, with every text that begins
    // one of them up to a "/" (so that "planned, or a folder below it planned" is one lookup).
    std::vector<std::u16string> m_scheduledFolders;
    std::unordered_set<std::u16string> m_scheduledPrefixes;
    // Destination folders found to exist during this scan.
    std::unordered_set<std::u16string> m_existingFolders;
    // The destination file texts that sources of this scan were mapped onto.
    CPlannedDestinations m_plannedDestinations;
    vanto::P<ISyncOperationCursor> m_operations;
    vanto::String m_volumeId;
    bool m_transferFileInformation = false;
};

}  // namespace FolderSync
