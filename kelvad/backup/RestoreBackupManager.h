#pragma once
// The project manager of the restore task (project type 16). The application holds one for the
// whole run; the pages of the restore flow drive it through its operations and a step number:
// the source page opens a backup file and checks its password, the tree list reads the
// archive index into the item tree (asking for the parts it lies in), the options page sets
// the target folder, and the status page runs the restore with its callback.
//
// It finds and checks the part files of a backup (named base name, ".001", ".002", ... and
// the extension, or without a number when there is one part; all begin with the 9-byte magic
// "ZUBBACKUP", an encrypted disc's archive with "ZUBSECURE"), builds the archive library's
// read chain over them (file stream, decrypting stream for encrypted backups, index reader),
// and reports every failure to the engine's message sink as message -88, where the status
// pages read the last one back by its "PartyID".
//
// Threads: none of its own and no lock; it is called from one thread at a time (the pages on
// the GUI thread, the restore pass on the status page's worker).

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/backup/ArchiveItemTree.h"
#include "kelvad/backup/RestoreFileWriter.h"
#include "kelvad/backup/RestoreMetadata.h"
#include "kelvad/backup/RestoreTargetFile.h"
#include "vorx/Interface.h"
#include "zubarc/ArchiveItemCursor.h"

class IRestoreBackupCallback;
class IRestoreBackupManagerHost;
namespace vorx {
class IManager;
class IMessageSink;
}  // namespace vorx
namespace zubarc {
class CAESBlockCipher;
class CArchiveReader;
class CDecryptingStream;
class CError;
class CIndexedArchiveReader;
class CSHA1Hash;
class CWin32MultiPartFileStream;
class IMultiPartStream;
}  // namespace zubarc

// A failure of the restore manager's own, with one of its error codes; caught inside the
// manager, which reports it and fails the operation.
class CRestoreBackupError {
public:
    explicit CRestoreBackupError(int code) : m_code(code) {}
    int GetCode() const { return m_code; }

private:
    int m_code;
};

class CRestoreBackupManager {
public:
    static constexpr std::int32_t kProjectType = 16;

    // Error codes; also the refusal reasons of IsWantedPart. The status page has texts for 0
    // to 5 and shows the others as an internal error.
    enum : int {
        invalid_file_id = 0,    // "The archive file is not compatible."
        internal_error = 1,     // "An internal error occurred."
        invalid_file_path = 2,  // "A file path was invalid."
        user_abort = 3,         // "The user aborted the restore process."
        invalid_file = 4,       // "An error occurred while checking the archive file."
        wrong_part = 5,         // "This part of archive is not the requested part."
        other_archive = 6,      // the file belongs to another backup
        item_not_found = 7,     // the archive holds no item where the index places one
    };

    // States of GetState.
    enum : int {
        kStateNone = 0,       // nothing read yet, or closed
        kStateReading = 1,    // reading the index
        kStateRestore = 2,    // restore prepared or running
        kStateIndexRead = 3,  // the index is read
        kStateFinished = 4,
        kStateFailed = 5,
    };

    // Values of GetRequiredPart besides a part index from 0.
    static constexpr int kLastPart = -1;
    static constexpr int kNoPart = -2;    // closed, or no item is left
    static constexpr int kPartOpen = -3;  // the part at GetPartPath is open: no prompt needed

    // Answers of SetPassword.
    static constexpr int kPasswordUncheckable = 0;
    static constexpr int kPasswordCorrect = 1;
    static constexpr int kPasswordWrong = 2;

    // Answers of ReadIndex.
    static constexpr int kIndexNeedsPart = 0;
    static constexpr int kIndexComplete = 1;
    static constexpr int kIndexFailed = 3;

    // The magic in front of every part file, and in front of an encrypted disc's archive file.
    static constexpr const char* kBackupMagic = "ZUBBACKUP";
    static constexpr const char* kSecureMagic = "ZUBSECURE";
    static constexpr std::int64_t kMagicLength = 9;

    explicit CRestoreBackupManager(std::shared_ptr<IRestoreBackupManagerHost> host);
    ~CRestoreBackupManager();
    CRestoreBackupManager(const CRestoreBackupManager&) = delete;
    CRestoreBackupManager& operator=(const CRestoreBackupManager&) = delete;

    // ---- the backup file ----
    void SetSourcePath(const std::u16string& path) { m_sourcePath = path; }
    const std::u16string& GetSourcePath() const { return m_sourcePath; }
    // Opens the backup at the source path; false when it cannot, with the reason reported.
    // Clears the password and the target folder.
    bool Open();
    bool IsEncrypted() const { return m_encrypted; }
    // 1 the password opens the backup (its first part's header is read then), 2 it does not,
    // 0 it cannot be checked (no key entry of a kind this program reads, or a damaged one).
    int SetPassword(const std::u16string& password);
    // Releases everything of the opened backup.
    void Close();

    // ---- pages ----
    // The status page while it is shown; null to detach.
    void SetCallback(IRestoreBackupCallback* callback) { m_callback = callback; }
    IRestoreBackupCallback* GetCallback() const { return m_callback; }
    // The folder the items are restored below, with "/" appended when the text does not end
    // in one; empty for the original location.
    void SetTargetFolder(const std::u16string& path);
    const std::u16string& GetTargetFolder() const { return m_targetFolder; }
    // Whether every item of the index read has a local path of this system ("file:///abs"),
    // so that the original location is a place to restore to; false before the index is read.
    bool CanRestoreToOriginalLocation() const;

    // ---- steps ----
    int GetState() const { return m_state; }
    // 0 close; 1 read the index (again); 2 prepare the restore; 3 the index is read; 4
    // finished; 5 failed. False when the step failed; its error is reported then (a failure of
    // the manager's own also leaves it in state 5).
    bool SetStep(int step);

    // ---- parts ----
    int GetRequiredPart() const { return m_requiredPart; }
    // The part file to show or ask for: the source file after Open, a computed name or a
    // wildcard pattern ("Home*.zubbak") while a part is asked for, the accepted file after
    // OpenPart.
    const std::u16string& GetPartPath() const { return m_partPath; }
    // A lower bound of the number of parts; the part prompt uses it to find the last part.
    int GetKnownPartCount() const { return m_knownPartCount; }
    // Cuts a part file path into its folder (with its "/"), base name (without part number
    // and trailing "*"), extension (with its "."), and the part index the number gives (-1
    // without a number; ".000" and ".001" both give 0).
    static void SplitPartPath(const std::u16string& path, std::u16string& folder,
                              std::u16string& baseName, std::u16string& extension, int& partIndex);
    // The part file name to ask for when the part with the index (or kLastPart) is needed,
    // made from a part file name of the same backup: a pattern with "*" for the part number
    // while the number is unknown (any part but the first of a set whose count is unknown),
    // the name itself for a backup of one part, else the name with ".%03d".
    static std::u16string PartPathFor(const std::u16string& partPath, int requiredPart,
                                      int partCount);
    // Asks for the part with the index (or kLastPart) next: GetRequiredPart and GetPartPath
    // name it (the restore pass asks for the parts its items lie in).
    void RequirePart(int part);
    // Whether the file is the part that is asked for; reason: 0 not a backup file, 4 it cannot
    // be read (with the password), 5 another part, 6 a part of another backup.
    bool IsWantedPart(const std::u16string& path, int& reason);
    // Takes the file as the part asked for; false (the reason reported) when it is not. The
    // set's publication that a killed backup left is completed first.
    bool OpenPart(const std::u16string& path);

    // ---- index ----
    // 0 another part is needed (GetRequiredPart and GetPartPath name it), 1 the index is read
    // into the item tree, 3 failed (reported).
    int ReadIndex();
    // The root of the item tree; null before SetStep (1).
    CArchiveItem* GetRootItem() const { return m_rootItem.get(); }
    // Every item of the index, in index order (pointers into the tree).
    const std::vector<CArchiveItem*>& GetRestoreList() const { return m_restoreList; }
    // The sum of the sizes of every item of the index.
    std::int64_t GetTotalSize() const { return m_totalSize; }

    // ---- restore pass ----
    // Restores the checked items of the list from the open part on: 0 the next data lies in
    // another part (GetRequiredPart and GetPartPath name it; OpenPart it and call again), 1
    // every checked item is restored (state 4), 2 aborted by the user (state 5, reported), 3
    // failed (state 5, reported). Files take their targets' places only once complete.
    int Restore();

private:
    void OpenArchive();
    // 1 correct, 2 wrong, 0 cannot be checked.
    int CheckPassword();
    bool ProbeArchive(const std::u16string& path);
    void ReadFirstPartHeader();
    // The part counts the header of an accepted part gives.
    void TakePartCounts();
    // Completes the publication of the set of the part file that a killed backup run left.
    void FinishPublication(const std::u16string& path);
    void CreateIndexReader();
    void ReopenForIndex();
    // Ends an unfinished part of the decrypting stream so that another part can be begun, and
    // gives it the number of the part that comes next.
    void PrepareNextStreamPart();
    void CloseItem();
    // After a failed step: the current item ends as failed.
    void AbandonCurrentItem();

    // ---- restore pass (RestoreBackupPass.cpp) ----
    struct SPendingFolder {
        std::string path;
        bool created = false;
        mode_t mode = 0;
        timespec times[2] = {};
    };
    // Sorts the list front to back by part and position and asks for the first part.
    void PrepareRestore();
    void OpenPartReader();
    bool SelectNextItem();
    void BeginItem();
    // True when the item's data is complete; false when it goes on in the next part.
    bool CopyItemData();
    void FinishItem();
    // The end of the selection: 0 the next item lies in another part, 1 all done.
    int EndOfSelection();
    // The end of a pass by a result (1, 2 or 3): the current file discarded, the item
    // finished as failed, the folders made so far finished.
    int EndPass(int result);
    // Ends an unfinished pass without questions (the page left it, or the manager closes).
    void EndRestorePass();
    // Operations on the current item's target: 0 done, 1 skip, 2 failed, 3 aborted.
    int ComputeTargetPath();
    int PrepareTargetFolder();
    int CreateTargetFolder();
    int CreateTargetFile();
    int WriteData(const std::uint8_t* data, std::size_t length);
    // The callback's decision after a reported failure: a target code, or -1 to try again
    // (with otherLocation set when the target path changed).
    int DecideTargetError(bool isFile, bool repeatOtherwise, bool& otherLocation);
    // Gives the folders made or met their modes and times, deepest first; with ask, failures
    // are decided by the callback (false: aborted).
    bool FinishFolders(bool ask);
    // Lets go of the handle of the folder the files were made in last.
    void CloseTargetFolder();
    // Waits for the writer's files; with decide, its failures are decided by the callback
    // (may end the pass), else only reported.
    void DrainWriter(bool decide);
    void DecideWriterFailures(std::vector<SRestoreFileJob> failures);
    // Gathered data of an item that goes on in another part is written to its file instead.
    void SwitchToWriting();
    // A system error (errno) on a path as a "Win32Error" report.
    void ReportFileError(int error, const std::string& path);

    void ReportError(int code);
    void ReportArchiveError(const zubarc::CError& error, const std::u16string& fileName);
    // A failed call on a target path: its errno value as the system error code, and the path.
    void ReportFileError(int error, const std::u16string& path);
    void BeginReadIndexProcess();
    void EndReadIndexProcess();

    std::shared_ptr<IRestoreBackupManagerHost> m_host;
    int m_state = kStateNone;
    bool m_headerRead = false;
    bool m_indexComplete = false;
    std::unique_ptr<CArchiveItem> m_rootItem;
    std::vector<CArchiveItem*> m_restoreList;
    int m_listPosition = -1;
    vorx::Ref<vorx::IManager> m_engineManager;
    vorx::Ref<vorx::IMessageSink> m_messageSink;
    // Description of the archive item being restored; null between items.
    std::unique_ptr<zubarc::CArchiveItemInfo> m_currentItem;
    int m_requiredPart = kNoPart;
    int m_knownPartCount = 1;
    int m_partCount = -1;
    // Header of the part file probed last.
    zubarc::CArchiveHeader m_header;
    // Part index of the file at m_partPath, -1 while unknown.
    int m_openPartNumber = -1;
    std::int64_t m_totalSize = 0;
    std::int64_t m_totalDone = 0;
    std::uint64_t m_archiveId = 0;
    std::u16string m_sourcePath;
    std::u16string m_partPath;
    std::u16string m_targetFolder;
    std::u16string m_password;
    // The magic the opened backup's files begin with.
    std::string m_magic = kBackupMagic;
    bool m_encrypted = false;
    IRestoreBackupCallback* m_callback = nullptr;
    // The read chain: m_archiveStream is the decrypting stream when there is one, else the
    // file stream (not owned separately).
    std::unique_ptr<zubarc::CWin32MultiPartFileStream> m_partStream;
    std::unique_ptr<zubarc::CDecryptingStream> m_decryptingStream;
    zubarc::IMultiPartStream* m_archiveStream = nullptr;
    std::unique_ptr<zubarc::CIndexedArchiveReader> m_indexReader;
    std::unique_ptr<zubarc::CArchiveReader> m_partReader;
    std::unique_ptr<zubarc::CAESBlockCipher> m_cipher;
    std::unique_ptr<zubarc::CSHA1Hash> m_hash;
    // The data buffer of the restore pass.
    std::vector<std::uint8_t> m_buffer;
    bool m_readIndexProcess = false;
    // Restore pass: where the next checked item stands (0 another part, 1 none left, 2 an
    // item read past, 3 the next item), the item's mode (1 written, 4 read past) and target.
    int m_itemState = 1;
    bool m_beginItemPending = true;
    bool m_partReaderOpen = false;
    // The current item's data goes on in the part opened next.
    bool m_continuePending = false;
    int m_itemMode = 0;
    std::int64_t m_itemSize = 0;
    std::int64_t m_itemDone = 0;
    std::int64_t m_partSize = 0;
    std::int64_t m_partDone = 0;
    // The current item's target: a local path (bytes), its file on the way and its facts.
    std::string m_targetPath;
    CRestoreTargetFile m_targetFile;
    SRestoreMetadata m_targetMetadata;
    // Folder items met so far, finished after their content; the parent folder made last.
    std::vector<SPendingFolder> m_pendingFolders;
    // The parent folder made or checked last, and its handle, in which its files are made.
    std::string m_lastFolderMade;
    std::shared_ptr<CRestoreFolderHandle> m_folderHandle;
    // Small files are made by the writer's thread: the one being gathered, and the writer.
    SRestoreFileJob m_job;
    bool m_gathering = false;
    std::unique_ptr<CRestoreFileWriter> m_writer;
    // The target folder and the folder for network paths as local bytes, taken by each pass.
    std::string m_targetFolderPath;
    std::string m_networkFolder;
};
