#pragma once

#include <cstdint>
#include <vector>

#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "sync/MediaSync/SyncedFileObject.h"
#include "vanto/core/HashTable.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Stream.h"
#include "vanto/data/ValueStore.h"

namespace MediaSync {

// Synced-object key (the URI's text) to its record; the undo table maps a key to the record
// that a change replaced, or to an empty value when the key had no record before.
using SyncedObjectTable = vanto::TSimpleHashTable<vanto::String, vanto::P<vanto::IFileObject>>;

// The last error codes of a configuration.
enum SyncConfigurationError : std::int32_t {
    kConfigNoError = 0,
    kConfigEmpty = 1,               // no store; a package whose XML came out empty
    kConfigInvalidSource = 2,       // the source folder is not a usable folder URI
    kConfigNoDestination = 3,       // there is no destination profile
    kConfigInvalidDestination = 4,  // a destination profile is not valid
    kConfigUnreadable = 5,          // the file, its URI or its name is missing, empty or unreadable
    kConfigWriteFailed = 6,         // writing failed
};

// Everything a media synchronisation needs: the device name, the source folder, whether empty
// folders are made, the destination profiles, and the records of what earlier runs put in
// place (with an undo table for the records a run changed). Kept in "config.xml", a value-store
// file in XML, plain or as the only entry "/config.xml" of a zip package (any name that does
// not end in ".xml").
//
// Not locked: one thread at a time (the syncer's worker during a run, the GUI thread
// otherwise).
class CSyncConfiguration : public vanto::CObject {
public:
    // An empty configuration: no error, marked modified.
    CSyncConfiguration();
    ~CSyncConfiguration() override;
    CSyncConfiguration(const CSyncConfiguration&) = delete;
    CSyncConfiguration& operator=(const CSyncConfiguration&) = delete;

    // Reading. Each answers whether it succeeded; getLastError tells why not.
    virtual bool loadFrom(vanto::IValueStore* store);
    // A configuration file from a stream: plain XML when the name ends in ".xml" (any case),
    // else a zip package.
    virtual bool load(vanto::IInStream* stream, const vanto::String& name);
    virtual bool load(vanto::IURI* uri);
    virtual bool loadCopy(vanto::IURI* uri);
    // The settings and the records from an open store.
    virtual bool loadDataFrom(vanto::IValueStore* store);

    // Writing. withMetaData: the records are written too.
    virtual bool saveTo(vanto::IValueStore* store, bool withMetaData);
    virtual bool saveTo(vanto::IOutStream* stream, const vanto::String& name, bool withMetaData);
    // Writes the file at target (configurationUri when null). The new content goes to a
    // temporary file beside the target, which replaces the target only once it is complete;
    // a failed save leaves the previous file as it was.
    virtual bool save(vanto::IURI* target, bool withMetaData);
    virtual bool saveAs(vanto::IURI* target, bool withMetaData);
    virtual bool saveBaseDataTo(vanto::IValueStore* store);
    virtual bool saveMetaDataTo(vanto::IValueStore* store);

    virtual vanto::P<vanto::IURI> getConfigurationUri();
    virtual bool isModified();
    virtual vanto::String getDeviceName();
    // A null name is stored as the empty text.
    virtual void setDeviceName(const vanto::String& name);
    // The stored object, shared.
    virtual vanto::P<vanto::IURI> getSourceFolder();
    // Stores a clone.
    virtual void setSourceFolder(vanto::IURI* folder);
    virtual bool getDoCreateEmptyFolders();
    virtual void setDoCreateEmptyFolders(bool create);

    virtual std::int32_t getDestinationCount();
    // Empty outside 0 <= index < count.
    virtual vanto::P<ISyncDestinationConfiguration> getDestination(std::int32_t index);
    virtual vanto::P<ISyncDestinationConfiguration> findDestination(std::int32_t profileType);
    // Appends a valid profile; others are ignored.
    virtual void addDestination(ISyncDestinationConfiguration* profile);
    // Removes the first profile that is the same object, or else has the same type, the same
    // pattern and the same destination folder text (ignoring case).
    virtual void removeDestination(ISyncDestinationConfiguration* profile);
    virtual void clearDestinations();

    // The records. Every change is remembered in the undo table (the first state of a key
    // since the table was last emptied) so that restoreSyncedObject(s) can put it back.
    virtual bool hasSyncedObject(vanto::IURI* uri);
    virtual vanto::P<vanto::IFileObject> getSyncedObject(vanto::IURI* uri);
    // The record under a key that getSyncedObjectKey gave; null when there is none.
    vanto::P<vanto::IFileObject> getSyncedObjectOfKey(const vanto::String& key);
    virtual void addSyncedObject(vanto::IURI* uri, std::int64_t size, std::int64_t accessTime,
                                 std::int64_t modificationTime, std::int64_t creationTime);
    virtual bool removeSyncedObject(vanto::IURI* uri);
    // Empties both tables.
    virtual void clearSyncedObjects();
    // Moves every record below oldRoot to the same place below newRoot (both tables).
    virtual bool moveSyncedObjects(vanto::IURI* oldRoot, vanto::IURI* newRoot);
    // Each given table is emptied and receives copies of the records of the matching table.
    virtual void copySyncedObjectsTo(SyncedObjectTable* table, SyncedObjectTable* undoTable);
    virtual bool restoreSyncedObject(vanto::IURI* uri);
    virtual void restoreSyncedObjects();
    // The records as they stand become the state a rollback returns to: the undo table is
    // emptied, the records stay. A synchronisation calls it before it records a new scan, so
    // that what an earlier run in the same session recorded is not rolled back with it.
    void acceptSyncedObjects();

    virtual std::int32_t getLastError();
    virtual bool checkValid();
    virtual void logCurrentSettings();
    // Moves the source folder and the destinations from below oldRoot to below newRoot.
    virtual void updateRootUris(vanto::IURI* oldRoot, vanto::IURI* newRoot);
    virtual bool updateDestinationRoots(vanto::IURI* newRoot, vanto::IURI* oldRoot);
    // Present, not empty, absolute and a folder URI.
    virtual bool isValidFolderUri(vanto::IURI* uri);
    // Back to the empty state (no error, modified); the records stay.
    virtual void reset();
    virtual vanto::String getSyncedObjectKey(vanto::IURI* uri);

    // Takes the settings and profiles (shared) of another configuration, not its records;
    // nothing for null or another class.
    void copyFrom(vanto::IBase* other);

    // The number of records (and of undo entries); for the hosts' reports.
    std::int32_t getSyncedObjectCount() const;
    std::int32_t getUndoCount() const;

protected:
    SyncedObjectTable& syncedObjects() { return m_syncedObjects; }
    SyncedObjectTable& syncedObjectsUndo() { return m_syncedObjectsUndo; }
    void setLastError(std::int32_t error) { m_lastError = error; }
    void setModified(bool modified) { m_modified = modified; }

private:
    // Remembers the record the key had before its first change since the undo table was last
    // emptied.
    void rememberUndo(const vanto::String& key, const vanto::P<vanto::IFileObject>& previous);
    bool writeFile(vanto::IURI& target, bool withMetaData);

    vanto::P<vanto::IURI> m_configurationUri;
    vanto::String m_deviceName;
    vanto::P<vanto::IURI> m_sourceFolder;
    bool m_doCreateEmptyFolders = false;
    std::vector<vanto::P<ISyncDestinationConfiguration>> m_destinations;
    SyncedObjectTable m_syncedObjects;
    SyncedObjectTable m_syncedObjectsUndo;
    std::int32_t m_lastError = kConfigNoError;
    bool m_modified = true;
};

}  // namespace MediaSync
