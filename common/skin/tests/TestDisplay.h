#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/win32/SystemInformation.h"

namespace common::skin::testing {

// One 1920 x 1080 monitor at 96 DPI, as the test display is, so that lengths scaled by the
// screen DPI are the same on every machine.
class CTestMonitor : public vanto::CObject, public vanto::win32::IDisplaySource {
public:
    explicit CTestMonitor(std::int32_t dpi = 96) : m_dpi(dpi) {}
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override {
        monitors = {{0, 0, 1920, 1080, 24, m_dpi}};
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = 0;
        y = 0;
        width = 1920;
        height = 1080;
    }
    void showInformation(std::uint64_t, const vanto::String&, const vanto::String&) override {}

private:
    std::int32_t m_dpi;
};

// Makes the test monitor report the DPI.
inline void setTestMonitorDpi(std::int32_t dpi) {
    vanto::strictCast<vanto::win32::CSystemInformation>(vanto::getSystemInformation())
        ->setDisplaySource(vanto::newObject<CTestMonitor>(dpi));
}

class CTestDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { setTestMonitorDpi(96); }
};

// Registered once per test program that includes this header.
inline ::testing::Environment* const kTestDisplay =
    ::testing::AddGlobalTestEnvironment(new CTestDisplayEnvironment);

}  // namespace common::skin::testing
