/*
 * Checks CSkinManager from loading to deleting, on real folders below a temporary directory. A
 * fake host supplies the folder paths and feature bits, and a fake application holds the settings,
 * the error report and the message boxes. A test writes skin folders and sets features and the
 * saved Guid first, because LoadSkins reads them when it runs. It then compares the skin list, the
 * current skin, the Guid setting and the report. Choices that need a user are answered by a lambda
 * passed to SetSelectionDialog.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinManagerException.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/tests/SkinTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

// SetUp has already written one skin, DEF-0001, when a test body starts. Counts therefore include
// it: a test that adds one good folder expects 2.
class SkinManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerImageLoaders();
        // The trailing slash is kept by string(), and the folder strings expected from the manager
        // end in a slash too.
        installed = folder.path() / "skins/default/";
        user = folder.path() / "userskins/";
        fs::create_directories(user);
        // The host looks folders up by a pair of numbers. Here {7, 4} leads to the installed
        // skins, {7, 18} to the user skins and {7, 19} to the template's userskin.info. That last
        // path is only named here; the test that needs the file writes it.
        host.folders[{7, 4}] = installed.string();
        host.folders[{7, 18}] = user.string();
        host.folders[{7, 19}] = (installed / "default/userskintemplate/userskin.info").string();
        writeSkinFolder(installed / "default",
                        minimalSkin("DEF-0001", "Default") + "<vendor name=\"Quilmont\"/>");
    }

    std::string guidSetting() {
        // The default "-" tells a setting that was never written from one that was cleared, which
        // reads as an empty string.
        return textOf(app.GetProfileString(u"Skin", u"Guid", u"-")).toStdString();
    }

    FakeApp app;
    FakeSkinHost host;
    TemporaryFolder folder;
    fs::path installed;
    fs::path user;
};

// Loads the same two folders twice, first without and then with the selection feature, so the
// difference in count comes from the feature bit alone.
TEST_F(SkinManagerTest, InstalledSkinsNeedTheSelectionFeature) {
    writeSkinFolder(installed / "evening", minimalSkin("EVE-0002", "Evening"));
    {
        // The block ends this manager's life before the features change and the second manager is
        // built.
        CSkinManager manager(host);
        manager.LoadSkins();
        EXPECT_EQ(manager.GetSkins()->GetCount(), 1);
        EXPECT_EQ(manager.GetCurrentSkin()->GetGuid().toStdString(), "DEF-0001");
        EXPECT_EQ(guidSetting(), "") << "the first skin is chosen and the choice cleared";
    }
    host.features = {kFeatureSkinSelection};
    // Written in lower case on purpose: the skin's own guid is EVE-0002, so finding it shows that
    // the lookup ignores case.
    app.WriteProfileString(u"Skin", u"Guid", u"eve-0002");
    CSkinManager manager(host);
    manager.LoadSkins();
    EXPECT_EQ(manager.GetSkins()->GetCount(), 2);
    EXPECT_EQ(manager.GetCurrentSkin()->GetGuid().toStdString(), "EVE-0002");
    EXPECT_EQ(manager.GetSkinFolder().toStdString(), (installed / "evening/").string());
    EXPECT_EQ(manager.GetSkinImagesFolder().toStdString(),
              (installed / "evening/images/").string());
    EXPECT_EQ(manager.GetDefaultSkinImagesFolder().toStdString(),
              (installed / "default/images/").string());
    // The saved skin was found, so no dialog was due and nothing waited for startup.
    EXPECT_EQ(host.startupWaits, 0);
    const auto document = manager.LoadSkinXmlDocument();
    ASSERT_TRUE(document);
    EXPECT_STREQ(document->RootElement()->Value(), "skin");
}

TEST_F(SkinManagerTest, DuplicatesAndBrokenFoldersAreSkippedAndLogged) {
    host.features = {kFeatureSkinSelection};
    // Differs from the default skin's DEF-0001 only in case, which is enough to count as a
    // duplicate.
    writeSkinFolder(installed / "again", minimalSkin("def-0001", "Again"));
    // The last argument writes the text as the whole file, so the description ends in the middle
    // of a tag.
    writeSkinFolder(installed / "broken", "<skin><name", true);
    writeSkinFolder(
        installed / "old",
        minimalSkin("OLD-1", "Old", "").replace(minimalSkin("OLD-1", "Old").find("18"), 2, "15"));
    // A user package keeps its skin in a "default" subfolder. This one has only "other", so there
    // is nothing to load from it.
    fs::create_directories(user / "nodefault/other");
    CSkinManager manager(host);
    manager.LoadSkins();
    // Only the default skin remains: the duplicate, the broken and the version 15 folders are
    // passed over without ending the load.
    EXPECT_EQ(manager.GetSkins()->GetCount(), 1);
    const std::string report = app.report.ToString();
    EXPECT_NE(report.find("duplicated skin id found - skin not loaded"), std::string::npos);
    EXPECT_NE(report.find("skinmanager:errorcode"), std::string::npos);
    EXPECT_TRUE(app.messages.empty()) << "no message box for a user folder without default";
}

TEST_F(SkinManagerTest, NoDefaultSkinMeansNoSkins) {
    fs::remove_all(installed / "default");
    CSkinManager manager(host);
    try {
        manager.LoadSkins();
        // Reached only when LoadSkins returns normally. Without it a missing exception would go
        // unnoticed.
        ADD_FAILURE();
    } catch (const CSkinManagerException& failure) {
        EXPECT_EQ(failure.GetCode(), kSkinErrorNoSkins);
    }
    // The report names the missing default skin, while the exception carries the more general code
    // for having no skins at all.
    EXPECT_NE(app.report.ToString().find("DefaultSkinNotInstalled"), std::string::npos);
    EXPECT_FALSE(manager.IsLoaded());
}

TEST_F(SkinManagerTest, AMissingSavedSkinOpensTheDialogAfterTheStartupTask) {
    host.features = {kFeatureSkinSelection};
    writeSkinFolder(installed / "evening", minimalSkin("EVE-0002", "Evening"));
    app.WriteProfileString(u"Skin", u"Guid", u"GONE-1");
    CSkinManager manager(host);
    int shown = 0;
    // Must be set before LoadSkins, since that call itself opens the dialog when the saved guid,
    // here GONE-1, matches no skin.
    manager.SetSelectionDialog(
        [&](CSkinManager&, const SSkinSelectionRequest& request, String& chosen) {
            ++shown;
            EXPECT_FALSE(request.manageable);
            // Checked inside the dialog because the order matters: the wait has to be over before
            // the dialog appears.
            EXPECT_EQ(host.startupWaits, 1);
            chosen = String(u"EVE-0002");
            return true;
        });
    manager.LoadSkins();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(manager.GetCurrentSkin()->GetGuid().toStdString(), "EVE-0002") << "applied at once";
    EXPECT_EQ(guidSetting(), "EVE-0002");
    EXPECT_EQ(host.prepared, std::vector<int>{6});
}

// With a single skin there is nothing to ask, so LoadSkins saves its guid by itself. An explicit
// ShowSkinSelection call still opens the dialog.
TEST_F(SkinManagerTest, OneSkinIsChosenWithoutADialogUnlessForced) {
    host.features = {kFeatureSkinSelection};
    CSkinManager manager(host);
    int shown = 0;
    manager.SetSelectionDialog([&](CSkinManager&, const SSkinSelectionRequest&, String& chosen) {
        ++shown;
        chosen = String(u"DEF-0001");
        return true;
    });
    manager.LoadSkins();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(guidSetting(), "DEF-0001");
    // The dialog is confirmed, yet the result is false, because it reports a changed choice and
    // not a closed dialog.
    EXPECT_FALSE(manager.ShowSkinSelection(true, true, false, false, true, false))
        << "the same skin chosen again changes nothing";
    EXPECT_EQ(shown, 1);
}

TEST_F(SkinManagerTest, ALaterChoiceWaitsForTheNextStart) {
    host.features = {kFeatureSkinSelection};
    writeSkinFolder(installed / "evening", minimalSkin("EVE-0002", "Evening"));
    app.WriteProfileString(u"Skin", u"Guid", u"DEF-0001");
    CSkinManager manager(host);
    // Captured by reference, so the same dialog can confirm the first call and cancel the second.
    bool confirm = true;
    manager.SetSelectionDialog([&](CSkinManager&, const SSkinSelectionRequest&, String& chosen) {
        chosen = String(u"eve-0002");
        return confirm;
    });
    manager.LoadSkins();
    EXPECT_TRUE(manager.ShowSkinSelection(true, true, false, false, true, false));
    // The current skin stays as it was for the running program. Only the selected guid and the
    // setting move on, in the spelling the dialog returned.
    EXPECT_EQ(manager.GetCurrentSkin()->GetGuid().toStdString(), "DEF-0001");
    EXPECT_EQ(manager.GetSkins()->GetSelectedGuid().toStdString(), "eve-0002");
    EXPECT_EQ(guidSetting(), "eve-0002");
    confirm = false;
    EXPECT_FALSE(manager.ShowSkinSelection(true, true, false, false, true, false));
}

TEST_F(SkinManagerTest, DeletingRemovesOnlyAUserSkinsPackageFolder) {
    host.features = {kFeatureSkinSelection, kFeatureColorSkins, kFeatureImageSkins};
    // The skin lies one level below its package folder. The two package names differ only in the
    // last letter, so a removal that matched too loosely would take the neighbour as well.
    writeSkinFolder(user / "userskin_0000abcd/default", minimalSkin("USR-1", "Mine"));
    writeSkinFolder(user / "userskin_0000abce/default", minimalSkin("USR-2", "Other"));
    writeText(installed / "default/userskintemplate/userskin.info",
              "<t><userskin><filelist><file name=\"skin\" location=\"%DEFAULT%\" usage=\"2\"/>"
              "</filelist></userskin></t>");
    app.WriteProfileString(u"Skin", u"Guid", u"DEF-0001");
    CSkinManager manager(host);
    manager.LoadSkins();
    // The default skin plus the two user skins.
    ASSERT_EQ(manager.GetSkins()->GetCount(), 3);
    EXPECT_EQ(manager.GetUserSkinTemplate()->GetFileCount(), 1);
    EXPECT_FALSE(manager.DeleteSkin(String(u"DEF-0001"))) << "current skin";
    EXPECT_EQ(manager.GetSkins()->CanRemove(String(u"DEF-0001")), kSkinActive);
    EXPECT_FALSE(manager.DeleteSkin(String(u"NONE")));
    EXPECT_TRUE(manager.DeleteSkin(String(u"usr-1")));
    EXPECT_FALSE(fs::exists(user / "userskin_0000abcd"));
    EXPECT_TRUE(fs::exists(user / "userskin_0000abce/default/skin.xml"));
    EXPECT_EQ(manager.GetSkins()->GetCount(), 2);
    // The logged guid is the caller's lower case spelling, and -1 is the colour of a skin without
    // a usercolor element.
    EXPECT_NE(app.report.ToString().find("deleting skin: Mine Color: -1guid: usr-1"),
              std::string::npos);
}

TEST_F(SkinManagerTest, RemovalStaysInsideTheUserSkinsFolderAndFailuresKeepTheSkin) {
    const fs::path outside = folder.path() / "elsewhere/pkg";
    writeSkinFolder(outside / "default", minimalSkin("OUT-1", "Outside"));
    // Returns false without touching the disk when the package folder, the parent of the skin's
    // folder, is not below the user skins folder.
    EXPECT_FALSE(deleteSkinPackageFolder(String::fromUTF8Bytes((outside / "default/").string()),
                                         String::fromUTF8Bytes(user.string())));
    EXPECT_TRUE(fs::exists(outside / "default/skin.xml"));
    // The user skins folder itself is never the package.
    writeSkinFolder(user / "default", minimalSkin("X", "X"));
    EXPECT_FALSE(deleteSkinPackageFolder(String::fromUTF8Bytes((user / "default/").string()),
                                         String::fromUTF8Bytes(user.string())));
    EXPECT_TRUE(fs::exists(user / "default/skin.xml"));
    // A ".." in the skin's folder that leads out of the user skins folder.
    EXPECT_FALSE(deleteSkinPackageFolder(
        String::fromUTF8Bytes((user / "../elsewhere/pkg/default/").string()),
        String::fromUTF8Bytes(user.string())));
    EXPECT_TRUE(fs::exists(outside));
    // A package folder that cannot be emptied: the skin stays in the list.
    host.features = {kFeatureSkinSelection, kFeatureColorSkins};
    writeSkinFolder(user / "userskin_locked/default", minimalSkin("LCK-1", "Locked"));
    // Naming an existing skin keeps the dialog out of LoadSkins and makes the default skin
    // current, so the locked skin is not refused merely for being in use.
    app.WriteProfileString(u"Skin", u"Guid", u"DEF-0001");
    CSkinManager manager(host);
    manager.LoadSkins();
    ASSERT_TRUE(manager.GetSkins()->Contains(String(u"LCK-1")));
    // A user skin whose folder lies outside the user skins folder is never deleted: the
    // removal fails and the skin stays listed.
    host.features.insert(kFeatureForeignSkins);
    ASSERT_TRUE(
        manager.LoadSkinFolder(String::fromUTF8Bytes((outside / "default/").string()), true));
    EXPECT_FALSE(manager.DeleteSkin(String(u"OUT-1")));
    EXPECT_TRUE(manager.GetSkins()->Contains(String(u"OUT-1")));
    EXPECT_TRUE(fs::exists(outside / "default/skin.xml"));
    // Without write permission on the folder, its entries cannot be unlinked, so the removal fails
    // part way.
    fs::permissions(user / "userskin_locked/default",
                    fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores permission bits, so this failure cannot be provoked there and the check is
    // skipped.
    const bool root = ::geteuid() == 0;
    if (!root) {
        EXPECT_FALSE(manager.DeleteSkin(String(u"LCK-1")));
        EXPECT_TRUE(manager.GetSkins()->Contains(String(u"LCK-1")));
    }
    // Write permission has to come back before the last deletion, which shows that the skin kept
    // in the list can still be removed later.
    fs::permissions(user / "userskin_locked/default", fs::perms::owner_all);
    EXPECT_TRUE(manager.DeleteSkin(String(u"LCK-1")));
}

TEST_F(SkinManagerTest, AnswersMenuAndColourQuestionsOfTheCurrentSkin) {
    writeSkinFolder(installed / "default",
                    minimalSkin("DEF-0001", "Default") +
                        "<mainmenu><margins><interitem l=\"1\" t=\"2\" r=\"3\" b=\"4\"/></margins>"
                        "</mainmenu><titlebar><colors><maintext><text r=\"255\"/></maintext>"
                        "</colors></titlebar><mainbgimage position=\"40\"/>");
    CSkinManager manager(host);
    manager.LoadSkins();
    // The value 9 occurs nowhere in the skin, so a result of 9 can only be the caller's fallback.
    const SSkinMargins fallback{9, 9, 9, 9};
    EXPECT_EQ(manager.GetMenuMargins(0, kMarginInterItem, fallback), (SSkinMargins{1, 2, 3, 4}));
    EXPECT_EQ(manager.GetMenuMargins(0, kMarginMenuItem, fallback), fallback);
    // Not given in the skin either, but background margins have their own default of 4 and ignore
    // the fallback. The unknown kind 99 gets the same answer.
    EXPECT_EQ(manager.GetMenuMargins(0, kMarginMainBackground, fallback),
              (SSkinMargins{4, 4, 4, 4}));
    EXPECT_EQ(manager.GetMenuMargins(0, 99, fallback), (SSkinMargins{4, 4, 4, 4}));
    EXPECT_EQ(manager.GetMenuIconSize(kMenuLastPage), 24);
    // Red is the lowest byte, so r=255 alone gives 0x0000FF.
    EXPECT_EQ(manager.GetTitleBarColor(0), 0x0000FFu);
    EXPECT_EQ(manager.GetMainBackgroundPosition(), 40);
    EXPECT_TRUE(manager.GetMenuFont(0, 0, 0));
}

}  // namespace
