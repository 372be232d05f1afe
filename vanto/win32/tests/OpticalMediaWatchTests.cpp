/*
 * Tests the watch that reports discs appearing in and leaving optical drives, using a fake probe
 * in place of real hardware. The first tests call sample() directly and compare the changes it
 * returns. The last one puts the same probe behind a volume monitor and pumps messages until the
 * listener has recorded the changes.
 */
#include "vanto/win32/OpticalMediaWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vanto/win32/MessageQueue.h"
#include "vanto/win32/VolumeMonitor.h"
#include "vanto/win32/tests/MessagePumpSupport.h"

namespace vanto::win32 {
namespace {

using testing::pumpUntil;

using namespace std::chrono_literals;
using Changes = std::vector<std::pair<std::string, bool>>;

// Drives, media and mounts as a test sets them; read from the monitor's thread.
class CFakeMediaProbe : public CObject, public IOpticalMediaProbe {
public:
    std::vector<std::string> drives() override {
        const std::lock_guard lock(m_lock);
        return m_drives;
    }
    bool hasMedium(const std::string& node) override {
        const std::lock_guard lock(m_lock);
        return m_media.count(node) != 0;
    }
    bool isMounted(const std::string& node) override {
        const std::lock_guard lock(m_lock);
        return m_mounted.count(node) != 0;
    }
    void set(std::vector<std::string> drives, std::set<std::string> media,
             std::set<std::string> mounted = {}) {
        // One lock covers all three assignments, so a query from the monitor's thread cannot meet
        // a container while it is being replaced.
        const std::lock_guard lock(m_lock);
        m_drives = std::move(drives);
        m_media = std::move(media);
        m_mounted = std::move(mounted);
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_drives;
    std::set<std::string> m_media;
    std::set<std::string> m_mounted;
};

TEST(OpticalMediaWatch, TellsUnmountedMediaComingAndGoing) {
    const std::vector<std::string> two = {"/dev/sr0", "/dev/sr1"};
    struct SStep {
        const char* what;
        std::vector<std::string> drives;
        std::set<std::string> media;
        std::set<std::string> mounted;
        Changes expected;
    };
    // The steps build on each other, since each expected list depends on what the watch has told
    // before. In the third step both discs vanish, but the one in sr1 was there from the start and
    // was never announced, so only sr0 is reported.
    const std::vector<SStep> steps = {
        {"nothing changed", two, {"/dev/sr1"}, {}, {}},
        {"a disc in the first drive", two, {"/dev/sr0", "/dev/sr1"}, {}, {{"/dev/sr0", true}}},
        {"both gone, only the told one is news", two, {}, {}, {{"/dev/sr0", false}}},
        {"a mounted disc is the mount table's", two, {"/dev/sr1"}, {"/dev/sr1"}, {}},
        {"its going too", two, {}, {}, {}},
        {"two discs at once",
         two,
         {"/dev/sr0", "/dev/sr1"},
         {},
         {{"/dev/sr0", true}, {"/dev/sr1", true}}},
        {"a drive detached with its disc", {"/dev/sr1"}, {"/dev/sr1"}, {}, {{"/dev/sr0", false}}},
        {"a new drive with a disc", two, {"/dev/sr0", "/dev/sr1"}, {}, {{"/dev/sr0", true}}},
    };
    const P<CFakeMediaProbe> probe = newObject<CFakeMediaProbe>();
    // Set before the watch is made, so the disc in sr1 belongs to the starting state and the first
    // sample has no news.
    probe->set(two, {"/dev/sr1"});
    COpticalMediaWatch watch(probe);
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        probe->set(step.drives, step.media, step.mounted);
        EXPECT_EQ(watch.sample(), step.expected);
    }
}

TEST(OpticalMediaWatch, WithoutAProbeThereIsNoNews) {
    COpticalMediaWatch watch(nullptr);
    EXPECT_TRUE(watch.sample().empty());
}

class CRecordingVolumeListener : public CObject, public IVolumeChangeListener {
public:
    void onVolumeChanged(const String& rootPath, bool added) override {
        events.emplace_back(rootPath.toStdString(), added);
    }
    Changes events;
};

TEST(OpticalMediaWatch, TheVolumeMonitorTellsItsListenersWithTheDeviceNode) {
    const P<CFakeMediaProbe> probe = newObject<CFakeMediaProbe>();
    // The drive starts empty, so the disc put in after the listener is added counts as a change.
    probe->set({"/dev/sr0"}, {});
    const P<CVolumeMonitor> monitor = newObject<CVolumeMonitor>(probe, 10ms);
    if (!monitor->isWatching()) {
        GTEST_SKIP() << "the mount table cannot be watched here";
    }
    const P<CRecordingVolumeListener> listener = newObject<CRecordingVolumeListener>();
    monitor->addListener(listener.get());
    probe->set({"/dev/sr0"}, {"/dev/sr0"});
    // The first event must arrive before the disc is taken out again. Otherwise it could come and
    // go between two looks at the probe, and neither change would be told.
    ASSERT_TRUE(pumpUntil([&] { return listener->events.size() == 1; }));
    probe->set({"/dev/sr0"}, {});
    ASSERT_TRUE(pumpUntil([&] { return listener->events.size() == 2; }));
    EXPECT_EQ(listener->events, (Changes{{"/dev/sr0", true}, {"/dev/sr0", false}}));
    // Done while both objects are held here: locals go in reverse order, so the listener's
    // reference is dropped before the monitor's.
    monitor->removeListener(listener.get());
}

}  // namespace
}  // namespace vanto::win32
