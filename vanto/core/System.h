#pragma once

#include <cstdint>

#include "vanto/core/Action.h"
#include "vanto/core/Array.h"
#include "vanto/core/Enum.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/IdleSignal.h"
#include "vanto/core/MachineInformation.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Version.h"
#include "vanto/core/Worker.h"

namespace vanto {

// Of the data services (vanto/data): what the file operations of the system hand out or take.
class ICopyFileProgessListener;
class IFileInformation;
class IFileTimes;

// Told how far copyLocalFile has come; not reference-counted. Answering false cancels the copy.
class ICopyLocalProgessListener {
public:
    virtual ~ICopyLocalProgessListener() = default;
    virtual bool onCopyLocalProgress(const IURI& target, std::uint64_t bytesRead,
                                     std::uint64_t totalBytes) = 0;
};

// Told by the main thread's work loop each time it has run out of messages.
class IWorkLoopListener : public virtual IBase {
public:
    virtual void onIdle() = 0;
};

// The process's system object: the root of the worker tree, the work loop of the main
// thread, the queue of actions for the main thread and the registry of sub-systems by type
// name. It is made on the main thread, on the first request.
class ISystem : public virtual IWorkerManager {
public:
    // Fired when the work loop has drained its queue; holders connect and disconnect through
    // the reference.
    virtual CIdleSignal& getIdleSignal() = 0;

    // Registers the object under the type name (compared without regard to case); several
    // objects may share a type and keep their order of registration.
    virtual void addSubSystem(const String& type, IBase* object) = 0;
    // False when the object is not registered under the type.
    virtual bool removeSubSystem(const String& type, IBase* object) = 0;
    // The first object of the type; CNoSuchObjectError when there is none.
    virtual P<IBase> getSubSystem(const String& type) = 0;
    // The first object of the type, or null.
    virtual P<IBase> findSubSystem(const String& type) = 0;
    // The objects of the type in registration order, as they were at the call.
    virtual P<IEnum> getSubSystems(const String& type) = 0;

    // The URI of the program file; null when the system cannot tell it.
    virtual P<IURI> getApplicationUri() = 0;
    virtual String getLineSeparator() = 0;

    // Runs the main thread's loop until quit.
    virtual void run() = 0;
    // Waits for one message of the main thread and handles it.
    virtual void processNextMessage() = 0;
    // Handles one pending message without waiting; false when there was none.
    virtual bool processPendingMessage() = 0;
    // Runs the action on the main thread soon, after the actions queued before it. Any thread.
    virtual void invokeLater(IAction* action) = 0;
    // Ends run; any thread.
    virtual void quit() = 0;
    virtual bool isQuitRequested() = 0;
    virtual void setResultCode(std::int32_t code) = 0;
    virtual std::int32_t getResultCode() = 0;
    // The path service's conversions (globalObject<IPathes>()).
    virtual String getLocalPath(const IURI& uri, bool keepNonFileUris) = 0;
    virtual P<IURI> getUriFromPath(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    // Without the message window there is no tick: workers, queued actions and the idle
    // signal of the tick wait until it is enabled again.
    virtual void setMessageWindowEnabled(bool enabled) = 0;

    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;

    // Facts of the operating system and the machine.

    // The user's language and region, such as "de-DE".
    virtual String getUserLanguage() = 0;
    // The language and region the machine is set up with.
    virtual String getSystemLanguage() = 0;
    // The empty text when the system does not tell it.
    virtual String getComputerName() = 0;
    virtual std::uint32_t getProcessId() = 0;
    virtual P<COSVersionInfo> getOSVersion() = 0;
    virtual void getMemoryStatus(MemoryStatus& status) = 0;
    // The logical processors the process may run on.
    virtual std::int32_t getProcessorCount() = 0;
    virtual P<IProcessorInformation> createProcessorInformation() = 0;
    virtual String getUserName() = 0;
    virtual bool isTouchInputAvailable() = 0;
    // The IDisplayInformation objects of the displays attached to the desktop.
    virtual P<IArray> getDisplayDevices() = 0;
    // The INetworkAdapterInformation objects of the wired and wireless adapters.
    virtual P<IArray> getNetworkAdapters() = 0;
    // The times of the file of a "file" URI; three times of 0 when it cannot be read.
    virtual P<IFileTimes> createFileTimes(const IURI& uri) = 0;
    // Flags of preventSleep: keep the system awake, keep the display on, and keep the request
    // until it is changed (without it the idle timers are only reset once).
    static constexpr std::uint32_t kKeepSystemAwake = 8;
    static constexpr std::uint32_t kKeepDisplayOn = 4;
    static constexpr std::uint32_t kContinuous = 2;
    // True when the system took the request.
    virtual bool preventSleep(std::uint32_t flags) = 0;
    virtual bool isDpiAware() = 0;
    // 0 not aware, 1 aware of the system's DPI, 2 aware of each monitor's DPI.
    virtual void setDpiAwareness(std::int32_t level) = 0;
    virtual std::int32_t getDpiAwareness() = 0;

    // File and folder services. "file" URIs are served by the system itself, every other URI
    // by the file-system manager.

    // Opens a local file or a web address (http, https) with the desktop's program for it.
    virtual void openWithShell(const IURI& uri) = 0;
    // The program that opens the file; null when there is none.
    virtual P<IURI> getAssociatedApplication(const IURI& uri) = 0;
    // Folder URIs, or null when the folder is not known.
    virtual P<IURI> getAppDataFolder() = 0;
    virtual P<IURI> getDesktopFolder() = 0;
    virtual P<IURI> getCurrentFolder() = 0;
    // Kinds of getStandardFolder: 0 (and 4 and any other) documents, 1 music, 2 videos,
    // 3 pictures, 5 start-up, 6 common pictures, 7 common videos, 8 common music, 9 the user's
    // home, 10 network, 11 computer (these two as shell items). A kind without a folder gives
    // the documents folder.
    virtual P<IURI> getStandardFolder(std::int32_t kind) = 0;
    // The same folder in the shell namespace (kinds above 9 count as documents).
    virtual P<IURI> getStandardFolderShellUri(std::int32_t kind) = 0;
    virtual P<IURI> getWindowsFolder() = 0;
    virtual P<IURI> getTempFolder() = 0;
    // A new empty file in the temporary folder, remembered for deleteTempFiles.
    virtual P<IURI> createTempFile(const String& prefix, const String& suffix) = 0;
    // Deletes the files that createTempFile made.
    virtual void deleteTempFiles() = 0;
    // A new empty file named prefix + 8 upper-case hex digits + suffix in the folder, which is
    // created when missing.
    virtual P<IURI> createUniqueFile(const IURI& folder, const String& prefix,
                                     const String& suffix) = 0;
    virtual P<IURI> createUniqueTempFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(const IURI& folder, const String& prefix,
                                       const String& suffix) = 0;
    virtual bool fileExists(const IURI& uri) = 0;
    virtual bool folderExists(const IURI& uri) = 0;
    // CFileNotFoundError when there is no such file.
    virtual std::uint64_t getFileSize(const IURI& uri) = 0;
    virtual P<IFileInformation> getFileInformation(const IURI& uri) = 0;
    virtual void moveFile(const IURI& source, const IURI& target, bool overwrite,
                          ICopyFileProgessListener* listener) = 0;
    virtual void moveFile(const IURI& source, const IURI& target, bool overwrite) = 0;
    virtual void moveFolder(const IURI& source, const IURI& target, bool overwrite) = 0;
    virtual void copyFile(const IURI& source, const IURI& target, bool overwrite,
                          ICopyFileProgessListener* listener) = 0;
    virtual void copyFile(const IURI& source, const IURI& target, bool overwrite) = 0;
    // A local file with the content of source: source itself for a "file" URI, else a copy in
    // the folder; null when there is no such file or the listener cancelled.
    virtual P<IURI> copyLocalFile(const IURI& folder, const IURI& source,
                                  ICopyLocalProgessListener* listener) = 0;
    // The deletions answer false for an empty URI.
    virtual bool deleteFile(const IURI& uri) = 0;
    virtual bool deleteFileUndoable(const IURI& uri) = 0;
    virtual bool deleteFolder(const IURI& uri) = 0;
    virtual bool deleteNonEmptyFolder(const IURI& uri) = 0;
    virtual bool deleteFolderUndoable(const IURI& uri) = 0;
    virtual bool createFolder(const IURI& uri, bool strict) = 0;
    // The name with every character that file names must not hold replaced: by the
    // replacement, or by the %-escapes of its UTF-8 bytes when the replacement is null.
    virtual String makeValidFileName(const String& name, const String& replacement) = 0;
    // As makeValidFileName, but "/" stays, and with allowDriveColon the colon of a drive.
    virtual String makeValidPath(const String& path, const String& replacement,
                                 bool allowDriveColon) = 0;
    // The URI below targetFolder that lies where uri lies below sourceFolder (null or empty
    // for a relative uri); null when there is none. The result never lies outside
    // targetFolder.
    virtual P<IURI> rebaseUri(const IURI& uri, const IURI* sourceFolder,
                              const IURI& targetFolder) = 0;
};

// Made by the system layer.
template <>
struct TGlobalObjectCreator<ISystem> {
    static void create(P<ISystem>& out);
};

// The process-wide system object, made on first use; the calling thread must be the main
// thread then.
P<ISystem>& getSystem();

}  // namespace vanto
