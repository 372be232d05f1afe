/*
 * Checks the file-system side of the manager on the fixture's phone: listings, names, free space,
 * deleting, creating folders and volumes. A "wpd" URI names an object by a path of names or of
 * object ids, with the device's id as its fragment, and the tests reach the same objects both
 * ways. Changes are confirmed in the fake device's objects.txt, where a line starts with the
 * object's id, so a search for a newline, the id and a tab finds that object's own entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DeviceSetFixture.h"
#include "vanto/imaging/win32/WpdFileObjects.h"
#include "vanto/imaging/win32/WpdImagingError.h"

namespace vanto::imaging::win32 {
namespace {

using testing::DeviceSetTest;
using Strings = std::vector<std::string>;

std::string text(const String& value) {
    return value.toStdString();
}

// "name size path" of every object of a listing.
Strings listing(IFileObjectCursor& cursor) {
    // The cursor starts before the first object, so next() comes before any access, and a listing
    // uses the cursor up.
    Strings found;
    while (cursor.next()) {
        found.push_back(text(cursor.getName()) + " " + std::to_string(cursor.getSize()) + " " +
                        text(cursor.getUri()->getPath()));
    }
    return found;
}

TEST_F(DeviceSetTest, NameAndObjectIdPathsReachTheSameObjects) {
    const P<IFileObjectCursor> byName =
        imaging->createFolderContentsCursor(*onPhone("/Internal storage/DCIM/Camera/"));
    const P<IFileObjectCursor> byId = imaging->createFolderContentsCursor(*onPhone("/s1/d1/c1/"));
    ASSERT_TRUE(byName && byId);
    // The name is the original file name, IMG_0001.JPG, not the stored IMG_0001. The path is made
    // of ids even for the listing that was asked for by name.
    const Strings expected = {"IMG_0001.JPG 100 /s1/d1/c1/f1"};
    EXPECT_EQ(listing(*byName), expected);
    EXPECT_EQ(listing(*byId), expected);

    imaging->setUseNameUris(true);
    const P<IFileObject> photo = imaging->createFileObject(*onPhone("/s1/d1/c1/f1"));
    ASSERT_TRUE(photo);
    // The object works out its URI at each call, so switching the setting changes the answer of an
    // object that already exists.
    EXPECT_EQ(text(photo->getUri()->getPath()), "/Internal storage/DCIM/Camera/IMG_0001.JPG");
    imaging->setUseNameUris(false);
    EXPECT_EQ(text(photo->getUri()->getPath()), "/s1/d1/c1/f1");
    // With false, a path that cannot be resolved gives null; with true it comes back as it was
    // given, even though its first segment does exist.
    EXPECT_EQ(imaging->toObjectIdUri(*onPhone("/Internal storage/Nothing/"), false), nullptr);
    EXPECT_EQ(text(imaging->toObjectIdUri(*onPhone("/Internal storage/Nothing/"), true)->getPath()),
              "/Internal storage/Nothing/");
}

TEST_F(DeviceSetTest, NamesTakeExtensionsAndUnsafeNamesKeepTheirIds) {
    const P<IFileObjectCursor> cursor = imaging->createFolderContentsCursor(*onPhone("/s1/"));
    Strings names;
    while (cursor->next()) {
        names.push_back(text(cursor->getName()) + (cursor->isFolder() ? "/" : ""));
    }
    // notes: the text format's extension; notes2: FLAC's stored ".flacc"; a name with "/" or
    // NUL, "..", or none at all: the object id.
    EXPECT_EQ(names, (Strings{"DCIM/", "notes.txt", "notes2.flacc", "stream.bin", "f5", "f6", "f7",
                              "f8"}));
    // Unsafe names never become path segments either.
    EXPECT_EQ(text(imaging->toNameUri(*onPhone("/s1/f5"), true)->getPath()),
              "/Internal storage/f5");
    // The object's name is "../evil", but in a path it would read as two segments, so it is not
    // found by name.
    EXPECT_EQ(imaging->toObjectIdUri(*onPhone("/Internal storage/../evil"), false), nullptr);
    // f8 has no name at all. The strict form answers null where the lenient one puts the id in, as
    // for f5 above.
    EXPECT_EQ(imaging->toNameUri(*onPhone("/s1/f8"), false), nullptr);
    // The path keeps the stored name; the added ".txt" of the listing is for display and is not
    // part of it.
    EXPECT_EQ(text(imaging->toNameUri(*onPhone("/s1/f2"), false)->getPath()),
              "/Internal storage/notes");
    // Type names and icons come from the system's file types.
    const P<IFileObject> notes = imaging->createFileObject(*onPhone("/s1/f2"));
    EXPECT_FALSE(notes->getTypeName().isNull());
    EXPECT_TRUE(notes->getIconUri(false));
    EXPECT_TRUE(imaging->createFileObject(*onPhone("/s1/d1/"))->getTypeName().isNull());
    const P<IFileObject> unknownSize = imaging->createFileObject(*onPhone("/s1/f4"));
    // The "?" in the object list arrives as -1.
    EXPECT_EQ(unknownSize->getSize(), -1);
    EXPECT_THROW(unknownSize->setAttributes(0), CError);
}

TEST_F(DeviceSetTest, FreeSpaceComesFromTheStorageAbove) {
    EXPECT_EQ(imaging->getAvailableSpaceInFolder(*onPhone("/s1/")), 5000);
    EXPECT_EQ(imaging->getAvailableSpaceInFolder(*onPhone("/Internal storage/DCIM/Camera/")), 5000);
    // Without the closing slash the URI does not name a folder, so the answer is -1, as for the
    // unknown storage s9.
    EXPECT_EQ(imaging->getAvailableSpaceInFolder(*onPhone("/s1/d1")), -1);
    EXPECT_EQ(imaging->getAvailableSpaceInFolder(*onPhone("/s9/")), -1);
}

TEST_F(DeviceSetTest, DeletingAndCreatingFolders) {
    EXPECT_FALSE(imaging->deleteFile(*onPhone("/s1/d1/"), false));
    // A file that is not there counts as deleted, whereas a folder given to deleteFile is refused.
    EXPECT_TRUE(imaging->deleteFile(*onPhone("/s1/nothing"), false));
    EXPECT_FALSE(imaging->deleteFolder(*onPhone("/s1/d1/"), false));  // not empty
    // The refused delete has to leave the folder's contents in place as well.
    EXPECT_NE(manifest("phone").find("\nc1\t"), std::string::npos);
    EXPECT_TRUE(imaging->deleteFile(*onPhone("/Internal storage/notes"), false));
    EXPECT_EQ(manifest("phone").find("\nf2\t"), std::string::npos);

    // The last argument chooses how a failure is told: false gives a false result, true raises the
    // error checked next.
    EXPECT_FALSE(imaging->createFolder(*onPhone("/Internal storage/DCIM/"), false));
    try {
        imaging->createFolder(*onPhone("/Internal storage/DCIM/"), true);
        ADD_FAILURE() << "an existing folder was made again";
    } catch (const CWpdImagingError& error) {
        EXPECT_EQ(text(error.getReason()), "The folder does already exist.");
    }
    // Missing parents are not created along the way.
    EXPECT_FALSE(imaging->createFolder(*onPhone("/Internal storage/Missing/New/"), false));
    EXPECT_TRUE(imaging->createFolder(*onPhone("/Internal storage/DCIM/Trips/"), false));
    const P<IFileObject> trips =
        imaging->createFileObject(*onPhone("/Internal storage/DCIM/Trips/"));
    ASSERT_TRUE(trips);
    EXPECT_TRUE(trips->isFolder());
    // f1 lies two levels below d1, so its entry going away shows that the whole tree is deleted.
    EXPECT_TRUE(imaging->deleteNonEmptyFolder(*onPhone("/s1/d1/"), false));
    EXPECT_EQ(manifest("phone").find("\nf1\t"), std::string::npos);
}

TEST_F(DeviceSetTest, VolumesAnswerSerialNumbersOnlyForTheirOwnDevice) {
    const P<IFileSystemVolume> volume = imaging->getVolume(*onPhone("/s1/"));
    ASSERT_TRUE(volume);
    EXPECT_EQ(text(volume->getName()), "Pixel");
    // Free space belongs to a storage, not to the device, so the volume reports none even though
    // s1 has 5000 bytes.
    EXPECT_EQ(volume->getFreeSpace(), -1);
    std::string upper = testing::kPhoneId;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    P<IURI> sameDevice;
    newURIFromParts(sameDevice, String("wpd"), String("/s1/"), String(""), String(null),
                    String(null), String(null), String::fromUTF8Bytes(upper));
    // Device ids are compared without regard to case. The serial is still in lower case, so it
    // comes from the volume's own id and not from the URI.
    EXPECT_EQ(text(volume->getPhysicalSerialNumber(*sameDevice)), "6-2a7c6c9c-0-0000");
    struct Case {
        const char* uri;
        const char* reason;
    };
    // A foreign scheme, another device's id and a missing id each have a reason of their own.
    for (const Case& c : {Case{"file:///tmp/x", "Not supported URI scheme."},
                          Case{"wpd:///s1/#cam-1", "Wrong WPD device."},
                          Case{"wpd:///s1/", "Unknown WPD device."}}) {
        P<IURI> uri;
        newURIFromString(uri, String(c.uri));
        try {
            volume->getPhysicalSerialNumber(*uri);
            ADD_FAILURE() << c.uri;
        } catch (const CWpdImagingError& error) {
            EXPECT_EQ(text(error.getReason()), c.reason) << c.uri;
        }
    }
    EXPECT_THROW(imaging->getFileInformation(*onPhone("/s1/")), CMethodNotImplementedError);
    // The path "/" stands for the device itself, which appears as a folder with the device's name.
    const P<IFileObject> root = imaging->createFileObject(*onPhone("/"));
    ASSERT_TRUE(root);
    EXPECT_EQ(text(root->getName()), "Pixel");
    EXPECT_TRUE(root->isFolder());
}

}  // namespace
}  // namespace vanto::imaging::win32
