#pragma once
// The application's side of the controls for tests: the test skin built from tests/skin,
// title-bar colours and step metrics as a skin gives them, and the menu fonts.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "kelvad/controls/ControlsHost.h"
#include "kelvad/controls/SkinManagerControlsHost.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/tests/SkinTestSupport.h"
#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"

namespace controlstest {

inline std::u16string testSkinsFolder() {
    return utf8ToWstring(TW_CONTROLS_TEST_SKINS);
}

inline std::u16string testImagesFolder() {
    return testSkinsFolder() + u"default/images/";
}

// The painters scale by the desktop's monitors, which wx reports from here on.
inline void useWxDisplaySource() {
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
}

class CControlsTestHost : public IControlsHost {
public:
    CControlsTestHost() {
        utiltest::registerTestImageLoaders();
        useWxDisplaySource();
        app.defaultSkinImagesFolder = testImagesFolder();
        app.skinFolder = testImagesFolder();
        setControlsHost(this);
    }
    ~CControlsTestHost() override { setControlsHost(nullptr); }
    CControlsTestHost(const CControlsTestHost&) = delete;
    CControlsTestHost& operator=(const CControlsTestHost&) = delete;

    std::u16string GetSkinsFolder() override { return skinsFolder; }
    std::u16string GetSkinImagesFolder() override { return imagesFolder; }
    std::uint32_t GetTitlebarColor(int index) override { return titlebarColours.at(index); }
    std::int32_t GetStepOverlap() override { return 10; }
    diraredezu4::SImageMargins GetStepMargins() override { return {14, 0, 14, 0}; }
    vanto::P<diraredezu4::CFontInfo> GetMenuFontInfo(int menuStyle, int role, int state) override {
        if (menuStyle != 3 || role != 3) {
            return {};
        }
        return diraredezu4::newFontInfo(vanto::String("DejaVu Sans"), vanto::String(""), 8, true,
                                        state == 1 ? 0x00FFFF00 : 0x00FFFFFF, 1.0);
    }
    std::optional<std::uint32_t> GetControlSkinColour(int index) override {
        const auto found = controlColours.find(index);
        return found != controlColours.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<SSkinFontDescription> GetControlSkinFont(int index) override {
        const auto found = controlFonts.find(index);
        return found != controlFonts.end() ? std::optional(found->second) : std::nullopt;
    }

    support_test::FakeApp app;
    std::u16string skinsFolder = testSkinsFolder();
    std::u16string imagesFolder = testImagesFolder();
    // Title white on the blue band, halo magenta (none), step labels white and the suite's blue.
    std::map<int, std::uint32_t> titlebarColours = {
        {0, 0x00FFFFFF}, {1, 0x00FF00FF}, {2, 0x00FFFFFF}, {3, 0x00AC551D}};
    std::map<int, std::uint32_t> controlColours;
    std::map<int, SSkinFontDescription> controlFonts;
};

// The program's own default skin from the build tree's resources, loaded by the skin manager
// and served to the controls for the scope: what the program shows.
class CShippedSkin {
public:
    CShippedSkin() {
        utiltest::registerTestImageLoaders();
        useWxDisplaySource();
        const std::string skins = std::string(TW_RESOURCE_DIR) + "/skins/default/";
        std::filesystem::create_directories(userSkins.path());
        skinHost.folders[{7, 4}] = skins;
        skinHost.folders[{7, 18}] = userSkins.path().string() + "/";
        skinHost.folders[{7, 19}] = skins + "default/userskintemplate/userskin.info";
        app.defaultSkinImagesFolder = utf8ToWstring(skins + "default/images/");
        manager.LoadSkins();
        app.skinFolder = manager.GetSkinImagesFolder().toStdU16String();
        setControlsHost(&host);
    }
    ~CShippedSkin() { setControlsHost(nullptr); }
    CShippedSkin(const CShippedSkin&) = delete;
    CShippedSkin& operator=(const CShippedSkin&) = delete;

    std::u16string imagesFolder() { return host.GetSkinImagesFolder(); }

    support_test::FakeApp app;
    skin_test::FakeSkinHost skinHost;
    vanto::testing::TemporaryFolder userSkins;
    CSkinManager manager{skinHost};
    CSkinManagerControlsHost host{manager, nullptr};
};

}  // namespace controlstest
