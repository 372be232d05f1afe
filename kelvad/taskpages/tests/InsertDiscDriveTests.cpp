// Which drive roots of the main window's drive events are the watched drive's, what the
// events do, and the bridge's marking of the evaluation on device changes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "kelvad/taskpages/tests/FakeDrives.h"
#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"
#include "vanto/win32/tests/MessagePumpSupport.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// Fills only the source, mount point and file system type; the other fields of the entry keep
// their defaults.
vanto::win32::MountEntry mountOf(const std::string& source, const std::string& mountPoint) {
    vanto::win32::MountEntry entry;
    entry.source = source;
    entry.mountPoint = mountPoint;
    entry.fsType = "iso9660";
    return entry;
}

class InsertDiscDrive : public ::testing::Test {
protected:
    void SetUp() override {
        m_host = std::make_shared<CTestInsertDiscHost>();
        m_bench.addDrive(FakeDriveKind::bdWriter, "/dev/sr7", FakeDisc::blank(Profile::cdR));
        m_bench.addDrive(FakeDriveKind::cdWriter, "/dev/sr8", FakeDisc::blank(Profile::cdR));
        m_bench.listDrives();
        // The watched drive, a second optical drive and the system disk each have a mount. The
        // last one's mount point is a prefix of every absolute path, so a match by prefix would
        // show up as a wrong answer.
        m_host->mounts = {mountOf("/dev/sr7", "/media/user/DISC"),
                          mountOf("/dev/sr8", "/media/user/OTHER"), mountOf("/dev/sda1", "/")};
        m_disc = std::make_unique<CTestInsertDisc>(m_host, kInsertAnyDisc);
    }

    CFakeDriveBench m_bench;
    std::shared_ptr<CTestInsertDiscHost> m_host;
    std::unique_ptr<CTestInsertDisc> m_disc;
};

TEST_F(InsertDiscDrive, TheWatchedDrivesRootsAreItsNodeAndItsMediumsMountPoint) {
    struct SCase {
        const char16_t* root;
        bool matches;
    };
    // Without a drive nothing is the watched drive's.
    EXPECT_FALSE(m_disc->IsCurrentDriveRoot(u"/dev/sr7"));
    m_disc->UseDrive(m_bench.drive(0));
    // The device node must match exactly, including case: /dev/SR7 and the shorter /dev/sr are
    // refused. The mount point matches only with a closing slash, although the mount table holds
    // it without one. An empty root matches nothing.
    for (const SCase& c :
         {SCase{u"/dev/sr7", true}, SCase{u"/media/user/DISC/", true},
          SCase{u"/media/user/DISC", false}, SCase{u"/dev/SR7", false}, SCase{u"/dev/sr", false},
          SCase{u"/dev/sr8", false}, SCase{u"/media/user/OTHER/", false}, SCase{u"/", false},
          SCase{u"", false}}) {
        EXPECT_EQ(m_disc->IsCurrentDriveRoot(c.root), c.matches)
            << vanto::String(c.root).toStdString();
    }
}

TEST_F(InsertDiscDrive, AMediumEventAtTheDriveEvaluatesAtOnce) {
    m_disc->UseDrive(m_bench.drive(0));
    // An event at the other drive must not start an evaluation, so the state stays at its initial
    // value, busy.
    m_disc->OnMediaArrived(u"/dev/sr8");
    EXPECT_EQ(m_disc->GetState(), kStateBusy);
    // The root is the right one this time, but the arrival of a device, unlike that of a medium,
    // does not evaluate.
    m_disc->OnDeviceArrived(u"/dev/sr7");
    EXPECT_EQ(m_disc->GetState(), kStateBusy);
    m_disc->OnMediaArrived(u"/dev/sr7");
    EXPECT_EQ(m_disc->GetState(), kStateAccepted);
    EXPECT_EQ(m_disc->GetDiscType(), 1);
    // Accepted: the medium is not looked at again until a device change.
    m_bench.remove(0);
    m_disc->OnMediaRemoved(u"/media/user/DISC/");
    EXPECT_EQ(m_disc->GetState(), kStateAccepted);
    // Acceptance had cleared the recheck mark, which is why the removal above went unnoticed. The
    // device change sets the mark again, and the same event now finds the drive empty.
    m_disc->GetBridge().OnDeviceChange();
    m_disc->OnMediaRemoved(u"/media/user/DISC/");
    EXPECT_EQ(m_disc->GetState(), kStateNoMedium);
}

TEST_F(InsertDiscDrive, EveryVolumeChangeMarksTheEvaluation) {
    for (const bool added : {true, false}) {
        // Cleared in each round, or the mark left by the first one would let the second pass
        // unearned.
        m_disc->SetRecheck(false);
        // The volume belongs to the second drive and no drive has been chosen at all: the mark is
        // set whatever volume changed.
        m_disc->GetBridge().onVolumeChanged(vanto::String(u"/dev/sr8"), added);
        EXPECT_TRUE(m_disc->GetRecheck());
    }
}

// The optical drives as the system layer's media watch reads them, set by the test.
class CTestMediaProbe : public vanto::CObject, public vanto::win32::IOpticalMediaProbe {
public:
    std::vector<std::string> drives() override { return {"/dev/sr7"}; }
    bool hasMedium(const std::string&) override { return medium; }
    bool isMounted(const std::string&) override { return false; }
    // Atomic, so that the test can change it while the monitor reads it from another thread.
    std::atomic<bool> medium{false};
};

TEST_F(InsertDiscDrive, AMediumChangeInAnOpticalDriveMarksTheEvaluation) {
    const auto probe = vanto::newObject<CTestMediaProbe>();
    // The short interval of 10 ms keeps the waits below brief.
    const auto monitor =
        vanto::newObject<vanto::win32::CVolumeMonitor>(probe, std::chrono::milliseconds(10));
    if (!monitor->isWatching()) {
        GTEST_SKIP() << "the mount table cannot be watched here";
    }
    const auto bridge = vanto::newObject<CInsertDisc::CBridge>(*m_disc, monitor);
    // The probe starts without a medium, so true comes first: each round is then a real change.
    // With the order reversed the first round would change nothing and wait in vain.
    for (const bool medium : {true, false}) {
        // The mark is cleared before the medium changes; the other way round, a quick notice from
        // the monitor could be wiped out.
        m_disc->SetRecheck(false);
        probe->medium = medium;
        EXPECT_TRUE(vanto::win32::testing::pumpUntil([&] { return m_disc->GetRecheck(); }))
            << medium;
    }
}

TEST_F(InsertDiscDrive, TheTrayAnswersAreTheDrives) {
    // Without a drive both questions are answered with false instead of failing.
    EXPECT_FALSE(m_disc->HasTrayState());
    EXPECT_FALSE(m_disc->IsTrayOpen());
    m_disc->UseDrive(m_bench.drive(0));
    // The first question takes the drive's news of the inserted disc.
    m_disc->Evaluate();
    EXPECT_TRUE(m_disc->HasTrayState());
    EXPECT_FALSE(m_disc->IsTrayOpen());
    m_disc->MoveTray(true);
    // MoveTray may return before the tray has moved. Stop waits for the movement, so the fake
    // drive can be asked right after it.
    m_disc->Stop();
    EXPECT_TRUE(m_bench.fake(0).trayOpen());
    m_disc->UseDrive(m_bench.drive(0));
    EXPECT_TRUE(m_disc->IsTrayOpen());
    m_disc->MoveTray(false);
    m_disc->Stop();
    EXPECT_FALSE(m_bench.fake(0).trayOpen());
}

TEST(InsertDiscSections, TheWriteTasksKeepTheirDriveApart) {
    const auto host = std::make_shared<CTestInsertDiscHost>();
    // 257 and 264 are 1 and 8 with 256 added, and they share the section of the plain modes.
    for (const std::int32_t mode : {1, 2, 3, 4, 8, 11, 257, 264}) {
        EXPECT_EQ(CTestInsertDisc(host, mode).GetSectionName().toStdString(), "WriteOptions")
            << mode;
    }
    for (const std::int32_t mode : {0, 5, 7, 9, 10, 12}) {
        EXPECT_EQ(CTestInsertDisc(host, mode).GetSectionName().toStdString(), "ReadOptions")
            << mode;
    }
}

}  // namespace
