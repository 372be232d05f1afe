#pragma once
// The remembered backups of the user, in memory and in "backupmetainfo.xml" of the program's
// per-user data folder. One store per process, used on the GUI thread; no lock.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/backup/BackupMetaInfo.h"

// What the store tells its user. The application's implementation shows a message.
class IBackupMetaInfoHost {
public:
    virtual ~IBackupMetaInfoHost() = default;
    // The file could not be read as a store of remembered backups. movedTo is where it was put
    // aside so that a new store could begin; empty when it could not be moved (the store then
    // answers false until the file is mended).
    virtual void OnBrokenMetaInfoFile(const std::u16string& path,
                                      const std::u16string& movedTo) = 0;
};

class CBackupMetaInfoStore {
public:
    // folder: the per-user data folder, ending with "/"; created when it is missing.
    explicit CBackupMetaInfoStore(std::u16string folder = DefaultFolder());
    virtual ~CBackupMetaInfoStore() = default;
    CBackupMetaInfoStore(const CBackupMetaInfoStore&) = delete;
    CBackupMetaInfoStore& operator=(const CBackupMetaInfoStore&) = delete;

    // $XDG_DATA_HOME/tarnwell/.
    static std::u16string DefaultFolder();
    // Null: nobody is told.
    void SetHost(IBackupMetaInfoHost* host) { m_host = host; }

    std::u16string GetFilePath() const;

    int GetCount() const { return static_cast<int>(m_records.size()); }
    // index below GetCount.
    CBackupMetaInfo& GetAt(int index) { return m_records.at(static_cast<std::size_t>(index)); }
    const CBackupMetaInfo& GetAt(int index) const {
        return m_records.at(static_cast<std::size_t>(index));
    }
    void Add(const CBackupMetaInfo& record) { m_records.push_back(record); }
    // index below GetCount; the others keep their order.
    void Remove(int index);

    // Reads the file and replaces the records; false, the records kept, when the file cannot
    // be read or is no store. Elements that lack a required attribute or carry an invalid time
    // are left out.
    bool Load();
    // Writes every record into a new file beside the old one and puts it in the old one's place,
    // so that a reader sees either the old store or the new one, never a part of it; false, the
    // old file untouched, on any failure.
    bool Save();
    // Makes the records current with the file: true without reading when there is no file or
    // it is still the one this store saved last; otherwise Load. A file that is no store is
    // moved aside, the host told, and a new store begins with the records in memory (true).
    bool ReloadIfChanged();

private:
    enum class ReadResult { kLoaded, kUnreadable, kBroken };
    // The identity of the file as this store saved it: any change of it is a change of the file.
    struct FileStamp {
        bool valid = false;
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t modifiedNs = 0;
        off_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    ReadResult Read();
    bool MoveAside(std::u16string& movedTo) const;
    static FileStamp StampOf(const struct stat& status);

    const std::u16string m_folder;
    IBackupMetaInfoHost* m_host = nullptr;
    FileStamp m_lastSaved;
    bool m_toldUnmovable = false;
    std::vector<CBackupMetaInfo> m_records;
};
