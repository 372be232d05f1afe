/*
 * Hands out paths for temporary files, gives each an owner object that deletes the file when
 * destroyed, and records the path in a value store for a later run. GetTempFile and AddFile enter
 * the owner in m_files first and then call RecordFile, so a failing store costs only the record.
 * Records are not removed along with their files: CleanUpLeftovers of a later run finds the file
 * gone and drops the value. The mutex is not recursive, so the private helpers rely on the
 * caller's lock and must not call the public methods.
 */
#include "kelvad/support/TempFileContainer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/Random.h"
#include "vanto/core/URI.h"
#include "vanto/win32/IconURIs.h"

namespace {

vanto::String asString(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

// The store of recorded files in the application's registry key.
vanto::P<vanto::IValueStore> openRegistryRecords() {
    // Without application services there is no key to build the address from; the null result
    // makes RecordFile and CleanUpLeftovers do nothing.
    IAppServices* services = getAppServices();
    if (services == nullptr) {
        return nullptr;
    }
    return vanto::globalObject<vanto::IValueStoreManager>()->createValueStore(
        tempFileRecordsUri(services->GetRegistryKey()), vanto::kValueStoreReadWrite);
}

}  // namespace

vanto::P<vanto::IURI> tempFileRecordsUri(const std::u16string& registryKey) {
    std::u16string path = u"HKEY_CURRENT_USER/" + registryKey + u"/tempFiles";
    // Registry keys arrive with backslashes, but the URI separates with slashes: "Software\App"
    // becomes "HKEY_CURRENT_USER/Software/App/tempFiles".
    for (char16_t& unit : path) {
        if (unit == u'\\') {
            unit = u'/';
        }
    }
    return vanto::P<vanto::IURI>(makeSchemeURI(u"registry", asString(path)));
}

CTempFileContainer::CTempFileHandler::~CTempFileHandler() {
    const std::string path = wstringToUtf8(m_path);
    struct stat facts {};
    // lstat looks at a link itself, so a link to a directory is removed while a real directory
    // stays. A path that was never created is simply skipped.
    if (::lstat(path.c_str(), &facts) == 0 && !S_ISDIR(facts.st_mode)) {
        ::unlink(path.c_str());
    }
}

// The result decides whether the caller may drop the record, so "nothing left to do" counts as
// success.
bool deleteRecordedFile(const std::u16string& path) {
    const std::string native = wstringToUtf8(path);
    struct stat facts {};
    if (::lstat(native.c_str(), &facts) != 0) {
        // ENOTDIR means that a parent in the path is no directory, so the file cannot exist
        // either.
        return errno == ENOENT || errno == ENOTDIR;
    }
    if (S_ISDIR(facts.st_mode)) {
        return true;  // no file of ours: nothing to delete
    }
    // ENOENT here means the file vanished between the two calls, which is just as good.
    return ::unlink(native.c_str()) == 0 || errno == ENOENT;
}

CTempFileContainer::CTempFileContainer(StoreOpener opener)
    : m_opener(opener ? std::move(opener) : StoreOpener(openRegistryRecords)) {}

vanto::P<vanto::IValueStore> CTempFileContainer::OpenStore() {
    try {
        return m_opener();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Applies to names made afterwards; paths already handed out keep their folder. An empty folder
// gets no slash, as that would turn it into the root directory.
void CTempFileContainer::SetTempFolder(const std::u16string& folder) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_folder = folder;
    if (!m_folder.empty() && m_folder.back() != u'/') {
        m_folder += u'/';
    }
}

std::u16string CTempFileContainer::GetTempFile(const std::u16string& key) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (const auto found = m_files.find(key); found != m_files.end()) {
        return found->second->GetPath();
    }
    // The number grows only for new keys: with folder "/tmp/x/" the first key gets
    // "/tmp/x/0.kvttmp", the second "/tmp/x/1.kvttmp".
    const std::u16string path = m_folder + utf8ToWstring(std::to_string(m_nextNumber)) + u".kvttmp";
    m_files.emplace(key, vanto::newObject<CTempFileHandler>(path));
    RecordFile(path);
    ++m_nextNumber;
    return path;
}

bool CTempFileContainer::AddFile(const std::u16string& path) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_files.count(path) != 0) {
        return false;
    }
    m_files.emplace(path, vanto::newObject<CTempFileHandler>(path));
    RecordFile(path);
    return true;
}

std::u16string CTempFileContainer::FindTempFile(const std::u16string& key) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_files.find(key);
    return found != m_files.end() ? found->second->GetPath() : std::u16string();
}

bool CTempFileContainer::HasTempFile(const std::u16string& key) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_files.count(key) != 0;
}

vanto::P<CTempFileContainer::CTempFileHandler> CTempFileContainer::GetHandler(
    const std::u16string& key) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_files.find(key);
    return found != m_files.end() ? found->second : nullptr;
}

void CTempFileContainer::RemoveTempFile(const std::u16string& key) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // If the map held the last reference, the file is deleted right here, under the lock.
    m_files.erase(key);
}

// Draws random names until one is free both in the store and among this run's records. A value of
// 0x1A2B gives "TWX_TEMP_00001A2B", 17 characters, well within the buffer. An empty result means
// that no free name was found.
std::u16string CTempFileContainer::MakeValueName(vanto::IValueStore& store) {
    auto& numbers = vanto::globalObject<vanto::CMersenneTwisterRandomNumberGenerator>();
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%08X", kValuePrefix, numbers->nextUInt32());
        const std::u16string text = utf8ToWstring(name);
        if (!store.hasKey(asString(text)) && m_recorded.count(text) == 0) {
            return text;
        }
    }
    return {};
}

void CTempFileContainer::RecordFile(const std::u16string& path) {
    try {
        const vanto::P<vanto::IValueStore> store = OpenStore();
        if (!store) {
            return;
        }
        const std::u16string name = MakeValueName(*store);
        if (!name.empty()) {
            store->setString(asString(name), asString(path));
            // Noted only after setString succeeded. CleanUpLeftovers relies on this set to spare
            // the files of the current run.
            m_recorded.insert(name);
        }
    } catch (const std::exception&) {
        // Handed out without a record.
    }
}

void CTempFileContainer::CleanUpLeftovers() {
    const std::lock_guard<std::mutex> lock(m_lock);
    try {
        const vanto::P<vanto::IValueStore> store = OpenStore();
        if (!store) {
            return;
        }
        const std::u16string prefix = utf8ToWstring(kValuePrefix);
        // The names are gathered first, so that removeKey does not change the store during the
        // enumeration.
        std::vector<std::u16string> names;
        const vanto::P<vanto::IConstEnum> keys = store->getKeys();
        while (keys && keys->hasMore()) {
            names.push_back(vanto::nextText(*keys).toStdU16String());
        }
        for (const std::u16string& name : names) {
            if (name.compare(0, prefix.size(), prefix) != 0 || m_recorded.count(name) != 0) {
                continue;
            }
            const vanto::String key = asString(name);
            const std::u16string path = store->getString(key, u"").toStdU16String();
            // A value without a path has no file to delete and is removed at once.
            if (path.empty() || deleteRecordedFile(path)) {
                store->removeKey(key);
            }
        }
    } catch (const std::exception&) {
        // What could not be cleaned up now stays recorded for the next start.
    }
}
