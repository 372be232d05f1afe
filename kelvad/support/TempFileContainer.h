#pragma once
// Names for temporary files of the main program, one owner per caller key, and the record of
// every file handed out, so that a run that did not end normally leaves nothing behind.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/ValueStore.h"

// The temporary files of the run. Each file handed out is recorded as a text value
// "TWX_TEMP_%08X" (its full path) in the store of recorded files, the registry key
// "<application key>\tempFiles" of the current user; CleanUpLeftovers deletes what earlier runs
// recorded. Releasing the container releases the owners, which delete their files.
//
// Reference counted; the GUI thread and the conversion workers that keep their converted files
// here use it, each operation under the container's lock. Record-store failures are not raised:
// the caller still gets its path, the file is just not recorded.
class CTempFileContainer : public vanto::CObject {
public:
    // The owner of one temporary file: its last release deletes the file when it exists.
    class CTempFileHandler : public vanto::CObject {
    public:
        explicit CTempFileHandler(std::u16string path) : m_path(std::move(path)) {}
        ~CTempFileHandler() override;
        const std::u16string& GetPath() const { return m_path; }

    private:
        std::u16string m_path;
    };

    // Opens the store of recorded files for reading and writing; null when it cannot be opened.
    using StoreOpener = std::function<vanto::P<vanto::IValueStore>()>;

    static constexpr const char* kValuePrefix = "TWX_TEMP_";
    // Tries at finding a free value name before a file goes unrecorded.
    static constexpr int kMaxNameTries = 10000;

    // The store is the application's registry key + "\tempFiles" unless an opener is given.
    explicit CTempFileContainer(StoreOpener opener = {});

    // The folder of the numbered names; a "/" is added when missing.
    void SetTempFolder(const std::u16string& folder);
    // The key's path; a new numbered name "<n>.kvttmp" in the folder for a new key. No file
    // is created.
    std::u16string GetTempFile(const std::u16string& key);
    // Adopts an existing file under its path as key; false when that key is known already.
    bool AddFile(const std::u16string& path);
    // The key's path, empty for an unknown key.
    std::u16string FindTempFile(const std::u16string& key) const;
    bool HasTempFile(const std::u16string& key) const;
    // Forgets the key; its owner deletes the file unless somebody else still holds it.
    void RemoveTempFile(const std::u16string& key);
    // Deletes the files that earlier runs recorded and removes their values; a file that
    // cannot be deleted keeps its value for the next run. Records of files handed out by this
    // run are left alone: their owners still hold them.
    void CleanUpLeftovers();

    // The owner of the key (to hold a file past RemoveTempFile); null for an unknown key.
    vanto::P<CTempFileHandler> GetHandler(const std::u16string& key) const;

private:
    void RecordFile(const std::u16string& path);
    std::u16string MakeValueName(vanto::IValueStore& store);
    vanto::P<vanto::IValueStore> OpenStore();

    StoreOpener m_opener;
    std::int32_t m_nextNumber = 0;
    std::u16string m_folder;
    std::map<std::u16string, vanto::P<CTempFileHandler>> m_files;
    // Value names recorded by this run.
    std::set<std::u16string> m_recorded;
    mutable std::mutex m_lock;
};

// The URI of the store of recorded files below the application's registry key.
vanto::P<vanto::IURI> tempFileRecordsUri(const std::u16string& registryKey);

// Deletes a recorded file: true when it is gone afterwards (also when it never existed), false
// when it exists and cannot be deleted. A link is removed as a link.
bool deleteRecordedFile(const std::u16string& path);
