/*
 * Keeps a snapshot of a synchronised file or folder and moves it to and from a value store. A
 * record is made from a URI with explicit numbers, from another file object, or by loadFrom, which
 * reads what saveTo wrote. Name and kind are not stored but derived again from the URI on loading.
 * The getters answer from the members without touching the file itself.
 */
#include "sync/MediaSync/SyncedFileObject.h"

#include "sync/MediaSync/MediaSyncLog.h"

namespace MediaSync {

namespace {

// The URI's last segment without the slashes around it.
vanto::String nameOf(const vanto::IURI& uri) {
    // For "DCIM/" first is 0 and last is 3, which gives "DCIM"; a name of nothing but slashes
    // gives an empty string.
    std::u16string name = uri.getName().toStdU16String();
    const auto first = name.find_first_not_of(u'/');
    if (first == std::u16string::npos) {
        return vanto::String("");
    }
    const auto last = name.find_last_not_of(u'/');
    name = name.substr(first, last - first + 1);
    return vanto::String(name.c_str(), static_cast<std::int32_t>(name.size()));
}

}  // namespace

CSyncedFileObject::CSyncedFileObject(const vanto::IURI& uri, std::int64_t size,
                                     std::int64_t accessTime, std::int64_t modificationTime,
                                     std::int64_t creationTime)
    : m_uri(uri.clone()),
      m_isFolder(uri.isFolder()),
      m_name(nameOf(uri)),
      m_size(size),
      m_accessTime(accessTime),
      m_modificationTime(modificationTime),
      m_creationTime(creationTime) {}

CSyncedFileObject::CSyncedFileObject(vanto::IFileObject& other)
    : m_size(other.getSize()),
      m_accessTime(other.getAccessTimeMicros()),
      m_modificationTime(other.getModifiedTimeMicros()),
      m_creationTime(other.getCreatedTimeMicros()) {
    // The other object may have no URI, hence the null check before the clone. The name is taken
    // as the object reports it, not derived through nameOf.
    const vanto::P<vanto::IURI> uri = other.getUri();
    m_uri = uri ? uri->clone() : nullptr;
    m_isFolder = other.isFolder();
    m_name = other.getName();
}

bool CSyncedFileObject::saveTo(vanto::IValueStore* store) {
    if (!store) {
        return false;
    }
    store->setString("SyncedUri", uriText(m_uri.get()));
    store->setInt64("Size", m_size);
    // The time keys end in "Ms", but the values are the very numbers that the Micros getters
    // return; neither saveTo nor loadFrom converts them.
    store->setInt64("AccessTimeMs", m_accessTime);
    store->setInt64("ModifiedTimeMs", m_modificationTime);
    store->setInt64("CreatedTimeMs", m_creationTime);
    return true;
}

vanto::P<CSyncedFileObject> CSyncedFileObject::loadFrom(vanto::IValueStore* store) {
    if (!store) {
        log(" -> CSyncedFileObject::loadFrom -> empty store");
        return nullptr;
    }
    const vanto::String text = store->getString("SyncedUri", vanto::String(""));
    // The default is the empty string, so a missing key and an empty value end here alike.
    if (text.isEmpty()) {
        log(" -> CSyncedFileObject::loadFrom -> empty URI");
        return nullptr;
    }
    const vanto::P<vanto::IURI> uri = parseStoredUri(text);
    if (!uri || uri->isEmpty()) {
        log(" -> CSyncedFileObject::loadFrom -> invalid URI");
        return nullptr;
    }
    // A missing size becomes -1, which keeps it apart from a file of 0 bytes; missing times become
    // 0.
    const std::int64_t size = store->getInt64("Size", -1);
    const std::int64_t accessTime = store->getInt64("AccessTimeMs", 0);
    const std::int64_t modificationTime = store->getInt64("ModifiedTimeMs", 0);
    const std::int64_t creationTime = store->getInt64("CreatedTimeMs", 0);
    return vanto::newObject<CSyncedFileObject>(*uri, size, accessTime, modificationTime,
                                               creationTime);
}

std::int32_t CSyncedFileObject::getType() {
    return m_isFolder ? 1 : 0;
}
bool CSyncedFileObject::isFile() {
    return !m_isFolder;
}
bool CSyncedFileObject::isFolder() {
    return m_isFolder;
}
// Answers from the kind alone; a folder is not opened to see what it holds.
bool CSyncedFileObject::mightContainFolders() {
    return m_isFolder;
}
bool CSyncedFileObject::mightContainNonVirtualItems() {
    return m_isFolder;
}
vanto::String CSyncedFileObject::getName() {
    return m_name;
}
std::int64_t CSyncedFileObject::getSize() {
    return m_size;
}
std::int64_t CSyncedFileObject::getAccessTimeMicros() {
    return m_accessTime;
}
std::int64_t CSyncedFileObject::getModifiedTimeMicros() {
    return m_modificationTime;
}
std::int64_t CSyncedFileObject::getCreatedTimeMicros() {
    return m_creationTime;
}
void CSyncedFileObject::setCreatedTimeMicros(std::int64_t time) {
    m_creationTime = time;
}
std::uint32_t CSyncedFileObject::getAttributes() {
    return 0;
}
void CSyncedFileObject::setAttributes(std::uint32_t) {}
// Hands out the record's own URI object, not a clone.
vanto::P<vanto::IURI> CSyncedFileObject::getUri() {
    return m_uri;
}
vanto::P<vanto::IURI> CSyncedFileObject::getIconUri(bool) {
    return nullptr;
}
vanto::String CSyncedFileObject::getTypeName() {
    return vanto::String("");
}

}  // namespace MediaSync
