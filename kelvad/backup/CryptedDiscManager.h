#pragma once
// The project manager of the encrypted data disc (project type 34). The user's data
// compilation goes into one archive file, "/.data/<name>.zubsec": the 9 bytes "ZUBSECURE" and
// the archive stream, stored (xor compressors) and, with a password, encrypted with AES-256
// under a key derived from the password. Beside it the disc's root holds "config.xml", which
// names the archive, and the viewer program's files when the viewer is installed. The disc is
// a new engine data project of its own, whose image the engine builds through the file-system
// modifier from this manager's streams; the archive is produced while the engine reads it.
// The same layout goes onto a disc and into an image file.
//
// The pages drive the run with HandleEvent and read GetState:
//   file selection page left forward     event 1 -> state 1
//   password page entered                event 7 -> state 7
//   password page left forward           event 8 -> state 8 (the run reset, a new run)
//   insert page entered                  event 2 -> state 2 (the writer chain on the first
//                                                  disc of a run, a new engine project)
//   write status page, before writing    event 4 -> state 4 (the disc's files collected)
//   the write ended                      event 5 -> state 5, or event 6 -> state 6
// Event 0 starts a new project, event 3 and events above 8 do nothing.
//
// Threads: the pages and the application call it on the GUI thread. While a disc is written
// the engine calls the part and stream interfaces, and through the item cursor the callback,
// on its own thread; the callback is then forwarded to the status page on that thread. The
// bytes written are guarded by the lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kelvad/backup/ArchiveEncryption.h"
#include "kelvad/backup/BackupPartManager.h"
#include "kelvad/backup/BackupReadStreamManager.h"
#include "kelvad/backup/CryptedDiscCallback.h"
#include "kelvad/backup/ReportProcess.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"

class CUriEnum2ArchiveItemCursor;
class ICryptedDiscManagerHost;
namespace vorx {
class IDrive;
}  // namespace vorx
namespace zubarc {
class CArchivingStream;
class CEncryptingStream;
class ICompressor;
class IMultiPartStream;
class IBlockCipher;
class CReadAheadStream;
class IHash;
class IKeyDeriver;
class IRandomDataGenerator;
}  // namespace zubarc

// The run states of GetState.
enum CryptedDiscState : int {
    kCryptedNoRun = 0,
    kCryptedFilesChosen = 1,
    kCryptedDiscPrepared = 2,
    kCryptedStreamsPrepared = 4,
    kCryptedSucceeded = 5,
    kCryptedFailed = 6,
    kCryptedPasswordShown = 7,
    kCryptedRunStarted = 8,
};

// The events of HandleEvent.
enum CryptedDiscEvent : int {
    kCryptedEventNewProject = 0,
    kCryptedEventFilesChosen = 1,
    kCryptedEventPrepareDisc = 2,
    kCryptedEventWriteWithoutDisc = 3,
    kCryptedEventPrepareStreams = 4,
    kCryptedEventSucceeded = 5,
    kCryptedEventFailed = 6,
    kCryptedEventPasswordShown = 7,
    kCryptedEventStartRun = 8,
};

// A project file type of the open and save dialogs.
struct SCryptedDiscFileType {
    std::u16string description;
    std::u16string extension;  // with its "."
};

class CCryptedDiscManager final : public IBackupReadStreamManager,
                                  public IBackupPartManager,
                                  public ICryptedDiscCallback {
public:
    static constexpr std::int32_t kProjectType = 34;
    // The marker in front of the archive file's bytes.
    static constexpr std::string_view kArchiveMagic = "ZUBSECURE";
    // Bytes added to the compilation's size when a disc must hold it.
    static constexpr std::int64_t kSizeReserve = 20000000;
    // The medium requirement of the write page's insert-disc prompt: size, level, index.
    static constexpr std::int64_t kRequirementSize = 2097152;
    static constexpr int kRequirementLevel = 10;
    static constexpr int kRequirementIndex = 10;
    // The folder of the archive file on the disc.
    static constexpr std::u16string_view kDataFolder = u".data";

    explicit CCryptedDiscManager(std::shared_ptr<ICryptedDiscManagerHost> host);
    ~CCryptedDiscManager() override;
    CCryptedDiscManager(const CCryptedDiscManager&) = delete;
    CCryptedDiscManager& operator=(const CCryptedDiscManager&) = delete;

    // ---- project ----
    void SetFileName(const std::u16string& path) { m_fileName = path; }
    std::u16string GetFileName() const { return m_fileName; }
    // One entry: "Quilmont Project Files", ".zubsec".
    std::vector<SCryptedDiscFileType> GetFileTypes() const;
    // Nothing is loaded or saved: true and false.
    bool LoadProject() { return true; }
    bool SaveProject() { return false; }
    void NewProject() { ResetProject(); }
    // No file name, no password, state 0, no size source, the run reset.
    void ResetProject();
    // Whether an engine document is a disc-spanning data project.
    static bool IsDiscSpanningDocument(vorx::IInterface* document);

    // ---- state and events ----
    int GetState() const { return m_state.load(); }
    void HandleEvent(int event);
    // The write of a disc has ended (the write job's hook after every write): the run ends
    // with event 5 when the archive is complete, with event 6 when it is not and no further
    // disc of the run is due. Nothing otherwise.
    void OnWriteEnded();

    // ---- the pages' settings ----
    // Kept until the writer chain is built, then wiped; never logged or stored. Empty: the
    // archive is not encrypted.
    void SetPassword(const std::u16string& password);
    bool HasPassword() const { return !m_password.empty(); }
    // The write status page while it is shown; null when none.
    void SetCallback(ICryptedDiscCallback* callback) { m_callback.store(callback); }
    // The drive that became the current one: its free room caps the archive file.
    void SetDestinationDrive(vorx::IDrive* drive);
    // The disc-image creator of the user's compilation while the manager is the project
    // provider (none: the application's current one).
    void SetSizeSource(vorx::Ref<vorx::IInterface> creator);

    // ---- sizes and names ----
    // The compilation's size, with the reserve of 20,000,000 bytes when asked.
    std::int64_t GetDataSize(bool withReserve) const;
    // Whether a disc of the type with the capacity (negative: unknown) holds the compilation
    // and the reserve.
    bool DiscTypeHasRoom(std::int32_t discType, std::int64_t capacity) const;
    // "Image <short date> <time>" of the run's creation time (now before the chain exists):
    // the disc's volume name.
    std::u16string GetDefaultName() const;
    // The archive file: "<folder>/<name>.zubsec" with the folder ".data" when full, else the
    // file name alone.
    std::u16string GetImageFileName(bool fullPath) const;
    static std::u16string SanitizeFileName(const std::u16string& name);

    // ---- the disc's root ----
    // The names the disc's root receives ("config.xml", ".data" and, with the viewer
    // installed, its program files and folders). A compilation must not hold any of them at
    // its root: the disc's file would take the user's place.
    std::vector<std::u16string> GetReservedRootNames() const;
    // Whether the root name is one of them, without regard to case.
    bool IsReservedRootName(const std::u16string& name) const;

    // ---- the medium requirement of the write page's prompt ----
    std::int64_t GetRequirementSize() const { return kRequirementSize; }
    int GetRequirementLevel() const { return kRequirementLevel; }
    int GetRequirementIndex() const { return kRequirementIndex; }

    // ---- the engine's project and creator of the disc being prepared ----
    vorx::Ref<vorx::IProject> GetEngineProject() const { return m_engineProject; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() const { return m_discImageCreator; }

    // ---- the callback the item cursor asks; forwarded to the page while it is set ----
    bool AcceptItem(const std::u16string& path) override;
    int OnItemError(const std::u16string& text) override;

    // ---- the file list the disc image's modifier reads ----
    void UpdateParts() override;
    std::u16string GetPartFolder(int part) override;
    std::u16string GetPartName(int part) override;
    vorx::Ref<vorx::IWeakReadStream> GetPartStream(int part) override;
    double GetPartWeight(int part) override;
    std::u16string GetPartReference(int part) override;
    void SetPartReference(int part, const std::u16string& reference) override;
    bool IsPartComplete(int part) override;
    int GetPartCount() override;

    // ---- what the archive file's stream asks ----
    bool BeginNextPart(zubarc::CArchivingStream*& archiving,
                       zubarc::IMultiPartStream*& top) override;
    void AddBytesWritten(std::uint64_t count) override;
    void OnPartEnded() override;
    std::uint64_t GetBytesWritten() override;
    std::uint64_t GetBytesWrittenAtDiscStart() override { return 0; }
    std::uint64_t GetSourcePositionAtDiscStart() override { return 0; }
    // The archive is stored (xor) from a cursor that replays its items: a part's length is
    // exact once it has begun, and the part begun last is produced again from the start of
    // the archive, the parts before it skipped, with the same archive id, key entry, IVs and
    // padding. The engine reads the archive file in place.
    bool CanRestartParts() override { return m_top != nullptr; }
    bool RestartPart() override;

    // Whether the archive has been produced to its end.
    bool IsAllWritten() const { return m_allWritten; }
    std::int64_t GetDiscCapacity() const { return m_discCapacity; }

private:
    struct SStream {
        vorx::Ref<vorx::IWeakReadStream> stream;
        std::u16string name;
        std::u16string reference;
        std::u16string folder;
        std::int64_t size = 0;
        int group = 0;
    };

    void ResetRun();
    void ClearStreams();
    bool CreateArchiveStreams();
    void DestroyArchiveStreams();
    void PrepareDiscImageProject();
    void AddViewerStreams();
    void AddImageStream();
    void WipePassword();
    void BeginReportProcess(const char* process);
    void EndReportProcess();
    std::uint64_t CreationTimeOrNow() const;

    std::shared_ptr<ICryptedDiscManagerHost> m_host;
    std::vector<SStream> m_streams;
    mutable std::mutex m_streamLock;
    std::atomic<int> m_state{kCryptedNoRun};
    int m_partsBegun = -1;
    int m_partsRequested = -1;
    bool m_allWritten = false;
    bool m_chainReady = false;
    // Parts begun when the disc's streams were collected: a disc prepared again before its
    // archive file was read collects them again.
    int m_partsBegunAtStreams = -1;
    std::u16string m_fileName;
    std::u16string m_password;
    // 100-ns ticks since 1601-01-01 UTC; 0 stands for now.
    std::uint64_t m_creationTime = 0;
    std::int64_t m_discCapacity = -1;
    std::int64_t m_imageSizeLimit = -1;

    std::unique_ptr<CUriEnum2ArchiveItemCursor> m_cursor;
    std::unique_ptr<zubarc::CArchivingStream> m_archiving;
    // The archive is made, encrypted and handed to the engine on three threads: the archive's
    // bytes are read ahead of the encryption, the encryption's ahead of the engine.
    std::unique_ptr<zubarc::CReadAheadStream> m_archiveAhead;
    CArchiveEncryption m_encryption;
    std::unique_ptr<zubarc::CReadAheadStream> m_encryptedAhead;
    zubarc::IMultiPartStream* m_top = nullptr;
    std::unique_ptr<zubarc::ICompressor> m_dataCompressor;
    std::unique_ptr<zubarc::ICompressor> m_indexCompressor;
    // The maximum length of every part begun in this run, in order.
    std::vector<std::int64_t> m_partLimits;

    vorx::Ref<vorx::IInterface> m_discImageCreator;
    vorx::Ref<vorx::IProject> m_engineProject;
    vorx::Ref<vorx::IInterface> m_filesystemModifier;
    std::atomic<ICryptedDiscCallback*> m_callback{nullptr};
    vorx::Ref<vorx::IInterface> m_sizeSource;
    std::int64_t m_groupTotals[2] = {0, 0};
    CReportProcess m_reportProcess;

    mutable std::mutex m_lock;
    std::uint64_t m_bytesWritten = 0;
};
