#include <gtest/gtest.h>

#include <vector>

#include "common/skin/tests/TestSkin.h"
#include "vanto/core/Cast.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/win32/SystemInformation.h"

namespace {

// One 96-DPI monitor at the origin, so that skin lengths are the same on every machine.
class CTestMonitor : public vanto::CObject, public vanto::win32::IDisplaySource {
public:
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override {
        monitors = {{0, 0, 1280, 1024, 32, 96}};
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = 0;
        y = 0;
        width = 1280;
        height = 1024;
    }
    void showInformation(std::uint64_t, const vanto::String&, const vanto::String&) override {}
};

class CSkinTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The picture loaders first; the monitor below then stays for every test.
        common::skin::testing::prepareSkinTests();
        vanto::strictCast<vanto::win32::CSystemInformation>(vanto::getSystemInformation())
            ->setDisplaySource(vanto::newObject<CTestMonitor>());
    }
    void TearDown() override {
        vanto::strictCast<vanto::win32::CSystemInformation>(vanto::getSystemInformation())
            ->setDisplaySource(nullptr);
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new CSkinTestEnvironment);

}  // namespace
