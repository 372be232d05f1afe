// The mobile-backup configuration: its own keys beside the synchronisation's, the records only
// on the last disc, older stores, validity, copies, and the source folder of a device that is
// also mounted as a volume.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "backupsyncerlib/BackupConfiguration.h"
#include "sync/MediaSync/tests/TestSupport.h"

namespace backupsyncerlib {
namespace {

using MediaSync::test::bytesOf;
using MediaSync::test::storeOf;
using MediaSync::test::streamOf;
using MediaSync::test::text;
using MediaSync::test::uri;

// Answers from a table of device locations to local folders.
class CTableResolver : public vanto::CObject, public IMountedDeviceResolver {
public:
    // Looks the location up by its full text, fragment included, so a test must enter each folder
    // exactly as it will be asked for; a parent folder in the table does not match. A location
    // outside the table gives null, which stands for a device that is not mounted.
    vanto::P<vanto::IURI> findMountedFolder(const vanto::IURI& deviceLocation) override {
        ++calls;
        const auto found = mounted.find(deviceLocation.toString().toStdString());
        if (found == mounted.end()) {
            return nullptr;
        }
        return uri(found->second);
    }
    std::map<std::string, std::string> mounted;
    int calls = 0;
};

// Puts a resolver in for one test and takes it out again.
class BackupConfiguration : public ::testing::Test {
protected:
    // The resolver is static state of the configuration class. The member is declared further down
    // yet already built here, as members are initialised before the constructor body runs; the
    // destructor body clears the static setting before the member goes.
    BackupConfiguration() { CBackupConfiguration::setMountedDeviceResolver(resolver); }
    ~BackupConfiguration() override { CBackupConfiguration::setMountedDeviceResolver(nullptr); }

    // A valid configuration that the tests vary. The resolver's table is empty unless a test fills
    // it, so the source folder stays the wpd location given here.
    vanto::P<CBackupConfiguration> phoneBackup() {
        const auto config = vanto::newObject<CBackupConfiguration>();
        config->setDeviceName("Phone");
        config->setDeviceSerialNumber("R58M");
        config->setSourceFolder(uri("wpd:///DCIM/#mtp:04e8:6860:R58M").get());
        config->addDestination(MediaSync::createDestinationConfiguration(
                                   MediaSync::kProfileImages, uri("file:///b/Pictures/").get())
                                   .get());
        // The fourth argument is the modified time, here 2; CopiesAndResets overwrites it with 5.
        config->addSyncedObject(uri("file:///b/Pictures/a.jpg").get(), 10, 1, 2, 3);
        return config;
    }

    // The saved XML read back as a store.
    vanto::P<vanto::CXmlValueStore> saved(CBackupConfiguration& config) {
        // The name config.xml gives plain XML, whereas zubsync.cfg gives a ZIP archive, as
        // ReadFromADiscsStatusFile shows. A failed save marks the test as failed but does not stop
        // it.
        const auto out = vanto::newObject<vanto::CMemoryIOStream>();
        EXPECT_TRUE(config.saveTo(out.get(), "config.xml"));
        return storeOf(bytesOf(*out));
    }

    const vanto::P<CTableResolver> resolver = vanto::newObject<CTableResolver>();
};

// Each row is saved, checked key by key and read back. The record that phoneBackup adds must be
// written only for the last disc, the destination for every row.
TEST_F(BackupConfiguration, OwnKeysOfANewAndOfALastMedium) {
    struct Row {
        const char* name;
        std::int32_t medium;
        bool last;
        const char* serial;
        bool records;
    };
    const Row rows[] = {
        {"new", 0, false, nullptr, false},
        {"second disc", 2, false, "R58M", false},
        {"last disc", 3, true, "R58M", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto config = phoneBackup();
        config->setDeviceSerialNumber(row.serial ? row.serial : "");
        // The first row skips the call, so its 0 is the value a new configuration starts with.
        if (row.medium) {
            config->setMediaNumber(row.medium);
        }
        config->setLastMedium(row.last);
        const auto store = saved(*config);
        // The fallback -1, which no row uses, tells a missing key from a stored 0; the fallback
        // text for the serial number does the same for an empty one.
        EXPECT_EQ(store->getInt("No", -1), row.medium);
        EXPECT_EQ(text(store->getString("IsLast", "")), row.last ? "true" : "false");
        EXPECT_EQ(text(store->getString("DeviceSerialNumber", "<absent>")),
                  row.serial ? row.serial : "");
        EXPECT_EQ(store->getInt("BackupConfigVersion", -1), 2);
        EXPECT_EQ(text(store->getString("displayedSourceFolder", "")),
                  "wpd:///DCIM/#mtp:04e8:6860:R58M");
        EXPECT_EQ(store->getInt("version", -1), 2);
        EXPECT_EQ(text(store->getString("deviceName", "")), "Phone");
        EXPECT_EQ(store->hasGroup("SyncedObject1"), row.records);
        EXPECT_TRUE(store->hasGroup("DestinationProfile1"));

        const auto read = vanto::newObject<CBackupConfiguration>();
        ASSERT_TRUE(read->loadFrom(store.get()));
        EXPECT_EQ(read->getMediaNumber(), row.medium);
        EXPECT_EQ(read->isLastMedium(), row.last);
        EXPECT_EQ(text(read->getDeviceSerialNumber()), row.serial ? row.serial : "");
        EXPECT_EQ(read->getConfigVersion(), 2);
        EXPECT_EQ(read->getSyncedObjectCount(), row.records ? 1 : 0);
    }
}

// A store with none of the backup's own keys must still load, taking defaults for them.
TEST_F(BackupConfiguration, StoreOfAnOlderVersion) {
    const auto store = vanto::newObject<vanto::CXmlValueStore>();
    store->setInt("version", 2);
    store->setString("sourceFolder", "file:///media/card/DCIM/");
    store->setString("destinationFolder", "file:///b/");
    store->setString("deviceName", "Card");
    const auto config = vanto::newObject<CBackupConfiguration>();
    ASSERT_TRUE(config->loadFrom(store.get()));
    // A missing BackupConfigVersion reads as 1, while a new configuration has 2.
    EXPECT_EQ(config->getConfigVersion(), 1);
    EXPECT_EQ(config->getMediaNumber(), 0);
    EXPECT_FALSE(config->isLastMedium());
    // A serial number that was never stored is null, not just empty.
    EXPECT_TRUE(config->getDeviceSerialNumber().isNull());
    // Without its own displayed folder the source folder is shown and saved.
    EXPECT_EQ(text(config->getDisplayedSourceFolder()), "file:///media/card/DCIM/");
    const auto again = saved(*config);
    EXPECT_EQ(again->getInt("BackupConfigVersion", -1), 2);
    EXPECT_EQ(text(again->getString("displayedSourceFolder", "")), "file:///media/card/DCIM/");
    // Saving brings the object itself to version 2 as well, not just the store.
    EXPECT_EQ(config->getConfigVersion(), 2);

    EXPECT_FALSE(config->loadFrom(nullptr));
    EXPECT_EQ(config->getLastError(), MediaSync::kConfigEmpty);
}

TEST_F(BackupConfiguration, ReadFromADiscsStatusFile) {
    const auto config = phoneBackup();
    config->setMediaNumber(2);
    config->setLastMedium(true);
    const auto out = vanto::newObject<vanto::CMemoryIOStream>();
    ASSERT_TRUE(config->saveTo(out.get(), "zubsync.cfg"));
    const std::string bytes = bytesOf(*out);
    // PK opens a ZIP archive. The assert ends the test if the file was written in another form,
    // before it is read back.
    ASSERT_EQ(bytes.substr(0, 2), "PK");

    const auto read = vanto::newObject<CBackupConfiguration>(streamOf(bytes).get(), "zubsync.cfg");
    EXPECT_EQ(read->getMediaNumber(), 2);
    EXPECT_TRUE(read->isLastMedium());
    EXPECT_EQ(text(read->getDeviceSerialNumber()), "R58M");
    EXPECT_EQ(text(read->getDeviceName()), "Phone");
    EXPECT_TRUE(read->hasSyncedObject(uri("file:///b/Pictures/a.jpg").get()));
    EXPECT_TRUE(read->checkValid());

    // Constructing from junk does not throw: the object has a new configuration's values, with
    // version 2 rather than 1, and the failure shows in getLastError.
    const auto unreadable =
        vanto::newObject<CBackupConfiguration>(streamOf("junk").get(), "zubsync.cfg");
    EXPECT_EQ(unreadable->getMediaNumber(), 0);
    EXPECT_FALSE(unreadable->isLastMedium());
    EXPECT_EQ(unreadable->getConfigVersion(), 2);
    EXPECT_EQ(unreadable->getLastError(), MediaSync::kConfigUnreadable);
}

TEST_F(BackupConfiguration, ValidOnlyWithADeviceName) {
    const auto config = phoneBackup();
    EXPECT_TRUE(config->checkValid());
    // A null name is stored as empty text, so the getter gives a string that is empty but not
    // null.
    config->setDeviceName(vanto::String(vanto::null));
    EXPECT_TRUE(config->getDeviceName().isEmpty());
    EXPECT_FALSE(config->getDeviceName().isNull());
    EXPECT_FALSE(config->checkValid());
    EXPECT_EQ(config->getLastError(), CBackupConfiguration::kConfigNoDeviceName);
    // Now both the name and the destination are missing, and the error names the destination: it
    // takes precedence over the device name.
    config->clearDestinations();
    EXPECT_FALSE(config->checkValid());
    EXPECT_EQ(config->getLastError(), MediaSync::kConfigNoDestination);
}

// The source folder may be replaced by the local folder of a mounted device; the displayed folder
// must stay the location as given, whatever the resolver answers.
TEST_F(BackupConfiguration, SourceFolderOfAMountedDevice) {
    resolver->mounted["wpd:///DCIM/Camera/#mtp:04e8:6860:R58M"] =
        "file:///media/user/PHONE/DCIM/Camera/";
    // The root is in the table so that its row shows an answer being refused, not one that was
    // never found. The answer for Music lacks the closing slash and so is no folder.
    resolver->mounted["wpd:///#mtp:04e8:6860:R58M"] = "file:///media/user/PHONE/";
    resolver->mounted["wpd:///Music/#mtp:04e8:6860:R58M"] = "file:///media/user/PHONE/Music";
    struct Row {
        const char* location;
        bool resolve;
        const char* source;
    };
    const Row rows[] = {
        {"wpd:///DCIM/Camera/#mtp:04e8:6860:R58M", true, "file:///media/user/PHONE/DCIM/Camera/"},
        {"wpd:///DCIM/Camera/#mtp:04e8:6860:R58M", false, "wpd:///DCIM/Camera/#mtp:04e8:6860:R58M"},
        // The device root, a device that is not mounted, an answer that is no folder.
        {"wpd:///#mtp:04e8:6860:R58M", true, "wpd:///#mtp:04e8:6860:R58M"},
        {"wpd:///Pictures/#mtp:04e8:6860:R58M", true, "wpd:///Pictures/#mtp:04e8:6860:R58M"},
        {"wpd:///Music/#mtp:04e8:6860:R58M", true, "wpd:///Music/#mtp:04e8:6860:R58M"},
        {"file:///home/u/Pictures/", true, "file:///home/u/Pictures/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.location) + (row.resolve ? "" : " unresolved"));
        const auto config = vanto::newObject<CBackupConfiguration>();
        config->setSourceFolder(uri(row.location).get(), row.resolve);
        EXPECT_EQ(text(config->getSourceFolder()), row.source);
        EXPECT_EQ(text(config->getDisplayedSourceFolder()), row.location);
        EXPECT_TRUE(config->isModified());
        // The displayed folder is what the store keeps for the wizard.
        config->addDestination(MediaSync::createDestinationConfiguration(MediaSync::kProfileDefault,
                                                                         uri("file:///b/").get())
                                   .get());
        EXPECT_EQ(text(saved(*config)->getString("displayedSourceFolder", "")), row.location);
    }
    // Through the base's setter the device is resolved as well.
    const auto config = vanto::newObject<CBackupConfiguration>();
    MediaSync::CSyncConfiguration& base = *config;
    base.setSourceFolder(uri("wpd:///DCIM/Camera/#mtp:04e8:6860:R58M").get());
    EXPECT_EQ(text(config->getSourceFolder()), "file:///media/user/PHONE/DCIM/Camera/");
    // Without a resolver nothing is mapped.
    CBackupConfiguration::setMountedDeviceResolver(nullptr);
    // The same object held the mapped folder just before, so this shows that each call sets the
    // source anew with the resolver of that moment.
    base.setSourceFolder(uri("wpd:///DCIM/Camera/#mtp:04e8:6860:R58M").get());
    EXPECT_EQ(text(config->getSourceFolder()), "wpd:///DCIM/Camera/#mtp:04e8:6860:R58M");
}

TEST_F(BackupConfiguration, CopiesAndResets) {
    const auto disc = phoneBackup();
    disc->setMediaNumber(3);
    disc->setLastMedium(true);
    // Replaces the record phoneBackup added for the same file, changing the modified time from 2
    // to 5, which is checked on the copy below.
    disc->addSyncedObject(uri("file:///b/Pictures/a.jpg").get(), 11, 1, 5, 3);

    const auto host = vanto::newObject<CBackupConfiguration>();
    // Gives the host a displayed folder of its own, so that copying the disc's over it would be
    // noticed.
    host->setSourceFolder(uri("file:///shown/").get());
    host->copyFrom(disc.get());
    EXPECT_EQ(host->getMediaNumber(), 3);
    EXPECT_TRUE(host->isLastMedium());
    EXPECT_EQ(text(host->getDeviceSerialNumber()), "R58M");
    EXPECT_EQ(text(host->getSourceFolder()), "wpd:///DCIM/#mtp:04e8:6860:R58M");
    // The displayed folder is not taken over.
    EXPECT_EQ(text(host->getDisplayedSourceFolder()), "file:///shown/");
    // Both tables are copies: a rollback of the host brings back the disc's earlier record.
    EXPECT_EQ(host->getSyncedObject(uri("file:///b/Pictures/a.jpg").get())->getModifiedTimeMicros(),
              5);
    // After the rollback the host has no record of the file while the disc still has its own; with
    // a shared table both would have lost it.
    host->restoreSyncedObjects();
    EXPECT_FALSE(host->hasSyncedObject(uri("file:///b/Pictures/a.jpg").get()));
    EXPECT_TRUE(disc->hasSyncedObject(uri("file:///b/Pictures/a.jpg").get()));

    // A plain synchronisation configuration gives only the base's values.
    const auto plain = vanto::newObject<MediaSync::CSyncConfiguration>();
    // This source carries no media number or last-disc flag, so the host keeps 3 and true from the
    // disc; its record is not taken over either.
    plain->setDeviceName("Other");
    plain->addSyncedObject(uri("file:///x/y").get(), 1, 1, 1, 1);
    host->copyFrom(plain.get());
    EXPECT_EQ(text(host->getDeviceName()), "Other");
    EXPECT_EQ(host->getMediaNumber(), 3);
    EXPECT_TRUE(host->isLastMedium());
    EXPECT_FALSE(host->hasSyncedObject(uri("file:///x/y").get()));
    host->copyFrom(nullptr);
    EXPECT_EQ(text(host->getDeviceName()), "Other");

    // Reset brings back a new configuration's values, version 2 included, and clears the displayed
    // folder, which copyFrom had left alone.
    host->reset();
    EXPECT_EQ(host->getMediaNumber(), 0);
    EXPECT_FALSE(host->isLastMedium());
    EXPECT_EQ(text(host->getDeviceSerialNumber()), "");
    EXPECT_FALSE(host->getDisplayedSourceFolder());
    EXPECT_EQ(host->getConfigVersion(), 2);
    EXPECT_EQ(host->getLastError(), 0);
}

}  // namespace
}  // namespace backupsyncerlib
