/*
 * Runs the WMD file system against the fixture's fake devices and checks listings, device
 * identity, folder changes, free space, device events and refused requests; a last test compares
 * it with the real MTP devices of the machine. The fixture builds the device folders, the backend
 * and the file system anew for each test, so one test may delete or detach things without
 * disturbing another. Requests mostly go in as "wmd" URIs, with the device id in the fragment and
 * the path starting at a storage. Inside a test the order of steps matters, because later
 * expectations rest on folders or devices that earlier steps changed.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "vanto/core/Exception.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDFileObjects.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"
#include "vanto/filesystem/wmd/win32/tests/WMDFixture.h"
#include "vanto/imaging/win32/MtpDeviceBackend.h"

namespace vanto::filesystem::wmd::win32 {
namespace {

using testing::kCreated;
using testing::kModified;
using testing::kPlayerId;
using testing::kStickId;
using Strings = std::vector<std::string>;

std::string text(const String& value) {
    return value.toStdString();
}

// Drains the enumeration into plain strings, so that expected values can be written as literals. A
// null enumeration gives an empty list, and an item that is neither a URI nor a string is dropped,
// which shows up as a shorter list.
Strings texts(const P<IConstEnum>& items) {
    Strings out;
    for (const P<IConstEnum> e = items; e && e->hasMore();) {
        const PC<IBase> item = e->nextConst();
        if (const auto* uri = dynamic_cast<const IURI*>(item.get())) {
            out.push_back(text(uri->toString()));
        } else if (const auto* string = dynamic_cast<const IString*>(item.get())) {
            // The cast is needed because the String is built from a non-const IString pointer; the
            // text is only read.
            out.push_back(text(String(const_cast<IString*>(string))));
        }
    }
    return out;
}

// Logs volume events as one string each, "+" or "-" followed by the URI's fragment, which holds
// the device id. One shared list for both kinds keeps their relative order, so a single comparison
// checks content and sequence.
class Recorder : public CObject, public IFileSystemVolumeListener {
public:
    void onVolumeAdded(IFileSystem*, const IURI& uri) override {
        events.push_back("+" + uri.getFragment().toStdString());
    }
    void onVolumeRemoved(IFileSystem*, const IURI& uri) override {
        events.push_back("-" + uri.getFragment().toStdString());
    }
    Strings events;
};

using WMDFileSystemTest = testing::WMDTest;

TEST_F(WMDFileSystemTest, FoldersListWithSizesTimesAndPaths) {
    EXPECT_EQ(list("/"), (Strings{"Internal storage/", "Card/"}));
    // The device's own path in any form, and a storage named without slashes.
    const P<CWMDevice> player = fileSystem->findDevice(String::fromUTF8Bytes(kPlayerId));
    for (const char* path : {"", "\\", "/"}) {
        const P<IFileObjectCursor> storages = player->enumStorages(String(path), String(""));
        ASSERT_TRUE(storages->next()) << path;
        EXPECT_EQ(text(storages->getName()), "Internal storage");
    }
    const P<IFileObjectCursor> card = player->enumStorages(String("Card"), String(""));
    // A child found through the bare name "Card" still reports its full path with the leading
    // slash.
    ASSERT_TRUE(card->next());
    EXPECT_EQ(text(card->getUri()->getPath()), "/Card/song.mp3");
    // The unsafe name shows as the object's id.
    EXPECT_EQ(list("/Internal storage"), (Strings{"Music/", "Empty/", "notes", "f4"}));
    EXPECT_EQ(list("/Internal storage/Empty/"), Strings{});

    // A cursor starts before its first entry, so next() has to succeed before a getter is used.
    // Entries come in the order of the fixture's rows: a.MP3, then Sub.
    const P<IFileObjectCursor> cursor =
        fileSystem->createFolderContentsCursor(*onPlayer("/Internal storage/Music/"));
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(text(cursor->getName()), "a.MP3");
    // Type 0 is a file and type 1, further down, a folder.
    EXPECT_EQ(cursor->getType(), 0);
    EXPECT_EQ(cursor->getSize(), 10);
    EXPECT_EQ(cursor->getCreatedTimeMicros(), kCreated);
    EXPECT_EQ(cursor->getModifiedTimeMicros(), kModified);
    // The fixture row holds only a created and a modified date; the access time is answered with
    // the modified one.
    EXPECT_EQ(cursor->getAccessTimeMicros(), kModified);
    EXPECT_EQ(text(cursor->getUri()->getPath()), "/Internal storage/Music/a.MP3");
    EXPECT_EQ(text(cursor->getUri()->getFragment()), kPlayerId);
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->getType(), 1);
    EXPECT_EQ(text(cursor->getUri()->getPath()), "/Internal storage/Music/Sub/");
    // The sub-cursor belongs to the entry the cursor stands on, so it must be taken before the
    // next call to next().
    const P<IFileObjectCursor> sub = cursor->createSubFolderCursor();
    ASSERT_TRUE(sub && sub->next());
    EXPECT_EQ(text(sub->getName()), "b.txt");
    EXPECT_FALSE(cursor->next());
    // Past the end the getters throw instead of repeating the last entry, and next() keeps
    // returning false.
    EXPECT_THROW(cursor->getName(), CError);
    EXPECT_FALSE(cursor->next());

    const P<IFileObject> notes = fileSystem->createFileObject(*onPlayer("/Internal storage/notes"));
    ASSERT_TRUE(notes);
    // The row for "notes" has "-" for its dates, which reads as 0. The device root further down
    // gives -1 for its modified time instead.
    EXPECT_EQ(notes->getCreatedTimeMicros(), 0);
    EXPECT_EQ(notes->getAccessTimeMicros(), 0);
    EXPECT_EQ(notes->getAttributes(), IFileObject::kAttributeHidden);
    // A name without a dot counts as extension as a whole: "notes" becomes ".notes".
    EXPECT_EQ(text(dynamic_cast<CWMDFileObject&>(*notes).getExtension()), ".notes");
    EXPECT_THROW(notes->setCreatedTimeMicros(1), CError);

    const P<IFileObject> rootObject = fileSystem->createFileObject(*onPlayer("/"));
    EXPECT_TRUE(rootObject->isFolder());
    // The root has no path part to be named after, so it takes the device's name.
    EXPECT_EQ(text(rootObject->getName()), "Walkabout");
    EXPECT_EQ(rootObject->getModifiedTimeMicros(), -1);
    EXPECT_THROW(rootObject->setAttributes(0), CError);

    // A file in the middle of a path and names that are not there lead nowhere.
    EXPECT_EQ(fileSystem->createFileObject(*onPlayer("/Card/song.mp3/x")), nullptr);
    EXPECT_EQ(fileSystem->createFileObject(*onPlayer("/Card/none")), nullptr);
    // Asking for a cursor on a path that leads nowhere throws, whereas asking for a file object
    // gives null.
    EXPECT_THROW(fileSystem->createFolderContentsCursor(*onPlayer("/Card/song.mp3/x/")), CWMDError);
    EXPECT_EQ(
        fileSystem->createFileObject(*buildWmdUri(String("other"), String("/"), String(null))),
        nullptr);
}

TEST_F(WMDFileSystemTest, DevicesVolumesAndSerials) {
    // Two devices are connected, but the stick is a storage volume and is hidden by default, so
    // only the player counts.
    EXPECT_EQ(fileSystem->getDeviceCount(), 1);
    EXPECT_EQ(texts(fileSystem->getRootUris()), Strings{text(onPlayer("/")->toString())});
    // An empty scheme matches the player, as "wmd" does below, while "file" matches nothing.
    EXPECT_EQ(texts(fileSystem->getVolumeIds(String(""))), Strings{"wmdfs:" + kPlayerId});
    EXPECT_EQ(texts(fileSystem->getVolumeIds(String("file"))), Strings{});
    // Hiding lowers the count but not what an index can reach: the stick is at 1 although the
    // count is 1. Indexes outside the connected devices give null.
    ASSERT_TRUE(fileSystem->getDeviceAt(1));
    EXPECT_EQ(text(fileSystem->getDeviceAt(1)->getId()), kStickId);
    EXPECT_EQ(fileSystem->getDeviceAt(2), nullptr);
    EXPECT_EQ(fileSystem->getDeviceAt(-1), nullptr);
    fileSystem->setHidingVolumeDevices(false);
    EXPECT_EQ(fileSystem->getDeviceCount(), 2);
    EXPECT_EQ(text(fileSystem->getDeviceAt(1)->getId()), kStickId);
    EXPECT_EQ(texts(fileSystem->getVolumeIds(String("wmd"))).size(), 2u);

    const String volumeId = String::fromUTF8Bytes("wmdfs:" + kPlayerId);
    // Only the prefixed form counts as a volume id, yet the lookup below takes both the prefixed
    // and the bare form and leads to the same volume.
    EXPECT_TRUE(fileSystem->isVolumeId(volumeId));
    EXPECT_FALSE(fileSystem->isVolumeId(String::fromUTF8Bytes(kPlayerId)));
    const P<IFileSystemVolume> byId = fileSystem->getVolumeById(volumeId);
    const P<IFileSystemVolume> byBareId =
        fileSystem->getVolumeById(String::fromUTF8Bytes(kPlayerId));
    ASSERT_TRUE(byId && byBareId);
    EXPECT_EQ(text(byId->getId()), text(byBareId->getId()));
    EXPECT_EQ(text(byId->getName()), "Walkabout");
    // The volume spans the whole device and reports -1, not the sum of its storages, which would
    // be 5000 + 77 = 5077.
    EXPECT_EQ(byId->getFreeSpace(), -1);
    // The fixture's serial is " SN-77 "; the blanks around it are trimmed.
    EXPECT_EQ(text(byId->getPhysicalSerialNumber(*onPlayer("/Card/"))), "SN-77");

    P<IURI> relative;
    newURIFromString(relative, String("Card/x#id"));
    P<IURI> withoutDevice;
    newURIFromString(withoutDevice, String("wmd:///Card/x"));
    // The rows pin the order of the checks: scheme first, then whether a device is named, then
    // whether it is this one. "Card/x#id" names a foreign device too, but is refused for its
    // missing scheme.
    const struct {
        P<IURI> uri;
        const char* message;
    } refusals[] = {
        {uriOfNativePath(String("/tmp/x")), "Invalid URI scheme."},
        {relative, "Invalid URI scheme."},
        {withoutDevice, "Unknown WMDM device."},
        {buildWmdUri(String("other"), String("/"), String(null)), "Wrong WMDM device."},
    };
    for (const auto& r : refusals) {
        try {
            byId->getPhysicalSerialNumber(*r.uri);
            // Reached only if nothing was thrown; it records the failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << r.message;
        } catch (const CWMDError& error) {
            EXPECT_EQ(text(error.getMessage()), r.message);
        }
    }

    // The stick's serial comes from its canonical name when it reports none.
    EXPECT_EQ(text(fileSystem->getDevice(String::fromUTF8Bytes(kStickId))->getSerialNumber()),
              "RemovableMedia");
}

TEST_F(WMDFileSystemTest, FoldersAreCreatedRenamedAndDeletedWithGuards) {
    const P<CWMDevice> player = fileSystem->findDevice(String::fromUTF8Bytes(kPlayerId));
    // Card has no folder A yet, so one call creates both A and B.
    EXPECT_TRUE(fileSystem->createFolder(*onPlayer("/Card/A/B/"), true));
    EXPECT_TRUE(player->folderExists(String("/Card/A/B")));
    // The last argument decides how failure is told: for the same existing folder, false gives a
    // false result and true gives an exception.
    EXPECT_FALSE(fileSystem->createFolder(*onPlayer("/Card/A/"), false));
    EXPECT_THROW(fileSystem->createFolder(*onPlayer("/Card/A/"), true), CWMDError);
    // A storage cannot be brought into being by creating a folder under it, and a file cannot
    // serve as a parent.
    EXPECT_FALSE(fileSystem->createFolder(*onPlayer("/Nocard/A/"), false));
    EXPECT_FALSE(fileSystem->createFolder(*onPlayer("/Card/song.mp3/A/"), false));

    // The root counts as both file and folder; an ordinary folder such as /Card/A is not a file.
    EXPECT_TRUE(player->fileExists(String("/")));
    EXPECT_TRUE(player->folderExists(String("/")));
    EXPECT_FALSE(player->fileExists(String("/Card/A")));

    // The second argument is a bare name, not a path. B stays reachable under the new name, while
    // a name that climbs out of the folder and the renaming of a storage are refused.
    EXPECT_TRUE(player->rename(String("/Card/A"), String("Albums")));
    EXPECT_TRUE(player->folderExists(String("/Card/Albums/B")));
    EXPECT_FALSE(player->rename(String("/Card/Albums"), String("../up")));
    EXPECT_FALSE(player->rename(String("/Card"), String("Other")));

    // A folder that holds anything is kept unless the delete is recursive.
    EXPECT_NE(player->getAttributes(String("/Card/Albums")) & kAttrHasFolders, 0u);
    EXPECT_FALSE(fileSystem->deleteFolder(*onPlayer("/Card/Albums/"), false));
    // Deleting through the file call does not get round the guard: Music still has children and
    // stays.
    EXPECT_FALSE(fileSystem->deleteFile(*onPlayer("/Internal storage/Music"), false));
    EXPECT_TRUE(player->folderExists(String("/Internal storage/Music/Sub")));
    EXPECT_TRUE(fileSystem->deleteFolder(*onPlayer("/Card/Albums/B/"), false));
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*onPlayer("/Internal storage/Music/"), false));
    EXPECT_FALSE(player->folderExists(String("/Internal storage/Music")));
    // Neither the device root nor a storage can be deleted.
    EXPECT_FALSE(fileSystem->deleteFile(*onPlayer("/"), false));
    EXPECT_FALSE(fileSystem->deleteFile(*onPlayer("/Card"), false));
    EXPECT_TRUE(fileSystem->deleteFile(*onPlayer("/Card/song.mp3"), false));
    // Albums survived its refused delete, although it is empty by now; B and song.mp3 are gone.
    EXPECT_EQ(list("/Card"), Strings{"Albums/"});

    // Only the hidden and read-only bits reach the device.
    const P<IFileObject> notes = fileSystem->createFileObject(*onPlayer("/Internal storage/notes"));
    // The new value replaces the old bits instead of adding to them: "notes" was hidden, and
    // afterwards only read-only is left, with 0x80 dropped.
    notes->setAttributes(IFileObject::kAttributeReadOnly | 0x80);
    EXPECT_EQ(notes->getAttributes(), IFileObject::kAttributeReadOnly);
    // A newly created object is asked as well, so the check does not depend on what the first
    // object remembers.
    EXPECT_EQ(fileSystem->createFileObject(*onPlayer("/Internal storage/notes"))->getAttributes(),
              IFileObject::kAttributeReadOnly);
}

TEST_F(WMDFileSystemTest, FreeSpaceComesFromTheStorage) {
    // A folder answers with the free space of the storage it lies in. The device root lies in no
    // single storage and gives -1, as does a URI of another scheme, without throwing.
    EXPECT_EQ(fileSystem->getAvailableSpaceInFolder(*onPlayer("/Internal storage/Music/")), 5000);
    EXPECT_EQ(fileSystem->getAvailableSpaceInFolder(*onPlayer("/Card/")), 77);
    EXPECT_EQ(fileSystem->getAvailableSpaceInFolder(*onPlayer("/")), -1);
    EXPECT_EQ(fileSystem->getAvailableSpaceInFolder(*uriOfNativePath(String("/tmp/"))), -1);
}

TEST_F(WMDFileSystemTest, ArrivalsAndRemovalsReachTheListeners) {
    const P<Recorder> recorder = newObject<Recorder>();
    fileSystem->addVolumeListener(recorder.get());
    // The set is addressed by the fixture's folder name "camera", while the file system and the
    // events use the id from its settings, "cam-1".
    set->attach("camera");
    EXPECT_EQ(fileSystem->getDeviceCount(), 2);
    ASSERT_TRUE(fileSystem->getDevice(String("cam-1")));
    set->detach("camera");
    EXPECT_EQ(fileSystem->getDevice(String("cam-1")), nullptr);
    // The stick is a storage volume: its arrival is not told while hidden, its removal is.
    set->detach("stick");
    set->attach("stick");
    // A removal is passed on even for an id that was never announced, so listeners must cope with
    // unknown ids.
    fileSystem->onDeviceRemoval(String("never-seen"));
    EXPECT_EQ(recorder->events, (Strings{"+cam-1", "-cam-1", "-" + kStickId, "-never-seen"}));
    fileSystem->removeVolumeListener(recorder.get());
    set->attach("camera");
    // The camera's second arrival would have been a fifth event had the recorder still been
    // registered.
    EXPECT_EQ(recorder->events.size(), 4u);
}

TEST_F(WMDFileSystemTest, StreamFactoryRefusesWhatItCannotOpen) {
    const P<IStreamFactory> factory = fileSystem->createStreamFactory(*onPlayer("/"));
    P<IURI> relative;
    newURIFromString(relative, String("Card/song.mp3"));
    // One URI has no scheme and the other a foreign one. The create call throws with the whole URI
    // in its message, and the try call returns null for the same input.
    for (const P<IURI>& uri : {relative, uriOfNativePath(String("/tmp/x"))}) {
        try {
            factory->createInStream(*uri, 0);
            ADD_FAILURE();
        } catch (const CError& error) {
            EXPECT_EQ(text(error.getMessage()),
                      "uri " + text(uri->toString()) + " invalid for CWMDStreamFactory");
        }
        EXPECT_EQ(factory->tryCreateInStream(*uri, 0), nullptr);
    }
    EXPECT_EQ(factory->tryCreateInStream(*onPlayer("/Card/none"), 0), nullptr);
    // The file exists here, so it is the seekable kind of stream that is declined, not the path.
    EXPECT_EQ(factory->tryCreateSeekableInStream(*onPlayer("/Card/song.mp3"), 0), nullptr);
    EXPECT_THROW(factory->createResetableOutStream(*onPlayer("/Card/x"), 0, 0, false), CError);
    EXPECT_THROW(factory->createIOStream(*onPlayer("/Card/x"), 0, 0, false), CError);
    EXPECT_THROW(fileSystem->getFileInformation(*onPlayer("/Card/song.mp3")),
                 CMethodNotImplementedError);
}

}  // namespace
}  // namespace vanto::filesystem::wmd::win32

namespace vanto::filesystem::wmd::win32 {
namespace {

// The system's MTP devices: the file system lists what libmtp's own tool finds; on a machine
// without devices that is none.
TEST(WMDSystemDevicesTest, ListsTheDevicesMtpDetectFinds) {
    // Error output is merged in so that the report holds whatever the tool or the shell prints.
    // popen succeeds even if the tool is not installed, because it only starts a shell; that case
    // surfaces as a non-zero status from pclose.
    FILE* pipe = ::popen("mtp-detect 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char line[512];
    // A line longer than the buffer arrives in pieces, which are simply joined again.
    while (std::fgets(line, sizeof line, pipe)) {
        report += line;
    }
    // pclose waits for the tool to end, so it has exited before the backend below is created.
    ASSERT_EQ(::pclose(pipe), 0) << report;
    const bool none = report.find("No raw devices found") != std::string::npos;
    const P<CWMDFileSystem> system =
        newObject<CWMDFileSystem>(newObject<imaging::win32::CSharedDeviceBackend>(
            newObject<imaging::win32::CMtpDeviceBackend>()));
    if (none) {
        EXPECT_EQ(system->getDeviceCount(), 0);
        EXPECT_EQ(texts(system->getRootUris()), Strings{});
    } else {
        // Only the presence of a device is compared, not the number; the report is printed on
        // failure to show what the tool saw.
        EXPECT_GT(system->getDeviceCount(), 0) << report;
    }
}

}  // namespace
}  // namespace vanto::filesystem::wmd::win32
