/*
 * Runs user skins through their whole life with a real CSkinManager: created from a colour or a
 * picture, exported, deleted and imported again. The fixture points FakeSkinHost at the shipped
 * skins for reading and at a temporary folder for writing, then loads the skins, and the tests
 * share that state. Results are judged by outside programs as well as by the manager, so xmllint,
 * pngcheck, unzip and Python must be installed. The other tests cover a host without picture skins
 * and choices that must create nothing.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "kelvad/controls/HueTint.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/tests/SkinTestSupport.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

class UserSkinTest : public ::testing::Test {
protected:
    // The order counts: image loaders come before any picture is written or read, and the host's
    // folders, its features and the chosen Guid are set before LoadSkins. A failed assertion in
    // here keeps the test body from running.
    void SetUp() override {
        registerImageLoaders();
        const fs::path skins = fs::path(TW_RESOURCE_DIR) / "skins/";
        user = folder.path() / "userskins/";
        fs::create_directories(user);
        host.folders[{7, 4}] = (skins / "default/").string();
        host.folders[{7, 18}] = user.string();
        // This entry names a file, the template's list, where the others name folders.
        host.folders[{7, 19}] = (skins / "default/default/userskintemplate/userskin.info").string();
        host.folders[{15, 4}] = skins.string();
        host.features = {kFeatureSkinSelection, kFeatureColorSkins, kFeatureImageSkins,
                         kFeatureForeignSkins, kFeatureSkinExport};
        app.WriteProfileString(u"Skin", u"Guid", u"42c94f7a-5d93-48b2-a884-adb435dee490");
        manager = std::make_unique<CSkinManager>(host);
        // Colours are packed with red in the lowest byte, so 0x00302010 is taken apart as 0x10,
        // 0x20, 0x30, tinted, and packed again in the same order.
        manager->SetHueTint(tintImageHue, [](std::uint32_t colour, int hue) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            tintColorHue(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                         static_cast<int>((colour >> 16) & 0xFF), hue, r, g, b);
            return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16;
        });
        manager->LoadSkins();
        writePng(folder.path() / "holiday.png", 64, 40, 30, 160, 90);
        background =
            loadSkinImage(String::fromUTF8Bytes((folder.path() / "holiday.png").string()), false);
        ASSERT_TRUE(background);
    }

    // Goes from a skin's folder to the package around it. For a path such as x/default/ the first
    // parent_path only drops the closing slash and the second reaches x. The guid must belong to a
    // listed skin, as the result of FindByGuid is used directly.
    fs::path packageOf(const String& guid) {
        return fs::path(manager->GetSkins()->FindByGuid(guid)->GetSkinFolder().toStdString())
            .parent_path()
            .parent_path();
    }

    FakeApp app;
    FakeSkinHost host;
    TemporaryFolder folder;
    fs::path user;
    // Declared after host so that it is destroyed before the host it was built with.
    std::unique_ptr<CSkinManager> manager;
    vanto::P<vanto::gui::IImage> background;
};

TEST_F(UserSkinTest, ColourAndImageSkinsSurviveExportDeleteAndImport) {
    // A colour skin: index 1, no picture, background position 30 and the main page logo switched
    // off.
    auto colour =
        vanto::newObject<CUserSkinInfo>(manager->GetUserSkinTemplate(), String(u"Dusk Ünïcode"),
                                        String(), 1, nullptr, 30, true, false);
    const String colourGuid = manager->CreateUserSkin(*colour);
    ASSERT_FALSE(colourGuid.isEmpty()) << app.report.ToString();
    // A picture skin: colour index 0, with both the path and the loaded picture given.
    auto picture = vanto::newObject<CUserSkinInfo>(
        manager->GetUserSkinTemplate(), String(u"Holiday"),
        String::fromUTF8Bytes((folder.path() / "holiday.png").string()), 0, background, 50, true,
        true);
    const String imageGuid = manager->CreateUserSkin(*picture);
    ASSERT_FALSE(imageGuid.isEmpty()) << app.report.ToString();
    EXPECT_NE(colourGuid.toStdString(), imageGuid.toStdString());
    // One wait window for each skin created.
    EXPECT_EQ(host.waitTexts.size(), 2u);
    // Creating a skin also chooses it, so the profile now names the later one.
    EXPECT_EQ(textOf(app.GetProfileString(u"Skin", u"Guid", u"")).toStdString(),
              imageGuid.toStdString());

    // The written descriptions: well-formed, read by Python's ElementTree, version 18.
    for (const String& guid : {colourGuid, imageGuid}) {
        const vanto::P<CSkinInfo> skin = manager->GetSkins()->FindByGuid(guid);
        const auto lint =
            vanto::testing::runProgram({"xmllint", "--noout", skin->GetSkinXmlPath()});
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
        // A failed assert or a missing element ends the script with an error, so the exit code
        // alone proves that each element is there. The print puts vendor and version side by side,
        // which is why the check looks for " User 18 ".
        const auto tree =
            runPythonWith(TW_SYSTEM_PYTHON,
                          "import sys, xml.etree.ElementTree as E\n"
                          "r = E.parse(sys.argv[1]).getroot()\n"
                          "assert r.find('userskin') is None\n"
                          "print(r.find('name').get('text'), r.find('vendor').get('name'),"
                          " r.find('version').get('value'), r.find('usercolor').get('value'),"
                          " r.find('mainpagelogo').get('display'), r.find('guid').get('value'))\n",
                          {skin->GetSkinXmlPath()});
        ASSERT_EQ(tree.exitCode, 0) << tree.output;
        EXPECT_NE(tree.output.find(" User 18 "), std::string::npos) << tree.output;
        EXPECT_NE(tree.output.find(guid.toStdString()), std::string::npos);
        EXPECT_EQ(skin->GetKind(), kSkinUserOrForeign);
    }
    const vanto::P<CSkinInfo> dusk = manager->GetSkins()->FindByGuid(colourGuid);
    EXPECT_EQ(dusk->GetDisplayName().toStdString(), "Dusk Ünïcode");
    EXPECT_EQ(dusk->GetUserColor(), 1);
    EXPECT_FALSE(dusk->IsMainPageLogoShown());
    EXPECT_EQ(dusk->GetMainBackgroundPosition(), 30);
    // Colour index 1: the level meter at hue 10 (red, a little green), the pictures at hue 0.
    const std::uint32_t meter = dusk->GetAnalyzerColor(0);
    // At hue 10 red is strongest and green is slightly above blue, so the three bytes must fall
    // from lowest to highest.
    EXPECT_GT(meter & 0xFF, (meter >> 8) & 0xFF);
    EXPECT_GT((meter >> 8) & 0xFF, (meter >> 16) & 0xFF);
    const vanto::P<vanto::gui::IImage> tinted =
        loadSkinImage(dusk->GetImagesFolder() + String(u"skin_selected"), false);
    ASSERT_TRUE(tinted);
    // Read straight through wxImage, because single pixels are needed here.
    const wxImage mark(
        wxString::FromUTF8(dusk->GetImagesFolder().toStdString() + "skin_selected.png"));
    ASSERT_TRUE(mark.IsOk());
    EXPECT_GT(mark.GetRed(12, 5), mark.GetBlue(12, 5)) << "the blue accent turned red";
    const vanto::P<CSkinInfo> holiday = manager->GetSkins()->FindByGuid(imageGuid);
    // The width of 64 is that of holiday.png.
    EXPECT_EQ(holiday->GetThumbnail()->getSize().width, 64) << "the user's picture";
    EXPECT_TRUE(
        fs::exists(fs::path(holiday->GetImagesFolder().toStdString()) / "selectproject_top.png"));
    const auto png = vanto::testing::runProgram(
        {"pngcheck", "-q", holiday->GetImagesFolder().toStdString() + "thumbnail.png"});
    EXPECT_EQ(png.exitCode, 0) << png.output;

    for (const String& guid : {colourGuid, imageGuid}) {
        SCOPED_TRACE(guid.toStdString());
        const fs::path package = packageOf(guid);
        // Taken before the export, as the package is deleted further down and only this copy is
        // left to compare with.
        const auto before = filesBelow(package);
        const fs::path target = folder.path() / (guid.toStdString() + ".twskin");
        ASSERT_TRUE(manager->ExportSkin(guid, String::fromUTF8Bytes(target.string())));
        EXPECT_EQ(vanto::testing::runProgram({"unzip", "-t", target.string()}).exitCode, 0);
        EXPECT_EQ(
            vanto::testing::runProgram({TW_SYSTEM_PYTHON, "-m", "zipfile", "-t", target.string()})
                .exitCode,
            0);
        // The chosen skin cannot go; choose the default one again first.
        manager->GetSkins()->Select(String(u"42c94f7a-5d93-48b2-a884-adb435dee490"));
        ASSERT_TRUE(manager->DeleteSkin(guid));
        EXPECT_FALSE(fs::exists(package));
        String back;
        // The import must bring back the same guid, otherwise packageOf(back) would look at
        // another skin.
        ASSERT_EQ(manager->ImportSkin(String::fromUTF8Bytes(target.string()), back), kSkinImported);
        EXPECT_EQ(back.toStdString(), guid.toStdString());
        const auto after = filesBelow(packageOf(back));
        // Equal counts, together with each old name being found below, mean that no file was lost
        // or added.
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, content] : before) {
            const auto found = after.find(name);
            ASSERT_NE(found, after.end()) << name;
            // A plain comparison keeps the bytes of binary files out of the failure message.
            EXPECT_TRUE(found->second == content) << name << " differs after the round trip";
        }
        // The skin is installed again by now, so importing the same archive a second time is
        // turned down.
        String again;
        EXPECT_EQ(manager->ImportSkin(String::fromUTF8Bytes(target.string()), again),
                  kSkinImportInstalled);
    }
}

TEST_F(UserSkinTest, ColourOnlyBuildsKeepOneColourSkinFolder) {
    // The feature has to go before the second manager is built and loads its skins from this host.
    host.features.erase(kFeatureImageSkins);
    CSkinManager colourOnly(host);
    // Colours pass through unchanged, since this test looks only at folders, guids and the stored
    // colour value.
    colourOnly.SetHueTint(tintImageHue, [](std::uint32_t colour, int) { return colour; });
    colourOnly.LoadSkins();
    std::vector<std::string> guids;
    for (const int index : {5, 20}) {
        auto info =
            vanto::newObject<CUserSkinInfo>(colourOnly.GetUserSkinTemplate(), String(u"Mine"),
                                            String(), index, nullptr, 0, true, true);
        guids.push_back(colourOnly.CreateUserSkin(*info).toStdString());
        ASSERT_FALSE(guids.back().empty());
    }
    EXPECT_NE(guids[0], guids[1]);
    // Two skins were created but one folder remains, because both were written to usercolorskin.
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);
    const std::string xml = readText(user / "usercolorskin/default/skin.xml");
    EXPECT_NE(xml.find(guids[1]), std::string::npos) << "the later skin replaced the files";
    // Index 20 is stored as its hue, 20 * 10 = 200; the first skin's index 5 would have been 50.
    EXPECT_NE(xml.find("<usercolor value=\"200\""), std::string::npos);
}

TEST_F(UserSkinTest, InvalidChoicesMakeNothing) {
    // A path without a loaded picture, then neither colour nor picture, then index 38, beyond the
    // template's 36 colours. Each gives an empty guid.
    const auto noImage =
        vanto::newObject<CUserSkinInfo>(manager->GetUserSkinTemplate(), String(u"x"),
                                        String(u"/no.png"), 0, nullptr, 0, true, true);
    EXPECT_TRUE(manager->CreateUserSkin(*noImage).isEmpty());
    const auto nothing = vanto::newObject<CUserSkinInfo>(
        manager->GetUserSkinTemplate(), String(u"x"), String(), 0, nullptr, 0, true, true);
    EXPECT_TRUE(manager->CreateUserSkin(*nothing).isEmpty());
    const auto tooFar = vanto::newObject<CUserSkinInfo>(
        manager->GetUserSkinTemplate(), String(u"x"), String(), 38, nullptr, 0, true, true);
    EXPECT_TRUE(manager->CreateUserSkin(*tooFar).isEmpty());
    // The list still holds the one skin it had, so no refused choice left an entry behind.
    EXPECT_EQ(manager->GetSkins()->GetCount(), 1);
    // Each placeholder brings its own closing slash, so the text after it must not start with one:
    // %GRAPHICS% becomes graphics/ and %DEFAULT% becomes the second argument.
    EXPECT_EQ(expandSkinFolderPlaceholders("%DEFAULT%images/%GRAPHICS%%COMPACT%", "default/"),
              "default/images/graphics/compact/");
}

}  // namespace
