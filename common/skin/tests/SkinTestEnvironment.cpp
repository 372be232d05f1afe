#include <gtest/gtest.h>

#include "common/skin/tests/TestDisplay.h"
#include "common/skin/tests/TestSkin.h"

namespace {

// The picture loaders before any test (the skins' check boxes, tree buttons and arrows are
// rendered through them); the 96-DPI test monitor then stays for every test, so that skin
// lengths are the same on every machine.
class CSkinLoadersEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        common::skin::testing::prepareSkinTests();
        common::skin::testing::setTestMonitorDpi(96);
    }
};

[[maybe_unused]] ::testing::Environment* const kLoaders =
    ::testing::AddGlobalTestEnvironment(new CSkinLoadersEnvironment);

}  // namespace
