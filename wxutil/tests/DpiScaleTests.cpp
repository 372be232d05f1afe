/*
 * Checks the scaling of lengths by monitor DPI against a made-up pair of monitors, which is put
 * into the global system information for the length of the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/win32/SystemInformation.h"
#include "wxutil/DpiScale.h"

namespace {

// Two monitors: the left one at 96 DPI, the one that holds the screen origin at 144.
class CTwoMonitors : public vanto::CObject, public vanto::win32::IDisplaySource {
public:
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override {
        // The 96 DPI monitor comes first, so taking simply the first record would leave 10 at 10
        // instead of 15.
        monitors = {{-1920, 0, 1920, 1080, 32, 96}, {0, 0, 2560, 1440, 32, 144}};
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = 0;
        y = 0;
        width = 2560;
        height = 1440;
    }
    void showInformation(std::uint64_t, const vanto::String&, const vanto::String&) override {}
};

TEST(DpiScale, ScalesByTheDpiOfTheMonitorAtTheOrigin) {
    auto* information =
        vanto::strictCast<vanto::win32::CSystemInformation>(vanto::getSystemInformation());
    information->setDisplaySource(vanto::newObject<CTwoMonitors>());
    struct Case {
        std::int32_t length;
        std::int32_t scaled;
    };
    // 144 / 96 = 1.5, truncated toward zero; the product is taken in 64 bits.
    const Case cases[] = {{0, 0}, {10, 15}, {7, 10}, {-7, -10}, {1 << 28, 402653184}};
    for (const Case& c : cases) {
        EXPECT_EQ(wxutil::dpiScale(c.length), c.scaled) << c.length;
    }
    // The information object is global, so the made-up monitors would otherwise stay for later
    // tests.
    information->setDisplaySource(nullptr);
}

}  // namespace
