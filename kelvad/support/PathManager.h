#pragma once
// Numbered folders of the main program and its modules, the temporary folder, the user's media
// folders, and the folder service of the disc-writing engine.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "vorx/FolderManager.h"

// Folder numbers with a name of their own (the others are asked for by number).
enum PathFolder : unsigned {
    kFolderSkins = 4,
    kFolderTemp = 6,
    kFolderLog = 8,
    kFolderModuleLog = 11,
    kFolderModuleLogOld = 12,
    kFolderUserMusic = 24,
    kFolderUserMovies = 25,
    kFolderUserPictures = 26,
    kFolderUserDocuments = 27,
    kFolderAutosave = 33,
};

// The module number of the disc-writing engine (its log is folder 11 of it).
inline constexpr unsigned kModuleEngine = 8;

// The folders of the program as the application hands them out. Texts are UTF-16 paths, folders
// end with "/".
class IPathManager {
public:
    // The folder (or well-known file) of the module; a folder that should exist and does not is
    // reported, and its path is still answered.
    virtual std::u16string GetFolder(unsigned module, unsigned folder) = 0;
    // The stored parent of the temporary folder ("General"/"CachingFolderPath").
    virtual std::u16string GetCachingFolderSetting() = 0;
    // Makes parent + "twTempPath/" the temporary folder; the old one is purged and deleted.
    virtual void SetTempFolder(const std::u16string& parent) = 0;
    // Empty while the temporary folder is usable; else the parent the caller should adopt.
    virtual std::u16string ValidateTempFolder() = 0;
    // The stored media folder 24-27; empty for other numbers.
    virtual std::u16string GetUserFolderSetting(unsigned folder) = 0;
    // Stores a media folder 24-27 (a "/" is added when missing); an empty folder changes nothing.
    virtual void SetUserFolder(unsigned folder, const std::u16string& path) = 0;

protected:
    ~IPathManager() = default;
};

// The one path manager of the run, made by the GUI start after the run report; the
// application and the engine's manager each hold a reference. Its last release purges the
// temporary folder.
//
// Bases: the program folder P is the application's resource folder; the data folder is
// $XDG_DATA_HOME/tarnwell/, the log folder (folders 8, 11, 12) $XDG_STATE_HOME/tarnwell/logs/,
// the file cache (folder 16) below $XDG_CACHE_HOME/tarnwell/filecache/. The default parent of
// the temporary folder is $XDG_CACHE_HOME/tarnwell/.
//
// Threads: the IPathManager operations run on the GUI thread (the thread that made the object);
// the engine calls the folder service from its own threads, so the temporary folder is read and
// changed under a lock. The missing-folder message is shown on the GUI thread only; on other
// threads the run report alone records it. Purges and deletes never follow a symbolic link: a
// link is removed as a link. Nothing raises.
class CPathManager final
    : public vorx::CThreadSafeInterface_Impl<vorx::IFolderManager, vorx::kIdFolderManager>,
      public IPathManager {
public:
    static constexpr const char16_t* kTempFolderName = u"twTempPath/";
    // Entries of the temporary folder younger than this survive a purge.
    static constexpr std::chrono::hours kPurgeAge{48};

    CPathManager();

    // Fixes the temporary folder, the media folders and the engine's log file name.
    void Init();

    std::u16string GetFolder(unsigned module, unsigned folder) override;
    std::u16string GetCachingFolderSetting() override;
    void SetTempFolder(const std::u16string& parent) override;
    std::u16string ValidateTempFolder() override;
    std::u16string GetUserFolderSetting(unsigned folder) override;
    void SetUserFolder(unsigned folder, const std::u16string& path) override;

    const char* GetLogFileName() override;
    uint32_t GetTempPath(uint32_t size, char16_t* buffer) override;
    uint32_t GetTempFileName(const char16_t* prefix, uint32_t unique, char16_t* out) override;

    // The user's data folder ($XDG_DATA_HOME/tarnwell/), created when missing.
    std::u16string GetRoamingDataFolder();
    std::u16string GetLocalDataFolder();
    // The current temporary folder; empty before the first successful SetTempFolder.
    std::u16string GetTempFolder();
    // The parent adopted when the stored one is missing: $XDG_CACHE_HOME/tarnwell/.
    static std::u16string DefaultTempParent();

    // Deletes the entries of the temporary folder created before now - kPurgeAge (instants, so
    // the time zone plays no part), except "authoringeditor" in any case.
    void PurgeTempFolder(
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    // The module's subfolder ("covereditor/", ...); empty for modules without one.
    static std::u16string ModuleFolder(unsigned module);
    // The module's log file name of folders 11 and 12; empty for modules without one.
    static std::u16string ModuleLogFile(unsigned module);

private:
    ~CPathManager() override;

    // The purge of one folder; an entry that holds keep (the next temporary folder) stays.
    void PurgeFolder(const std::u16string& folder, std::chrono::system_clock::time_point now,
                     const std::u16string& keep);
    // Deletes the folder with its content unless it holds keep.
    void DeleteTempFolder(const std::u16string& folder, const std::u16string& keep);
    void ReportMissing(const std::u16string& path, unsigned module, unsigned folder);

    std::thread::id m_guiThread;
    std::mutex m_lock;  // guards m_tempFolder
    std::string m_logFileName;
    std::u16string m_tempFolder;
};

// When the entry (not followed when it is a link) came into being: its birth time where the
// file system keeps one, else its last change. None when it cannot be examined.
bool entryCreationTime(const std::string& path, std::chrono::system_clock::time_point& when);
