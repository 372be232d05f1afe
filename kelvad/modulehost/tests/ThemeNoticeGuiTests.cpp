// The service menu's theme notices answered by the real module hosts: the authoring host's
// menu and movie theme downloads (32849, 32850) and the cover editor's (32851); a download that
// installed a theme starts the module's task, one that did not changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "authed/testmodule/TestModule.h"
#include "ced/testmodule/TestCoverEditor.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/modulehost/ModuleHosts.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace {

// This build's features with the two authoring features (off in the program).
CFeatureSet themeNoticeFeatures() {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17,
                       18, 20, 21, 22, 23, 24, 25, 30, 39, 40, 41, 42, 45, 47, 49, 50,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 84};
}

struct SThemeNotice {
    int command;
    // Whose download answers: the authoring module's or the cover editor's.
    bool cover;
    std::int32_t type;
    const char16_t* key;
    std::int32_t info;
};

class ThemeNoticeGui : public ::testing::TestWithParam<SThemeNotice>,
                       public insertpagestest::CInsertWindow {
protected:
    ThemeNoticeGui() : CInsertWindow(themeNoticeFeatures()) {
        authoring = authed::testmodule::installTestModule();
        cover = ced::testmodule::installTestCoverEditor();
        InstallPageCallbacks(app->GetPageFactories());
        InstallModuleHosts(*app);
    }
    ~ThemeNoticeGui() override {
        authed::setModule(nullptr);
        ced::setEmbeddedCoverEditorFactory({});
    }
    void Installs(bool yes) {
        if (GetParam().cover) {
            cover->themeInstalled = yes;
        } else {
            authoring->themesInstalled = yes;
        }
    }

    std::shared_ptr<authed::testmodule::CTestModule> authoring;
    std::shared_ptr<ced::testmodule::STestCoverModule> cover;
};

TEST_P(ThemeNoticeGui, ItsModulesThemeDownloadRunsAndATaskStartsOnlyWhenAThemeCame) {
    const SThemeNotice& row = GetParam();
    Installs(false);
    EXPECT_TRUE(app->OnToolsCommand(row.command));
    EXPECT_EQ(app->GetPendingRequest().type, -1);
    Installs(true);
    EXPECT_TRUE(app->OnToolsCommand(row.command));
    EXPECT_EQ(app->GetPendingRequest().type, row.type);
    EXPECT_EQ(app->GetPendingRequest().featureKey, row.key);
    EXPECT_EQ(app->GetPendingRequest().info, row.info);
    EXPECT_EQ(cover->themeDownloads, row.cover ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, ThemeNoticeGui,
    ::testing::Values(SThemeNotice{kCmdMovieSlideshow, false, kAuthoringProjectType,
                                   u"tw.mainmenu.movies.movieslideshow", 3},
                      SThemeNotice{kCmdMovieSlideshowSecond, false, kAuthoringProjectType,
                                   u"tw.mainmenu.movies.movieslideshow", 3},
                      SThemeNotice{kCmdCoverEditorModule, true, kCoverProjectType,
                                   u"tw.mainmenu.covereditor", 0}));

}  // namespace
