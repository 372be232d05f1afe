/*
 * Carries out file operations by path on a connection that knows objects only by id. A path is
 * resolved by walking down from the device, listing the children of each folder and comparing the
 * names they show; the operation then acts on the id that was found. Ids met on the way are kept
 * in m_known, which its mutex guards and which device objects can share, and each is checked with
 * the device before it is used again. CError from the connection mostly becomes an empty result,
 * false, 0 or null, while the constructor and enumStorages raise CWMDError.
 */
#include "vanto/filesystem/wmd/win32/WMDevice.h"

#include <algorithm>
#include <unordered_set>

#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDFileObjects.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"

namespace vanto::filesystem::wmd::win32 {

using imaging::win32::IDeviceConnection;
using imaging::win32::ObjectFacts;
using imaging::win32::WpdContentType;

namespace {

// The icon factory's stock icon of a device without an icon of its own.
constexpr std::int32_t kStockDeviceIcon = 9;

std::string utf8(const String& text) {
    return text.toStdString();
}

std::string trimSpaces(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

CWMDeviceManager::CWMDeviceManager(const P<imaging::win32::IDeviceBackend>& backend)
    : m_backend(backend) {}

// A backend that fails looks the same to the caller as one without devices.
std::vector<std::string> CWMDeviceManager::getDeviceIds() {
    try {
        return m_backend->getDeviceIds();
    } catch (const CError&) {
        return {};
    }
}

// Null stands for a device that could not be opened. It must not go on to CWMDevice, whose
// constructor refuses it with CWMDError.
P<IDeviceConnection> CWMDeviceManager::getDeviceFromCanonicalName(const std::string& id) {
    try {
        return m_backend->open(id);
    } catch (const CError&) {
        return nullptr;
    }
}

// Functional objects count as folders because the storages of a device are of that type; without
// this a walk would stop at the first segment of a path.
bool CWMDevice::Found::isFolder() const {
    return facts.contentType == WpdContentType::Folder ||
           facts.contentType == WpdContentType::FunctionalObject;
}

// Device objects given the same knownPaths profit from each other's lookups. With null the object
// starts a map of its own.
CWMDevice::CWMDevice(IWMDFileSystem* fileSystem, const P<IDeviceConnection>& connection,
                     const String& id, const String& name,
                     std::shared_ptr<CWMDKnownPaths> knownPaths)
    : m_fileSystem(fileSystem),
      m_connection(connection),
      m_id(id),
      m_name(name),
      m_known(knownPaths ? std::move(knownPaths) : std::make_shared<CWMDKnownPaths>()) {
    if (!m_connection) {
        throw CWMDError(String("Given WMDM device interface is null"),
                        String("CWMDevice::NoComInterface"));
    }
    if (m_id.isEmpty()) {
        throw CWMDError(String("Given WMDM device has no id"), String("CWMDevice::NoDeviceId"));
    }
    m_iconUri = globalObject<IIconFactory>()->getStockIconUri(kStockDeviceIcon);
}

// Asks the device first and falls back to the serial within the id. Texts of at most one character
// count as no serial at each step, so such a result is stored and returned but looked up again by
// the next call.
String CWMDevice::getSerialNumber() {
    if (m_serialNumber.getLength() > 1) {
        return m_serialNumber;
    }
    std::string serial;
    try {
        serial = trimSpaces(m_connection->getSerialNumber());
    } catch (const CError&) {
    }
    if (serial.size() <= 1) {
        serial = serialFromCanonicalName(utf8(m_id));
    }
    m_serialNumber = String::fromUTF8Bytes(serial);
    return m_serialNumber;
}

std::vector<std::pair<std::string, CWMDevice::Found>> CWMDevice::childrenOf(
    const std::string& folderId) {
    std::vector<std::pair<std::string, Found>> children;
    for (auto& [id, facts] : m_connection->listChildren(folderId)) {
        // The name has to be worked out before the facts are moved from in the next statement.
        std::string name = shownName(id, facts);
        children.emplace_back(std::move(name), Found{id, std::move(facts)});
    }
    return children;
}

// The original file name wins over the plain name. If the chosen one is missing or cannot be a
// path segment, the id takes its place, so that the object can still be reached by path: "a/b",
// for instance, would be read as two segments. Listing and lookup both use this name, which is why
// a listed path can be found again.
std::string CWMDevice::shownName(const std::string& id, const ObjectFacts& facts) {
    std::string name =
        facts.originalFileName ? *facts.originalFileName : facts.name.value_or(std::string());
    return isSafeName(name) ? name : id;
}

void CWMDevice::remember(const std::string& path, const std::string& id) {
    const std::lock_guard lock(m_known->mutex);
    // A full map is emptied as a whole. That costs only time, since a lookup without a remembered
    // id walks from the device again.
    if (m_known->ids.size() >= kMaxKnownPaths) {
        m_known->ids.clear();
    }
    m_known->ids[path] = id;
}

std::optional<CWMDevice::Found> CWMDevice::recall(const std::string& path,
                                                  const std::string& name) {
    std::string id;
    {
        // The lock covers the map alone and is released before the device is asked, so a slow
        // device does not hold up other threads that use the map.
        const std::lock_guard lock(m_known->mutex);
        const auto it = m_known->ids.find(path);
        if (it == m_known->ids.end()) {
            return std::nullopt;
        }
        id = it->second;
    }
    // The object may have gone or been renamed since: it counts only while it still shows the
    // name.
    std::optional<Found> found;
    try {
        ObjectFacts facts = m_connection->getFacts(id);
        if (shownName(id, facts) == name) {
            found = Found{id, std::move(facts)};
        }
    } catch (const CError&) {
    }
    if (!found) {
        const std::lock_guard lock(m_known->mutex);
        m_known->ids.erase(path);
    }
    return found;
}

std::optional<CWMDevice::Found> CWMDevice::findStorage(const std::string& path) {
    const std::vector<std::string> elements = splitStoragePath(path);
    if (elements.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> prefixes;
    prefixes.reserve(elements.size());
    for (const std::string& element : elements) {
        // "/A/B/C" gives "/A", "/A/B" and "/A/B/C". These are the keys of the map, and
        // enumStorages has to build its keys in the same form.
        prefixes.push_back((prefixes.empty() ? std::string() : prefixes.back()) + "/" + element);
    }
    try {
        // The walk starts at the deepest object of the path known from before.
        std::optional<Found> current;
        std::size_t depth = elements.size();
        // If only "/A/B" of "/A/B/C" is known, the recall fails at depth 3 and succeeds at depth
        // 2, so just the children of B are listed. At depth 0 the walk begins at the device. If
        // the whole path is known, the loop below does not run.
        while (depth > 0 && !(current = recall(prefixes[depth - 1], elements[depth - 1]))) {
            --depth;
        }
        std::string parent = current ? current->id : "DEVICE";
        for (std::size_t i = depth; i < elements.size(); ++i) {
            // A file in the middle of the path has nothing below it. current is empty only while
            // the parent is the device itself.
            if (current && !current->isFolder()) {
                return std::nullopt;
            }
            std::optional<Found> next;
            for (auto& [name, child] : childrenOf(parent)) {
                // The comparison is exact, including case, and the first of several children with
                // the same name is taken.
                if (name == elements[i]) {
                    next = std::move(child);
                    break;
                }
            }
            if (!next) {
                return std::nullopt;
            }
            remember(prefixes[i], next->id);
            current = std::move(next);
            parent = current->id;
        }
        return current;
    } catch (const CError&) {
        // A device that fails during the walk cannot be told from a path that does not exist.
        return std::nullopt;
    }
}

// withContents lists the folder, which takes a further request to the device and can raise CError;
// the callers here catch it. A hidden folder that holds one file gives 0x8, 0x400000 and
// 0x2000000, together 0x2400008.
std::uint32_t CWMDevice::attributesOf(const Found& object, bool withContents) {
    std::uint32_t attributes = object.isFolder() ? kAttrFolder : kAttrFile;
    if (object.facts.hidden) {
        attributes |= kAttrHidden;
    }
    if (object.facts.readOnly) {
        attributes |= kAttrReadOnly;
    }
    if (withContents && object.isFolder()) {
        for (const auto& [name, child] : childrenOf(object.id)) {
            attributes |= child.isFolder() ? kAttrHasFolders : kAttrHasFiles;
        }
    }
    return attributes;
}

std::int64_t CWMDevice::getFreeSpace(const String& path) {
    const std::vector<std::string> elements = splitStoragePath(utf8(path));
    if (elements.empty()) {
        return -1;
    }
    // Free space is a fact of the storage, so only the first segment counts: "/Card/DCIM/a.jpg"
    // asks "/Card".
    const std::optional<Found> storage = findStorage("/" + elements.front());
    if (!storage || !storage->facts.freeSpace) {
        return -1;
    }
    return static_cast<std::int64_t>(*storage->facts.freeSpace);
}

P<IURI> CWMDevice::getUri(const String& path) {
    if (path.isEmpty() || path.toStdString().starts_with("/")) {
        return deviceRootUri(m_id);
    }
    return buildWmdUri(m_id, String("/"), path);
}

P<IFileObjectCursor> CWMDevice::enumStorages(const String& path, const String&) {
    std::string normalised = utf8(path);
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    if (!normalised.ends_with('/')) {
        normalised += '/';
    }
    if (!normalised.starts_with('/')) {
        normalised.insert(0, "/");
    }
    for (std::size_t at = normalised.find("//"); at != std::string::npos;
         at = normalised.find("//", at + 1)) {
        normalised.erase(at, 1);
    }
    std::string folderId = "DEVICE";
    // The normalised path starts and ends with a slash, so a single slash is the device itself,
    // while "/Card/" has two and must be looked up.
    if (std::count(normalised.begin(), normalised.end(), '/') > 1) {
        const std::optional<Found> folder = findStorage(normalised);
        if (!folder || !folder->isFolder()) {
            throw CWMDError(String("Cannot get storage to enum"),
                            String("CWMDevice::enumStorages::GetParentStorage"));
        }
        folderId = folder->id;
    }
    std::vector<std::pair<std::string, Found>> children;
    try {
        children = childrenOf(folderId);
    } catch (const CError&) {
        if (folderId == "DEVICE") {
            throw CWMDError(String("Cannot enum device storages"),
                            String("CWMDevice::enumStorages::EnumDeviceStorages"), kResultFail,
                            __LINE__, __FILE__);
        }
        throw CWMDError(String("Cannot enum storages"),
                        String("CWMDevice::enumStorages::EnumStorages"), kResultFail, __LINE__,
                        __FILE__);
    }
    std::vector<P<CWMDFileObject>> objects;
    objects.reserve(children.size());
    std::unordered_set<std::string> named;
    for (const auto& [name, child] : children) {
        // What is listed is often opened next: the ids are kept for the lookup, the first of
        // several objects of one name as a walk finds it.
        if (named.insert(name).second) {
            // With "/Card/" and "DCIM" the key is "/Card/DCIM", as findStorage forms it. Later
            // objects of the same name are still listed below but leave the remembered id alone.
            remember(normalised + name, child.id);
        }
        objects.push_back(newObject<CWMDFileObject>(m_fileSystem.get(), m_id,
                                                    String::fromUTF8Bytes(normalised),
                                                    String::fromUTF8Bytes(name), child.facts));
    }
    return newObject<CWMDFileObjectCursor>(m_fileSystem.get(), m_id,
                                           String::fromUTF8Bytes(normalised), std::move(objects));
}

P<IFileObject> CWMDevice::createFileObject(const String& path) {
    const std::string text = utf8(path);
    if (isDevicePath(text)) {
        return newObject<CWMDRootFileObject>(this);
    }
    const std::optional<Found> object = findStorage(text);
    if (!object) {
        return nullptr;
    }
    const std::vector<std::string> elements = splitStoragePath(text);
    std::string folder = "/";
    // Rebuilds the folder in the form enumStorages passes on, with a slash at both ends:
    // "/Card/DCIM/a.jpg" gives "/Card/DCIM/", and "/Card" gives "/". An object was found, so
    // elements has at least one entry and back() is valid.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        folder += elements[i] + "/";
    }
    return newObject<CWMDFileObject>(m_fileSystem.get(), m_id, String::fromUTF8Bytes(folder),
                                     String::fromUTF8Bytes(elements.back()), object->facts);
}

std::uint32_t CWMDevice::getAttributes(const String& path) {
    const std::optional<Found> object = findStorage(utf8(path));
    if (!object) {
        // An object that exists has the folder or the file bit set, which leaves 0 free for a
        // missing object or a failed request.
        return 0;
    }
    try {
        return attributesOf(*object, true);
    } catch (const CError&) {
        return 0;
    }
}

bool CWMDevice::setAttributes(const String& path, std::uint32_t attributes) {
    const std::optional<Found> object = findStorage(utf8(path));
    if (!object) {
        return false;
    }
    try {
        // Both flags are passed each time, so a mask with kAttrHidden alone also asks for
        // read-only to be off. Other bits are ignored.
        m_connection->setFlags(object->id, (attributes & kAttrHidden) != 0,
                               (attributes & kAttrReadOnly) != 0);
        return true;
    } catch (const CError&) {
        return false;
    }
}

// The device path answers yes to both questions, without a request to the device.
bool CWMDevice::existsAs(const std::string& path, bool folder) {
    if (isDevicePath(path)) {
        return true;
    }
    const std::optional<Found> object = findStorage(path);
    if (!object) {
        return false;
    }
    return folder ? object->isFolder() : !object->isFolder();
}

bool CWMDevice::fileExists(const String& path) {
    return existsAs(utf8(path), false);
}

bool CWMDevice::folderExists(const String& path) {
    return existsAs(utf8(path), true);
}

bool CWMDevice::deleteObject(const String& path, bool recursive) {
    const std::string text = utf8(path);
    if (isDevicePath(text)) {
        return false;
    }
    const std::optional<Found> object = findStorage(text);
    if (!object || splitStoragePath(text).size() < 2) {
        // A storage itself cannot be deleted.
        return false;
    }
    try {
        // Files never get these two bits, so only a folder with contents is refused here.
        if (!recursive && (attributesOf(*object, true) & (kAttrHasFiles | kAttrHasFolders))) {
            return false;
        }
        // A path ending in "/" asks for a recursive removal even if the caller did not; the check
        // above has then found the folder empty. The remembered id stays in the map, and recall
        // checks it at the next lookup.
        m_connection->remove(object->id, recursive || text.ends_with('/'));
        return true;
    } catch (const CError&) {
        return false;
    }
}

// Creates missing parents too, but not the storage, which must exist. For "/Card/A/B" with only
// the storage present, the first round creates A and the second creates B inside it. A folder that
// is already there counts as success. If a later step fails, the folders made before it remain.
bool CWMDevice::createFolder(const String& path) {
    const std::vector<std::string> elements = splitStoragePath(utf8(path));
    if (elements.empty()) {
        return false;
    }
    try {
        std::optional<Found> current = findStorage("/" + elements.front());
        if (!current) {
            return false;
        }
        for (std::size_t i = 1; i < elements.size(); ++i) {
            if (!current->isFolder()) {
                return false;
            }
            std::optional<Found> next;
            for (auto& [name, child] : childrenOf(current->id)) {
                if (name == elements[i]) {
                    next = std::move(child);
                    break;
                }
            }
            if (!next) {
                // Checked only for names about to be created; an empty segment, as "a///b" leaves
                // one, ends here.
                if (!isSafeName(elements[i])) {
                    return false;
                }
                const std::string id = m_connection->createFolder(current->id, elements[i]);
                // The facts are read back because the next round, or the final test, needs the
                // type of the new object.
                next = Found{id, m_connection->getFacts(id)};
            }
            current = std::move(next);
        }
        // False if the last segment exists already as a file.
        return current->isFolder();
    } catch (const CError&) {
        return false;
    }
}

bool CWMDevice::rename(const String& path, const String& newName) {
    const std::string name = utf8(newName);
    const std::optional<Found> object = findStorage(utf8(path));
    // newName is a bare name: one with a slash is refused, so a rename cannot move the object.
    // Storages, whose path has a single segment, are refused as well.
    if (!object || !isSafeName(name) || splitStoragePath(utf8(path)).size() < 2) {
        return false;
    }
    try {
        // The old path may still be in the map. recall compares the name the object shows now,
        // finds a different one and drops the entry.
        m_connection->rename(object->id, name);
        return true;
    } catch (const CError&) {
        return false;
    }
}

}  // namespace vanto::filesystem::wmd::win32
