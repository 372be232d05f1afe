#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "devices/MediaDetector.h"
#include "devices/tests/MediaFixtures.h"
#include "vanto/win32/DebugOutput.h"

namespace MediaDetectionLib::testing {
namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

// A detector over made-up drives, with a recording listener set when asked.
class MediaDetectorTest : public ::testing::Test {
protected:
    P<CMediaDetector> makeDetector(std::int32_t options) {
        return vanto::newObject<CMediaDetector>(nullptr, false, options, drives.services());
    }
    // Announces a volume as the file-system manager does.
    static void announce(CMediaDetector& detector, const std::string& uri, bool added) {
        if (added) {
            detector.onVolumeAdded(nullptr, *uriOf(uri));
        } else {
            detector.onVolumeRemoved(nullptr, *uriOf(uri));
        }
    }

    CMadeUpDrives drives;
    P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
};

DriveFacts removableDrive(const char* serial) {
    DriveFacts facts;
    facts.driveType = vanto::win32::kDriveRemovable;
    facts.physicalSerial = "00AA";
    facts.wmiSerial = serial;
    return facts;
}

TEST_F(MediaDetectorTest, OptionBitsLeaveOutTheirKindOfMedium) {
    DriveFacts cd;
    cd.driveType = vanto::win32::kDriveCdRom;
    cd.cdRom = true;
    cd.wmiSerial = "1";
    DriveFacts network;
    network.driveType = vanto::win32::kDriveRemote;
    network.remote = true;
    network.wmiSerial = "2";
    DriveFacts internal;
    internal.wmiType = 3;
    internal.wmiSerial = "3";
    DriveFacts phone;
    phone.physicalSerial = "P1";
    DriveFacts player;
    player.physicalSerial = "P2";
    const std::string cdUri = drives.addDrive("cd", cd);
    const std::string networkUri = drives.addDrive("net", network);
    const std::string internalUri = drives.addDrive("hdd", internal);
    const std::string stickUri = drives.addDrive("stick", removableDrive("4"));
    const std::string wpdUri = drives.addDevice("wpd:/#phone", phone, false);
    const std::string wmdUri = drives.addDevice("wmd:/#player", player, false);
    const std::vector<std::string> all = {cdUri, networkUri, internalUri, stickUri, wpdUri, wmdUri};

    struct Case {
        std::int32_t options;
        std::set<std::string> reported;
    };
    const Case cases[] = {
        {0, {cdUri, networkUri, internalUri, stickUri, wpdUri, wmdUri}},
        {ignoreCdDvdDrives, {networkUri, internalUri, stickUri, wpdUri, wmdUri}},
        {ignoreNetworkDrives, {cdUri, internalUri, stickUri, wpdUri, wmdUri}},
        {ignoreHardDiscDrives, {cdUri, networkUri, stickUri, wpdUri, wmdUri}},
        {ignoreRemovableDrives, {cdUri, networkUri, internalUri, wmdUri, wpdUri}},
        {ignoreWpdDevices, {cdUri, networkUri, internalUri, stickUri, wmdUri}},
        {ignoreWmdDevices, {cdUri, networkUri, internalUri, stickUri, wpdUri}},
        // The mobile-devices file system's choice: removable drives and devices only.
        {7, {stickUri, wpdUri, wmdUri}},
    };
    for (const Case& c : cases) {
        // Every medium comes as a notice (no drive scan).
        listener->clear();
        const P<CMediaDetector> noticed = vanto::newObject<CMediaDetector>(
            nullptr, false, c.options,
            MediaIdentifierServices{drives.manager, drives.services().createVolumeManager, {}});
        noticed->setVolumeListener(listener.get(), false);
        for (const std::string& uri : all) {
            announce(*noticed, uri, true);
        }
        // A medium left out never comes; wait for the ones that do, then a little longer.
        Events events = listener->waitFor(c.reported.size());
        std::this_thread::sleep_for(150ms);
        events = listener->events();
        std::set<std::string> reported;
        for (const std::string& event : events) {
            reported.insert(event.substr(6, event.find(" | ") - 6));
        }
        EXPECT_EQ(reported, c.reported) << "options " << c.options;
        EXPECT_EQ(events.size(), reported.size());
        noticed->setVolumeListener(nullptr, false);
    }
}

TEST_F(MediaDetectorTest, ScannedMediaAreOldAnnouncedOnesNewAndNothingTwice) {
    DriveFacts labelled = removableDrive("439041101");
    labelled.label = "HOLIDAY";
    const std::string stick = drives.addDrive("stick", labelled);
    drives.addDevice("wpd:/#phone", DriveFacts{.physicalSerial = "R58M"}, true);
    const P<CMediaDetector> detector = makeDetector(7);
    detector->setVolumeListener(listener.get(), false);
    Events events = listener->waitFor(2);
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (Events{"added " + stick + " | HOLIDAY | AA-439041101 | old",
                              "added wpd:/#phone | / | R58M | old"}));
    EXPECT_FALSE(detector->isDetectionPending());

    // Setting the listener again scans again; known media are not reported twice.
    detector->setVolumeListener(listener.get(), false);
    announce(*detector, stick, true);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(listener->events().size(), 2u);

    const std::string second = drives.addDrive("second", removableDrive("17"));
    announce(*detector, second, true);
    EXPECT_EQ(listener->waitFor(3).back(),
              "added " + second + " | " + second.substr(7) + " | AA-17 | new");
    EXPECT_EQ(detector->getConnectedMedia().size(), 3u);

    // Clearing the listener forgets every medium; a new one hears of them all again.
    detector->setVolumeListener(nullptr, false);
    EXPECT_TRUE(detector->getConnectedMedia().empty());
    listener->clear();
    detector->setVolumeListener(listener.get(), false);
    EXPECT_EQ(listener->waitFor(3).size(), 3u);
}

TEST_F(MediaDetectorTest, FindConnectedMediumBySerialUriAndDeviceForm) {
    const P<CMediaDetector> detector = makeDetector(0);
    const std::string stick = drives.addDrive("stick", removableDrive("100"));
    DriveFacts noSerial;
    noSerial.driveType = vanto::win32::kDriveRemovable;
    const std::string bare1 = drives.addDrive("bare1", noSerial);
    const std::string bare2 = drives.addDrive("bare2", noSerial);
    drives.addDevice("wmd://player/", DriveFacts{.physicalSerial = "PL1"}, false);
    detector->setVolumeListener(listener.get(), false);
    listener->waitFor(3);
    listener->clear();
    for (const std::string& uri : {stick, bare1, bare2, std::string("wmd://player/")}) {
        announce(*detector, uri, true);
    }
    // Media without a serial are told apart by their URI: both are reported.
    // The drives were reported by the scan already; only the player is news.
    EXPECT_EQ(listener->waitFor(1), (Events{"added wmd://player/ | / | PL1 | new"}));
    EXPECT_EQ(detector->getConnectedMedia().size(), 4u);
    for (const auto& [key, serial] : detector->getConnectedMedia()) {
        EXPECT_TRUE(serial.toStdString() == "AA-100" || serial.isEmpty() || serial == "PL1")
            << key << " " << serial;
    }

    struct Case {
        String key;
        String serial;
        std::string found;  // "" for none
    };
    const Case cases[] = {
        {String::fromUTF8Bytes(stick), String(vanto::null), stick},
        {String("file:///other/"), String("AA-100"), stick},
        {String("file:///other/"), String("AA-101"), ""},
        {String("file:///other/"), String(vanto::null), ""},
        // An empty serial names no medium.
        {String("file:///other/"), String(""), ""},
        {String::fromUTF8Bytes(bare2), String(""), bare2},
        {String("wpd://player/"), String(vanto::null), "wmd://player/"},
        {String("WPD://player/"), String(vanto::null), ""},
        {String("wpd:/#player"), String(vanto::null), ""},
        {String("wmd://phone/"), String(vanto::null), ""},
        {String(""), String("AA-100"), ""},
        {String(vanto::null), String("AA-100"), ""},
    };
    for (const Case& c : cases) {
        const String found = detector->findConnectedMedium(c.key, c.serial);
        EXPECT_EQ(found.isNull() ? std::string() : found.toStdString(), c.found)
            << c.key << " / " << c.serial;
    }
}

TEST_F(MediaDetectorTest, SerialNumbersRequiredOrNot) {
    DriveFacts noWmi;
    noWmi.driveType = vanto::win32::kDriveRemovable;
    noWmi.physicalSerial = "PHYS";
    const std::string stick = drives.addDrive("stick", noWmi);
    drives.addDevice("wpd:/#anon", DriveFacts{}, false);
    // A volume serial that cannot be read: never reported, with or without the option.
    drives.addDrive("broken", removableDrive("!"));

    const P<CMediaDetector> strict = makeDetector(requireSerialNumber);
    std::vector<std::string> traces;
    std::mutex traceLock;
    vanto::win32::setDebugOutputHandler([&](const String& text) {
        const std::lock_guard lock(traceLock);
        traces.push_back(text.toStdString());
    });
    strict->setVolumeListener(listener.get(), false);
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(listener->events().empty());
    {
        const std::lock_guard lock(traceLock);
        const auto has = [&](const std::string& text) {
            return std::find(traces.begin(), traces.end(), text + "\n") != traces.end();
        };
        EXPECT_TRUE(has("CMediaDetector::pendingAddedUriWorker -> NO WMI Serial"));
        EXPECT_TRUE(
            has("CMediaDetector::pendingAddedUriWorker -> EXCEPTION (std) during WMI "
                "stuff\nError parsing integer.\n"));
    }
    announce(*strict, "wpd:/#anon", true);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(listener->events().empty());
    strict->setVolumeListener(nullptr, false);
    vanto::win32::setDebugOutputHandler({});

    const P<CMediaDetector> lenient = makeDetector(0);
    lenient->setVolumeListener(listener.get(), false);
    announce(*lenient, "wpd:/#anon", true);
    Events events = listener->waitFor(2);
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (Events{"added " + stick + " | " + stick.substr(7) + " | PHYS | old",
                              "added wpd:/#anon | / |  | new"}));
}

TEST_F(MediaDetectorTest, KnownMediaUnderAnotherUriAreToldAsAlternatives) {
    const std::string stick = drives.addDrive("stick", removableDrive("5"));
    const P<CMediaDetector> detector = makeDetector(0);
    detector->setVolumeListener(listener.get(), false);
    listener->waitFor(1);
    // The same medium (same serial) mounted a second time.
    const std::string again = drives.addDrive("again", removableDrive("5"));
    announce(*detector, again, true);
    EXPECT_EQ(listener->waitFor(2).back(), "alternative " + stick + " | " + again + " | AA-5");
    EXPECT_EQ(detector->getConnectedMedia().size(), 1u);
    // The ignored serials of the listener are never reported.
    listener->ignoredSerials = {"AA-9"};
    const std::string ignored = drives.addDrive("ignored", removableDrive("9"));
    announce(*detector, ignored, true);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(listener->events().size(), 2u);
}

TEST_F(MediaDetectorTest, RemovalsOfKeysAndOfDeviceStorages) {
    const std::string stick = drives.addDrive("stick", removableDrive("1"));
    const std::string card = drives.addDrive("card", removableDrive("2"));
    drives.addDevice("wpd:/#phone", DriveFacts{.physicalSerial = "R58M"}, true);
    const P<CMediaDetector> detector = makeDetector(0);
    detector->setVolumeListener(listener.get(), false);
    listener->waitFor(3);
    listener->clear();

    announce(*detector, "wpd:/#phone", false);
    EXPECT_EQ(listener->waitFor(1), (Events{"removed wpd:/#phone"}));
    // Neither a key nor a device's storage: nothing.
    announce(*detector, "file:///elsewhere/", false);
    announce(*detector, "wpd:/#other", false);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(listener->events().size(), 1u);

    // The storage of a device vanished: every known drive that is gone is reported.
    drives.removeDrive("card");
    announce(*detector, "wpd:/STORAGE/VOLUME#phone2", false);
    EXPECT_EQ(listener->waitFor(2).back(), "removed " + card);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(listener->events().size(), 2u);
    ASSERT_EQ(detector->getConnectedMedia().size(), 1u);
    EXPECT_EQ(detector->getConnectedMedia()[0].first.toStdString(), stick);
}

TEST_F(MediaDetectorTest, AutoPlayQuestion) {
    const std::string stick = drives.addDrive("stick", removableDrive("5"));
    const P<CMediaDetector> detector = makeDetector(0);
    plinkhalt2::CQueryCancelHandler* handler = detector->getAutoplayController()->getHandler();
    ASSERT_NE(handler, nullptr);
    const String path = String::fromUTF8Bytes(stick.substr(7));
    // Without a listener AutoPlay goes ahead.
    EXPECT_EQ(handler->allowAutoPlay(path, 0, String("L"), 5), plinkhalt2::kAutoPlayAllow);

    detector->setVolumeListener(listener.get(), false);
    EXPECT_TRUE(detector->getAutoplayController()->isRegistered());
    listener->waitFor(1);
    EXPECT_EQ(handler->allowAutoPlay(path, 0, String("L"), 0), plinkhalt2::kAutoPlayAllow);
    // A known medium: by its URI, or by its serial under another path.
    EXPECT_EQ(handler->allowAutoPlay(path, 0, String("L"), 77), plinkhalt2::kAutoPlayAllow);
    EXPECT_EQ(listener->events().size(), 1u);

    // A new medium: AutoPlay is cancelled and the medium left to the worker.
    const std::string fresh = drives.addDrive("fresh", removableDrive("6"));
    EXPECT_EQ(handler->allowAutoPlay(String::fromUTF8Bytes(fresh.substr(7)), 0, String("F"), 6),
              plinkhalt2::kAutoPlayCancel);
    EXPECT_EQ(listener->waitFor(2).back(),
              "added " + fresh + " | " + fresh.substr(7) + " | AA-6 | new");

    // Without suppression it always goes ahead and queues nothing.
    detector->setAutoPlaySuppressed(false);
    const std::string other = drives.addDrive("other", removableDrive("8"));
    EXPECT_EQ(handler->allowAutoPlay(String::fromUTF8Bytes(other.substr(7)), 0, String("O"), 8),
              plinkhalt2::kAutoPlayAllow);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(listener->events().size(), 2u);
    detector->setVolumeListener(nullptr, false);
    EXPECT_FALSE(detector->getAutoplayController()->isRegistered());
}

// Holds its first report until the test lets it go.
class CBlockingListener : public CRecordingListener {
public:
    void onMediaAdded(const IURI& uri, const String& name, const String& serial,
                      bool newlyInserted) override {
        entered.set_value();
        letGo.get_future().wait();
        CRecordingListener::onMediaAdded(uri, name, serial, newlyInserted);
    }
    std::promise<void> entered;
    std::promise<void> letGo;
};

TEST_F(MediaDetectorTest, ClearingTheListenerWaitsForItsCallAndEndsTheReports) {
    drives.addDrive("a", removableDrive("1"));
    drives.addDrive("b", removableDrive("2"));
    const P<CBlockingListener> blocking = vanto::newObject<CBlockingListener>();
    const P<CMediaDetector> detector = makeDetector(0);
    detector->setVolumeListener(blocking.get(), true);
    blocking->entered.get_future().wait();

    std::atomic<bool> cleared = false;
    std::thread clearing([&] {
        detector->setVolumeListener(nullptr, false);
        cleared = true;
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(cleared) << "cleared while the listener was still being called";
    blocking->letGo.set_value();
    clearing.join();
    EXPECT_TRUE(cleared);
    // The call in progress ended; the second drive, still queued, was never reported.
    EXPECT_EQ(blocking->events().size(), 1u);
    EXPECT_FALSE(detector->isDetectionPending());
    EXPECT_TRUE(detector->getConnectedMedia().empty());
}

}  // namespace
}  // namespace MediaDetectionLib::testing
