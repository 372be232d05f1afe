// Media that arrive and leave as the system tells of them: device events played by umockdev,
// a mount table in its test bed. umockdev works only inside its preload, so each test runs
// itself again under umockdev-wrapper (marked so that it does so only once).

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <umockdev.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/MediaDetector.h"
#include "devices/tests/DeviceTestBed.h"
#include "devices/tests/MediaFixtures.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/win32/DebugOutput.h"
#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/WmiVolumeManager.h"

namespace MediaDetectionLib::testing {
namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

// Runs the named test again under umockdev-wrapper; true when this is that run.
bool inTestBed(const std::string& test) {
    if (::getenv("TW_UMOCKDEV_CHILD") != nullptr) {
        return true;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "TW_UMOCKDEV_CHILD=1 umockdev-wrapper '" + self + "' --gtest_filter=" + test + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) {
        return false;
    }
    std::string output;
    char buffer[4096];
    while (const std::size_t got = ::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return false;
}

// Keeps the detection's diagnostic lines of a test and shows them when it failed.
class CTraceKeeper {
public:
    CTraceKeeper() {
        vanto::win32::setDebugOutputHandler([this](const String& text) {
            const std::lock_guard lock(m_lock);
            m_lines += text.toStdString();
        });
    }
    ~CTraceKeeper() {
        vanto::win32::setDebugOutputHandler({});
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "%s", m_lines.c_str());
        }
    }

private:
    std::mutex m_lock;
    std::string m_lines;
};

// The events about one URI.
Events eventsAbout(CRecordingListener& listener, const std::string& uri) {
    Events about;
    for (const std::string& event : listener.events()) {
        if (event.find(uri) != std::string::npos) {
            about.push_back(event);
        }
    }
    return about;
}

TEST(DeviceArrivalTest, UsbStickMountedAndUnmounted) {
    if (!inTestBed("DeviceArrivalTest.UsbStickMountedAndUnmounted")) {
        return;
    }
    const CTraceKeeper traces;
    CDeviceTestBed bed;
    const std::string mountPoint = bed.makeMountPoint("HOLIDAY");
    bed.addUsbStick("sdz", 8, 240, "00C0FFEE42", "vfat", "1A2B-3C4D", "HOLIDAY");
    bed.writeMountTable({});

    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    const P<CMediaDetector> detector = vanto::newObject<CMediaDetector>(nullptr, false, 7);
    detector->setVolumeListener(listener.get(), false);
    pumpFor(300ms);
    const std::string uri = "file://" + mountPoint + "/";
    EXPECT_TRUE(eventsAbout(*listener, uri).empty());

    bed.writeMountTable({bed.mountLine(mountPoint, 8, 241, "vfat", "/dev/sdz1")});
    pumpUntil([&] { return !eventsAbout(*listener, uri).empty(); }, 3s);
    EXPECT_EQ(eventsAbout(*listener, uri),
              (Events{"added " + uri + " | HOLIDAY | C0FFEE42-439041101 | new"}));

    // The volume facts behind it, as the system layer reads them.
    const P<vanto::win32::CWmiVolumeManager> wmi =
        vanto::newObject<vanto::win32::CWmiVolumeManager>();
    const String drive = String::fromUTF8Bytes(mountPoint + "/");
    EXPECT_EQ(wmi->getDriveType(drive), vanto::win32::kDriveExternalDisk);
    EXPECT_EQ(wmi->getVolumeLabel(drive), "HOLIDAY");
    EXPECT_EQ(wmi->getVolumeSerialNumber(drive), "1A2B3C4D");
    EXPECT_GE(wmi->getFreeSpace(drive), 0);

    bed.writeMountTable({});
    bed.remove("sdz");
    pumpUntil([&] { return eventsAbout(*listener, uri).size() >= 2; }, 3s);
    EXPECT_EQ(eventsAbout(*listener, uri),
              (Events{"added " + uri + " | HOLIDAY | C0FFEE42-439041101 | new", "removed " + uri}));
    detector->setVolumeListener(nullptr, false);
}

// The stick's disk says it is on USB by its own properties and has no USB parent in the
// device tree: it is taken as removable, though it does not mark itself so.
TEST(DeviceArrivalTest, AStickIsRemovableByTheBusItNamesItself) {
    if (!inTestBed("DeviceArrivalTest.AStickIsRemovableByTheBusItNamesItself")) {
        return;
    }
    CDeviceTestBed bed;
    const std::string mountPoint = bed.makeMountPoint("STICK");
    bed.addUsbStick("sdy", 8, 224, "00BEEF0001", "vfat", "5E6F-7A8B", "STICK");
    bed.writeMountTable({bed.mountLine(mountPoint, 8, 225, "vfat", "/dev/sdy1")});
    const P<vanto::win32::CVolumeManager> volumes =
        vanto::newObject<vanto::win32::CVolumeManager>();
    const String drive = String::fromUTF8Bytes(mountPoint + "/");
    const vanto::win32::StorageProperties properties = volumes->getStorageProperties(drive);
    EXPECT_TRUE(properties.hasDevice);
    EXPECT_FALSE(properties.removableMedia);
    EXPECT_EQ(properties.busType, vanto::win32::kBusTypeUsb);
    EXPECT_TRUE(volumes->isRemovableDrive(drive));
}

TEST(DeviceArrivalTest, MtpDeviceOfTheFakeSetArrivesAndLeaves) {
    if (!inTestBed("DeviceArrivalTest.MtpDeviceOfTheFakeSetArrivesAndLeaves")) {
        return;
    }
    const CTraceKeeper traces;
    CDeviceTestBed bed;
    CWatchedFakeDevices devices;
    const P<CRecordingListener> listener = vanto::newObject<CRecordingListener>();
    const P<CMediaDetector> detector = vanto::newObject<CMediaDetector>(nullptr, false, 7);
    detector->setVolumeListener(listener.get(), false);
    const std::string uri = devices.phoneUri();

    devices.set->attach("phone");
    bed.addMtpDevice("phone", "04e8", "6860", "R58M");
    pumpUntil([&] { return !eventsAbout(*listener, uri).empty(); }, 3s);
    EXPECT_EQ(eventsAbout(*listener, uri), (Events{"added " + uri + " | Phone | R58M | new"}));

    bed.uevent("phone", "remove");
    devices.set->detach("phone");
    pumpUntil([&] { return eventsAbout(*listener, uri).size() >= 2; }, 3s);
    EXPECT_EQ(eventsAbout(*listener, uri),
              (Events{"added " + uri + " | Phone | R58M | new", "removed " + uri}));
    detector->setVolumeListener(nullptr, false);
}

}  // namespace
}  // namespace MediaDetectionLib::testing
