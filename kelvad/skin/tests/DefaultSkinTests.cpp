/*
 * Checks the default skin in the resource folder as the program would use it. The XML files are
 * first parsed by an external tool; then a skin manager on a fake host loads the skin, and its
 * pictures and the user skin template are followed down to the files on disk. The tests need
 * xmllint and pngcheck on the machine.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/tests/SkinTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

// The trailing slash survives in string(), so the host folder taken from this path can have names
// appended directly.
const fs::path kSkins = fs::path(TW_RESOURCE_DIR) / "skins/default/";

TEST(DefaultSkin, ShippedDescriptionsAreWellFormed) {
    // EXPECT rather than ASSERT in the loop lets one broken file be reported without hiding the
    // others.
    for (const fs::path file :
         {kSkins / "default/skin.xml", kSkins / "default/userskintemplate/skin.xml",
          kSkins / "default/userskintemplate/userskin.info",
          fs::path(TW_DEFAULT_SKIN_DIR) / "skin.xml"}) {
        const auto checked = vanto::testing::runProgram({"xmllint", "--noout", file.string()});
        EXPECT_EQ(checked.exitCode, 0) << file << checked.output;
    }
}

TEST(DefaultSkin, LoadsAsTheCurrentSkinWithEveryPictureTheProgramAsksFor) {
    registerImageLoaders();
    FakeApp app;
    FakeSkinHost host;
    TemporaryFolder user;
    host.folders[{7, 4}] = kSkins.string();
    host.folders[{7, 18}] = user.path().string() + "/";
    host.folders[{7, 19}] = (kSkins / "default/userskintemplate/userskin.info").string();
    host.features = {kFeatureColorSkins, kFeatureImageSkins};
    // The manager is declared after the host, the app and the temporary folder, so it is destroyed
    // before them.
    CSkinManager manager(host);
    manager.LoadSkins();
    const vanto::P<CSkinInfo> skin = manager.GetCurrentSkin();
    // The lines below dereference the skin, so the test has to stop here when there is none.
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->GetGuid().toStdString(), "42c94f7a-5d93-48b2-a884-adb435dee490");
    EXPECT_EQ(skin->GetDisplayName().toStdString(), "Slate");
    // Equal bounds pin the version to exactly 18.
    EXPECT_TRUE(skin->hasVersionBetween(18, 18));
    EXPECT_TRUE(skin->GetPageBarBackground());
    EXPECT_TRUE(skin->GetSelectedImage());
    EXPECT_TRUE(skin->GetUnselectedImage());
    EXPECT_TRUE(skin->GetSelectBoxBackground());
    EXPECT_FALSE(skin->GetPageBarOverlayPath().isEmpty());
    EXPECT_NE(const_cast<CSkinInfo&>(*skin).GetAnimationSettings(String(u"start")), nullptr);
    for (const char* name :
         {"thumbnail", "pagebar_background", "pagebar_rightoverlay", "notification_icon",
          "pretty_menu_button", "pretty_menu_button_hover", "pretty_menu_button_disabled",
          "wizard_step_start", "wizard_step_start_visited", "wizard_step_middle",
          "wizard_step_middle_visited", "wizard_step_end", "wizard_step_end_visited",
          "selectproject_top", "selectproject_leftmenu_noscale", "wait"}) {
        // The names carry no extension, and false rules out the fallback folder, so each picture
        // must lie in the skin's own images folder.
        EXPECT_TRUE(loadSkinImage(skin->GetImagesFolder() + String::fromUTF8Bytes(name), false))
            << name;
        // pngcheck is given the name with ".png", so a picture that loads from another format
        // still fails here.
        const auto png = vanto::testing::runProgram(
            {"pngcheck", "-q", skin->GetImagesFolder().toStdString() + name + ".png"});
        EXPECT_EQ(png.exitCode, 0) << name << png.output;
    }
    // The template names files that exist below its default/ folder.
    const vanto::P<CUserSkinTemplate> entries = manager.GetUserSkinTemplate();
    // A minimum count keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GT(entries->GetFileCount(), 10);
    for (int i = 0; i < entries->GetFileCount(); ++i) {
        const SUserSkinFile file = entries->GetFile(i);
        // The replacement brings its own slash: "%DEFAULT%images/" would become "default/images/".
        const std::string location =
            file.location.replaceAll(String(u"%DEFAULT%"), String(u"default/")).toStdString();
        const fs::path source = kSkins / "default/userskintemplate" / location;
        // Usage 2 is the description role; its name is looked up complete and directly in the
        // template folder, ignoring the location. The other roles name images without extension,
        // so the resolver has to find the file type.
        if (file.usage == 2) {
            EXPECT_TRUE(fs::exists(kSkins / "default/userskintemplate" / file.name.toStdString()));
        } else {
            EXPECT_FALSE(
                resolveSkinImagePath(String::fromUTF8Bytes(source.string()) + file.name, false)
                    .isEmpty())
                << file.name.toStdString();
        }
    }
}

}  // namespace
