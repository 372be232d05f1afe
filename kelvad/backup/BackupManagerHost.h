#pragma once
// What the backup manager needs of the application and of the disc-writing engine binding:
// the profile's debug integers, the folder-or-disc switch of the write flow, the current drive
// and disc type, the engine's manager, status device, working folder and project makers, the
// capacity of a disc type, the largest file a folder holds, the record of finished backups,
// the session report, the suite's own temporary folder and the program's texts. The
// application implements it over its own object; tests give a fake. Called on the thread that
// calls the manager, except GetMaximumFileSize and the profile integers, which the folder write
// asks on the status page's worker as well.

#include <cstdint>
#include <string>

#include "vorx/Interface.h"
#include "vorx/Project.h"

class CBackupMetaInfoStore;
class CSessionReport;
namespace vorx {
class IManager;
class IMessageSink;
}  // namespace vorx

class IBackupManagerHost {
public:
    virtual ~IBackupManagerHost() = default;

    // An integer of the program's profile (sections "debug" and "Debug" carry the test
    // limits of the part sizes).
    virtual std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                                       std::int32_t defaultValue) = 0;
    // Whether the write flow writes into a folder (true) or onto a disc.
    virtual void SetWritingToFolder(bool toFolder) = 0;
    // The local path of the current drive's medium; empty when there is no current drive.
    virtual std::u16string GetCurrentDrivePath() = 0;
    // The disc type the application's disc status shows now, and the capacity in bytes of a
    // disc type (-1 or 0 when unknown).
    virtual std::int32_t GetCurrentDiscType() = 0;
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType) = 0;
    // The largest file the folder of the path can hold, -1 without a limit.
    virtual std::int64_t GetMaximumFileSize(const std::u16string& path) = 0;

    // The engine's manager and its default status device (none when no engine is loaded).
    virtual vorx::Ref<vorx::IManager> GetEngineManager() = 0;
    virtual vorx::Ref<vorx::IMessageSink> GetStatusDevice() = 0;
    // The local path of the folder where the engine writer keeps its working files (spools).
    virtual std::u16string GetEngineWorkingFolder() = 0;
    // Prepares the application's engine writer for the backup project before a disc backup.
    virtual void PrepareEngineWriter() = 0;
    // A new data project for one disc of a backup, with its volume's naming set up, and the
    // disc-image creator the engine makes for it; none when the engine cannot make them.
    virtual vorx::Ref<vorx::IProject> CreateDataProject() = 0;
    virtual vorx::Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject& project) = 0;
    // Names the disc's volume.
    virtual void SetVolumeName(vorx::IProject& project, const std::u16string& name) = 0;

    // The record of finished backups; none when the application keeps none.
    virtual CBackupMetaInfoStore* GetBackupMetaInfoStore() = 0;
    // The session report the run's steps are logged into; none when there is none.
    virtual CSessionReport* GetSessionReport() = 0;
    // The suite's own temporary folder, kept out of every backup; empty when there is none.
    virtual std::u16string GetSuiteTemporaryFolder() = 0;
    // A byte count as the program shows sizes ("1.5 MB").
    virtual std::u16string FormatByteSize(std::int64_t bytes) = 0;
    // The program's text for a key, the English text when it has none.
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
};
