/*
 * Checks that CMobileDevicesFileSystem shows one device reported under several URIs as a single
 * root, and that it passes file operations on for known devices alone. In the fixture tests a stub
 * takes the detector's place and the test calls the listener methods itself, so results can be
 * checked at once. Tests on device contents write fake devices as text files below a temporary
 * folder, and register their file systems with the process-wide manager until the end. The last
 * test puts a real detector in and has to poll for its reports.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "devices/MobileDevicesFileSystem.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/wmd/win32/WMDFileSystem.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/SharedDeviceBackend.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace MobileDeviceFileSystemLib {
namespace {

using vanto::IURI;
using vanto::P;
using vanto::String;
using Strings = std::vector<std::string>;
using Fs = IMobileDevicesFileSystem;

P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    vanto::newURIFromString(uri, String::fromUTF8Bytes(text));
    return uri;
}

Strings texts(const P<vanto::IConstEnum>& items) {
    Strings out;
    for (const P<vanto::IConstEnum> e = items; e && e->hasMore();) {
        const vanto::PC<vanto::IBase> item = e->nextConst();
        // Items that are not URIs are skipped, so an empty list means that no URI came, not that
        // nothing came.
        if (const auto* uri = dynamic_cast<const IURI*>(item.get())) {
            out.push_back(uri->toString().toStdString());
        }
    }
    return out;
}

// A detector that only records what it is told.
class StubDetector : public vanto::CObject, public MediaDetectionLib::IMediaDetector {
public:
    std::int32_t getOptions() override { return 0; }
    void setOptions(std::int32_t) override {}
    void setVolumeListener(MediaDetectionLib::IMediaDetectorVolumeListener* l, bool) override {
        listener = l;
        // Counts each call, clearing with null included, so a file system that sets itself and
        // later takes itself back makes two.
        ++listenerChanges;
    }
    bool isAutoPlaySuppressed() override { return suppressed; }
    void setAutoPlaySuppressed(bool value) override { suppressed = value; }
    bool isDetectionPending() override { return pending; }

    MediaDetectionLib::IMediaDetectorVolumeListener* listener = nullptr;
    int listenerChanges = 0;
    // suppressed and pending start at true, so the first test can tell that the file system
    // switched the one off and passes the other on; false could also be a mere default.
    bool suppressed = true;
    bool pending = true;
};

class Recorder : public vanto::CObject, public vanto::IFileSystemVolumeListener {
public:
    void onVolumeAdded(vanto::IFileSystem*, const IURI& uri) override {
        events.push_back("+" + uri.toString().toStdString());
    }
    void onVolumeRemoved(vanto::IFileSystem*, const IURI& uri) override {
        events.push_back("-" + uri.toString().toStdString());
    }
    Strings events;
};

const std::string kWpd = "wpd:///#mtp:1234:5678:S1";
const std::string kWmd = "wmd:///#mtp:1234:5678:S1";

class MobileDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        detector = vanto::newObject<StubDetector>();
        fileSystem = vanto::newObject<CMobileDevicesFileSystem>(detector, true, nullptr);
        recorder = vanto::newObject<Recorder>();
        fileSystem->addVolumeListener(recorder.get());
    }
    // The listener is taken off while the recorder still lives, and the file system is released
    // before the detector, which it calls when it goes.
    void TearDown() override {
        fileSystem->removeVolumeListener(recorder.get());
        fileSystem = nullptr;
    }
    // The phone reported as "wpd", then with the same serial as "wmd".
    void addPhone() {
        fileSystem->onMediaAdded(*uriOf(kWpd), String("Phone"), String("S1"), true);
        fileSystem->onAlternativeMediaUriDetected(*uriOf(kWpd), *uriOf(kWmd), String("S1"));
    }

    P<StubDetector> detector;
    P<CMobileDevicesFileSystem> fileSystem;
    P<Recorder> recorder;
};

TEST_F(MobileDevicesTest, OneDeviceUnderTwoUrisShowsOneRootByPriority) {
    EXPECT_EQ(detector->listener, fileSystem.get());
    EXPECT_FALSE(detector->suppressed);
    EXPECT_TRUE(fileSystem->isDetectionPending());
    EXPECT_EQ(texts(fileSystem->getRootUris()), Strings{});

    addPhone();
    // Before a priority is set, "wpd" wins over "wmd".
    EXPECT_EQ(texts(fileSystem->getRootUris()), Strings{kWpd});
    const Fs::URI_SCHEMES wmdFirst[] = {Fs::URI_SCHEME_WMD, Fs::URI_SCHEME_WPD, Fs::URI_SCHEME_FILE,
                                        Fs::URI_SCHEME_OTHER};
    // The result is the number of entries taken. The new order applies to a device already known,
    // without a fresh report.
    EXPECT_EQ(fileSystem->setUriSchemePriority(wmdFirst, 4), 4);
    EXPECT_EQ(texts(fileSystem->getRootUris()), Strings{kWmd});
    EXPECT_EQ(fileSystem->getUriOfSerialNumber(String("S1"))->toString().toStdString(), kWmd);
    EXPECT_EQ(fileSystem->getUriOfSerialNumber(String("s1")), nullptr);

    // Files inside the device are its URIs; another device's fragment is not.
    EXPECT_EQ(fileSystem->getSerialNumberOfUri(*uriOf("wmd:///Card/a.mp3#mtp:1234:5678:S1"))
                  .toStdString(),
              "S1");
    // Here the path is unlike the root's; the fragment decides which device a URI belongs to.
    EXPECT_TRUE(fileSystem->isDeviceUri(*uriOf("wpd:///s1/f1#mtp:1234:5678:S1")));
    EXPECT_FALSE(fileSystem->isDeviceUri(*uriOf("wmd:///Card/a.mp3#other")));
    EXPECT_TRUE(fileSystem->getSerialNumberOfUri(*uriOf("wmd:///x#other")).isNull());

    // Leaving under either URI takes the whole device; listeners hear the given URI.
    fileSystem->onMediaRemoved(*uriOf(kWmd));
    EXPECT_EQ(texts(fileSystem->getRootUris()), Strings{});
    EXPECT_FALSE(fileSystem->isDeviceUri(*uriOf(kWpd)));
    // The device is already gone, yet this second removal is still announced, which is the last
    // entry expected below.
    fileSystem->onMediaRemoved(*uriOf(kWpd));
    EXPECT_EQ(recorder->events, (Strings{"+" + kWpd, "+" + kWmd, "-" + kWmd, "-" + kWpd}));
}

TEST_F(MobileDevicesTest, UnknownKnownUrisAddDevicesAndLocalRootsComeFirst) {
    // The known URI was never reported. The device is added under the new URI alone: were "wpd"
    // stored as well, the default order would show it as the root instead of "wmd".
    fileSystem->onAlternativeMediaUriDetected(*uriOf(kWpd), *uriOf(kWmd), String("S1"));
    fileSystem->onAlternativeMediaUriDetected(*uriOf(kWmd), *uriOf(kWmd), String("S1"));
    // Mount points that do not exist here: their names are their file names.
    fileSystem->onMediaAdded(*uriOf("file:///media/stick"), String("Stick"), String("S2"), false);
    fileSystem->onMediaAdded(*uriOf("file:///media/card10"), String("Card"), String("S3"), true);
    fileSystem->onMediaAdded(*uriOf("file:///media/card9"), String("Card"), String("S4"), true);
    // Local roots stand before devices, and digits are compared as numbers: card9 before card10,
    // where plain text order would put card10 first.
    EXPECT_EQ(
        texts(fileSystem->getRootUris()),
        (Strings{"file:///media/card9", "file:///media/card10", "file:///media/stick", kWmd}));
    EXPECT_EQ(fileSystem->getSerialNumberOfUri(*uriOf("file:///media/stick")).toStdString(), "S2");
    // Five reports were made but four notices are expected: the repeated "wmd" URI brings nothing
    // new.
    EXPECT_EQ(recorder->events.size(), 4u);
}

TEST_F(MobileDevicesTest, PrioritiesTakeAtMostFourKinds) {
    const Fs::URI_SCHEMES six[] = {Fs::URI_SCHEME_OTHER, Fs::URI_SCHEME_WMD,  Fs::URI_SCHEME_WPD,
                                   Fs::URI_SCHEME_FILE,  Fs::URI_SCHEME_FILE, Fs::URI_SCHEME_FILE};
    EXPECT_EQ(fileSystem->setUriSchemePriority(six, 6), 4);
    // Starts at the second entry, so the list is WMD, WPD; that puts "wmd" first for the phone
    // added next.
    EXPECT_EQ(fileSystem->setUriSchemePriority(six + 1, 2), 2);
    addPhone();
    EXPECT_EQ(texts(fileSystem->getRootUris()), Strings{kWmd});

    // Case does not matter, an empty scheme and "shellid" count as files, and an unknown scheme
    // falls to the last kind.
    const struct {
        const char* scheme;
        Fs::URI_SCHEMES kind;
    } kinds[] = {{"", Fs::URI_SCHEME_FILE},        {"FILE", Fs::URI_SCHEME_FILE},
                 {"shellid", Fs::URI_SCHEME_FILE}, {"WPD", Fs::URI_SCHEME_WPD},
                 {"wmd", Fs::URI_SCHEME_WMD},      {"http", Fs::URI_SCHEME_OTHER}};
    for (const auto& k : kinds) {
        EXPECT_EQ(CMobileDevicesFileSystem::uriSchemeOf(String(k.scheme)), k.kind) << k.scheme;
    }
}

TEST_F(MobileDevicesTest, OperationsReachOnlyDeviceUris) {
    char folder[] = "/tmp/tw_mobile_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string root = folder;
    std::filesystem::create_directories(root + "/player/data");
    // Written through a temporary stream, which closes at the end of the statement, so the content
    // is on disk before the device set is made.
    std::ofstream(root + "/player/device.txt") << "id=player-1\nname=Player\nserial=P1\n";
    std::ofstream(root + "/player/objects.txt") << "s1\tDEVICE\tstorage\tCard\t-\t-\t-\t900\n";
    std::filesystem::create_directories(root + "/local");
    std::ofstream(root + "/local/a.txt") << "abc";
    const auto set = vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(root);
    const auto wmd = vanto::newObject<vanto::filesystem::wmd::win32::CWMDFileSystem>(set);
    // The file system under test is never handed wmd; it reaches it through this process-wide
    // manager, which is also why it has to be removed at the end.
    vanto::getFileSystemManager()->addFileSystem(wmd.get());

    const P<IURI> local = vanto::uriOfNativePath(String::fromUTF8Bytes(root + "/local/a.txt"));
    const P<IURI> target = uriOf("wmd:///Card/a.txt#player-1");
    // Neither side is a device's yet: nothing happens.
    fileSystem->copyFile(*local, *target, false, nullptr);
    // Asks wmd directly, past the file system under test, so it shows that no file was written.
    EXPECT_EQ(wmd->createFileObject(*target), nullptr);
    EXPECT_EQ(fileSystem->createFileObject(*uriOf("wmd:///Card/#player-1")), nullptr);
    EXPECT_EQ(fileSystem->getAvailableSpaceInFolder(*uriOf("wmd:///Card/#player-1")), -1);

    // From here the device is known, and the copy that did nothing above goes through. One side on
    // a device is enough: the source is a local file.
    fileSystem->onMediaAdded(*uriOf("wmd:///#player-1"), String("Player"), String("P1"), true);
    fileSystem->copyFile(*local, *target, false, nullptr);
    ASSERT_NE(wmd->createFileObject(*target), nullptr);
    EXPECT_EQ(wmd->createFileObject(*target)->getSize(), 3);
    EXPECT_EQ(fileSystem->getAvailableSpaceInFolder(*uriOf("wmd:///Card/#player-1")), 900);
    EXPECT_TRUE(fileSystem->isUriSupported(*target));
    EXPECT_FALSE(fileSystem->isUriSupported(*local));
    EXPECT_EQ(fileSystem->createFolderContentsCursor(*local), nullptr);
    EXPECT_TRUE(fileSystem->deleteFile(*target, false));
    EXPECT_FALSE(fileSystem->deleteFile(*local, false));
    EXPECT_TRUE(std::filesystem::exists(root + "/local/a.txt"));
    EXPECT_EQ(texts(fileSystem->getVolumeIds(String(""))).size(), 0u);
    const P<vanto::IConstEnum> ids = fileSystem->getVolumeIds(String("WMD"));
    ASSERT_TRUE(ids->hasMore());

    vanto::getFileSystemManager()->removeFileSystem(wmd.get());
    // With an error code the cleanup does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

TEST(MobileDevicesLifeTest, TheDetectorAndTheImagingSwitchAreGivenBack) {
    char folder[] = "/tmp/tw_mobile_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const auto set = vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(folder);
    const auto imaging = vanto::newObject<vanto::imaging::win32::CImaging>(set);
    const auto detector = vanto::newObject<StubDetector>();
    {
        // The block ends the file system's life, so the lines after it see what it gave back.
        const auto fileSystem = vanto::newObject<CMobileDevicesFileSystem>(detector, true, imaging);
        EXPECT_TRUE(imaging->getUseNameUris());
        EXPECT_TRUE(fileSystem->areDeviceManagersAvailable());
    }
    EXPECT_FALSE(imaging->getUseNameUris());
    EXPECT_EQ(detector->listener, nullptr);
    EXPECT_EQ(detector->listenerChanges, 2);
    // Comes after the count, since another file system on the same detector sets the listener
    // again.
    EXPECT_FALSE(vanto::newObject<CMobileDevicesFileSystem>(detector, true, nullptr)
                     ->areDeviceManagersAvailable());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace MobileDeviceFileSystemLib

namespace MobileDeviceFileSystemLib {
namespace {

// One fake phone seen by both device file systems over one shared connection, found by a real
// media detector: its "wpd" and "wmd" URIs become one device.
TEST(MobileDevicesDetectionTest, APhoneSeenAsWpdAndWmdIsOneDevice) {
    char folder[] = "/tmp/tw_mobile_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string root = folder;
    std::filesystem::create_directories(root + "/phone/data");
    // The id shows up as the fragment of both URIs below; the serial is what the test expects back
    // for either.
    std::ofstream(root + "/phone/device.txt")
        << "id=mtp:04e8:6860:R58M\nname=Phone\nmanufacturer=Quill\ntype=3\nserial=R58M\n";
    std::ofstream(root + "/phone/objects.txt")
        << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t5000\n";
    const auto set = vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(root);
    const auto shared = vanto::newObject<vanto::imaging::win32::CSharedDeviceBackend>(set);
    const auto imaging = vanto::newObject<vanto::imaging::win32::CImaging>(shared);
    const auto wmd = vanto::newObject<vanto::filesystem::wmd::win32::CWMDFileSystem>(shared);
    const auto& manager = vanto::getFileSystemManager();
    // Registered before the detector is made, as the detector is not handed them and has to find
    // them through the manager.
    manager->addFileSystem(imaging.get());
    manager->addFileSystem(wmd.get());
    {
        const auto fileSystem = vanto::newObject<CMobileDevicesFileSystem>(
            MediaDetectionLib::createMediaDetector(
                MediaDetectionLib::ignoreCdDvdDrives | MediaDetectionLib::ignoreNetworkDrives |
                MediaDetectionLib::ignoreHardDiscDrives | MediaDetectionLib::ignoreRemovableDrives),
            true, imaging);
        const P<IURI> wpdRoot = uriOf("wpd:///#mtp:04e8:6860:R58M");
        const P<IURI> wmdRoot = uriOf("wmd:///#mtp:04e8:6860:R58M");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for both URIs, since they may come one after the other, and for the detector to be
        // done. On a missing report the loop ends after ten seconds and the checks below fail
        // instead of the test hanging.
        while (std::chrono::steady_clock::now() < deadline &&
               (fileSystem->getSerialNumberOfUri(*wpdRoot).isNull() ||
                fileSystem->getSerialNumberOfUri(*wmdRoot).isNull() ||
                fileSystem->isDetectionPending())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(fileSystem->getSerialNumberOfUri(*wpdRoot).toStdString(), "R58M");
        EXPECT_EQ(fileSystem->getSerialNumberOfUri(*wmdRoot).toStdString(), "R58M");
        // Mounts of this machine the detector may report besides are left out.
        const auto deviceRoots = [&] {
            Strings roots;
            for (const std::string& uri : texts(fileSystem->getRootUris())) {
                if (!uri.starts_with("file:")) {
                    roots.push_back(uri);
                }
            }
            return roots;
        };
        EXPECT_EQ(deviceRoots(), Strings{wpdRoot->toString().toStdString()});
        // A list of one is enough to put "wmd" ahead; the roots change without a new detection.
        const Fs::URI_SCHEMES wmdFirst[] = {Fs::URI_SCHEME_WMD};
        fileSystem->setUriSchemePriority(wmdFirst, 1);
        EXPECT_EQ(deviceRoots(), Strings{wmdRoot->toString().toStdString()});
    }
    // Removed once the inner block has released the file system and its detector, so neither is
    // still using them.
    manager->removeFileSystem(wmd.get());
    manager->removeFileSystem(imaging.get());
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
}  // namespace MobileDeviceFileSystemLib
