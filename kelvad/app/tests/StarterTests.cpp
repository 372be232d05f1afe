/*
 * Drives the starter through InitInstance without engine or GUI: the hooks of CTestStarter note
 * their calls and return what a test sets, so each branch can be taken at will and judged by its
 * status, its call list and the values it leaves. The fixture puts a user and a machine registry
 * file under the starter to show which value wins a lookup and how stored values change the
 * reported version. Hook results, arguments and registry have to be set before InitInstance, which
 * uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/app/tests/StarterTestSupport.h"
#include "vanto/core/String.h"
#include "vanto/win32/SystemInformation.h"

namespace {

namespace fs = std::filesystem;
using vanto::String;
using vanto::win32::CRegistry;
using vanto::win32::RegistryRoot;
using vanto::win32::RegistryValue;

using Calls = std::vector<std::string>;

TEST(Starter, FixesTheProductIdentity) {
    const TestStarterPtr starter = MakeTestStarter();
    EXPECT_EQ(starter->GetAppUserModelId(), "Quilmont.Tech.Tarnwellsuite.2017");
    EXPECT_EQ(starter->GetProductName(), "Quilmont Tarnwell Suite 2017");
    // A reference, not a copy: the same object is read again after InitInstance has filled it in,
    // with autoPlayHandlers going from 0 to 7.
    const AppInfo& info = starter->GetAppInfo();
    EXPECT_EQ(info.shortName, "TarnwellSuite");
    EXPECT_EQ(info.registryKey, "Software\\Quilmont\\Quilmont Tarnwell Suite 2017");
    EXPECT_EQ(info.problemReportTitle, "Problem Report Quilmont Tarnwell Suite 2017");
    EXPECT_EQ(info.autoPlayHandlers, 0u);
    EXPECT_TRUE(info.portalCredential1.empty());
    EXPECT_TRUE(info.portalCredential2.empty());
    EXPECT_EQ(starter->GetExeFileName(), "kelvad_app_tests");

    // A failing engine ends InitInstance before the GUI hooks, yet the version and product code
    // are set by then.
    starter->engineResult = false;
    starter->InitInstance();
    EXPECT_EQ(starter->GetVersion(), "18.0.0");
    EXPECT_EQ(starter->GetDisplayVersion(), "18.0.0.12 (4910)");
    EXPECT_EQ(starter->GetProductCode(), "4910");
    EXPECT_EQ(info.version, "18.0.0");
    EXPECT_EQ(info.autoPlayHandlers, 7u);
    EXPECT_EQ(info.reportContentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(info.reportUrl.ends_with("/report/index2.py/sendreport"));
    EXPECT_EQ(starter->GetAppDisplayName(), "Quilmont Tarnwell Suite 2017");
}

TEST(Starter, RunsItsHooksInOrderAndEndsWithTheirStatus) {
    struct Case {
        const char* name;
        bool engine;
        bool preGui;
        int gui;
        Calls calls;
        int status;
    };
    const Case cases[] = {
        {"normal run", true, true, 0, {"splash", "engine", "pre-gui", "gui", "exit"}, 0},
        {"engine not bound", false, true, 0, {"splash", "engine", "exit"}, 1},
        {"ended before the GUI", true, false, 0, {"splash", "engine", "pre-gui", "exit"}, 0},
        {"GUI failed", true, true, 1, {"splash", "engine", "pre-gui", "gui", "exit"}, 1},
    };
    for (const Case& c : cases) {
        const TestStarterPtr starter = MakeTestStarter();
        starter->engineResult = c.engine;
        starter->preGuiResult = c.preGui;
        starter->guiResult = c.gui;
        // These arguments ask for project type 3, so a type still 0 at the end shows that they
        // were not read.
        starter->SetArguments({"-autoplay", "-copy"});
        EXPECT_EQ(starter->InitInstance(), c.status) << c.name;
        EXPECT_EQ(starter->calls, c.calls) << c.name;
        // The command line is read only once the engine is bound, and the feature set with it.
        EXPECT_EQ(starter->GetRequestedProjectType(), c.engine ? 3 : 0) << c.name;
        EXPECT_EQ(starter->GetFeatureSet().GetSize(), c.engine ? 88u : 0u) << c.name;
        // The program's icon in the large and the small size.
        if (c.engine) {
            EXPECT_TRUE(starter->GetLargeIcon().IsOk()) << c.name;
            EXPECT_TRUE(starter->GetSmallIcon().IsOk()) << c.name;
            EXPECT_GT(starter->GetLargeIcon().GetWidth(), starter->GetSmallIcon().GetWidth());
        }
    }
}

// Settings in files of the test: a user file and a machine-wide file written beforehand.
class StarterSettings : public ::testing::Test {
protected:
    // Builds the stored form of a text value: UTF-16 units with the low byte first and a closing
    // zero unit. u"5000" becomes 10 bytes beginning 35 00 in hex, and the euro sign, unit 20AC,
    // becomes AC 20.
    static RegistryValue Text(const std::u16string& text) {
        RegistryValue value{vanto::win32::kRegSz, {}};
        for (const char16_t unit : text) {
            value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        value.data.insert(value.data.end(), {0, 0});
        return value;
    }

    void SetUp() override {
        const vanto::win32::RegistryPath product = {String("Software"), String("Quilmont"),
                                                    String("Quilmont Tarnwell Suite 2017")};
        vanto::win32::RegistryPath drives = product;
        drives.push_back(String("Drives"));
        {
            // Written through a registry of its own that has this file in first place; the
            // starter's registry below gets the same file in second place, behind the user's.
            const auto machine = vanto::newObject<CRegistry>(machineFile, "");
            machine->setValue(RegistryRoot::kLocalMachine, product, "Version", Text(u"18.2.0"));
            machine->setValue(RegistryRoot::kLocalMachine, product, "ProductCode", Text(u"5000"));
            machine->setValue(RegistryRoot::kLocalMachine, product, "Edition", Text(u"Home"));
            machine->setValue(RegistryRoot::kLocalMachine, drives, "Scan", Text(u"machine"));
        }
        starter->registry = vanto::newObject<CRegistry>(userFile, machineFile);
        // A number where text is expected counts as missing; the user's text wins.
        starter->registry->setValue(RegistryRoot::kCurrentUser, product, "version",
                                    RegistryValue{vanto::win32::kRegDword, {1, 0, 0, 0}});
        // Stored in capitals and read back below as ProductCode, so case makes no difference to
        // the lookup. The user's 6001 hides the machine's 5000.
        starter->registry->setValue(RegistryRoot::kCurrentUser, product, "PRODUCTCODE",
                                    Text(u"6001"));
        // The length of 12, that is 6 + 1 + 5, takes in the zero in the middle, where a
        // constructor given only the pointer would stop. Reading ends at that zero and gives
        // "before".
        starter->registry->setValue(RegistryRoot::kCurrentUser, drives, "Cut",
                                    Text(std::u16string(u"before\0after", 12)));
        starter->registry->setValue(RegistryRoot::kCurrentUser, drives, "Name",
                                    Text(u"Brenner \u00e4\u20ac"));
    }

    // Declared first and so destroyed last: the starter goes before the folder with its registry
    // files is removed.
    CScratchFolder scratch;
    const std::string userFile = (scratch.path() / "user.sqlite").string();
    const std::string machineFile = (scratch.path() / "machine.sqlite").string();
    const TestStarterPtr starter = MakeTestStarter();
};

TEST_F(StarterSettings, ReadsTheUsersTextBeforeTheMachinesOrTheDefault) {
    struct Case {
        std::string subKey, name, expected;
    };
    // The rows take different ways through the lookup: Version falls back to the machine's text
    // because the user's value is a number, Edition and Scan exist only there, and Missing and the
    // unknown key Other give the default.
    const Case cases[] = {
        {"", "Version", "18.2.0"},
        {"", "ProductCode", "6001"},
        {"", "Edition", "Home"},
        {"", "Missing", "default"},
        {"drives", "Scan", "machine"},
        {"Drives", "Cut", "before"},
        {"Drives", "Name", "Brenner \u00e4\u20ac"},
        {"Other", "Version", "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starter->ReadRegistryString(c.subKey, c.name, "default"), c.expected)
            << c.subKey << "/" << c.name;
    }
    starter->engineResult = false;
    starter->InitInstance();
    // The stored values replace the 18.0.0 and 4910 that a starter without these settings reports.
    EXPECT_EQ(starter->GetVersion(), "18.2.0");
    EXPECT_EQ(starter->GetProductCode(), "6001");
    // The identity handed to other parts keeps the build's version.
    EXPECT_EQ(starter->GetAppInfo().version, "18.0.0");
}

}  // namespace

// Under a display without kernel display devices (a virtual or remote one) only the display
// itself can tell the monitors and the DPI every painter scales by.
TEST(Starter, TakesTheMonitorsFromTheOpenDisplay) {
    auto* const information =
        dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get());
    ASSERT_NE(information, nullptr);
    // Drops a source set earlier in the program, so that the checks below test what
    // UseDisplayMonitors sets up.
    information->setDisplaySource(nullptr);
    CKelvadStarter::UseDisplayMonitors();
    // An exception from the query becomes a failed check here, and the monitor count is still
    // tested.
    EXPECT_NO_THROW(EXPECT_GT(information->getPrimaryMonitorDpi(), 0));
    EXPECT_GT(information->getMonitorCount(), 0);
}
