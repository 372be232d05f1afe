#include "vanto/win32/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "vanto/core/Exception.h"
#include "vanto/win32/SQLiteDatabase.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// How long a change waits for another process's lock on the file.
constexpr std::int32_t kBusyTimeoutMs = 60000;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS registry_keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS registry_values("
    " key INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY(key, folded));";

const char* rootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::kCurrentUser:
            return "HKEY_CURRENT_USER";
        case RegistryRoot::kLocalMachine:
            return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::kClassesRoot:
            return "HKEY_CLASSES_ROOT";
        case RegistryRoot::kUsers:
            return "HKEY_USERS";
    }
    return "HKEY_CURRENT_USER";
}

std::string utf8(const String& text) {
    return text.toStdString();
}
std::string folded(const String& text) {
    return text.toLowerCase().toStdString();
}

// Creates the folders of the path that are missing, with mode 0700.
void createFolders(const std::string& folder) {
    if (folder.empty() || ::access(folder.c_str(), F_OK) == 0) {
        return;
    }
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        createFolders(folder.substr(0, slash));
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throwErrnoError(errno, String::fromUTF8Bytes("Cannot create the settings folder " + folder +
                                                     ": %ERRORDESC%"));
    }
}

}  // namespace

RegistryPath splitRegistryPath(const String& keyPath) {
    RegistryPath levels;
    const std::u16string text = keyPath.toStdU16String();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\\', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        if (end > start) {
            levels.push_back(String::copyOf(text.substr(start, end - start).c_str()));
        }
        start = end + 1;
    }
    return levels;
}

struct CRegistry::Database {
    Database(const std::string& path, bool readOnly)
        : connection(path, readOnly, kBusyTimeoutMs), readOnly(readOnly) {}

    // The id of the key, or nothing when a level is missing.
    std::optional<std::int64_t> findKey(RegistryRoot root, const RegistryPath& path) {
        CSQLiteStatement find(connection,
                              "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
        find.bind(1, std::int64_t{0}).bind(2, folded(rootName(root)));
        if (!find.step()) {
            return std::nullopt;
        }
        std::int64_t id = find.columnInt64(0);
        for (const String& level : path) {
            CSQLiteStatement next(connection,
                                  "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
            next.bind(1, id).bind(2, folded(level));
            if (!next.step()) {
                return std::nullopt;
            }
            id = next.columnInt64(0);
        }
        return id;
    }

    // The id of the key, created with its missing levels; inside a write transaction.
    std::int64_t ensureKey(RegistryRoot root, const RegistryPath& path) {
        std::int64_t id = ensureChild(0, rootName(root));
        for (const String& level : path) {
            id = ensureChild(id, level);
        }
        return id;
    }

    std::int64_t ensureChild(std::int64_t parent, const String& name) {
        CSQLiteStatement insert(connection,
                                "INSERT INTO registry_keys(parent, name, folded) VALUES(?1, ?2, ?3)"
                                " ON CONFLICT(parent, folded) DO NOTHING");
        insert.bind(1, parent).bind(2, utf8(name)).bind(3, folded(name)).run();
        CSQLiteStatement find(connection,
                              "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
        find.bind(1, parent).bind(2, folded(name));
        if (!find.step()) {
            connection.fail("key creation");
        }
        return find.columnInt64(0);
    }

    std::optional<RegistryValue> findValue(std::int64_t key, const String& name) {
        CSQLiteStatement find(
            connection, "SELECT type, data FROM registry_values WHERE key = ?1 AND folded = ?2");
        find.bind(1, key).bind(2, folded(name));
        if (!find.step()) {
            return std::nullopt;
        }
        RegistryValue value;
        value.type = static_cast<std::uint32_t>(find.columnInt64(0));
        value.data = find.columnBlob(1);
        return value;
    }

    CSQLiteConnection connection;
    bool readOnly;
};

CRegistry::CRegistry(const std::string& userFile, const std::string& machineFile) {
    const auto slash = userFile.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        createFolders(userFile.substr(0, slash));
    }
    // A new file is made private before SQLite first writes to it; its journal files take the
    // same mode. An existing file is not opened here: closing a descriptor of it would drop the
    // locks another connection of this process holds on it, and an outside reader would then
    // take itself for the last one and remove the write-ahead log under that connection.
    if (::access(userFile.c_str(), F_OK) != 0) {
        const int fd = ::open(userFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    m_user = std::make_unique<Database>(userFile, false);
    // Write-ahead logging: readers never wait for a writer, and a commit syncs one file.
    m_user->connection.execute("PRAGMA journal_mode=WAL");
    m_user->connection.execute("PRAGMA synchronous=FULL");
    {
        CSQLiteWriteTransaction transaction(m_user->connection);
        m_user->connection.execute(kSchema);
        transaction.commit();
    }
    if (!machineFile.empty() && ::access(machineFile.c_str(), R_OK) == 0) {
        try {
            auto machine = std::make_unique<Database>(machineFile, true);
            CSQLiteStatement tables(machine->connection,
                                    "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                    " AND name IN ('registry_keys', 'registry_values')");
            if (tables.step() && tables.columnInt64(0) == 2) {
                m_machine = std::move(machine);
            }
        } catch (const CException&) {
            // A machine-wide file that cannot be read is as good as none.
        }
    }
}

CRegistry::~CRegistry() = default;

bool CRegistry::isMachineRoot(RegistryRoot root) {
    return root == RegistryRoot::kLocalMachine || root == RegistryRoot::kClassesRoot;
}

std::vector<CRegistry::Database*> CRegistry::readOrder(RegistryRoot root) {
    std::vector<Database*> order{m_user.get()};
    if (m_machine && isMachineRoot(root)) {
        order.push_back(m_machine.get());
    }
    return order;
}

bool CRegistry::keyExists(RegistryRoot root, const RegistryPath& path) {
    std::lock_guard lock(m_lock);
    for (Database* db : readOrder(root)) {
        CSQLiteReadTransaction transaction(db->connection);
        if (db->findKey(root, path)) {
            return true;
        }
    }
    return false;
}

void CRegistry::createKey(RegistryRoot root, const RegistryPath& path) {
    std::lock_guard lock(m_lock);
    CSQLiteWriteTransaction transaction(m_user->connection);
    m_user->ensureKey(root, path);
    transaction.commit();
}

std::optional<RegistryValue> CRegistry::queryValue(RegistryRoot root, const RegistryPath& path,
                                                   const String& name) {
    std::lock_guard lock(m_lock);
    for (Database* db : readOrder(root)) {
        CSQLiteReadTransaction transaction(db->connection);
        if (const auto key = db->findKey(root, path)) {
            if (auto value = db->findValue(*key, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

void CRegistry::setValue(RegistryRoot root, const RegistryPath& path, const String& name,
                         const RegistryValue& value) {
    std::lock_guard lock(m_lock);
    CSQLiteWriteTransaction transaction(m_user->connection);
    const std::int64_t key = m_user->ensureKey(root, path);
    CSQLiteStatement upsert(m_user->connection,
                            "INSERT INTO registry_values(key, name, folded, type, data)"
                            " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key, folded) DO UPDATE"
                            " SET type = excluded.type, data = excluded.data");
    upsert.bind(1, key)
        .bind(2, utf8(name))
        .bind(3, folded(name))
        .bind(4, std::int64_t{value.type})
        .bindBlob(5, value.data)
        .run();
    transaction.commit();
}

CRegistry::Removal CRegistry::removeValue(RegistryRoot root, const RegistryPath& path,
                                          const String& name) {
    std::lock_guard lock(m_lock);
    {
        CSQLiteWriteTransaction transaction(m_user->connection);
        if (const auto key = m_user->findKey(root, path)) {
            CSQLiteStatement remove(m_user->connection,
                                    "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2");
            remove.bind(1, *key).bind(2, folded(name)).run();
            if (m_user->connection.changes() > 0) {
                transaction.commit();
                return Removal::kRemoved;
            }
        }
    }
    if (m_machine && isMachineRoot(root)) {
        CSQLiteReadTransaction transaction(m_machine->connection);
        if (const auto key = m_machine->findKey(root, path)) {
            if (m_machine->findValue(*key, name)) {
                return Removal::kReadOnly;
            }
        }
    }
    return Removal::kNotFound;
}

CRegistry::Removal CRegistry::removeKey(RegistryRoot root, const RegistryPath& path) {
    std::lock_guard lock(m_lock);
    if (path.empty()) {
        return Removal::kReadOnly;  // a root stays
    }
    if (m_machine && isMachineRoot(root)) {
        CSQLiteReadTransaction transaction(m_machine->connection);
        if (m_machine->findKey(root, path)) {
            return Removal::kReadOnly;
        }
    }
    CSQLiteWriteTransaction transaction(m_user->connection);
    const auto key = m_user->findKey(root, path);
    if (!key) {
        return Removal::kNotFound;
    }
    CSQLiteStatement values(m_user->connection,
                            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL"
                            " SELECT k.id FROM registry_keys k JOIN tree ON k.parent = tree.id)"
                            " DELETE FROM registry_values WHERE key IN (SELECT id FROM tree)");
    values.bind(1, *key).run();
    CSQLiteStatement keys(m_user->connection,
                          "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL"
                          " SELECT k.id FROM registry_keys k JOIN tree ON k.parent = tree.id)"
                          " DELETE FROM registry_keys WHERE id IN (SELECT id FROM tree)");
    keys.bind(1, *key).run();
    transaction.commit();
    return Removal::kRemoved;
}

std::vector<String> CRegistry::valueNames(RegistryRoot root, const RegistryPath& path) {
    std::lock_guard lock(m_lock);
    std::vector<String> names;
    std::set<std::string> seen;
    for (Database* db : readOrder(root)) {
        CSQLiteReadTransaction transaction(db->connection);
        if (const auto key = db->findKey(root, path)) {
            CSQLiteStatement list(db->connection,
                                  "SELECT name, folded FROM registry_values WHERE key = ?1"
                                  " ORDER BY rowid");
            list.bind(1, *key);
            while (list.step()) {
                if (seen.insert(list.columnText(1)).second) {
                    names.push_back(String::fromUTF8Bytes(list.columnText(0)));
                }
            }
        }
    }
    return names;
}

std::vector<String> CRegistry::subkeyNames(RegistryRoot root, const RegistryPath& path) {
    std::lock_guard lock(m_lock);
    std::vector<std::pair<std::string, String>> names;
    std::set<std::string> seen;
    for (Database* db : readOrder(root)) {
        CSQLiteReadTransaction transaction(db->connection);
        if (const auto key = db->findKey(root, path)) {
            CSQLiteStatement list(db->connection,
                                  "SELECT name, folded FROM registry_keys WHERE parent = ?1");
            list.bind(1, *key);
            while (list.step()) {
                std::string fold = list.columnText(1);
                if (seen.insert(fold).second) {
                    names.emplace_back(std::move(fold), String::fromUTF8Bytes(list.columnText(0)));
                }
            }
        }
    }
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<String> result;
    result.reserve(names.size());
    for (auto& entry : names) {
        result.push_back(entry.second);
    }
    return result;
}

std::string userRegistryFile() {
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        folder = std::string(home) + "/.config";
    } else {
        folder = "/tmp/tarnwell-config-" + std::to_string(::getuid());
    }
    return folder + "/tarnwell/registry.sqlite";
}

std::string machineRegistryFile() {
    return "/etc/tarnwell/registry.sqlite";
}

}  // namespace vanto::win32

namespace vanto {

void TGlobalObjectCreator<win32::CRegistry>::create(P<win32::CRegistry>& out) {
    out = newObject<win32::CRegistry>(win32::userRegistryFile(), win32::machineRegistryFile());
}

}  // namespace vanto
