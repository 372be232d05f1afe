// A portable device that is also mounted as a volume: its folders are found on the volume
// through the mobile-devices file system's serial numbers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backupsyncerlib/MobileDeviceMountResolver.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "sync/MediaSync/tests/TestSupport.h"

namespace backupsyncerlib {
namespace {

namespace fs = std::filesystem;
using MediaSync::test::text;
using MediaSync::test::uri;
using MediaSync::test::uriOf;

constexpr const char* kPhone = "wpd:///#mtp:04e8:6860:R58M";

TEST(MobileDeviceMountResolver, DeviceFoldersOnTheMountedVolume) {
    tooltest::TempDir volume("phone-volume");
    fs::create_directories(volume.path / "DCIM" / "Camera");
    tooltest::TempDir other("other-volume");
    const auto devices = vanto::newObject<MobileDeviceFileSystemLib::CMobileDevicesFileSystem>(
        nullptr, false, nullptr);
    devices->onMediaAdded(*uri(kPhone), "Phone", "R58M", true);
    devices->onMediaAdded(*uri("wpd:///#mtp:1234:5678:P2"), "Player", "P2", true);
    devices->onMediaAdded(*uriOf(other.path, true), "Stick", "S9", true);
    const auto resolver = vanto::newObject<CMobileDeviceMountResolver>(
        vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem>(devices), [&] {
            return std::vector<std::string>{other.path.string(), volume.path.string()};
        });

    // Not yet known as a volume.
    EXPECT_FALSE(resolver->findMountedFolder(*uri("wpd:///DCIM/Camera/#mtp:04e8:6860:R58M")));

    devices->onAlternativeMediaUriDetected(*uri(kPhone), *uriOf(volume.path, true), "R58M");
    const std::string mount = text(uriOf(volume.path, true));
    struct Row {
        const char* location;
        std::string folder;
    };
    const Row rows[] = {
        {"wpd:///DCIM/Camera/#mtp:04e8:6860:R58M", mount + "DCIM/Camera/"},
        {"wpd:///DCIM/#mtp:04e8:6860:R58M", mount + "DCIM/"},
        // A folder that the volume does not have, a device without a volume, another device.
        {"wpd:///Music/#mtp:04e8:6860:R58M", "<none>"},
        {"wpd:///DCIM/#mtp:1234:5678:P2", "<none>"},
        {"wpd:///DCIM/#mtp:0000:0000:X", "<none>"},
        // Never above the mount point.
        {"wpd:///DCIM/../../#mtp:04e8:6860:R58M", mount},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location);
        EXPECT_EQ(text(resolver->findMountedFolder(*uri(row.location))), row.folder);
    }

    // Through the backup configuration, as the wizard sets the picked folder.
    CBackupConfiguration::setMountedDeviceResolver(resolver);
    const auto config = vanto::newObject<CBackupConfiguration>();
    config->setSourceFolder(uri("wpd:///DCIM/Camera/#mtp:04e8:6860:R58M").get(), true);
    EXPECT_EQ(text(config->getSourceFolder()), mount + "DCIM/Camera/");
    EXPECT_EQ(text(config->getDisplayedSourceFolder()), "wpd:///DCIM/Camera/#mtp:04e8:6860:R58M");
    CBackupConfiguration::setMountedDeviceResolver(nullptr);
}

}  // namespace
}  // namespace backupsyncerlib
