#include <gtest/gtest.h>

#include "devices/UriMediaIdentifier.h"
#include "devices/tests/MediaFixtures.h"

namespace MediaDetectionLib::testing {
namespace {

TEST(UriMediaIdentifierTest, UriKinds) {
    struct Case {
        const char* uri;
        bool win32;
        bool wpd;
        bool wmd;
    };
    const Case cases[] = {
        {"file:///media/stick/", true, false, false},
        {"/media/stick/", true, false, false},
        {"shellid:/x", true, false, false},
        {"wpd:/#phone", false, true, false},
        {"wmd:/#player", false, false, true},
        {"http://host/", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const P<IURI> uri = uriOf(c.uri);
        EXPECT_EQ(isWin32Uri(uri.get()), c.win32) << c.uri;
        EXPECT_EQ(isWpdUri(uri.get()), c.wpd) << c.uri;
        EXPECT_EQ(isWmdUri(uri.get()), c.wmd) << c.uri;
    }
    EXPECT_FALSE(isWin32Uri(nullptr));
}

// The four drive tests over the kinds of drive: 1 yes, 0 no, -1 cannot tell.
TEST(UriMediaIdentifierTest, TriStateDriveMatrix) {
    CMadeUpDrives drives;
    struct Case {
        const char* name;
        DriveFacts facts;
        bool onVolume;
        std::int32_t cd;
        std::int32_t hardDisc;
        std::int32_t network;
        std::int32_t removable;
    };
    DriveFacts cd;
    cd.driveType = vanto::win32::kDriveCdRom;
    cd.cdRom = true;
    DriveFacts network;
    network.driveType = vanto::win32::kDriveRemote;
    network.remote = true;
    DriveFacts removable;
    removable.driveType = vanto::win32::kDriveRemovable;
    DriveFacts internal;
    internal.wmiType = 3;
    DriveFacts external;
    external.wmiType = vanto::win32::kDriveExternalDisk;
    DriveFacts removableByWmi;
    removableByWmi.wmiType = 2;
    // Without an answer of the volume manager a fixed disc is an internal one.
    DriveFacts unknownToWmi;
    DriveFacts failing;
    failing.failing = true;
    const Case cases[] = {
        {"cd", cd, true, 1, 0, 0, 0},
        {"network", network, true, 0, 0, 1, 0},
        {"removable", removable, true, 0, 0, 0, 1},
        {"internal", internal, true, 0, 1, 0, 0},
        {"external", external, true, 0, 0, 0, 1},
        {"wmi-removable", removableByWmi, true, 0, 0, 0, 1},
        {"wmi-unknown", unknownToWmi, true, 0, 1, 0, 0},
        {"failing", failing, true, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const std::string uri = drives.addDrive(c.name, c.facts);
        const P<CUriMediaIdentifier> identifier =
            vanto::newObject<CUriMediaIdentifier>(uriOf(uri).get(), drives.services());
        EXPECT_EQ(identifier->isWin32CdDrive(), c.cd) << c.name;
        EXPECT_EQ(identifier->isWin32HardDiscDrive(), c.hardDisc) << c.name;
        EXPECT_EQ(identifier->isWin32NetworkDrive(), c.network) << c.name;
        EXPECT_EQ(identifier->isWin32RemovableDrive(), c.removable) << c.name;
    }

    // URIs without a local volume.
    struct UriCase {
        P<IURI> uri;
        std::int32_t cd;
        std::int32_t removable;
    };
    const UriCase uriCases[] = {
        {nullptr, -1, -1},
        {uriOf(""), -1, -1},
        {uriOf("wpd:/#phone"), 0, 1},
        {uriOf("wmd:/#player"), 0, 1},
        {uriOf("http://host/"), 0, 0},
        // A local path on no made-up drive: the real local volume, which is no Windows
        // volume of the made-up kind but still answers.
        {uriOf("file:///nowhere-at-all/x"), 0, 0},
    };
    for (const UriCase& c : uriCases) {
        const P<CUriMediaIdentifier> identifier =
            vanto::newObject<CUriMediaIdentifier>(c.uri.get(), drives.services());
        const std::string text = c.uri ? textOf(*c.uri) : "(null)";
        EXPECT_EQ(identifier->isWin32CdDrive(), c.cd) << text;
        EXPECT_EQ(identifier->isWin32RemovableDrive(), c.removable) << text;
        if (!c.uri || c.uri->isEmpty()) {
            EXPECT_EQ(identifier->isWin32HardDiscDrive(), -1);
            EXPECT_EQ(identifier->isWin32NetworkDrive(), -1);
            EXPECT_FALSE(identifier->hasUsableVolume(false));
            EXPECT_EQ(identifier->getDisplayName(), "");
            EXPECT_EQ(identifier->getMediumId(String("4567")), "");
        }
    }
}

TEST(UriMediaIdentifierTest, MediumIdsJoinPhysicalAndVolumeSerials) {
    CMadeUpDrives drives;
    struct Case {
        std::optional<std::string> physical;
        const char* volume;
        const char* id;
    };
    const Case cases[] = {
        {"000123", "4567", "123-4567"}, {"", "4567", "4567"}, {"0007", "4567", "74567"},
        {std::nullopt, "4567", "4567"}, {"AA11", "", "AA11"}, {" 0XY ", "", "0XY"},
    };
    int i = 0;
    for (const Case& c : cases) {
        DriveFacts facts;
        facts.physicalSerial = c.physical;
        const std::string uri = drives.addDrive("d" + std::to_string(i++), facts);
        const P<CUriMediaIdentifier> identifier =
            vanto::newObject<CUriMediaIdentifier>(uriOf(uri).get(), drives.services());
        EXPECT_EQ(identifier->getMediumId(String(c.volume)), c.id)
            << c.physical.value_or("(null)") << " " << c.volume;
    }
}

TEST(UriMediaIdentifierTest, DisplayNamesSerialsAndUsableVolumes) {
    CMadeUpDrives drives;
    DriveFacts labelled;
    labelled.label = "  HOLIDAY  ";
    labelled.wmiSerial = "439041101";
    const std::string stick = drives.addDrive("stick", labelled);
    DriveFacts empty;
    empty.freeSpace = -1;
    const std::string reader = drives.addDrive("reader", empty);
    drives.addDevice("wpd:/#phone", DriveFacts{}, true);

    const auto identify = [&](const std::string& uri) {
        return vanto::newObject<CUriMediaIdentifier>(uriOf(uri).get(), drives.services());
    };
    EXPECT_EQ(identify(stick)->getDisplayName(), "HOLIDAY");
    EXPECT_EQ(identify(stick)->getWin32VolumeSerialNumber(), "439041101");
    EXPECT_TRUE(identify(stick)->hasUsableVolume(true));
    // Without a label the place of the URI names the medium.
    EXPECT_EQ(identify(reader)->getDisplayName().toStdString(), reader.substr(7));
    EXPECT_EQ(identify(reader)->getWin32VolumeSerialNumber(), "");
    EXPECT_TRUE(identify(reader)->hasUsableVolume(false));
    EXPECT_FALSE(identify(reader)->hasUsableVolume(true));
    EXPECT_EQ(identify("wpd:/#phone")->getDisplayName(), "/");
    EXPECT_EQ(identify("wpd:/#phone")->getWin32VolumeSerialNumber(), "");
    EXPECT_TRUE(identify("wpd:/#phone")->hasUsableVolume(true));
    EXPECT_FALSE(identify("wpd:/#gone")->hasUsableVolume(false));

    // The volume manager's parse error reaches the caller of the serial number.
    labelled.wmiSerial = "!";
    drives.table->put(DriveFacts(labelled));
    DriveFacts broken = labelled;
    broken.root = stick;
    drives.table->put(broken);
    EXPECT_THROW(identify(stick)->getWin32VolumeSerialNumber(), vanto::CParseError);
}

}  // namespace
}  // namespace MediaDetectionLib::testing
