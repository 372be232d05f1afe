/*
 * Tests the host adapter list, its command channels and ScsiManager on a bus the test owns. The
 * fixture puts its bus and clock into the AspiManager singleton before each test and takes them
 * out afterwards, because the singleton outlives the test. Tests that send commands attach the
 * fake drive first, then initialise the list, and then open an AspiCmd on the adapter number that
 * attachFake returned.
 */
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/scsi/AspiCmd.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiManager.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "platform/scsi/fake/VirtualClock.h"

namespace {

using platform::scsi::CScsiBus;
using platform::scsi::OpticalDrive;
using platform::scsi::fake::CFakeMmcDrive;
using platform::scsi::fake::CVirtualClock;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

// Describes a drive without opening anything; host 1, target 3 is named "sr13".
OpticalDrive realDrive(int host, int target, size_t maxTransfer, const char* path) {
    OpticalDrive drive;
    drive.name = "sr" + std::to_string(host * 10 + target);
    drive.devicePath = path;
    drive.host = host;
    drive.target = target;
    drive.maxTransfer = maxTransfer;
    return drive;
}

// The host adapter list over a bus of our own, with a virtual clock for the layer's pauses.
class AspiTest : public ::testing::Test {
protected:
    void SetUp() override {
        AspiManager::instance().setClock(m_clock);
        // An empty list keeps the machine's own drives out of the results.
        use([] { return std::vector<OpticalDrive>{}; });
    }
    void TearDown() override {
        // The adapters go first, while the bus and the fake drive they were built from still
        // exist. These members die after TearDown, so the singleton must hold no pointer to them
        // by then.
        AspiManager::instance().clearAdapters();
        AspiManager::instance().useBus(nullptr);
        AspiManager::instance().setClock(platform::scsi::systemClock());
    }
    void use(CScsiBus::Lister lister) {
        // A test may call this again to replace the empty list. The old bus is destroyed with
        // whatever was attached to it, so attachFake has to come after the last call.
        m_bus = std::make_unique<CScsiBus>(std::move(lister));
        AspiManager::instance().useBus(m_bus.get());
    }
    // A fake CD-R drive on an adapter above the real ones; answers its adapter number.
    int16_t attachFake() {
        m_fake.setIdentity("TARNWELL", "FAKE RECORDER", "1.00");
        m_fake.insertDisc(FakeDisc::blank(Profile::cdR));
        return static_cast<int16_t>(m_bus->attach(m_fake, "TARNWELL", "FAKE RECORDER"));
    }

    CVirtualClock m_clock;
    std::unique_ptr<CScsiBus> m_bus;
    CFakeMmcDrive m_fake;
};

TEST_F(AspiTest, ManagerWithoutACountBindsNothing) {
    // Unbinds the bus first, so that the null checks below show that neither the constructor nor
    // the destructor of ScsiManager binds one.
    AspiManager::instance().unloadLibrary();
    {
        ScsiManager manager;
        EXPECT_EQ(AspiManager::instance().bus(), nullptr);
    }
    EXPECT_EQ(AspiManager::instance().bus(), nullptr);
    ScsiManager manager;
    // The count fails because the list is empty, yet it binds the bus that the fixture supplied.
    ASSERT_FALSE(manager.countHostAdapters(false));
    EXPECT_EQ(AspiManager::instance().bus(), m_bus.get());
}

TEST_F(AspiTest, NoAdaptersMeansNoHostAdapterFound) {
    ScsiManager manager;
    EXPECT_TRUE(manager.isDriveLogging());
    EXPECT_FALSE(manager.countHostAdapters(false));
    EXPECT_EQ(manager.lastErrorText(), "No Host Adapter found");
    EXPECT_EQ(manager.hostAdapterCount(), 0);
    EXPECT_EQ(AspiManager::instance().getSupportWord(), 0x0100u);
    manager.setDriveLogging(false);
    EXPECT_FALSE(manager.isDriveLogging());
}

TEST_F(AspiTest, AdaptersAreTheDrivesHostsAndFakeDrivesComeAbove) {
    use([] {
        return std::vector<OpticalDrive>{realDrive(1, 0, 65536, "/dev/null-sr10"),
                                         realDrive(1, 3, 8192, "/dev/null-sr13"),
                                         realDrive(0, 0, 1 << 20, "/dev/null-sr0")};
    });
    // The listed drives use hosts 0 and 1, so the fake one gets the next number, 2.
    const int16_t fakeHost = attachFake();
    EXPECT_EQ(fakeHost, 2);
    ScsiManager manager;
    ASSERT_TRUE(manager.countHostAdapters(false));
    EXPECT_EQ(manager.hostAdapterCount(), 3);

    uint32_t targets = 0;
    uint32_t transfer = 0;
    std::string name;
    ASSERT_TRUE(AspiManager::instance().getAdapterInfo(1, &targets, &transfer, &name));
    EXPECT_EQ(targets, 4u) << "a drive at target 3";
    EXPECT_EQ(transfer, 32000u) << "the smallest queue limit, raised to 32000";
    ASSERT_TRUE(AspiManager::instance().getAdapterInfo(0, &targets, &transfer, nullptr));
    // The one drive on this host sits at target 0, and two targets are still reported.
    EXPECT_EQ(targets, 2u);
    // The drive's limit of 1048576 bytes is cut to 310000, the upper end of the range whose lower
    // end is 32000.
    EXPECT_EQ(transfer, 310000u);
    ASSERT_TRUE(AspiManager::instance().getAdapterInfo(fakeHost, &targets, nullptr, &name));
    EXPECT_EQ(name, "tarnwell");
    // Adapters are numbered 0 to 2, so 3 is the first number past the end.
    EXPECT_FALSE(AspiManager::instance().getAdapterInfo(3, &targets, &transfer, &name));

    // A listed drive that cannot be opened tells why; an empty address has no device.
    AspiCmd unreachable(0, 0);
    // The results tell two cases apart: -1 for a listed drive that cannot be reached, -2 for an
    // address where nothing is listed.
    EXPECT_EQ(unreachable.getDeviceType(), -1);
    EXPECT_NE(unreachable.getLastErrorText().find("is not there"), std::string::npos)
        << unreachable.getLastErrorText();
    AspiCmd nothing(0, 1);
    EXPECT_EQ(nothing.getDeviceType(), -2);
    EXPECT_EQ(nothing.getLastErrorText(), "No Device at 1");

    // A bad host leaves the object without a channel. Its later calls still answer with an error
    // value, and the reason is found in the manager's text.
    AspiCmd outside(3, 0);
    EXPECT_FALSE(outside.hasChannel());
    EXPECT_EQ(AspiManager::instance().getErrorText(), "Host not found.");
    EXPECT_EQ(outside.getDeviceType(), -1);
    EXPECT_EQ(outside.getLastErrorText(), "No device attached.");
    EXPECT_EQ(outside.pollCommand(), -1);
}

TEST_F(AspiTest, CommandsReachTheDriveWithSenseAndTexts) {
    const int16_t host = attachFake();
    ASSERT_TRUE(AspiManager::instance().initialise(false));
    AspiCmd cmd(host, 0);
    ASSERT_EQ(cmd.getDeviceType(), 5);
    std::vector<uint8_t> answer(36);
    // INQUIRY with an allocation length of 36 in byte 4; the vendor name is in bytes 8 to 15 of
    // the answer.
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    ASSERT_TRUE(cmd.execute(0, kAspiDataIn, 36, answer.data(), inquiry, 0));
    EXPECT_EQ(std::string(answer.begin() + 8, answer.begin() + 16), "TARNWELL");
    EXPECT_EQ(cmd.getLastErrorText(), "");

    const uint8_t ready[6] = {0, 0, 0, 0, 0, 0};
    // INQUIRY does not clear a pending unit attention, so the new disc is reported by this TEST
    // UNIT READY.
    EXPECT_FALSE(cmd.execute(0, 0, 0, nullptr, ready, 0)) << "unit attention of the new disc";
    uint8_t sense[32] = {};
    cmd.getSense(sense);
    // Fixed-format sense data: the key is in byte 2 and the additional code in byte 12. 06/28
    // means that the medium may have changed.
    EXPECT_EQ(sense[2], 0x06);
    EXPECT_EQ(sense[12], 0x28);
    EXPECT_EQ(cmd.getLastErrorText(), "SCSI I/O: Error\n");

    EXPECT_FALSE(cmd.execute(3, 0, 0, nullptr, ready, 0));
    EXPECT_EQ(cmd.getLastErrorText(), "SCSI I/O: Wrong GroupCode (3)\n");
    // One byte over the limit of 310000. The buffer holds just 36 bytes, so the size has to be
    // refused before any transfer.
    EXPECT_FALSE(cmd.execute(0, kAspiDataIn, 310001, answer.data(), ready, 0));
    EXPECT_EQ(cmd.getLastErrorText(), "SCSI I/O: Buffer to big (310001)\n");

    // No opcode is named, so the fault hits whichever command comes next; the last 1 is the system
    // error number read back below.
    m_fake.addFault({std::nullopt, 1, 1, FakeFault::osError, 0, 0, 0, 1});
    EXPECT_FALSE(cmd.execute(0, 0, 0, nullptr, ready, 0));
    int32_t error = 0;
    cmd.getOsError(&error);
    EXPECT_EQ(error, 1);
    // Searching from position 0 makes this a prefix test, as the system's own wording may follow.
    EXPECT_EQ(cmd.getLastErrorText().rfind("OS Error:(1)", 0), 0u);
}

// A busy drive is asked again after a pause, and given up on after a bounded number of tries.
TEST_F(AspiTest, BusyDriveIsRetriedWithPausesAndABound) {
    const int16_t host = attachFake();
    ASSERT_TRUE(AspiManager::instance().initialise(false));
    AspiCmd cmd(host, 0);
    const uint8_t ready[6] = {0, 0, 0, 0, 0, 0};
    // Uses up the unit attention, so that the results below come from the busy faults alone.
    cmd.execute(0, 0, 0, nullptr, ready, 0);  // unit attention

    // Three busy answers and then success, so exactly three pauses are expected on the virtual
    // clock, with no real waiting.
    m_fake.addFault({std::nullopt, 1, 3, FakeFault::busy});
    const auto before = m_clock.now();
    EXPECT_TRUE(cmd.execute(0, 0, 0, nullptr, ready, 0));
    EXPECT_EQ(m_clock.now() - before, std::chrono::milliseconds(3 * CAspiChannel::kBusyPauseMs));

    m_fake.addFault({std::nullopt, 1, 1000, FakeFault::busy});
    const int callsBefore = m_fake.callCount(0x00);
    EXPECT_FALSE(cmd.execute(0, 0, 0, nullptr, ready, 0));
    EXPECT_EQ(cmd.getLastErrorText(), "SCSI I/O: Aspi is busy\n");
    // The first attempt is not a retry, hence the added 1.
    EXPECT_EQ(m_fake.callCount(0x00) - callsBefore, 1 + CAspiChannel::kBusyRetries);
}

// Posted commands run on the channel's worker; a second one starts only after the first ended.
TEST_F(AspiTest, PostedCommandsNeverDropAnEarlierOne) {
    const int16_t host = attachFake();
    ASSERT_TRUE(AspiManager::instance().initialise(false));
    // Guards the two flags and the event list, which the test thread and the channel's worker
    // share.
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    bool started = false;
    std::vector<int> events;
    m_fake.setVendorHandler(0xE5,
                            [&](const platform::scsi::ScsiRequest&, platform::scsi::ScsiResult&) {
                                std::unique_lock lock(mutex);
                                events.push_back(1);
                                started = true;
                                changed.notify_all();
                                // The wait gives up the mutex while it blocks, so the test thread
                                // and the releaser can still take it.
                                changed.wait(lock, [&] { return release; });
                                events.push_back(-1);
                                return true;
                            });
    m_fake.setVendorHandler(0xE6,
                            [&](const platform::scsi::ScsiRequest&, platform::scsi::ScsiResult&) {
                                std::lock_guard lock(mutex);
                                events.push_back(2);
                                return true;
                            });
    AspiCmd cmd(host, 0);
    EXPECT_EQ(cmd.pollCommand(), 0) << "nothing posted";
    const uint8_t slow[10] = {0xE5};
    const uint8_t next[10] = {0xE6};
    ASSERT_TRUE(cmd.executeNoWait(1, 0, 0, nullptr, slow, 0));
    {
        // Without this wait the poll below could run before the worker has entered the handler.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
    }
    EXPECT_EQ(cmd.pollCommand(), 1);
    // The release comes from another thread, because this one may be held inside the second post
    // until the first command ends. The sleep gives that post time to begin while the first is
    // still running.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    });
    EXPECT_TRUE(cmd.executeNoWait(1, 0, 0, nullptr, next, 0));
    EXPECT_EQ(cmd.getLastErrorText(), "Command pending...");
    releaser.join();
    int state = 1;
    while ((state = cmd.pollCommand()) == 1) {
        std::this_thread::yield();
    }
    EXPECT_EQ(state, 0);
    std::lock_guard lock(mutex);
    // 1 and -1 mark the start and end of the slow command; a 2 between them would mean that the
    // commands overlapped.
    EXPECT_EQ(events, (std::vector<int>{1, -1, 2}));
}

}  // namespace
