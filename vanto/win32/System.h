#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "vanto/core/Action.h"
#include "vanto/core/Array.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/IdleSignal.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/Random.h"
#include "vanto/core/System.h"
#include "vanto/core/WorkerManager.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/FileTimes.h"
#include "vanto/data/StreamCopy.h"
#include "vanto/win32/MessageQueue.h"
#include "vanto/win32/MessageWindow.h"
#include "vanto/win32/WindowTimer.h"

namespace vanto::win32 {

// Offered every message the system's loop retrieves, before it is handled; true keeps the
// message from its window.
class IWin32SystemMessageHandler : public virtual IBase {
public:
    virtual bool handleMessage(const Message& message) = 0;
};

// What the system object offers beyond ISystem: versions of the system's libraries, version
// tests of the programming interface, item ID lists in the shell's memory, and shell folders
// by id.
class IWin32System : public virtual ISystem {
public:
    // The version of a library that exports DllGetVersion, packed as major << 16 | minor; 0
    // when the library cannot be loaded or has no such function.
    virtual std::uint32_t getDllVersion(const String& fileName) = 0;
    // The versions of the shell's libraries, asked once; at least 4.0 (0x40000).
    virtual std::uint32_t getShell32Version() = 0;
    virtual std::uint32_t getShlwapiVersion() = 0;
    virtual std::uint32_t getComctl32Version() = 0;
    virtual bool isShell32VersionAtLeast(std::uint32_t major, std::uint32_t minor) = 0;
    virtual bool isShlwapiVersionAtLeast(std::uint32_t major, std::uint32_t minor) = 0;
    virtual bool isComctl32VersionAtLeast(std::uint32_t major, std::uint32_t minor) = 0;
    // A new list of every record but the last; with last given, a second new list of the last
    // record alone. The lists are freed with freeShellMemory.
    virtual std::uint8_t* splitItemIdList(const std::uint8_t* list, std::uint8_t** last) = 0;
    virtual std::uint8_t* copyItemIdList(const std::uint8_t* list) = 0;
    virtual void freeShellMemory(void* block) = 0;
    // Null when no memory can be had.
    virtual void* allocateShellMemory(std::size_t bytes) = 0;
    // The native path of the item of an absolute list (a folder's with "/"); the null text
    // for an item without a path (Computer, Network). There are no shell links here to
    // resolve: resolveLink changes nothing.
    virtual String getItemPath(const std::uint8_t* list, bool resolveLink) = 0;
    // The "file" URI of getItemPath; null for an item without a path.
    virtual P<IURI> getUriFromItemIdList(const std::uint8_t* list, bool resolveLink) = 0;
    // Tests of the programming interface's version (WindowsVersion.h).
    virtual bool isNT() = 0;
    virtual bool isWindows98OrLater() = 0;
    virtual bool isWindowsMEOrLater() = 0;
    virtual bool isWindows2000OrLater() = 0;
    virtual bool isWindowsXPFamily() = 0;
    virtual bool isWindowsXPOrLater() = 0;
    virtual bool isWindowsVistaOrLater() = 0;
    virtual bool isWindows7OrLater() = 0;
    virtual bool isWindows8OrLater() = 0;
    // The folder URI of a shell folder id: the "file" URI of its folder (StandardFolders.h),
    // the "shellid" URI of Computer and Network; null when it has no folder.
    virtual P<IURI> getSpecialFolderUri(std::int32_t csidl) = 0;
    // Whether the URI names the desktop's trash.
    virtual bool isRecycleBin(const IURI& uri) = 0;
};

class CSleepInhibitor;

// The period of the system's tick for the root worker interval: 100 ms without an interval,
// never shorter than 20 ms.
std::int32_t timerPeriodOfInterval(std::int32_t workerInterval);

// The message that wakes the loop after quit.
inline constexpr std::uint32_t kSystemQuitMessage = 1357;

// The system object of the process, owned by the main thread (the thread that makes it).
//
// The tick: the system's window timer (period from the root worker interval) makes doWork
// run on the main thread: the workers from the last registered to the first, then the
// pending messages, then the queued actions first in first out, then the idle signal when
// the tick found messages or actions. invokeLater wakes the loop for a tick at once.
//
// Another loop on the main thread (a GUI toolkit's) drives the same tick: it sets a wake
// handler with setMessageWakeHandler, and whenever the handler was called or the time that
// timeUntilNextTimer gave has passed, it calls processPendingMessage until that answers
// false. doWork is the tick itself.
//
// The system lock is re-entrant. It is released while a worker, an action or a message
// runs, so that these may call back into the system; it is held while the idle signal and
// the work-loop listeners run.
//
// The file and folder services serve "file" URIs with the system's own local file system and
// hand every other URI to the file-system manager. Temporary files and folders are made in
// $TMPDIR (or /tmp) and only the user may use them (0600, 0700).
class CSystem : public CWorkerManager, public IWin32System, public CWindowTimer::ITimerListener {
public:
    // An action that queues actions again is run in at most this many rounds of one tick;
    // the rest runs in the next tick.
    static constexpr int kMaxActionRounds = 16;

    CSystem();
    // Queued actions are released without running; the workers are told that the system lets
    // go of them.
    ~CSystem() override;

    // The tick; see above.
    void doWork() override;
    std::int32_t getInterval() override;
    void addManager(IWorkerManager* manager) override;
    void removeManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void workerChanged(IWorker* worker) override;
    // Also sets the tick's period from the new interval.
    void recalculateInterval() override;

    CIdleSignal& getIdleSignal() override { return m_idleSignal; }
    void addSubSystem(const String& type, IBase* object) override;
    bool removeSubSystem(const String& type, IBase* object) override;
    P<IBase> getSubSystem(const String& type) override;
    P<IBase> findSubSystem(const String& type) override;
    P<IEnum> getSubSystems(const String& type) override;
    P<IURI> getApplicationUri() override;
    String getLineSeparator() override;
    void run() override;
    void processNextMessage() override;
    bool processPendingMessage() override;
    void invokeLater(IAction* action) override;
    void quit() override;
    bool isQuitRequested() override;
    void setResultCode(std::int32_t code) override;
    std::int32_t getResultCode() override;
    String getLocalPath(const IURI& uri, bool keepNonFileUris) override;
    P<IURI> getUriFromPath(const String& path) override;
    bool isRelativePath(const String& path) override;
    void setMessageWindowEnabled(bool enabled) override;
    void addWorkLoopListener(IWorkLoopListener* listener) override;
    void addOwnedWorkLoopListener(IWorkLoopListener* listener) override;
    bool removeWorkLoopListener(IWorkLoopListener* listener) override;

    // Operating-system and machine facts.
    // Of the locale of LC_ALL, LC_MESSAGES or LANG ("en-US" for the C locale).
    String getUserLanguage() override;
    // Of the locale of /etc/default/locale or /etc/locale.conf ("en-US" without one).
    String getSystemLanguage() override;
    String getComputerName() override;
    std::uint32_t getProcessId() override;
    // The kernel's name and release (OSVersion.h).
    P<COSVersionInfo> getOSVersion() override;
    void getMemoryStatus(MemoryStatus& status) override;
    std::int32_t getProcessorCount() override;
    P<IProcessorInformation> createProcessorInformation() override;
    String getUserName() override;
    // A touch screen among the input devices.
    bool isTouchInputAvailable() override;
    // The displays of the kernel's graphics cards (DisplayInformation.h).
    P<IArray> getDisplayDevices() override;
    // The wired and wireless adapters (NetworkAdapterInformation.h).
    P<IArray> getNetworkAdapters() override;
    P<IFileTimes> createFileTimes(const IURI& uri) override;
    // Through CSleepInhibitor.
    bool preventSleep(std::uint32_t flags) override;
    // A process of the desktop follows the desktop's scale: it starts as aware of the
    // system's DPI (1), and the level it is set to is kept for the process.
    bool isDpiAware() override;
    // 1 and 2 are kept as they are, any other level as 0.
    void setDpiAwareness(std::int32_t level) override;
    std::int32_t getDpiAwareness() override;

    // File and folder services.
    // Through "xdg-open" (DesktopOpen.h); other URIs are refused without a word.
    void openWithShell(const IURI& uri) override;
    // The program of the file's type (the file types manager); null for other URIs.
    P<IURI> getAssociatedApplication(const IURI& uri) override;
    // $XDG_DATA_HOME.
    P<IURI> getAppDataFolder() override;
    // The desktop's folder of the user directories, when it exists.
    P<IURI> getDesktopFolder() override;
    P<IURI> getCurrentFolder() override;
    // The user directories (StandardFolders.h); the documents folder, else the home folder,
    // for a kind without a folder.
    P<IURI> getStandardFolder(std::int32_t kind) override;
    // The "shellid" URI of the folder: a user's folder that the desktop shows by its record
    // there, any other by the item of its path; Computer and Network for kinds 10 and 11 of
    // getStandardFolder.
    P<IURI> getStandardFolderShellUri(std::int32_t kind) override;
    // The root of the system, "/".
    P<IURI> getWindowsFolder() override;
    P<IURI> getTempFolder() override;
    P<IURI> createTempFile(const String& prefix, const String& suffix) override;
    void deleteTempFiles() override;
    // The file is new (never one that existed); the folder is created first when missing.
    // After 10000 names that are taken, or at the first other failure, the system error of
    // the last attempt with "Error creating unique file name. %ERRORDESC%" (key
    // "vanto.CSystem.CreateUniqueFileFailed").
    P<IURI> createUniqueFile(const IURI& folder, const String& prefix,
                             const String& suffix) override;
    P<IURI> createUniqueTempFolder(const String& prefix, const String& suffix) override;
    // As createUniqueFile for a folder (key "vanto.CSystem.CreateUniqueFolderFailed").
    P<IURI> createUniqueFolder(const IURI& folder, const String& prefix,
                               const String& suffix) override;
    bool fileExists(const IURI& uri) override;
    bool folderExists(const IURI& uri) override;
    std::uint64_t getFileSize(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // For two "file" URIs (FileMoves.h): CFileNotFoundError for a missing source,
    // CInvalidArgError for a URI without a local path, CFileError "Error moving file '%SRC%'
    // to '%DEST%'." (key "vanto.CSystem.MoveFileFailed") when the move fails, the target then
    // being as it was. The listener hears (0, size) before and (size, size) after the move.
    void moveFile(const IURI& source, const IURI& target, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    void moveFile(const IURI& source, const IURI& target, bool overwrite) override;
    // As moveFile, with "Error moving folder '%SRC%' to '%DEST%'." (key
    // "vanto.CSystem.MoveFolderFailed").
    void moveFolder(const IURI& source, const IURI& target, bool overwrite) override;
    void copyFile(const IURI& source, const IURI& target, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    void copyFile(const IURI& source, const IURI& target, bool overwrite) override;
    // The copy goes through the stream manager into the folder, under the file object's name
    // made valid, or "<base>-<n><extension>" when that is taken. CError "could not open in
    // stream for local filecopy: uri: ..." or "could not open target out stream for local
    // filecopy: uri: ..." when a stream cannot be opened; CStreamError when the source
    // delivers nothing for kStreamIdleLimitMs before its end. A copy that is cancelled or
    // fails leaves no partial file.
    P<IURI> copyLocalFile(const IURI& folder, const IURI& source,
                          ICopyLocalProgessListener* listener) override;
    bool deleteFile(const IURI& uri) override;
    bool deleteFileUndoable(const IURI& uri) override;
    bool deleteFolder(const IURI& uri) override;
    bool deleteNonEmptyFolder(const IURI& uri) override;
    bool deleteFolderUndoable(const IURI& uri) override;
    bool createFolder(const IURI& uri, bool strict) override;
    String makeValidFileName(const String& name, const String& replacement) override;
    String makeValidPath(const String& path, const String& replacement,
                         bool allowDriveColon) override;
    // UriRebase.h.
    P<IURI> rebaseUri(const IURI& uri, const IURI* sourceFolder, const IURI& targetFolder) override;

    // IWin32System.
    std::uint32_t getDllVersion(const String& fileName) override;
    std::uint32_t getShell32Version() override;
    std::uint32_t getShlwapiVersion() override;
    std::uint32_t getComctl32Version() override;
    bool isShell32VersionAtLeast(std::uint32_t major, std::uint32_t minor) override;
    bool isShlwapiVersionAtLeast(std::uint32_t major, std::uint32_t minor) override;
    bool isComctl32VersionAtLeast(std::uint32_t major, std::uint32_t minor) override;
    std::uint8_t* splitItemIdList(const std::uint8_t* list, std::uint8_t** last) override;
    std::uint8_t* copyItemIdList(const std::uint8_t* list) override;
    void freeShellMemory(void* block) override;
    void* allocateShellMemory(std::size_t bytes) override;
    String getItemPath(const std::uint8_t* list, bool resolveLink) override;
    P<IURI> getUriFromItemIdList(const std::uint8_t* list, bool resolveLink) override;
    bool isNT() override;
    bool isWindows98OrLater() override;
    bool isWindowsMEOrLater() override;
    bool isWindows2000OrLater() override;
    bool isWindowsXPFamily() override;
    bool isWindowsXPOrLater() override;
    bool isWindowsVistaOrLater() override;
    bool isWindows7OrLater() override;
    bool isWindows8OrLater() override;
    P<IURI> getSpecialFolderUri(std::int32_t csidl) override;
    // The user's trash, its "files" folder, or the trash of a mounted volume.
    bool isRecycleBin(const IURI& uri) override;

    void onTimer(CWindowTimer* timer) override;

    // Offers the message to the handlers, the last added first; true when one consumed it.
    virtual bool handleMessage(const Message& message);
    // Weak entries, changed on the main thread only.
    void addMessageHandler(IWin32SystemMessageHandler* handler);
    bool removeMessageHandler(IWin32SystemMessageHandler* handler);

    // The period of the tick in milliseconds; 0 while the message window is disabled.
    std::int32_t getTimerPeriod();
    // The message window (for the quit and wake messages); 0 while it is disabled.
    WindowHandle getMessageWindowHandle();

private:
    class CWakeListener;
    struct SubSystemPartition {
        String type;
        P<IArray> objects;
    };

    bool blockingStep();
    bool pendingStep();
    void handlePending(const Message& message);
    void runIdleListeners();
    void updateTimerPeriod();
    void requestWake();
    void onWake();
    void createMessageWindow();
    void releaseMessageWindow();
    SubSystemPartition* findPartition(const String& type);
    // The folder URI of a native folder path ("/" appended).
    P<IURI> folderUriOfPath(const std::string& path);
    std::uint32_t nextRandom();
    P<IURI> createUniqueEntry(const IURI& folder, const String& prefix, const String& suffix,
                              bool folderEntry, unsigned mode);
    void moveLocal(const IURI& source, const IURI& target, bool overwrite, bool folder,
                   ICopyFileProgessListener* listener);
    std::uint32_t cachedDllVersion(std::int32_t& cache, const char* fileName);

    P<IPathes> m_pathes;
    bool m_messageWindowEnabled = true;
    P<CWindowTimer> m_timer;
    TFrailArray<IWin32SystemMessageHandler> m_messageHandlers;
    TFrailArray<IWorkLoopListener> m_workLoopListeners;
    P<CMessageWindow> m_messageWindow;
    P<CWakeListener> m_wakeListener;
    P<IMutex> m_lock;
    std::vector<SubSystemPartition> m_subSystems;
    bool m_quitRequested = false;
    std::int32_t m_resultCode = 0;
    std::deque<P<IAction>> m_actionQueue;
    P<IURI> m_applicationUri;
    String m_lineSeparator;
    CIdleSignal m_idleSignal;
    P<IFileSystem> m_localFileSystem;
    std::vector<P<IURI>> m_tempFiles;
    std::mutex m_randomMutex;
    CMersenneTwisterRandomNumberGenerator m_random;
    std::int32_t m_shell32Version = -1;
    std::int32_t m_shlwapiVersion = -1;
    std::int32_t m_comctl32Version = -1;
    std::unique_ptr<CSleepInhibitor> m_sleepInhibitor;
    int m_tickDepth = 0;        // ticks running on the main thread, nested ones included
    bool m_wakePosted = false;  // a wake message waits in the queue
};

}  // namespace vanto::win32
