#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vanto/core/NetworkAdapterInformation.h"
#include "vanto/win32/DisplayInformation.h"
#include "vanto/win32/NetworkAdapterInformation.h"
#include "vanto/win32/System.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

// A made-up sysfs tree: devices under "devices/", class folders linking to them.
class FakeSysfsTest : public testing::TemporaryFolderTest {
protected:
    // A network interface; device: a path under "devices/" (empty: a virtual interface).
    void addInterface(const std::string& name, int type, const std::string& address,
                      const std::string& device, int index) {
        const std::string folder = "net/" + name + "/";
        write(folder + "type", std::to_string(type) + "\n");
        write(folder + "address", address + "\n");
        write(folder + "addr_len", address.empty() ? "0\n" : "6\n");
        write(folder + "ifindex", std::to_string(index) + "\n");
        if (!device.empty()) {
            std::filesystem::create_symlink(at("devices/" + device), at(folder + "device"));
        }
    }
    // A device on a bus, with a driver.
    void addDevice(const std::string& path, const std::string& bus, const std::string& driver) {
        makeFolder("devices/" + path);
        makeFolder("bus/" + bus);
        std::filesystem::create_symlink(at("bus/" + bus), at("devices/" + path + "/subsystem"));
        if (!driver.empty()) {
            makeFolder("drivers/" + driver);
            std::filesystem::create_symlink(at("drivers/" + driver),
                                            at("devices/" + path + "/driver"));
        }
    }
};

TEST_F(FakeSysfsTest, NetworkAdaptersAreTheEthernetLinksWithTheirDevices) {
    addDevice("pci0", "pci", "");
    addDevice("pci0/nic", "pci", "e1000e");
    addDevice("pci0/usbhub", "usb", "");
    addDevice("pci0/usbhub/dongle", "usb", "r8152");
    addDevice("pci0/wifi", "pci", "iwlwifi");
    addInterface("wlan0", 1, "3c:a9:f4:00:11:22", "pci0/wifi", 4);
    addInterface("eth0", 1, "00:1a:2b:3c:4d:5e", "pci0/nic", 2);
    addInterface("lo", 772, "00:00:00:00:00:00", "", 1);
    addInterface("usb0", 1, "02:00:00:00:00:01", "pci0/usbhub/dongle", 3);
    addInterface("br0", 1, "", "", 5);
    addInterface("tun0", 65534, "", "", 6);

    const std::vector<NetworkAdapterRecord> adapters = readNetworkAdapters(at("net"));
    ASSERT_EQ(adapters.size(), 4u);
    const struct {
        const char* name;
        const char* description;
        std::int32_t busType;
        bool physical;
        const char* mac;
    } expected[] = {
        {"eth0", "e1000e", kAdapterBusTypePci, true, "00-1A-2B-3C-4D-5E"},
        {"usb0", "r8152", kAdapterBusTypePnp, true, "02-00-00-00-00-01"},
        {"wlan0", "iwlwifi", kAdapterBusTypePci, true, "3C-A9-F4-00-11-22"},
        {"br0", "br0", kAdapterBusTypeUnknown, false, "00-00-00-00-00-00"},
    };
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const P<CNetworkAdapterInformation> info =
            newObject<CNetworkAdapterInformation>(adapters[i]);
        EXPECT_EQ(info->getFriendlyName().toStdString(), expected[i].name);
        EXPECT_EQ(info->getDescription().toStdString(), expected[i].description);
        EXPECT_EQ(info->getBusType(), expected[i].busType);
        EXPECT_EQ(info->isPhysical(), expected[i].physical);
        EXPECT_EQ(info->isVirtual(), !expected[i].physical);
        EXPECT_EQ(info->getMacAddress()->toString().toStdString(), expected[i].mac);
    }
}

TEST(NetworkAdapters, TheDnsSuffixIsTheResolversFirstSearchDomain) {
    EXPECT_EQ(dnsSuffixOfResolverText("nameserver 10.0.0.1\nsearch corp.example lab.example\n"),
              "corp.example");
    EXPECT_EQ(dnsSuffixOfResolverText("# search ignored.example\ndomain home.example\n"),
              "home.example");
    EXPECT_EQ(dnsSuffixOfResolverText("nameserver 10.0.0.1\n"), "");
}

TEST(NetworkAdapters, TheSystemListsTheAdaptersOfThisMachine) {
    std::vector<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        std::ifstream type(entry.path() / "type");
        int value = 0;
        if (type >> value && value == 1) {
            expected.push_back(entry.path().filename().string());
        }
    }
    const P<IArray> adapters = newObject<CSystem>()->getNetworkAdapters();
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < adapters->getCount(); ++i) {
        names.push_back(dynamic_cast<INetworkAdapterInformation*>(adapters->get(i))
                            ->getFriendlyName()
                            .toStdString());
    }
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

TEST_F(FakeSysfsTest, DisplaysAreTheConnectedConnectorsAtTheirPreferredModes) {
    write("drm/card0/dev", "226:0\n");
    write("drm/card0-HDMI-A-1/status", "connected\n");
    write("drm/card0-HDMI-A-1/enabled", "enabled\n");
    write("drm/card0-HDMI-A-1/modes", "1920x1080\n1280x720\n1920x1080i\n");
    write("drm/card0-DP-1/status", "disconnected\n");
    write("drm/card0-DP-1/modes", "");
    write("drm/card0-eDP-1/status", "connected\n");
    write("drm/card0-eDP-1/enabled", "enabled\n");
    write("drm/card0-eDP-1/modes", "2560x1600\n");
    write("drm/card1-VGA-1/status", "connected\n");  // no modes: current cannot be read
    write("drm/card1-VGA-1/modes", "");

    const std::vector<DisplayRecord> displays = readConnectedDisplays(at("drm"));
    ASSERT_EQ(displays.size(), 3u);
    std::vector<P<CDisplayInformation>> infos;
    for (const DisplayRecord& record : displays) {
        infos.push_back(newObject<CDisplayInformation>(record));
    }
    EXPECT_EQ(infos[0]->getDescription().toStdString(), "card0-HDMI-A-1");
    EXPECT_EQ(infos[1]->getDescription().toStdString(), "card0-eDP-1");
    EXPECT_EQ(infos[2]->getDescription().toStdString(), "card1-VGA-1");

    std::int32_t x, y, width, height;
    infos[0]->getBounds(x, y, width, height);
    EXPECT_EQ((std::vector<std::int32_t>{x, y, width, height}),
              (std::vector<std::int32_t>{0, 0, 1920, 1080}));
    EXPECT_EQ(infos[0]->getSettings()->getCount(), 3);
    const P<IDisplaySetting> current = infos[0]->getCurrentSetting();
    EXPECT_EQ(current->getBitsPerPixel(), 32);
    EXPECT_EQ(current->getLogPixels(), kStandardDpi);
    // The second display stands at the right of the first.
    infos[1]->getBounds(x, y, width, height);
    EXPECT_EQ((std::vector<std::int32_t>{x, y, width, height}),
              (std::vector<std::int32_t>{1920, 0, 2560, 1600}));
    infos[2]->getBounds(x, y, width, height);
    EXPECT_EQ((std::vector<std::int32_t>{x, y, width, height}),
              (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(infos[2]->getCurrentSetting()->getFrequency(), 0);
}

TEST(DisplayInformation, TrimsTheDescription) {
    DisplayRecord record;
    record.description = "  Dell U2415  ";
    EXPECT_EQ(newObject<CDisplayInformation>(record)->getDescription().toStdString(), "Dell U2415");
}

}  // namespace
}  // namespace vanto::win32
