// The groups, the service entries with their update notices and internet-service entries, the
// help entries and the burger menu.
#include <functional>

#include <gtest/gtest.h>

#include "kelvad/taskmenu/MainMenus.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/tests/FakeTaskMenuHost.h"
#include "kelvad/taskmenu/tests/MenuTestSupport.h"

namespace {

using menutest::commands;
using menutest::fakeServices;
using menutest::lines;
using Lines = std::vector<std::string>;

struct ServiceMenuTest : ::testing::Test {
    // The fake services are one static record that outlives the fixture. It is emptied before the
    // test, so that nothing left by another test is read, and again after it, so that nothing is
    // left for the next.
    ServiceMenuTest() { fakeServices() = {}; }
    ~ServiceMenuTest() override { fakeServices() = {}; }

    CFakeTaskMenuHost host;
    CMainMenus menus{host};
    vanto::P<IMenuDescriptor> menu = makeMenuDescriptor(taskmenu::kStyleMain);
};

TEST_F(ServiceMenuTest, GroupsAddTheirSharedSubmenuOrTheirTasksUnderTheirFeatures) {
    using Builder = int (CMainMenus::*)(IMenuDescriptor&, bool);
    struct SCase {
        Builder add;
        std::set<std::uint32_t> features;
        std::string entry;
        const vanto::P<IMenuDescriptor>& (CMainMenus::*submenu)() const;
        std::string firstInline;
    };
    const SCase cases[] = {
        {&CMainMenus::AddDataDiscGroup,
         {5},
         "> Burn Data",
         &CMainMenus::GetDataDiscSubmenu,
         "32781 New Disc"},
        {&CMainMenus::AddMusicGroup,
         {2},
         "> Audio + Music",
         &CMainMenus::GetMusicSubmenu,
         "32778 Create Audio CD"},
        // Without authoring tasks above them, the disc tasks come first, without a line.
        {&CMainMenus::AddMovieGroup,
         {11},
         "> Movie",
         &CMainMenus::GetMovieSubmenu,
         "32811 Video DVD from Folder"},
        {&CMainMenus::AddMovieGroup,
         {11, 24},
         "> Movie + Slideshow",
         &CMainMenus::GetMovieSubmenu,
         "32832 Create Slideshow DVD"},
        {&CMainMenus::AddDiscImageGroup,
         {8},
         "> Disc Image",
         &CMainMenus::GetDiscImageSubmenu,
         "32784 Burn Image"},
        {&CMainMenus::AddBackupGroup,
         {},
         "> Backups",
         &CMainMenus::GetBackupsSubmenu,
         "32815 Restore Files"},
        {&CMainMenus::AddExpertGroup,
         {31},
         "> Advanced Functions",
         &CMainMenus::GetExpertSubmenu,
         "== "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entry);
        host.features.clear();
        menu->RemoveAllItems();
        // The backup group lists no features because Restore Files needs none, so there is no
        // state to check in which that group is absent.
        if (!c.features.empty()) {
            EXPECT_EQ((menus.*c.add)(*menu, true), 0);
            EXPECT_EQ(menu->GetItemCount(), 0);
        }
        host.features = c.features;
        EXPECT_EQ((menus.*c.add)(*menu, true), 1);
        ASSERT_EQ(lines(*menu), Lines{c.entry});
        // The entry must hold the very submenu object that the getter returns, not one made for
        // this menu. Whatever is filled into that submenu later shows up wherever the entry was
        // added.
        EXPECT_EQ(dynamic_cast<CMenuDescriptor&>(*menu).GetItems().at(0)->GetSubmenu(),
                  (menus.*c.submenu)());
        menu->RemoveAllItems();
        // Unfolded, the tasks go straight into the menu, yet the result is still 1: it says that
        // the group was added, not how many tasks it has. Under feature 2 alone AddMusicItems
        // itself returns 5.
        EXPECT_EQ((menus.*c.add)(*menu, false), 1);
        ASSERT_FALSE(lines(*menu).empty());
        EXPECT_EQ(lines(*menu).at(0), c.firstInline);
    }
    // The service group counts as added even when its feature is off.
    EXPECT_EQ(menus.AddServiceGroup(*menu, true), 1);
}

TEST_F(ServiceMenuTest, TheMainWindowSharesItsFilledSubmenus) {
    host.features = {2, 5, 8, 10, 11, 12, 17, 31, 4, 33, 52};
    // Features are read while the submenus are filled, so the set has to be complete before this
    // call.
    menus.FillMainMenus();
    EXPECT_EQ(commands(*menus.GetMusicSubmenu()),
              (std::vector<int>{32778, 32779, 32810, 32794, 32816}));
    // Inside the submenu the tasks start without a leading line, whereas the inline form of this
    // group in the test above begins with an empty heading.
    EXPECT_EQ(lines(*menus.GetExpertSubmenu()),
              (Lines{"32820 Create a Modified Copy of an existing Disc | Also works with "
                     "bootable Discs...",
                     "32818 Create a Data Disc using advanced settings | Change File system "
                     "settings and Boot options",
                     "== ", "--", "32790 Erase rewritable Disc", "32837 &Finalize Disc",
                     "== ", "--", "32838 Analyze Medium", "32840 Statistics"}));
    EXPECT_EQ(lines(*menus.GetDataDiscSubmenu()).back(), "32782 Update Disc");
    EXPECT_EQ(commands(*menus.GetServiceSubmenu()), std::vector<int>{1035});
}

TEST_F(ServiceMenuTest, ARaisedFlagGivesItsNoticeOnceAndIsCleared) {
    host.features = {52, 57, 76, 23};
    host.settings[{"Skin", "hasDownloadableSkinUpdate"}] = 1;
    host.settings[{"Theme", "hasThemeUpdateCedtheme"}] = 1;
    host.settings[{"Theme", "hasThemeUpdateMedtheme"}] = 1;
    menus.FillMainMenus();
    EXPECT_EQ(lines(*menus.GetServiceSubmenu()),
              (Lines{"32847 New skin files available",
                     "32850 New movie and slideshow editor theme files available",
                     "32851 New cover editor theme files available", "== ", "--",
                     "1035 &Troubleshooting"}));
    // The burger menu's service submenu is filled after it and finds the flags cleared.
    EXPECT_EQ(commands(*menus.GetBurgerServiceSubmenu()), std::vector<int>{1035});
    for (const char* value :
         {"hasDownloadableSkinUpdate", "hasThemeUpdateCedtheme", "hasThemeUpdateMedtheme"}) {
        // The section is worked out from the value name so that it matches the pairs raised above:
        // the name with Skin in it lies under Skin, the two theme flags under Theme.
        const std::string section =
            std::string(value).find("Skin") != std::string::npos ? "Skin" : "Theme";
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        EXPECT_EQ((host.settings[{section, value}]), 0) << value;
    }
    EXPECT_EQ(menus.GetServiceSubmenu()->CountNoticeItems(), 3);
    // Notices inside a submenu count for the menu that holds it.
    EXPECT_EQ(menus.GetBurgerMenu()->CountNoticeItems(), 0);
    // The group entry brings in the service submenu filled above, so its three notices count
    // although this menu itself holds one entry.
    menus.AddServiceGroup(*menu, true);
    EXPECT_EQ(menu->CountNoticeItems(), 3);
    EXPECT_FALSE(menus.HasSkinOrThemeUpdate(vanto::String(u"unknown")));
}

TEST_F(ServiceMenuTest, WithoutTheServiceFeatureThereAreNoServiceEntries) {
    host.settings[{"Skin", "hasDownloadableSkinUpdate"}] = 1;
    host.features = {57};
    EXPECT_EQ(menus.AddServiceMenuItems(*menu), 0);
    EXPECT_EQ(menu->GetItemCount(), 0);
    EXPECT_EQ(menus.AddServiceGroup(*menu, true), 1);
    EXPECT_EQ(menu->GetItemCount(), 0);
    // The flag is still raised, since no notice was added for it. Clearing it here would lose the
    // notice for a later menu that does have the service feature.
    EXPECT_EQ((host.settings[{"Skin", "hasDownloadableSkinUpdate"}]), 1);
}

TEST_F(ServiceMenuTest, ServerEntriesAndInAppMessagesComeFromTheBinding) {
    const vanto::P<zub_manager2::CZubInetManager> binding = menutest::makeFakeBinding();
    // The host gets a plain pointer, so the local binding has to stay alive for as long as menus
    // are built from it.
    host.internet = binding.get();
    host.features = {52};
    // The command is 50000 plus the menu id, so the text for 22 is added as 50022.
    fakeServices().serverTexts = {{22, u"Marketplace"},
                                  {11, u"Check for updates"},
                                  {17, u"Report a problem"},
                                  {1, u"Channel settings"}};
    // No text for 21: that entry is left out.
    fakeServices().channels = {u"-upgrades-", u"-cross-"};
    // Type, text and name. The name becomes the description, and the command is 60000 plus the
    // position in this list, not among the shown ones: the fourth message gets 60003 although it
    // is the second one shown. The type 2 message is missing from the menu because -updates- is
    // not among the channels yet, and the third because its text is empty.
    fakeServices().messages = {{4, u"Upgrade now", u"Pro edition"},
                               {2, u"Update", u"Version 19"},
                               {32, u"", u"empty offer"},
                               {32, u"Also try", u"Our editor"}};
    EXPECT_EQ(menus.AddServiceMenuItems(*menu), 7);
    EXPECT_EQ(lines(*menu),
              (Lines{"50022 Marketplace", "== ", "--", "60000 Upgrade now | Pro edition",
                     "60003 Also try | Our editor", "50011 Check for updates", "== ", "--",
                     "50017 Report a problem", "1035 &Troubleshooting", "50001 Channel settings"}));
    EXPECT_EQ(menu->CountNoticeItems(), 2);

    // An update message on an enabled channel keeps the server's update entry out, also when
    // the message itself has no text to show.
    fakeServices().channels.insert(u"-updates-");
    fakeServices().messages = {{2, u"", u"Version 19"}};
    menu->RemoveAllItems();
    menus.AddServiceMenuItems(*menu);
    // 50011 is gone although its server text is still set, and the message with the empty text
    // adds no command in its place.
    EXPECT_EQ(commands(*menu), (std::vector<int>{50022, 50017, 1035, 50001}));
}

TEST_F(ServiceMenuTest, AFailingMessageStoreIsReportedAndTheMenuGoesOn) {
    const vanto::P<zub_manager2::CZubInetManager> binding = menutest::makeFakeBinding();
    host.internet = binding.get();
    host.features = {52};
    fakeServices().throwOnMessages = true;
    menus.AddServiceMenuItems(*menu);
    EXPECT_EQ(commands(*menu), std::vector<int>{1035});
    // Nothing stands above the one entry: no line either.
    EXPECT_EQ(lines(*menu), Lines{"1035 &Troubleshooting"});
    // The exception's own text does not appear: the report holds just this fixed sentence, once,
    // and the entry that follows the messages is still added.
    EXPECT_EQ(host.reported, std::vector<std::string>{
                                 "an unknown exception occurred in CMainDlg::AddServiceMenuItems"});
}

TEST_F(ServiceMenuTest, HelpEntriesAndTheBurgerMenu) {
    EXPECT_EQ(menus.AddHelpItems(*menu, true), 3);
    EXPECT_EQ(lines(*menu),
              (Lines{"1012 &Contents", "== ", "--", "1035 &Troubleshooting", "1024 &About..."}));
    host.helpContents = false;
    menu->RemoveAllItems();
    EXPECT_EQ(menus.AddHelpItems(*menu, true), 2);

    // helpContents is still off from above, so no Contents entry appears under HELP in either of
    // the two fills.
    host.features = {1, 4, 33, 56, 52};
    menus.FillBurgerMenu();
    EXPECT_EQ(lines(*menus.GetBurgerMenu()),
              (Lines{"== PROJECT", "57601 &Open Project...", "57603 &Save Project",
                     "57604 Save Project &as...", "== SETTINGS", "32828 &Appearance...",
                     "40000 Languages...", "== TOOLS", "32838 Analyze Medium", "32840 Statistics",
                     "> Service", "== HELP", "1035 &Troubleshooting", "1024 &About..."}));
    EXPECT_EQ(menus.GetBurgerMenu()->GetStyle(), taskmenu::kStyleBurger);
    host.features = {};
    // The second fill replaces the first. The PROJECT heading goes together with its tasks, while
    // SETTINGS, TOOLS and HELP still have entries and stay. The Service entry stays even without
    // feature 52.
    menus.FillBurgerMenu();
    EXPECT_EQ(lines(*menus.GetBurgerMenu()),
              (Lines{"== SETTINGS", "40000 Languages...", "== TOOLS", "> Service", "== HELP",
                     "1035 &Troubleshooting", "1024 &About..."}));
}

}  // namespace
