#include "sync/MediaSync/SyncConfiguration.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "sync/FolderSync/RebaseUri.h"
#include "sync/MediaSync/MediaSyncLog.h"
#include "vanto/core/Cast.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/ArchiveFileObject.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/ZipWriter.h"

namespace MediaSync {

namespace {

bool isAbsoluteFolder(const vanto::IURI* uri) {
    return uri && !uri->isEmpty() && !uri->isRelative() && uri->isFolder();
}

bool startsWith(const vanto::String& text, std::string_view prefix) {
    return !text.isNull() && text.toStdString().starts_with(prefix);
}

// The rest of the stream in memory, at position 0; read until a read gives nothing.
vanto::P<vanto::CMemoryIOStream> inMemory(vanto::IInStream& stream) {
    const auto memory = vanto::newObject<vanto::CMemoryIOStream>();
    char buffer[1024];
    for (std::int32_t n = stream.read(buffer, sizeof buffer); n > 0;
         n = stream.read(buffer, sizeof buffer)) {
        memory->write(buffer, n);
    }
    memory->seek(0);
    return memory;
}

vanto::String groupName(const char* prefix, std::int32_t number) {
    return formatLine("%s%d", {vanto::String(prefix), number});
}

}  // namespace

CSyncConfiguration::CSyncConfiguration() {
    CSyncConfiguration::reset();
}

CSyncConfiguration::~CSyncConfiguration() = default;

bool CSyncConfiguration::loadFrom(vanto::IValueStore* store) {
    return loadDataFrom(store);
}

bool CSyncConfiguration::loadDataFrom(vanto::IValueStore* store) {
    log("CSyncConfiguration::loadDataFrom");
    if (!store) {
        log("CSyncConfiguration::loadDataFrom -> empty configuration");
        m_lastError = kConfigEmpty;
        return false;
    }
    store->getInt("version", 1);
    m_configurationUri = nullptr;
    m_modified = true;

    m_sourceFolder = parseStoredUri(store->getString("sourceFolder", vanto::String("")));
    if (!isValidFolderUri(m_sourceFolder.get())) {
        m_lastError = kConfigInvalidSource;
        logCurrentSettings();
        return false;
    }
    m_deviceName = store->getString("deviceName", vanto::String(""));
    if (m_deviceName.isNull()) {
        m_deviceName = vanto::String("");
    }
    vanto::P<vanto::IURI> defaultDestination =
        parseStoredUri(store->getString("destinationFolder", vanto::String("")));
    if (!isValidFolderUri(defaultDestination.get())) {
        defaultDestination = nullptr;
    }
    m_doCreateEmptyFolders = store->getBool("doCreateEmptyFolders", false);
    clearDestinations();

    vanto::P<ISyncDestinationConfiguration> heldDefault;
    const vanto::P<vanto::IConstEnum> groups = store->getGroups();
    while (groups && groups->hasMore()) {
        const vanto::String name = vanto::nextText(*groups);
        const bool isProfile = startsWith(name, "DestinationProfile");
        const bool isRecord = !isProfile && startsWith(name, "SyncedObject");
        if (!isProfile && !isRecord) {
            continue;
        }
        const vanto::P<vanto::IValueStore> group = store->openGroup(name, vanto::kValueStoreRead);
        if (isProfile) {
            const vanto::P<ISyncDestinationConfiguration> profile =
                CSyncDestinationConfiguration::create(group.get(), defaultDestination.get());
            if (!profile || !profile->isValid()) {
                m_lastError = kConfigInvalidDestination;
                logCurrentSettings();
            } else if (profile->getProfileType() == kProfileDefault) {
                heldDefault = profile;
            } else {
                m_destinations.push_back(profile);
            }
        } else if (const vanto::P<CSyncedFileObject> record =
                       CSyncedFileObject::loadFrom(group.get())) {
            m_syncedObjects.put(getSyncedObjectKey(record->getUri().get()),
                                vanto::P<vanto::IFileObject>(record));
        }
    }
    if (heldDefault) {
        m_destinations.push_back(heldDefault);
    }
    if (m_destinations.empty()) {
        if (!defaultDestination) {
            m_lastError = kConfigNoDestination;
            logCurrentSettings();
            return false;
        }
        m_destinations.push_back(vanto::newObject<CSyncDestinationConfiguration>(
            vanto::String(".*"), defaultDestination, kProfileDefault, 0));
    }
    m_modified = false;
    return true;
}

bool CSyncConfiguration::load(vanto::IInStream* stream, const vanto::String& name) {
    if (!stream || stream->getSize() < 1 || name.isEmpty()) {
        m_lastError = kConfigUnreadable;
        return false;
    }
    vanto::P<vanto::CXmlValueStore> store;
    try {
        vanto::P<vanto::IInStream> xml(stream);
        if (!vanto::CURI(name).isExtension(".xml")) {
            // The zip reader needs to seek: a stream that cannot is read into memory first.
            if (!vanto::interfaceCast<vanto::ISeekableInStream>(xml)) {
                xml = inMemory(*xml);
            }
            const auto reader = vanto::newObject<vanto::archive::zip::CZipReader>();
            reader->load(xml);
            xml = reader->createInStream(vanto::CURI("/config.xml"));
        }
        if (xml) {
            store = vanto::newObject<vanto::CXmlValueStore>(xml);
        }
    } catch (const std::exception& error) {
        log(formatLine("CSyncConfiguration::load -> %s", {vanto::String::fromUTF8(error.what())}));
        store = nullptr;
    }
    if (!store) {
        m_lastError = kConfigUnreadable;
        return false;
    }
    bool loaded = false;
    try {
        store->setValuesAsAttributes(false);
        if (store->getInt("version", 1) < 2) {
            store->setValuesAsAttributes(true);
        }
        loaded = loadFrom(store.get());
    } catch (const std::exception& error) {
        log(formatLine("CSyncConfiguration::load -> %s", {vanto::String::fromUTF8(error.what())}));
        reset();
        return false;
    }
    if (loaded) {
        m_configurationUri = vanto::newObject<vanto::CURI>(name);
    }
    return loaded;
}

bool CSyncConfiguration::load(vanto::IURI* uri) {
    if (!uri || uri->isEmpty()) {
        log("CSyncConfiguration::load -> Missing URI");
        m_lastError = kConfigUnreadable;
        return false;
    }
    if (uri->isFolder() || !vanto::getSystem()->fileExists(*uri)) {
        log(formatLine("CSyncConfiguration::load -> Invalid URI: %s", {uri->toString()}));
        m_lastError = kConfigUnreadable;
        return false;
    }
    vanto::P<vanto::IInStream> stream;
    try {
        stream = vanto::getStreamManager()->createSeekableInStream(*uri, vanto::kShareRead);
    } catch (const std::exception&) {
        stream = nullptr;
    }
    if (!stream) {
        try {
            const vanto::P<vanto::IInStream> plain =
                vanto::getStreamManager()->createInStream(*uri, vanto::kShareRead);
            if (plain) {
                stream = inMemory(*plain);
            }
        } catch (const std::exception&) {
            stream = nullptr;
        }
    }
    if (!stream) {
        m_lastError = kConfigUnreadable;
        return false;
    }
    const bool loaded = load(stream.get(), uri->getFileName());
    if (loaded) {
        m_configurationUri = uri->clone();
    }
    return loaded;
}

bool CSyncConfiguration::loadCopy(vanto::IURI* uri) {
    const vanto::P<vanto::IURI> copy = uri ? uri->clone() : nullptr;
    return load(copy.get());
}

bool CSyncConfiguration::saveTo(vanto::IValueStore* store, bool withMetaData) {
    log("CSyncConfiguration::saveTo");
    if (!saveBaseDataTo(store)) {
        logCurrentSettings();
        return false;
    }
    if (withMetaData) {
        // Records that could not be written fail the save: the caller must not take the
        // written file for a complete one.
        return saveMetaDataTo(store);
    }
    if (m_syncedObjects.getCount() == 0) {
        m_modified = false;
    }
    return true;
}

bool CSyncConfiguration::saveBaseDataTo(vanto::IValueStore* store) {
    if (!store) {
        log("CSyncConfiguration::saveBaseDataTo -> no store");
        m_lastError = kConfigWriteFailed;
        return false;
    }
    log(formatLine("-> Name: %s\n-> Source: %s\n-> DoCreateEmptyFolders: %d",
                   {m_deviceName, uriText(m_sourceFolder.get()), m_doCreateEmptyFolders}));
    store->setInt("version", 2);
    store->setString("deviceName", m_deviceName);
    store->setString("sourceFolder", uriText(m_sourceFolder.get()));
    store->setBool("doCreateEmptyFolders", m_doCreateEmptyFolders);
    std::int32_t number = 0;
    for (const vanto::P<ISyncDestinationConfiguration>& profile : m_destinations) {
        ++number;
        bool written = false;
        try {
            const vanto::P<vanto::IValueStore> group =
                store->openGroup(groupName("DestinationProfile", number), vanto::kValueStoreWrite);
            written = group && profile->saveTo(group.get());
        } catch (const std::exception& error) {
            log(formatLine("CSyncConfiguration::saveBaseDataTo -> %s",
                           {vanto::String::fromUTF8(error.what())}));
        }
        if (!written) {
            m_lastError = kConfigWriteFailed;
            return false;
        }
    }
    return true;
}

bool CSyncConfiguration::saveMetaDataTo(vanto::IValueStore* store) {
    log("CSyncConfiguration::saveMetaDataTo");
    if (!store) {
        log("CSyncConfiguration::saveMetaDataTo -> no store");
        m_lastError = kConfigWriteFailed;
        logCurrentSettings();
        return false;
    }
    std::int32_t number = 0;
    for (auto& entry : m_syncedObjects) {
        ++number;
        const vanto::P<vanto::IValueStore> group =
            store->openGroup(groupName("SyncedObject", number), vanto::kValueStoreWrite);
        vanto::P<CSyncedFileObject> record;
        if (entry.value) {
            record = dynamic_cast<CSyncedFileObject*>(entry.value.get());
            if (!record) {
                record = vanto::newObject<CSyncedFileObject>(*entry.value);
            }
        }
        if (!group || !record || !record->saveTo(group.get())) {
            m_lastError = kConfigWriteFailed;
            logCurrentSettings();
            return false;
        }
    }
    m_modified = false;
    return true;
}

bool CSyncConfiguration::saveTo(vanto::IOutStream* stream, const vanto::String& name,
                                bool withMetaData) {
    if (!stream || name.isEmpty()) {
        m_lastError = kConfigUnreadable;
        return false;
    }
    try {
        const auto store = vanto::newObject<vanto::CXmlValueStore>();
        if (!saveTo(store.get(), withMetaData)) {
            m_lastError = kConfigWriteFailed;
            return false;
        }
        const vanto::P<vanto::IOutStream> out(stream);
        if (vanto::CURI(name).isExtension(".xml")) {
            store->writeTo(out, true);
        } else {
            const auto memory = vanto::newObject<vanto::CMemoryIOStream>();
            store->writeTo(vanto::P<vanto::IOutStream>(memory), true);
            if (memory->getSize() < 1) {
                m_lastError = kConfigEmpty;
                return false;
            }
            memory->seek(0);
            const auto writer = vanto::newObject<vanto::archive::zip::CZipWriter>();
            writer->addEntry(vanto::newObject<vanto::archive::CArchiveFileObject>(
                                 vanto::CURI("/config.xml"), vanto::String(vanto::null)),
                             vanto::P<vanto::IInStream>(memory));
            writer->writeTo(*stream);
        }
    } catch (const std::exception& error) {
        log(formatLine("CSyncConfiguration::saveTo -> %s",
                       {vanto::String::fromUTF8(error.what())}));
        m_lastError = kConfigWriteFailed;
        return false;
    }
    if (stream->getSize() > 0) {
        m_configurationUri = vanto::newObject<vanto::CURI>(name);
        m_modified = false;
        return true;
    }
    m_modified = true;
    return false;
}

bool CSyncConfiguration::save(vanto::IURI* target, bool withMetaData) {
    const vanto::P<vanto::IURI> where = target ? vanto::P<vanto::IURI>(target) : m_configurationUri;
    if (!where || where->isEmpty()) {
        m_lastError = kConfigUnreadable;
        logCurrentSettings();
        return false;
    }
    const vanto::P<vanto::IURI> previousUri = m_configurationUri;
    if (writeFile(*where, withMetaData)) {
        m_configurationUri = where->clone();
        return true;
    }
    m_configurationUri = previousUri;
    return false;
}

bool CSyncConfiguration::saveAs(vanto::IURI* target, bool withMetaData) {
    const vanto::P<vanto::IURI> copy = target ? target->clone() : nullptr;
    if (!copy) {
        m_lastError = kConfigUnreadable;
        logCurrentSettings();
        return false;
    }
    return save(copy.get(), withMetaData);
}

bool CSyncConfiguration::writeFile(vanto::IURI& target, bool withMetaData) {
    // The file is made complete before it takes the target's place, so the previous
    // configuration stays until the new one is whole: a local file through the framework's
    // file replacer (a synced sibling renamed over it), any other through a temporary file
    // that is then copied over it.
    const auto memory = vanto::newObject<vanto::CMemoryIOStream>();
    if (!saveTo(memory.get(), target.getName(), withMetaData)) {
        return false;
    }
    const vanto::P<vanto::IFileSystemManager>& files = vanto::getFileSystemManager();
    const bool local = target.isScheme("file");
    vanto::P<vanto::IURI> temporary;
    bool written = false;
    try {
        memory->seek(0);
        if (local) {
            written = memory->getSize() >= 1;
            if (written) {
                vanto::replaceFileContent(target, [&memory](vanto::IOutStream& out) {
                    memory->copyTo(out, nullptr, 1024, nullptr);
                });
            }
        } else {
            temporary =
                vanto::getSystem()->createTempFile(vanto::String("config"), vanto::String(".tmp"));
        }
        if (temporary) {
            const vanto::P<vanto::IOutStream> out = vanto::getStreamManager()->createOutStream(
                *temporary, vanto::kShareNone, vanto::kCreateAnew, false);
            if (out) {
                memory->copyTo(*out, nullptr, 1024, nullptr);
                out->flush();
                written = out->getSize() >= 1;
                out->close();
            }
            if (written) {
                files->copyFile(*temporary, target, true, nullptr);
                files->deleteFile(*temporary, false);
                temporary = nullptr;
            }
        }
    } catch (const std::exception& error) {
        log(formatLine("CSyncConfiguration::save -> %s", {vanto::String::fromUTF8(error.what())}));
        written = false;
    }
    if (temporary) {
        try {
            files->deleteFile(*temporary, false);
        } catch (const std::exception&) {
        }
    }
    if (!written) {
        m_lastError = kConfigWriteFailed;
        log(formatLine("CSyncConfiguration::save -> writing failed: %s", {target.toString()}));
        return false;
    }
    return true;
}

vanto::P<vanto::IURI> CSyncConfiguration::getConfigurationUri() {
    return m_configurationUri;
}
bool CSyncConfiguration::isModified() {
    return m_modified;
}
vanto::String CSyncConfiguration::getDeviceName() {
    return m_deviceName;
}

void CSyncConfiguration::setDeviceName(const vanto::String& name) {
    m_deviceName = name.isNull() ? vanto::String("") : name;
    m_modified = true;
}

vanto::P<vanto::IURI> CSyncConfiguration::getSourceFolder() {
    return m_sourceFolder;
}

void CSyncConfiguration::setSourceFolder(vanto::IURI* folder) {
    m_sourceFolder = folder ? folder->clone() : nullptr;
    m_modified = true;
}

bool CSyncConfiguration::getDoCreateEmptyFolders() {
    return m_doCreateEmptyFolders;
}

void CSyncConfiguration::setDoCreateEmptyFolders(bool create) {
    m_doCreateEmptyFolders = create;
    m_modified = true;
}

std::int32_t CSyncConfiguration::getDestinationCount() {
    return static_cast<std::int32_t>(m_destinations.size());
}

vanto::P<ISyncDestinationConfiguration> CSyncConfiguration::getDestination(std::int32_t index) {
    if (index < 0 || index >= getDestinationCount()) {
        return nullptr;
    }
    return m_destinations[static_cast<std::size_t>(index)];
}

vanto::P<ISyncDestinationConfiguration> CSyncConfiguration::findDestination(
    std::int32_t profileType) {
    for (const auto& profile : m_destinations) {
        if (profile->getProfileType() == profileType) {
            return profile;
        }
    }
    return nullptr;
}

void CSyncConfiguration::addDestination(ISyncDestinationConfiguration* profile) {
    if (!profile || !profile->isValid()) {
        return;
    }
    m_destinations.emplace_back(profile);
    m_modified = true;
}

void CSyncConfiguration::removeDestination(ISyncDestinationConfiguration* profile) {
    if (!profile) {
        return;
    }
    auto found = std::find_if(m_destinations.begin(), m_destinations.end(),
                              [&](const auto& entry) { return entry.get() == profile; });
    if (found == m_destinations.end()) {
        const vanto::P<vanto::IURI> folder = profile->getDestination(nullptr);
        const std::u16string folderText =
            vanto::String(uriText(folder.get())).toLowerCase().toStdU16String();
        found = std::find_if(m_destinations.begin(), m_destinations.end(), [&](const auto& entry) {
            const vanto::P<vanto::IURI> entryFolder = entry->getDestination(nullptr);
            return entry->getProfileType() == profile->getProfileType() &&
                   entry->getRegEx().toStdU16String() == profile->getRegEx().toStdU16String() &&
                   uriText(entryFolder.get()).toLowerCase().toStdU16String() == folderText;
        });
    }
    if (found != m_destinations.end()) {
        m_destinations.erase(found);
        m_modified = true;
    }
}

void CSyncConfiguration::clearDestinations() {
    m_destinations.clear();
    m_modified = true;
}

bool CSyncConfiguration::hasSyncedObject(vanto::IURI* uri) {
    return uri && !uri->isEmpty() && m_syncedObjects.contains(getSyncedObjectKey(uri));
}

vanto::P<vanto::IFileObject> CSyncConfiguration::getSyncedObject(vanto::IURI* uri) {
    if (!uri || uri->isEmpty()) {
        return nullptr;
    }
    return getSyncedObjectOfKey(getSyncedObjectKey(uri));
}

vanto::P<vanto::IFileObject> CSyncConfiguration::getSyncedObjectOfKey(const vanto::String& key) {
    const vanto::P<vanto::IFileObject>* record = m_syncedObjects.get(key);
    return record ? *record : nullptr;
}

void CSyncConfiguration::rememberUndo(const vanto::String& key,
                                      const vanto::P<vanto::IFileObject>& previous) {
    // Only the first change of a key since the table was emptied is remembered: that is the
    // state a rollback must bring back.
    if (!m_syncedObjectsUndo.contains(key)) {
        m_syncedObjectsUndo.put(key, previous);
    }
}

void CSyncConfiguration::addSyncedObject(vanto::IURI* uri, std::int64_t size,
                                         std::int64_t accessTime, std::int64_t modificationTime,
                                         std::int64_t creationTime) {
    if (!uri || uri->isEmpty()) {
        return;
    }
    const vanto::P<vanto::IURI> copy = uri->clone();
    const vanto::String key = getSyncedObjectKey(copy.get());
    std::uint32_t hash = 0;
    SyncedObjectTable::Node* node = m_syncedObjects.find(key, &hash);
    vanto::P<vanto::IFileObject> previous = node ? node->value : nullptr;
    m_modified = true;
    vanto::P<vanto::IFileObject> record(vanto::newObject<CSyncedFileObject>(
        *copy, size, accessTime, modificationTime, creationTime));
    if (node) {
        node->value = std::move(record);
    } else {
        m_syncedObjects.put(key, std::move(record));
    }
    rememberUndo(key, previous);
}

bool CSyncConfiguration::removeSyncedObject(vanto::IURI* uri) {
    if (!uri || uri->isEmpty()) {
        return false;
    }
    const vanto::String key = getSyncedObjectKey(uri);
    vanto::P<vanto::IFileObject>* record = m_syncedObjects.get(key);
    if (!record || !*record) {
        return false;
    }
    const vanto::P<vanto::IFileObject> removed = *record;
    m_syncedObjects.remove(key);
    rememberUndo(key, removed);
    m_modified = true;
    return true;
}

void CSyncConfiguration::clearSyncedObjects() {
    m_syncedObjects.clear();
    m_syncedObjectsUndo.clear();
    m_modified = true;
}

bool CSyncConfiguration::moveSyncedObjects(vanto::IURI* oldRoot, vanto::IURI* newRoot) {
    if (!isAbsoluteFolder(oldRoot) || !isAbsoluteFolder(newRoot)) {
        return false;
    }
    for (SyncedObjectTable* table : {&m_syncedObjects, &m_syncedObjectsUndo}) {
        std::vector<std::pair<vanto::String, vanto::P<vanto::IFileObject>>> moved;
        std::vector<vanto::String> oldKeys;
        for (auto& entry : *table) {
            if (entry.key.isEmpty()) {
                continue;
            }
            // An undo entry without a record (the key had none before) moves by its key, so
            // that a rollback after the move still takes away the record added meanwhile.
            const vanto::P<vanto::IURI> uri =
                entry.value ? entry.value->getUri() : vanto::newObject<vanto::CURI>(entry.key);
            const vanto::P<vanto::IURI> target = FolderSync::rebaseUri(uri.get(), oldRoot, newRoot);
            if (!target) {
                continue;
            }
            oldKeys.push_back(entry.key);
            vanto::P<vanto::IFileObject> record;
            if (entry.value) {
                vanto::IFileObject& old = *entry.value;
                record = vanto::newObject<CSyncedFileObject>(
                    *target, old.getSize(), old.getAccessTimeMicros(), old.getModifiedTimeMicros(),
                    old.getCreatedTimeMicros());
            }
            moved.emplace_back(getSyncedObjectKey(target.get()), std::move(record));
        }
        for (const vanto::String& key : oldKeys) {
            table->remove(key);
        }
        for (auto& [key, record] : moved) {
            table->put(key, std::move(record));
            m_modified = true;
        }
    }
    return true;
}

void CSyncConfiguration::copySyncedObjectsTo(SyncedObjectTable* table,
                                             SyncedObjectTable* undoTable) {
    const auto copyInto = [](const SyncedObjectTable& from, SyncedObjectTable* to) {
        if (!to || to == &from) {
            return;
        }
        to->clear();
        for (const auto& entry : from) {
            if (entry.key.isEmpty()) {
                continue;
            }
            // An undo entry without a record says that the key had none: it is copied as such.
            vanto::P<vanto::IFileObject> copy;
            if (entry.value) {
                copy = vanto::newObject<CSyncedFileObject>(*entry.value);
            }
            to->put(entry.key, std::move(copy));
        }
    };
    copyInto(m_syncedObjects, table);
    copyInto(m_syncedObjectsUndo, undoTable);
}

bool CSyncConfiguration::restoreSyncedObject(vanto::IURI* uri) {
    if (!uri || uri->isEmpty()) {
        return false;
    }
    const vanto::String key = getSyncedObjectKey(uri);
    vanto::P<vanto::IFileObject>* previous = m_syncedObjectsUndo.get(key);
    if (!previous) {
        return false;
    }
    m_modified = true;
    if (*previous) {
        m_syncedObjects.put(key, *previous);
    } else {
        m_syncedObjects.remove(key);
    }
    m_syncedObjectsUndo.remove(key);
    return true;
}

void CSyncConfiguration::restoreSyncedObjects() {
    for (auto& entry : m_syncedObjectsUndo) {
        if (entry.key.isEmpty()) {
            continue;
        }
        m_modified = true;
        if (entry.value) {
            m_syncedObjects.put(entry.key, entry.value);
        } else {
            m_syncedObjects.remove(entry.key);
        }
    }
    m_syncedObjectsUndo.clear();
}

void CSyncConfiguration::acceptSyncedObjects() {
    m_syncedObjectsUndo.clear();
}

std::int32_t CSyncConfiguration::getLastError() {
    return m_lastError;
}

bool CSyncConfiguration::checkValid() {
    if (!isValidFolderUri(m_sourceFolder.get())) {
        m_lastError = kConfigInvalidSource;
        logCurrentSettings();
        return false;
    }
    if (m_destinations.empty()) {
        m_lastError = kConfigNoDestination;
        logCurrentSettings();
        return false;
    }
    for (const auto& profile : m_destinations) {
        if (!profile->isValid()) {
            m_lastError = kConfigInvalidDestination;
            logCurrentSettings();
            return false;
        }
    }
    return true;
}

void CSyncConfiguration::logCurrentSettings() {
    log("CSyncConfiguration::logCurrentSettings");
    log(formatLine("-> DeviceName: %s", {m_deviceName}));
    log(formatLine("-> ConfigurationUri: %s", {uriText(m_configurationUri.get(), "<null>")}));
    log(formatLine("-> SourceFolderUri: %s", {uriText(m_sourceFolder.get(), "<null>")}));
    log(formatLine("-> DoCreateEmptyFolders: %s", {m_doCreateEmptyFolders ? "true" : "false"}));
    log(formatLine("-> LastError: %d", {m_lastError}), m_lastError != kConfigNoError);
    for (const auto& profile : m_destinations) {
        profile->logCurrentSettings();
    }
}

void CSyncConfiguration::updateRootUris(vanto::IURI* oldRoot, vanto::IURI* newRoot) {
    if (!m_sourceFolder || m_sourceFolder->isEmpty() || !oldRoot || oldRoot->isEmpty() ||
        oldRoot->isRelative() || !newRoot || newRoot->isEmpty() || newRoot->isRelative()) {
        return;
    }
    log(formatLine("CSyncConfiguration::updateRootUris -> %s => %s",
                   {oldRoot->toString(), newRoot->toString()}));
    m_sourceFolder = FolderSync::rebaseUri(m_sourceFolder.get(), oldRoot, newRoot);
    m_modified = true;
    updateDestinationRoots(newRoot, oldRoot);
}

bool CSyncConfiguration::updateDestinationRoots(vanto::IURI* newRoot, vanto::IURI* oldRoot) {
    if (!isAbsoluteFolder(newRoot)) {
        return false;
    }
    vanto::IURI* const from = isAbsoluteFolder(oldRoot) ? oldRoot : nullptr;
    if (!from) {
        return true;
    }
    for (const auto& profile : m_destinations) {
        const vanto::P<vanto::IURI> folder = profile->getDestination(nullptr);
        if (const vanto::P<vanto::IURI> moved =
                FolderSync::rebaseUri(folder.get(), from, newRoot)) {
            profile->setDestination(moved.get());
            m_modified = true;
        }
    }
    moveSyncedObjects(from, newRoot);
    return true;
}

bool CSyncConfiguration::isValidFolderUri(vanto::IURI* uri) {
    return isAbsoluteFolder(uri);
}

void CSyncConfiguration::reset() {
    m_configurationUri = nullptr;
    m_sourceFolder = nullptr;
    m_doCreateEmptyFolders = false;
    m_lastError = kConfigNoError;
    clearDestinations();
    m_modified = true;
}

vanto::String CSyncConfiguration::getSyncedObjectKey(vanto::IURI* uri) {
    return uri ? uri->toString() : vanto::String("");
}

void CSyncConfiguration::copyFrom(vanto::IBase* other) {
    auto* source = vanto::interfaceCast<CSyncConfiguration>(other);
    if (!source || source == this) {
        return;
    }
    m_configurationUri = source->m_configurationUri;
    m_sourceFolder = source->m_sourceFolder;
    m_deviceName = source->m_deviceName;
    m_doCreateEmptyFolders = source->m_doCreateEmptyFolders;
    m_lastError = source->m_lastError;
    m_modified = source->m_modified;
    m_destinations = source->m_destinations;
}

std::int32_t CSyncConfiguration::getSyncedObjectCount() const {
    return m_syncedObjects.getCount();
}

std::int32_t CSyncConfiguration::getUndoCount() const {
    return m_syncedObjectsUndo.getCount();
}

}  // namespace MediaSync
