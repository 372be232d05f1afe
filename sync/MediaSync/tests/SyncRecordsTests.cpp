// The synced-object records of a configuration and their undo table: what a rollback brings
// back after adds and removals, moving records to another root, and copies of both tables.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sync/MediaSync/SyncConfiguration.h"
#include "sync/MediaSync/tests/TestSupport.h"

namespace MediaSync {
namespace {

using test::text;
using test::uri;

const char* const kKey = "file:///b/Pics/a.jpg";

// A configuration as loaded from a file: when withRecord, one record (modification time 1)
// under kKey, and an empty undo table.
vanto::P<CSyncConfiguration> loadedConfiguration(bool withRecord) {
    const auto store = vanto::newObject<vanto::CXmlValueStore>();
    store->setString("sourceFolder", "wpd:///DCIM/#phone");
    store->setString("destinationFolder", "file:///b/Pics/");
    if (withRecord) {
        const auto group = store->openGroup("SyncedObject1", vanto::kValueStoreWrite);
        group->setString("SyncedUri", kKey);
        group->setInt64("Size", 101);
        group->setInt64("ModifiedTimeMs", 1);
    }
    const auto config = vanto::newObject<CSyncConfiguration>();
    EXPECT_TRUE(config->loadFrom(store.get()));
    EXPECT_EQ(config->getUndoCount(), 0);
    return config;
}

// The modification time of the record under kKey, or -1 without one.
std::int64_t recordTime(CSyncConfiguration& config) {
    const auto record = config.getSyncedObject(uri(kKey).get());
    return record ? record->getModifiedTimeMicros() : -1;
}

void add(CSyncConfiguration& config, std::int64_t time) {
    config.addSyncedObject(uri(kKey).get(), 100 + time, 1, time, 3);
}

void remove(CSyncConfiguration& config) {
    EXPECT_TRUE(config.removeSyncedObject(uri(kKey).get()));
}

TEST(SyncRecords, RollbackBringsBackTheStateBeforeTheFirstChange) {
    struct Row {
        const char* name;
        bool recordBefore;
        std::function<void(CSyncConfiguration&)> changes;
        std::int64_t timeAfterChanges;
    };
    const Row rows[] = {
        {"new record", false, [](auto& c) { add(c, 5); }, 5},
        {"replaced record", true, [](auto& c) { add(c, 5); }, 5},
        // A second add keeps the undo entry of the first: the rollback reaches the record
        // from before the run, not the one the scan put in.
        {"replaced twice", true, [](auto& c) { add(c, 5), add(c, 7); }, 7},
        {"new, replaced", false, [](auto& c) { add(c, 5), add(c, 7); }, 7},
        {"removed", true, [](auto& c) { remove(c); }, -1},
        {"new, removed", false, [](auto& c) { add(c, 5), remove(c); }, -1},
        {"replaced, removed, added", true, [](auto& c) { add(c, 5), remove(c), add(c, 9); }, 9},
    };
    for (const Row& row : rows) {
        for (const bool all : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (all ? ", restoreSyncedObjects" : ""));
            const auto config = loadedConfiguration(row.recordBefore);
            row.changes(*config);
            EXPECT_EQ(recordTime(*config), row.timeAfterChanges);
            EXPECT_EQ(config->hasSyncedObject(uri(kKey).get()), row.timeAfterChanges != -1);
            EXPECT_TRUE(config->isModified());
            EXPECT_EQ(config->getUndoCount(), 1);
            if (all) {
                config->restoreSyncedObjects();
            } else {
                EXPECT_TRUE(config->restoreSyncedObject(uri(kKey).get()));
                EXPECT_FALSE(config->restoreSyncedObject(uri(kKey).get()));
            }
            EXPECT_EQ(recordTime(*config), row.recordBefore ? 1 : -1);
            EXPECT_EQ(config->getUndoCount(), 0);
        }
    }
}

// A second synchronisation in the same session starts from what the first one recorded.
TEST(SyncRecords, AcceptedRecordsAreTheNextRollbacksStart) {
    const auto config = loadedConfiguration(false);
    add(*config, 5);
    config->acceptSyncedObjects();
    EXPECT_EQ(config->getUndoCount(), 0);
    EXPECT_EQ(recordTime(*config), 5);
    add(*config, 7);
    add(*config, 9);
    EXPECT_TRUE(config->restoreSyncedObject(uri(kKey).get()));
    EXPECT_EQ(recordTime(*config), 5);
}

TEST(SyncRecords, RemovedRecordComesBackAsTheSameObject) {
    const auto config = loadedConfiguration(true);
    const auto record = config->getSyncedObject(uri(kKey).get());
    EXPECT_TRUE(config->removeSyncedObject(uri(kKey).get()));
    EXPECT_FALSE(config->hasSyncedObject(uri(kKey).get()));
    EXPECT_FALSE(config->removeSyncedObject(uri(kKey).get()));
    EXPECT_TRUE(config->restoreSyncedObject(uri(kKey).get()));
    EXPECT_EQ(config->getSyncedObject(uri(kKey).get()).get(), record.get());
}

TEST(SyncRecords, EmptyUrisAndUnknownKeys) {
    const auto config = loadedConfiguration(false);
    config->addSyncedObject(nullptr, 1, 1, 1, 1);
    config->addSyncedObject(uri("").get(), 1, 1, 1, 1);
    EXPECT_EQ(config->getSyncedObjectCount(), 0);
    EXPECT_FALSE(config->hasSyncedObject(nullptr));
    EXPECT_FALSE(config->getSyncedObject(uri("").get()));
    EXPECT_FALSE(config->removeSyncedObject(uri(kKey).get()));
    EXPECT_FALSE(config->restoreSyncedObject(uri(kKey).get()));
    EXPECT_FALSE(config->restoreSyncedObject(nullptr));
    // Keys are the URI texts and compare exactly.
    add(*config, 5);
    EXPECT_TRUE(config->hasSyncedObject(uri(kKey).get()));
    EXPECT_FALSE(config->hasSyncedObject(uri("file:///b/Pics/A.jpg").get()));
    EXPECT_EQ(text(config->getSyncedObjectKey(uri(kKey).get())), kKey);
}

TEST(SyncRecords, MovedToAnotherRootInBothTables) {
    const auto config = loadedConfiguration(true);
    config->addSyncedObject(uri("file:///b/Pics/new.jpg").get(), 7, 1, 2, 3);
    config->addSyncedObject(uri("file:///elsewhere/x.jpg").get(), 8, 1, 2, 3);
    add(*config, 5);
    EXPECT_FALSE(config->moveSyncedObjects(uri("b/").get(), uri("file:///c/").get()));
    EXPECT_FALSE(config->moveSyncedObjects(uri("file:///b/").get(), uri("file:///c").get()));
    EXPECT_FALSE(config->moveSyncedObjects(nullptr, uri("file:///c/").get()));
    EXPECT_EQ(config->getSyncedObjectCount(), 3);
    EXPECT_TRUE(config->hasSyncedObject(uri(kKey).get()));

    ASSERT_TRUE(config->moveSyncedObjects(uri("file:///b/").get(), uri("file:///c/").get()));
    EXPECT_FALSE(config->hasSyncedObject(uri(kKey).get()));
    const auto moved = config->getSyncedObject(uri("file:///c/Pics/new.jpg").get());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->getSize(), 7);
    EXPECT_EQ(text(moved->getUri()), "file:///c/Pics/new.jpg");
    EXPECT_TRUE(config->hasSyncedObject(uri("file:///elsewhere/x.jpg").get()));
    // The undo entry moved with it: the rollback puts the old record back at the new place.
    config->restoreSyncedObjects();
    EXPECT_EQ(config->getSyncedObject(uri("file:///c/Pics/a.jpg").get())->getModifiedTimeMicros(),
              1);
    EXPECT_FALSE(config->hasSyncedObject(uri("file:///c/Pics/new.jpg").get()));
}

TEST(SyncRecords, CopiesOfBothTablesAreIndependent) {
    const auto config = loadedConfiguration(true);
    add(*config, 5);
    config->addSyncedObject(uri("file:///b/Pics/new.jpg").get(), 7, 1, 2, 3);
    SyncedObjectTable table;
    SyncedObjectTable undo;
    table.put("stale", nullptr);
    config->copySyncedObjectsTo(&table, &undo);
    EXPECT_EQ(table.getCount(), 2);
    EXPECT_FALSE(table.contains("stale"));
    ASSERT_EQ(undo.getCount(), 2);
    // The undo entry of a key that had no record stays an entry without one.
    EXPECT_FALSE(*undo.get("file:///b/Pics/new.jpg"));
    EXPECT_EQ((*undo.get(kKey))->getModifiedTimeMicros(), 1);
    EXPECT_NE(table.get(kKey)->get(), config->getSyncedObject(uri(kKey).get()).get());
    config->clearSyncedObjects();
    EXPECT_EQ(config->getSyncedObjectCount(), 0);
    EXPECT_EQ(config->getUndoCount(), 0);
    EXPECT_EQ(table.getCount(), 2);
}

}  // namespace
}  // namespace MediaSync
