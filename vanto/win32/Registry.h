#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

class CSQLiteConnection;

// The predefined root keys. The user roots live in the user's settings file; the machine
// roots are read from the machine-wide file when there is one and from the user's file, where
// their writes go.
enum class RegistryRoot : std::int32_t {
    kCurrentUser,
    kLocalMachine,
    kClassesRoot,
    kUsers,
};

// Value kinds, numbered as in stored settings.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegDwordBigEndian = 5;
inline constexpr std::uint32_t kRegQword = 11;

struct RegistryValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// The levels of a key below its root, in the caller's spelling.
using RegistryPath = std::vector<String>;

// Splits a key path at every "\"; empty levels are dropped.
RegistryPath splitRegistryPath(const String& keyPath);

// The settings registry, kept in SQLite databases: a tree of keys below four roots, each key
// with named, typed values (the bytes as stored). Key and value names are compared without
// regard to case (simple lower-case mapping) and keep the spelling of their first creation.
// Every change is one transaction, so a crash leaves the file as it was before or after it,
// and several processes may write at once: a writer waits for the others' locks.
// The object serialises its own threads; a process made by fork opens a registry of its own.
class CRegistry : public CObject {
public:
    // The user's file is created when missing (with its folder, mode 0700); the machine file
    // is used, read-only, when it exists.
    CRegistry(const std::string& userFile, const std::string& machineFile);
    ~CRegistry() override;
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // What a removal did.
    enum class Removal { kRemoved, kNotFound, kReadOnly };

    bool keyExists(RegistryRoot root, const RegistryPath& path);
    // Creates the key and every missing level above it.
    void createKey(RegistryRoot root, const RegistryPath& path);
    std::optional<RegistryValue> queryValue(RegistryRoot root, const RegistryPath& path,
                                            const String& name);
    // Stores the value, creating the key's missing levels.
    void setValue(RegistryRoot root, const RegistryPath& path, const String& name,
                  const RegistryValue& value);
    // kReadOnly: the value exists only in the machine-wide file.
    Removal removeValue(RegistryRoot root, const RegistryPath& path, const String& name);
    // Removes the key with every key and value below it. kReadOnly: the machine-wide file
    // has the key, and nothing was removed.
    Removal removeKey(RegistryRoot root, const RegistryPath& path);
    // Value names in the order of their creation; subkey names ordered without regard to
    // case. For a machine root, the user's file's names come first.
    std::vector<String> valueNames(RegistryRoot root, const RegistryPath& path);
    std::vector<String> subkeyNames(RegistryRoot root, const RegistryPath& path);

    static bool isMachineRoot(RegistryRoot root);

private:
    struct Database;
    std::vector<Database*> readOrder(RegistryRoot root);

    std::recursive_mutex m_lock;
    std::unique_ptr<Database> m_user;
    std::unique_ptr<Database> m_machine;  // null when there is no machine-wide file
};

// The files of the process-wide registry: $XDG_CONFIG_HOME/tarnwell/registry.sqlite
// (~/.config when the variable is unset or not absolute) and /etc/tarnwell/registry.sqlite.
std::string userRegistryFile();
std::string machineRegistryFile();

}  // namespace vanto::win32

namespace vanto {

// The process-wide registry over the files above.
template <>
struct TGlobalObjectCreator<win32::CRegistry> {
    static void create(P<win32::CRegistry>& out);
};

}  // namespace vanto
