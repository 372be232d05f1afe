/*
 * Checks which adapters the drive layer lists, how large a buffer an adapter and disc type get,
 * and how a drive's device path is handed out. The fixture puts its own bus under the AspiManager
 * singleton before starting the layer, and keeps the settings in two registry files in the test
 * folder. The tests then go by adapter number: 0 and 1 for the listed drives, m_fakeHost for the
 * fake one, 9 for none.
 */
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "vanto/win32/Registry.h"

namespace {

using namespace vanto::win32;

// Two real-looking drives (never opened here) whose adapters report 20000 and 131072 bytes,
// and the fake drive attached above them.
class BusConfigurationTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        m_realBus = std::make_unique<platform::scsi::CScsiBus>([] {
            std::vector<platform::scsi::OpticalDrive> drives(2);
            drives[0].name = "sr0";
            drives[0].devicePath = "/dev/sr0";
            drives[0].maxTransfer = 20000;
            drives[1].name = "sr1";
            drives[1].devicePath = "/dev/sr1";
            drives[1].host = 1;
            drives[1].maxTransfer = 131072;
            return drives;
        });
        m_fake.setIdentity("TARNWELL", "FAKE", "1.00");
        m_fakeHost = static_cast<int16_t>(m_realBus->attach(m_fake, "TARNWELL", "FAKE"));
        AspiManager::instance().useBus(m_realBus.get());
        // A start that finds the layer already started lists nothing, so it is reset first; the
        // bus has to be in place before the start.
        resetLegacyDriveLayer();
        ASSERT_TRUE(startLegacyDriveLayer(false));
        m_registry = std::make_unique<CRegistry>((m_folder / "user.sqlite").string(),
                                                 (m_folder / "machine.sqlite").string());
    }
    void TearDown() override {
        resetLegacyDriveLayer();
        // The manager outlives the test and was given a plain pointer to m_realBus, so that is
        // taken back before the fixture's members are destroyed.
        AspiManager::instance().useBus(nullptr);
        DriveFixture::TearDown();
    }
    void store(RegistryRoot root, const char* name, uint32_t value) {
        std::vector<uint8_t> data(4);
        std::memcpy(data.data(), &value, 4);
        m_registry->setValue(
            root,
            splitRegistryPath(vanto::String("SOFTWARE\\quilmont\\DRIVER2EXT\\BUSDRIVERCONFIG")),
            vanto::String(name), RegistryValue{kRegDword, data});
    }

    std::unique_ptr<platform::scsi::CScsiBus> m_realBus;
    std::unique_ptr<CRegistry> m_registry;
    int16_t m_fakeHost = 0;
};

TEST_F(BusConfigurationTest, StartsOnceAndNamesAdapters) {
    const int16_t count = AspiManager::instance().getAdapterCount();
    EXPECT_EQ(count, 3);
    AspiManager::instance().clearAdapters();
    EXPECT_TRUE(startLegacyDriveLayer(true));
    EXPECT_EQ(AspiManager::instance().getAdapterCount(), 0) << "not listed a second time";
    resetLegacyDriveLayer();
    ASSERT_TRUE(startLegacyDriveLayer(false));

    std::string name;
    ASSERT_TRUE(getHostAdapterName(m_fakeHost, name));
    EXPECT_EQ(name, "tarnwell");
    EXPECT_FALSE(getHostAdapterName(9, name));
}

TEST_F(BusConfigurationTest, BufferSizesFromTheAdapterAndTheSettings) {
    // 20000 comes back raised to 32000, 131072 unchanged, and an adapter that does not exist gives
    // 0.
    EXPECT_EQ(getAdapterMaxTransferLength(0), 32000u);
    EXPECT_EQ(getAdapterMaxTransferLength(1), 131072u);
    EXPECT_EQ(getAdapterMaxTransferLength(9), 0u);

    struct Case {
        int16_t adapter;
        int32_t discType;
        uint32_t size;
    };
    // The unknown adapter 9 goes by disc type, 32000 for type 2 and 65536 for type 7. Adapter 0
    // gives 32000 even for type 5, and adapter 1 stays at 65536 although it can take 131072. A
    // null registry gives the same defaults.
    const Case defaults[] = {
        {0, 1, 32000}, {0, 5, 32000}, {1, 0, 65536}, {1, 14, 65536}, {9, 2, 32000}, {9, 7, 65536},
    };
    for (const auto& c : defaults) {
        EXPECT_EQ(getBusBufferSize(c.adapter, c.discType, m_registry.get()), c.size)
            << c.adapter << "/" << c.discType;
        EXPECT_EQ(getBusBufferSize(c.adapter, c.discType, nullptr), c.size);
    }

    store(RegistryRoot::kLocalMachine, "DVDMaxBufferSize", 131072);
    store(RegistryRoot::kLocalMachine, "CDMaxBufferSize", 0xFFFFFFFF);
    EXPECT_EQ(getBusBufferSize(1, 5, m_registry.get()), 131072u) << "used as it stands";
    EXPECT_EQ(getBusBufferSize(1, 1, m_registry.get()), 65536u) << "FFFFFFFFh is ignored";

    store(RegistryRoot::kCurrentUser, "DVDMaxBufferSize", 1048576);
    EXPECT_EQ(getBusBufferSize(1, 5, m_registry.get()), kLargestBusBuffer)
        << "the user's key first, bounded by the transfer buffer";
    EXPECT_EQ(getBusBufferSize(1, 1, m_registry.get()), 65536u)
        << "the user's key holds no CD value: the default, not the machine's";
}

TEST_F(BusConfigurationTest, DriveLetterFieldHoldsTheDevicePath) {
    char buffer[32] = {};
    // The result counts the characters of the path, 8 for "/dev/sr1"; without a buffer it is one
    // more, 9.
    EXPECT_EQ(getDriveLetter(1, 0, buffer, sizeof buffer), 8);
    EXPECT_EQ(std::string(buffer, 8), "/dev/sr1");
    EXPECT_EQ(getDriveLetter(1, 0, nullptr, 0), 9);
    char one[2] = {'x', 'y'};
    // With room for one character, just that one is written, with no terminator after it.
    EXPECT_EQ(getDriveLetter(0, 0, one, 1), 1);
    EXPECT_EQ(one[0], '/');
    EXPECT_EQ(one[1], 'y');
    EXPECT_EQ(getDriveLetter(m_fakeHost, 0, buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), "attached0");
    EXPECT_EQ(getDriveLetter(1, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(getDriveLetter(9, 0, buffer, sizeof buffer), 0);
}

}  // namespace
