// Arrival latency of the media detection: from the device event (played by umockdev) to the
// listener's onMediaAdded, for an MTP phone (udev event -> MTP monitor -> device manager ->
// volume notice -> added-URI worker) and a USB stick (udev event and mount-table change ->
// volume monitor -> volume notice -> worker). 20 arrivals each; the goal is a median under
// 200 ms. umockdev works only inside its preload: the program runs itself again under
// umockdev-wrapper.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "devices/MediaDetector.h"
#include "devices/tests/DeviceTestBed.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using MediaDetectionLib::testing::CDeviceTestBed;
using MediaDetectionLib::testing::CWatchedFakeDevices;
using MediaDetectionLib::testing::pumpUntil;

constexpr int kRounds = 20;
constexpr double kGoalMs = 200.0;

// Notes the time of each report.
class CArrivalClock : public vanto::CObject,
                      public MediaDetectionLib::IMediaDetectorVolumeListener {
public:
    void onMediaAdded(const vanto::IURI&, const vanto::String&, const vanto::String&,
                      bool) override {
        const std::lock_guard lock(m_lock);
        m_added.push_back(Clock::now());
    }
    void onMediaRemoved(const vanto::IURI&) override {
        const std::lock_guard lock(m_lock);
        ++m_removed;
    }
    bool isDeviceIgnored(const vanto::String&) override { return false; }
    void onAlternativeMediaUriDetected(const vanto::IURI&, const vanto::IURI&,
                                       const vanto::String&) override {}

    std::size_t added() {
        const std::lock_guard lock(m_lock);
        return m_added.size();
    }
    Clock::time_point lastAdded() {
        const std::lock_guard lock(m_lock);
        return m_added.back();
    }
    int removed() {
        const std::lock_guard lock(m_lock);
        return m_removed;
    }

private:
    std::mutex m_lock;
    std::vector<Clock::time_point> m_added;
    int m_removed = 0;
};

struct Result {
    const char* name;
    std::vector<double> ms;
};

void report(Result& result) {
    if (result.ms.empty()) {
        std::printf("%-28s no arrival seen\n", result.name);
        return;
    }
    std::sort(result.ms.begin(), result.ms.end());
    const double median = result.ms[result.ms.size() / 2];
    std::printf(
        "%-28s %2zu arrivals  median %7.2f ms  min %7.2f ms  max %7.2f ms  "
        "goal < %.0f ms: %s (%.3fx of the goal)\n",
        result.name, result.ms.size(), median, result.ms.front(), result.ms.back(), kGoalMs,
        median < kGoalMs ? "met" : "MISSED", median / kGoalMs);
}

double since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

Result measurePhone() {
    Result result{"MTP phone (udev event)", {}};
    CDeviceTestBed bed;
    CWatchedFakeDevices devices;
    const vanto::P<CArrivalClock> clock = vanto::newObject<CArrivalClock>();
    const vanto::P<MediaDetectionLib::CMediaDetector> detector =
        vanto::newObject<MediaDetectionLib::CMediaDetector>(nullptr, false, 7);
    detector->setVolumeListener(clock.get(), false);
    pumpUntil([] { return false; }, 300ms);
    const std::size_t before = clock->added();
    devices.set->attach("phone");
    bed.addMtpDevice("phone", "04e8", "6860", "R58M");
    pumpUntil([&] { return clock->added() > before; }, 2s);
    for (int round = 0; round < kRounds; ++round) {
        bed.uevent("phone", "remove");
        devices.set->detach("phone");
        const int removed = clock->removed();
        pumpUntil([&] { return clock->removed() > removed; }, 2s);
        devices.set->attach("phone");
        const std::size_t seen = clock->added();
        const Clock::time_point start = Clock::now();
        bed.uevent("phone", "add");
        pumpUntil([&] { return clock->added() > seen; }, 2s);
        if (clock->added() > seen) {
            result.ms.push_back(since(start, clock->lastAdded()));
        }
    }
    detector->setVolumeListener(nullptr, false);
    return result;
}

Result measureStick() {
    Result result{"USB stick (udev + mount)", {}};
    CDeviceTestBed bed;
    const std::string mountPoint = bed.makeMountPoint("STICK");
    bed.addUsbStick("sdz", 8, 240, "00C0FFEE42", "vfat", "1A2B-3C4D", "STICK");
    bed.writeMountTable({});
    const vanto::P<CArrivalClock> clock = vanto::newObject<CArrivalClock>();
    const vanto::P<MediaDetectionLib::CMediaDetector> detector =
        vanto::newObject<MediaDetectionLib::CMediaDetector>(nullptr, false, 7);
    detector->setVolumeListener(clock.get(), false);
    pumpUntil([] { return false; }, 300ms);
    const std::string line = bed.mountLine(mountPoint, 8, 241, "vfat", "/dev/sdz1");
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t seen = clock->added();
        const Clock::time_point start = Clock::now();
        bed.uevent("sdz1", "add");
        bed.writeMountTable({line});
        pumpUntil([&] { return clock->added() > seen; }, 2s);
        if (clock->added() > seen) {
            result.ms.push_back(since(start, clock->lastAdded()));
        }
        const int removed = clock->removed();
        bed.writeMountTable({});
        bed.uevent("sdz1", "remove");
        pumpUntil([&] { return clock->removed() > removed; }, 2s);
    }
    detector->setVolumeListener(nullptr, false);
    return result;
}

}  // namespace

int main() {
    if (::getenv("TW_UMOCKDEV_CHILD") == nullptr) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command = "TW_UMOCKDEV_CHILD=1 umockdev-wrapper '" + self + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    // The stick first: the volume monitor keeps watching the mount table of the first test
    // bed for the rest of the process.
    Result stick = measureStick();
    Result phone = measurePhone();
    report(phone);
    report(stick);
    return 0;
}
