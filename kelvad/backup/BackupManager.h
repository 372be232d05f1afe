#pragma once
// The project manager of the backup task (project type 15). It owns everything a backup run
// needs besides the pages: the backup project with its include and exclude rules, the options
// the options page chose (target, compression, password, split size), the project file, the
// size estimation thread, the archive writer chain and the part files, the part streams the
// disc-writing engine pulls, the run state the pages drive through events, the record of the
// finished backup and the reports of its own errors.
//
// Threads: the pages and the application call it on the GUI thread. The folder write
// (event 3) and a disc write read the archive on the status page's worker; from there the
// archive item cursor and the part streams call the callback, part and stream interfaces,
// which the manager forwards to the status page on that same thread. The size estimation
// runs on a thread of its own. The lock guards the estimate and the bytes delivered.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Project.h"
#include "kelvad/backup/ArchiveEncryption.h"
#include "kelvad/backup/BackupCallback.h"
#include "kelvad/backup/BackupPartManager.h"
#include "kelvad/backup/BackupReadStreamManager.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/BackupURIEnumControl.h"
#include "kelvad/backup/ReportProcess.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"

class CURIEnum2ArchiveItemCursor;
class IBackupManagerHost;
namespace vorx {
class IDrive;
}  // namespace vorx
namespace vanto {
class ISignal;
}  // namespace vanto
namespace zubarc {
class CArchivingStream;
class CEncryptingStream;
class CPartSetJournal;
class IArchiveItemCursor;
class ICompressor;
class IMultiPartStream;
class IBlockCipher;
class IHash;
class IKeyDeriver;
class IRandomDataGenerator;
}  // namespace zubarc

// 100-ns ticks since 1601-01-01 UTC; 0: not set.
using BackupTime = std::uint64_t;
BackupTime backupTimeNow();

// The run states of GetState.
enum BackupState : int {
    kBackupNoRun = 0,
    kBackupRunReset = 1,
    kBackupWritingDisc = 2,
    kBackupWritingFolder = 3,
    kBackupDiscPrepared = 4,
    kBackupSucceeded = 5,
    kBackupFailed = 6,
    kBackupStarted = 7,
    kBackupWaitingForEstimate = 8,
};

// The events of HandleEvent.
enum BackupEvent : int {
    kEventNewProject = 0,
    kEventResetRun = 1,
    kEventPrepareDisc = 2,
    kEventWriteFolder = 3,
    kEventPrepareDiscBackup = 4,
    kEventRecord = 5,
    kEventFail = 6,
    kEventStart = 7,
    kEventPrepareFolderBackup = 8,
};

// How the last run ended, for the status page's closing text.
enum class BackupResult {
    kNone,             // no run has ended since the last reset
    kSucceeded,        // every selected file archived
    kWithErrors,       // archived, but GetSkippedItems() names items left out
    kNothingArchived,  // the rules selected no file that could be archived: not a success
    kAborted,          // the user stopped the run
    kFailed,           // a part file or the archive could not be written
    kPasswordNeeded,   // an encrypted backup's password was used up by an earlier run
};

// The size-estimate record.
struct SBackupSizeEstimate {
    std::int64_t total = 0;  // bytes of all files the rules select
    bool finished = false;
    std::int64_t archived = 0;     // bytes of source data archived so far
    std::int64_t discsNeeded = 0;  // discs of the asked type still needed for the rest
};

// A project file type of the open and save dialogs.
struct SBackupFileType {
    std::u16string description;
    std::vector<std::u16string> extensions;  // each with its "."
};

class CBackupManager final : public IBackupCallback,
                             public IBackupReadStreamManager,
                             public IBackupPartManager {
public:
    static constexpr std::int32_t kProjectType = 15;
    static constexpr std::int64_t kMiB = 1048576;

    explicit CBackupManager(std::shared_ptr<IBackupManagerHost> host);
    ~CBackupManager() override;
    CBackupManager(const CBackupManager&) = delete;
    CBackupManager& operator=(const CBackupManager&) = delete;

    // ---- the callback the cursor asks; forwarded to the status page while it is set ----
    bool AcceptItem(const std::u16string& path) override;
    int OnItemError(const std::u16string& text) override;
    int OnFatalError(const std::u16string& text) override;
    bool IsAborted() override;
    void OnProgress(int part, double item, double partFraction, double overall) override;
    void OnIdle() override;

    // ---- project ----
    void SetFileName(const std::u16string& path);
    std::u16string GetFileName() const;
    // One entry: "Quilmont Backup Project Files", ".zbkprj".
    std::vector<SBackupFileType> GetFileTypes() const;
    // Reads the project file; false (the manager as it was) when it cannot be opened or read,
    // or its text is refused, or it holds no include/exclude list.
    bool LoadProject();
    // Writes the project file (by a temporary file renamed over it); false when it could not.
    bool SaveProject();
    // A reset project with the built-in exclusions, no file name, state 0.
    void NewProject();
    // The run reset, an empty project and rule list, no target, automatic split size, state 0.
    // The password is wiped as well.
    void ResetProject();
    vanto::P<bckprj::IProject> GetBackupProject() const { return m_project; }
    // The project's name, or the default backup name when it has none.
    std::u16string GetBackupName() const;

    // ---- state and events ----
    int GetState() const { return m_state.load(); }
    // The steps of one event; events not listed (such as 9) do nothing.
    void HandleEvent(int event);
    BackupResult GetResult() const { return m_result.load(); }
    // The URI texts of the items the last run left out because they could not be read (the
    // enumeration's and the cursor's), each once, in the order met.
    std::vector<std::string> GetSkippedItems() const;

    // ---- options ----
    // The status page while it is shown; null when none.
    void SetCallback(IBackupCallback* callback);
    void SetWriteToDisc(bool toDisc);
    bool IsWriteToDisc() const { return m_writeToDisc; }
    void SetCompression(bool compress) { m_compression = compress; }
    bool GetCompression() const { return m_compression; }
    // Kept only until the archive chain is built; never logged or stored. An empty text: no
    // encryption.
    void SetPassword(const std::u16string& password);
    // Whether the backup is to be encrypted (also once the password itself is wiped).
    bool HasPassword() const { return m_encrypt; }
    // The backup file of a folder target (folder, base name, extension); empty for discs.
    void SetTargetPath(const std::u16string& path) { m_targetPath = path; }
    std::u16string GetTargetPath() const { return m_targetPath; }
    // Bytes per part; 0 or less: automatic.
    void SetSplitSize(std::int64_t bytes) { m_splitSize = bytes; }
    std::int64_t GetSplitSize() const { return m_splitSize; }
    // The drive that became the current one; its disc's room caps the parts.
    void SetDestinationDrive(vorx::IDrive* drive);

    // ---- part files ----
    // part < 0: the wildcard of every part; 0 the single or first numbered name; n the
    // numbered name n + 1.
    std::u16string GetPartFileName(int part) const;
    void SplitTargetPath(std::u16string& folder, std::u16string& name,
                         std::u16string& extension) const;
    static std::u16string SanitizeFileName(const std::u16string& name);
    std::u16string GetDefaultBackupName(BackupTime time) const;
    // Whether a local path lies below the folder with a name that begins with the prefix and
    // ends with the suffix (empty texts match anything). Names count as they are spelled.
    static bool MatchesExclusion(std::u16string_view path, std::u16string_view folder,
                                 std::u16string_view prefix, std::u16string_view suffix);
    // The room of a disc a backup may fill: the free bytes, capped by the profile's test limit
    // in KiB when that is above 0.
    static std::int64_t CapDiscBudget(std::int64_t freeBytes, std::int32_t limitKiB);
    // The existing files of the backup set of the current target path: the single file and
    // every numbered part (what the overwrite question names). Sorted.
    std::vector<std::u16string> FindExistingParts() const;

    // ---- estimate ----
    void GetSizeEstimate(std::int32_t discType, SBackupSizeEstimate& out) const;
    std::int64_t GetEstimatedSize(bool* finished = nullptr) const;
    std::u16string GetEstimateText() const;

    // ---- rules (the project page, the rules tab, the exclusion dialogs) ----
    CBackupRules& GetRules() { return *m_rules; }
    vanto::P<bckprj::IIncExcListGenerator> GetRuleList() const { return m_ruleList; }
    int GetUserRuleInsertIndex() const { return m_rules->GetUserRuleInsertIndex(); }
    void RemoveRedundantRules(int index) { CBackupRules::RemoveRedundantRules(*m_ruleList, index); }
    std::string DescribeRule(const bckprj::IIncExcListRule& rule) const {
        return m_rules->DescribeRule(rule);
    }
    static int GetRuleKind(const bckprj::IIncExcListRule& rule) {
        return CBackupRules::GetRuleKind(rule);
    }
    static bool IsSimpleRule(const bckprj::IIncExcListRule& rule) {
        return CBackupRules::IsSimpleRule(rule);
    }
    vanto::P<bckprj::IIncExcListRule> CreateExtensionListRule() const {
        return m_rules->CreateExtensionListRule();
    }
    void RebuildBuiltInExclusions();

    // ---- the engine's project and creator of the disc being prepared ----
    vorx::Ref<vorx::IProject> GetEngineProject() const { return m_engineProject; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() const { return m_discImageCreator; }

    // ---- the part list the disc image's modifier reads ----
    void UpdateParts() override;
    std::u16string GetPartFolder(int) override { return u"/"; }
    std::u16string GetPartName(int part) override;
    vorx::Ref<vorx::IWeakReadStream> GetPartStream(int part) override;
    double GetPartWeight(int) override { return 1.0; }
    std::u16string GetPartReference(int part) override;
    void SetPartReference(int part, const std::u16string& reference) override;
    bool IsPartComplete(int part) override;
    int GetPartCount() override;

    // ---- what the part streams ask ----
    bool BeginNextPart(zubarc::CArchivingStream*& archiving,
                       zubarc::IMultiPartStream*& top) override;
    void AddBytesWritten(std::uint64_t count) override;
    void OnPartEnded() override;
    std::uint64_t GetBytesWritten() override;
    std::uint64_t GetBytesWrittenAtDiscStart() override { return m_bytesWrittenAtDiscStart; }
    std::uint64_t GetSourcePositionAtDiscStart() override { return m_sourcePositionAtDiscStart; }

    // The part size in force for this run (tests and the status page's texts).
    std::int64_t GetPartSize() const { return m_partSize; }
    std::int64_t GetDiscBudget() const { return m_discBudget; }
    std::int64_t GetPartCapacity() const { return m_partCapacity; }

    // The block size of the folder write.
    static constexpr std::int64_t kIoBufferSize = kMiB;
    // The part-file magic in front of every part.
    static constexpr std::string_view kPartMagic = "ZUBBACKUP";
    // Behind the hidden names the parts have while they are written.
    static constexpr std::u16string_view kTemporarySuffix = u".partial";

private:
    struct SPart {
        vorx::Ref<vorx::IWeakReadStream> stream;
        std::u16string fileName;
        std::u16string reference;
    };

    // The rules object over the current rule list, with this machine's folder table.
    void RebuildRulesObject();
    // Events.
    void ResetRun();
    void OnStart();
    void OnPrepareDisc();
    void OnWriteFolder();
    void OnPrepareDiscBackup();
    void OnPrepareFolderBackup();
    void OnRecord();
    void OnFail();
    bool PrepareDiscImageProject();
    void SetExclusionTexts();
    void RecordBackup();
    void SetState(int state) { m_state.store(state); }
    void BeginReportProcess(const char* process);
    void EndReportProcess();

    // Archive chain and parts.
    // False when the backup is to be encrypted but its password is gone (a second run of the
    // same options): the run must not fall back to an archive in the clear.
    bool CreateArchiveStreams();
    void DestroyArchiveStreams();
    void CreateReadStream();
    void ClearParts();
    bool WriteToFolder();
    // One part file under its temporary name; false when writing must stop.
    bool WritePart(int part);
    // path: the file written; shown: the name errors and questions give.
    int CreatePartFile(const std::u16string& path, const std::u16string& shown);
    bool WriteBlock(int handle, const std::uint8_t* data, std::size_t length,
                    const std::u16string& shown);
    bool AskRetry(const std::u16string& path);
    // The set's journal of publication (zubarc::CPartSetJournal).
    zubarc::CPartSetJournal SetJournal() const;
    // Completes a publication a killed run left, then removes the set's temporary files: 0, or
    // the errno with the file that failed (the temporaries then stay for the publication).
    int RemoveLeftovers(std::u16string& failed) const;
    // Makes the written parts the set: 0, or the errno with the file that failed.
    int PublishParts(std::u16string& failed);
    std::u16string TemporaryPartName(int part) const;
    void WipePassword();

    // Estimation.
    void StartSizeEstimation();
    void StopSizeEstimation();
    bool WaitForSizeEstimation();
    void EstimateSizes(vanto::P<bckprj::IURIEnum> enumeration);

    // Readable from any thread: the copy is 0 while no writer chain exists.
    std::int64_t ArchivedSourceBytes() const { return m_archivedSourceBytes.load(); }
    void ReportError(int code);
    void ReportFileError(int error, const std::u16string& path);
    std::int64_t ProfileKiB(const char16_t* section, const char16_t* key,
                            std::int32_t defaultValue) const;

    std::shared_ptr<IBackupManagerHost> m_host;
    std::atomic<int> m_state{kBackupNoRun};
    std::atomic<BackupResult> m_result{BackupResult::kNone};
    BackupTime m_backupTime = 0;
    vorx::Ref<vorx::IMessageSink> m_statusDevice;
    std::atomic<bool> m_keepWriting{false};
    std::atomic<IBackupCallback*> m_callback{nullptr};
    bool m_writeToDisc = false;
    bool m_compression = true;
    std::u16string m_password;
    bool m_encrypt = false;
    std::u16string m_targetPath;
    std::u16string m_fileName;
    int m_discNumber = -1;
    int m_currentPart = -1;
    int m_partNumber = -1;
    bool m_allArchived = false;
    bool m_moreParts = false;
    bool m_numberedNames = false;
    std::int64_t m_splitSize = -1;
    std::int64_t m_partSize = -1;
    std::int64_t m_discBudget = -1;
    std::int64_t m_partCapacity = -1;
    std::uint64_t m_bytesWritten = 0;
    std::uint64_t m_sourcePositionAtDiscStart = 0;
    std::uint64_t m_bytesWrittenAtDiscStart = 0;
    // The archiving stream's source position, copied where the archive is read so that the
    // pages can read it from any thread.
    std::atomic<std::int64_t> m_archivedSourceBytes{0};

    // Estimation, guarded by m_lock (the total, the finished flag and the result).
    mutable std::mutex m_lock;
    std::int64_t m_estimatedTotal = 0;
    bool m_estimationFinished = false;
    bool m_estimationResult = false;
    // Signalled when the finished flag is set, so that a wait ends as the estimate does.
    std::condition_variable m_estimationDone;
    std::thread m_estimationThread;
    vanto::P<vanto::ISignal> m_abort;

    vorx::Ref<vorx::IInterface> m_discImageCreator;
    vorx::Ref<vorx::IProject> m_engineProject;
    vanto::P<bckprj::IProject> m_project;
    vanto::P<bckprj::IIncExcListGenerator> m_ruleList;
    std::unique_ptr<CBackupRules> m_rules;
    // Items below the folder whose name begins with the prefix and ends with the suffix are
    // never archived (the backup's own part files, the engine's working files).
    struct SExclusion {
        std::u16string folder;
        std::u16string prefix;
        std::u16string suffix;
    };
    std::vector<SExclusion> m_exclusions;
    // The items the user chose to skip in this run (local paths), and whether the run was
    // aborted by the user.
    mutable std::mutex m_skipLock;
    std::vector<std::string> m_itemSkips;
    std::atomic<bool> m_aborted{false};
    std::vector<std::string> m_skippedAtEnd;
    CReportProcess m_reportProcess;

    // The archive writer chain (made by CreateArchiveStreams, destroyed by ResetRun); the
    // streams own none of the objects they are made over.
    vanto::P<bckprj::IURIEnum> m_archiveEnumeration;
    std::unique_ptr<CURIEnum2ArchiveItemCursor> m_cursor;
    std::unique_ptr<zubarc::ICompressor> m_dataCompressor;
    std::unique_ptr<zubarc::ICompressor> m_indexCompressor;
    std::unique_ptr<zubarc::CArchivingStream> m_archiving;
    CArchiveEncryption m_encryption;
    zubarc::IMultiPartStream* m_top = nullptr;
    // Set when the user stops a run: the archive's walk ends at its next step.
    vanto::P<vanto::ISignal> m_archiveAbort;

    vorx::Ref<vorx::IInterface> m_filesystemModifier;
    mutable std::mutex m_partLock;
    std::vector<SPart> m_parts;
    vanto::P<CBackupURIEnumControl> m_enumControl;
    vanto::P<CBackupURIEnumControl> m_estimationControl;
};
