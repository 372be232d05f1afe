/*
 * Checks that the helper functions of kelvad/util reach the running application through
 * getUtilHost(), and that this host is null again once the application is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/util/FormatHelpers.h"
#include "kelvad/util/ThemePage.h"
#include "kelvad/util/UtilHost.h"

namespace {

TEST(UtilHostBridge, TheHelpersReachTheApplicationWhileItLives) {
    {
        const ShellTestAppPtr app =
            makeShellTestApp(std::string(::testing::TempDir()) + "kelvad-utilhost");
        ASSERT_NE(getUtilHost(), nullptr);
        const char* const oldAll = std::getenv("LC_ALL");
        // Copied, because the setenv below may invalidate the pointer getenv returned; oldAll
        // itself is afterwards tested for null and not read.
        const std::string saved = oldAll ? oldAll : "";
        ::setenv("LC_ALL", "C", 1);
        EXPECT_EQ(formatNumber(1234567), app->FormatNumber(1234567).toStdU16String());
        if (oldAll) {
            ::setenv("LC_ALL", saved.c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
        EXPECT_EQ(getUtilHost()->IsFeatureEnabled(kFeatureThemeDownloadPage),
                  app->IsFeatureEnabled(kFeatureThemeDownloadPage));
        // A fresh installation names no theme server: the page has no address.
        EXPECT_TRUE(themesPageUri()->isEmpty());
        EXPECT_FALSE(getUtilHost()->GetControlSkinColour(2)) << "no control skin in this build";
    }
    // The inner block has ended here, so app's reference is released before the host is checked.
    EXPECT_EQ(getUtilHost(), nullptr);
}

}  // namespace
