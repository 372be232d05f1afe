/*
 * Runs handleNotificationStart on a table of start requests with a shower that records the files
 * it is given. A request with 0 and 36 whose file name begins with twnotify_ is shown if the
 * feature is on, and the answer false keeps the GUI from starting. The other rows answer true and
 * show nothing, including one where only a folder has the prefix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/app/NotificationMode.h"

namespace {

TEST(NotificationModeTest, OnlyAPrefixedFileWithTheFeatureOnEndsTheStart) {
    struct SCase {
        SNotificationRequest request;
        bool featureOn;
        bool startsGui;
    } const cases[] = {
        {{0, 36, "/run/user/1000/tarnwell/twnotify_0A1B2C3D_TmpMsg"}, true, false},
        // The build's feature set has notifications off: the normal GUI starts.
        {{0, 36, "/run/user/1000/tarnwell/twnotify_0A1B2C3D_TmpMsg"}, false, true},
        {{0, 36, "/tmp/notes.txt"}, true, true},
        {{0, 36, "/tmp/twnotify_dir/message"}, true, true},
        {{0, 36, ""}, true, true},
        {{1, 36, "/tmp/twnotify_1"}, true, true},
        {{0, 11, "/tmp/twnotify_1"}, true, true},
        {{0, 36, "twnotify_relative"}, true, false},
    };
    for (const SCase& c : cases) {
        // Fresh for each row, so the comparison below proves exactly one call with the path
        // unchanged.
        std::vector<std::string> shown;
        const NotificationShower shower = [&](const SNotificationApp& app,
                                              const std::string& file) {
            EXPECT_EQ(app.shortcutName, "Quilmont Tarnwell Suite 2017");
            shown.push_back(file);
        };
        const SNotificationApp app{"/opt/tarnwell/bin/tarnwellapp", "Quilmont Tarnwell Suite 2017",
                                   "Quilmont.Tech.Tarnwellsuite.2017"};
        EXPECT_EQ(handleNotificationStart(c.request, c.featureOn, app, shower), c.startsGui)
            << c.request.path << " feature " << c.featureOn;
        if (c.startsGui) {
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{c.request.path});
        }
    }
}

// With an empty shower the message cannot be shown, but the start must not turn into a normal GUI
// start.
TEST(NotificationModeTest, WithoutAShowerANotificationStartStillEnds) {
    EXPECT_FALSE(handleNotificationStart({0, 36, "/tmp/twnotify_00000001_TmpMsg"}, true,
                                         SNotificationApp{}, NotificationShower{}));
}

}  // namespace
