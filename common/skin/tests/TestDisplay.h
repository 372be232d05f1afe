#pragma once

#include <gtest/gtest.h>

#include "vanto/gui/win32/testsupport/TestMonitor.h"

namespace common::skin::testing {

// The monitor of the test display (1920 x 1080 at 96 DPI).
using vanto::gui::win32::testing::CTestMonitor;
using vanto::gui::win32::testing::setTestMonitorDpi;

class CTestDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { setTestMonitorDpi(96); }
};

// Registered once per test program that includes this header.
inline ::testing::Environment* const kTestDisplay =
    ::testing::AddGlobalTestEnvironment(new CTestDisplayEnvironment);

}  // namespace common::skin::testing
