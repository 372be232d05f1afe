// The content of the main program's task menus: tasks, texts, commands, images and the
// features that let each appear.
#include "kelvad/taskmenu/MainMenus.h"

#include <functional>

#include <gtest/gtest.h>

#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/tests/FakeTaskMenuHost.h"
#include "kelvad/taskmenu/tests/MenuTestSupport.h"

namespace {

using menutest::commands;
using menutest::lines;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so features, disc types and entries set in one
// test do not reach the next. host stands before menus because members are initialised in
// declaration order and menus is constructed from host.
struct MainMenusTest : ::testing::Test {
    CFakeTaskMenuHost host;
    CMainMenus menus{host};
    vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);

    void enable(std::initializer_list<std::uint32_t> features) {
        host.features.insert(features.begin(), features.end());
    }
};

TEST_F(MainMenusTest, SingleTasksCarryTheirTextsImagesAndCommandOnlyUnderTheirFeature) {
    // One row per task. A feature of 0 stands for a task that needs none, so the check for its
    // absence is skipped. The rows from Data Disc on expect an empty icon name and carry just an
    // image.
    struct SCase {
        std::function<int(CMainMenus&, IMenuDescriptor&)> add;
        std::uint32_t feature;
        std::string icon;
        std::string image;
        std::string line;
    };
    const SCase cases[] = {
        {&CMainMenus::AddCoverEditorItem, 3, "menu_covereditor", "covereditor",
         "32822 Covers + Inlays"},
        {&CMainMenus::AddCopyDiscItem, 7, "menu_copy", "copy", "32786 Copy Disc"},
        {&CMainMenus::AddOpenProjectItem, 1, "menu_OpenProject", "burger_menu_openProject",
         "57601 &Open Project..."},
        {&CMainMenus::AddAnalyzeMediumItem, 4, "menu_AnalyzeMedium", "burger_menu_analyzeMedium",
         "32838 Analyze Medium"},
        {&CMainMenus::AddStatisticsItem, 33, "menu_Statistics", "burger_menu_statistics",
         "32840 Statistics"},
        {&CMainMenus::AddFinalizeItem, 31, "menu_finalize", "finalize", "32837 &Finalize Disc"},
        {&CMainMenus::AddDebugReportItem, 19, "menu_expert", "expert", "1040 Debug Report"},
        {&CMainMenus::AddDataDiscImageItem, 0, "", "newdata_image", "32781 Data Disc"},
        {&CMainMenus::AddExpertDataImageItem, 17, "", "expertdata_image",
         "32818 Data Disc using advanced settings"},
        {&CMainMenus::AddAudioCdImageItem, 2, "", "audio_image", "32778 Audio CD"},
        {&CMainMenus::AddVideoTsImageItem, 11, "", "video_ts_image", "32811 Video DVD from Folder"},
        {&CMainMenus::AddBdmvImageItem, 25, "", "bdmv_image",
         "32835 Video Blu-ray Disc from Folder"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each row starts without features and entries. Otherwise the feature of the row before
        // would still be on, and its entry would spoil the count and the single expected line.
        host.features.clear();
        menu->RemoveAllItems();
        if (c.feature != 0) {
            EXPECT_EQ(c.add(menus, *menu), 0);
            EXPECT_EQ(menu->GetItemCount(), 0);
            enable({c.feature});
        }
        EXPECT_EQ(c.add(menus, *menu), 1);
        // An assertion instead of an expectation, because the next statement takes element 0 and
        // an empty menu has none. Icon and image names are not part of the written line, so they
        // are read from the item itself.
        ASSERT_EQ(lines(*menu), Lines{c.line});
        const auto& item = *dynamic_cast<CMenuDescriptor&>(*menu).GetItems().at(0);
        EXPECT_EQ(item.GetIconName().toStdString(), c.icon);
        EXPECT_EQ(item.GetImageName().toStdString(), c.image);
    }
}

TEST_F(MainMenusTest, MusicTasksFollowTheMultiformatAndCarRadioFeatures) {
    struct SCase {
        std::set<std::uint32_t> features;
        Lines lines;
        // The return value, which is not the number of lines: headings and separators are left out
        // of it. Under {2, 18} six lines hold four tasks and the count is 4. Under {2, 18, 82} the
        // two car hifi tasks join the menu and the count stays 4, so a caller cannot take it for
        // the number of tasks either.
        int count;
    };
    const SCase cases[] = {
        {{}, {}, 0},
        {{2, 18},
         {"32778 Create Audio CD", "32842 Create MP3 or WMA Disc", "32794 Copy Music Files to Disc",
          "== ", "--", "32816 Rip Audio CD"},
         4},
        {{2},
         {"32778 Create Audio CD", "32779 Create MP3 Disc", "32810 Create WMA Disc",
          "32794 Copy Music Files to Disc", "== ", "--", "32816 Rip Audio CD"},
         5},
        {{2, 18, 82},
         {"32778 Create Audio CD", "32842 Create MP3 or WMA Disc", "32794 Copy Music Files to Disc",
          "== ", "--", "32852 Create audio media for car hifi", "32853 Create MP3 stick",
          "== ", "--", "32816 Rip Audio CD"},
         4},
    };
    for (const SCase& c : cases) {
        host.features = c.features;
        menu->RemoveAllItems();
        EXPECT_EQ(menus.AddMusicItems(*menu), c.count);
        EXPECT_EQ(lines(*menu), c.lines);
    }
}

TEST_F(MainMenusTest, DataDiscTasksHaveATopLevelAndASubmenuForm) {
    enable({40, 22, 50});
    EXPECT_EQ(menus.AddDataDiscItems(*menu, false), 4);
    EXPECT_EQ(lines(*menu), (Lines{"32781 New Disc", "32844 New Disc + disc spanning",
                                   "32830 New Disc + Autostart", "32782 Update Disc"}));
    // A second menu under the same features shows what the flag alone changes: true adds 32846 and
    // sets Update Disc off with an empty heading and a separator. The result goes from 4 to 5, as
    // those two extra lines are not counted.
    const vanto::P<IMenuDescriptor> sub = makeMenuDescriptor(taskmenu::kStyleMain);
    EXPECT_EQ(menus.AddDataDiscItems(*sub, true), 5);
    EXPECT_EQ(lines(*sub), (Lines{"32781 New Disc", "32844 New Disc + disc spanning",
                                  "32830 New Disc + Autostart", "32846 New Encrypted Disc",
                                  "== ", "--", "32782 Update Disc"}));
}

TEST_F(MainMenusTest, MovieTasksNameTheAuthoringMediaAndSayDisabledWithoutAudio) {
    enable({11, 23, 24, 25});
    EXPECT_EQ(menus.AddMovieItems(*menu), 7);
    EXPECT_EQ(lines(*menu),
              (Lines{"32832 Create Movie/Slideshow DVD", "32833 Create Movie/Slideshow Blu-ray",
                     "== ", "--", "32811 Video DVD from Folder",
                     "32835 Video Blu-ray Disc from Folder", "== ", "--", "32788 Video CD (VCD)",
                     "32789 Super Video CD (SVCD)", "32793 Copy Movie Files to Disc"}));
    // Without an audio device every task only tells that the module is disabled.
    host.audioDevice = false;
    // enable keeps the four features set above, so 45 comes on top of them. Seven tasks become
    // six, and their usual commands all give way to 32836.
    enable({45});
    menu->RemoveAllItems();
    EXPECT_EQ(menus.AddMovieItems(*menu), 6);
    EXPECT_EQ(commands(*menu), std::vector<int>(6, 32836));
}

TEST_F(MainMenusTest, AuthoringTextsFollowTheTwoAuthoringFeatures) {
    struct SCase {
        std::set<std::uint32_t> features;
        std::string dvd;
        std::string bluRay;
    };
    const SCase cases[] = {
        {{23, 24}, "Create Movie/Slideshow DVD", "Create Movie/Slideshow Blu-ray"},
        {{23}, "Create Movie DVD", "Create Movie Blu-ray"},
        {{24}, "Create Slideshow DVD", "Create Slideshow Blu-ray"},
    };
    // Argument 0 asks for the DVD text and 1 for the Blu-ray text. Feature 23 contributes Movie
    // and 24 Slideshow, joined by a slash when both are on.
    for (const SCase& c : cases) {
        host.features = c.features;
        EXPECT_EQ(menus.GetAuthoringItemText(0).toStdString(), c.dvd);
        EXPECT_EQ(menus.GetAuthoringItemText(1).toStdString(), c.bluRay);
    }
    // The image page's authoring tasks need movie authoring itself.
    host.features = {24};
    EXPECT_EQ(menus.AddAuthoringImageItem(*menu, 0), 0);
    host.features = {23};
    EXPECT_EQ(menus.AddAuthoringImageItem(*menu, 1), 1);
    EXPECT_EQ(lines(*menu), Lines{"32833 Create Movie Blu-ray"});
}

TEST_F(MainMenusTest, ImageBackupAndExpertTasks) {
    enable({8, 10, 13, 30, 15, 16, 17});
    EXPECT_EQ(menus.AddDiscImageItems(*menu), 4);
    EXPECT_EQ(lines(*menu),
              (Lines{"32784 Burn Image", "32785 Create Image", "32800 Create Image from Files",
                     "== ", "--", "32839 Browse Image"}));
    menu->RemoveAllItems();
    EXPECT_EQ(menus.AddBackupItems(*menu), 3);
    EXPECT_EQ(lines(*menu), (Lines{"32814 Backup Files", "32815 Restore Files", "== ", "--",
                                   "32845 Backup External Devices"}));
    menu->RemoveAllItems();
    EXPECT_EQ(menus.AddExpertItems(*menu, true), 2);
    EXPECT_EQ(lines(*menu),
              (Lines{"== ", "--",
                     "32820 Create a Modified Copy of an existing Disc | Also works with bootable "
                     "Discs...",
                     "32818 Create a Data Disc using advanced settings | Change File system "
                     "settings and Boot options"}));
    host.features = {};
    menu->RemoveAllItems();
    // Without features the expert builder must not add its leading line either. The menu is not
    // emptied before the backup call, so a stray heading or separator would show in the one-line
    // comparison below. Restore Files remains because it needs no feature.
    EXPECT_EQ(menus.AddExpertItems(*menu, true), 0);
    EXPECT_EQ(menus.AddBackupItems(*menu), 1);
    EXPECT_EQ(lines(*menu), Lines{"32815 Restore Files"});
}

TEST_F(MainMenusTest, TheEraseTaskNamesAtMostTwoEraseableDiscTypes) {
    struct SCase {
        std::set<std::int32_t> eraseable;
        std::string names;
    };
    // Disc types 2 CD-RW, 4 DVD-RAM, 7 and 10 DVD-RW, 8 DVD+RW, 16 BD-RE.
    const SCase cases[] = {
        {{}, "CD-RW, DVD-RW"},
        {{8}, "DVD+RW, DVD-RW"},
        {{2, 7, 10}, "CD-RW, DVD-RW"},
        {{2, 4, 7, 16}, "BD-RE, CD-RW, ..."},
    };
    for (const SCase& c : cases) {
        host.discTypes = {0, 1, 2, 4, 7, 8, 10, 16};
        host.eraseable = c.eraseable;
        // Names are counted, not types: 2, 7 and 10 give two names, as 7 and 10 are both DVD-RW,
        // and no dots follow. Types 2, 4, 7 and 16 give four names, of which the first two in
        // alphabetical order are kept and dots stand for the rest. With nothing eraseable the text
        // falls back to CD-RW, DVD-RW.
        EXPECT_EQ(menus.GetEraseMediumTypes().toStdString(), c.names);
    }
    // The loop changed the disc types but no features, so the task is still refused although
    // eraseable types are present.
    EXPECT_EQ(menus.AddEraseItem(*menu), 0);
    enable({12});
    EXPECT_EQ(menus.AddEraseItem(*menu), 1);
    EXPECT_EQ(lines(*menu), Lines{"32790 Erase rewritable Disc"});
}

}  // namespace
