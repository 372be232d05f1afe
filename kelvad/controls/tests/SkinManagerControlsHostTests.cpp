/*
 * Checks that the controls' host hands on the values of the skin the manager has loaded, and that
 * a control then draws with them. A small skin is written to a temporary folder and loaded, its
 * values are read back through the host, and the host is then installed for a title bar whose
 * rendered picture is searched for the title's colour.
 */
#include "kelvad/controls/SkinManagerControlsHost.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "kelvad/controls/Titlebar.h"
#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/tests/SkinTestSupport.h"
#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;

TEST(SkinManagerControlsHost, TheControlsDrawWithTheCurrentSkinsValues) {
    utiltest::registerTestImageLoaders();
    controlstest::useWxDisplaySource();
    skin_test::FakeApp app;
    skin_test::FakeSkinHost skins;
    skin_test::TemporaryFolder folder;
    const fs::path installed = folder.path() / "skins/";
    skins.folders[{7, 4}] = installed.string();
    skins.folders[{7, 18}] = (folder.path() / "userskins/").string();
    // The user's folder exists but stays empty, so the default skin is the only one to be found.
    fs::create_directories(folder.path() / "userskins");
    skin_test::writeSkinFolder(
        installed / "default",
        skin_test::minimalSkin("DEF-0001", "Default") +
            "<vendor name=\"Quilmont\"/><titlebar><colors><maintext><text r=\"255\"/>"
            "<shadow r=\"255\" b=\"255\"/></maintext><stepdefinitions overlap=\"7\">"
            "<margins left=\"11\" top=\"1\" right=\"12\" bottom=\"2\"/><normal g=\"200\"/>"
            "<visited b=\"90\"/></stepdefinitions></colors></titlebar>");
    CSkinManager manager(skins);
    manager.LoadSkins();
    // The host reads through the manager, so the skins are loaded first and the manager must
    // outlive it.
    CSkinManagerControlsHost host(manager, nullptr);
    EXPECT_EQ(host.GetSkinsFolder(), skin_test::u16(installed.string()));
    // Channels missing in the skin count as 0, and red is the lowest byte: g="200" gives 0x00C800
    // and b="90" gives 0x5A0000.
    EXPECT_EQ(host.GetTitlebarColor(0), 0x0000FFu);
    EXPECT_EQ(host.GetTitlebarColor(1), 0xFF00FFu);
    EXPECT_EQ(host.GetTitlebarColor(2), 0x00C800u);
    EXPECT_EQ(host.GetTitlebarColor(3), 0x5A0000u);
    EXPECT_EQ(host.GetStepOverlap(), 7);
    EXPECT_EQ(host.GetStepMargins(), (diraredezu4::SImageMargins{11, 1, 12, 2}));
    EXPECT_TRUE(host.GetMenuFontInfo(3, 3, 0));
    EXPECT_FALSE(host.GetControlSkinColour(2)) << "no control skin in this build";
    EXPECT_FALSE(host.GetControlSkinFont(1));

    // A title bar of this skin writes its title in the skin's red.
    setControlsHost(&host);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "skin", wxPoint(20, 20), wxSize(600, 60));
    auto* bar = new CTitlebar(frame, wxID_ANY);
    bar->SetSize(600, CTitlebar::GetHeight());
    bar->LoadResources();
    bar->SetTitle("Audio disc");
    // Rendered into an image, so the frame never has to be shown.
    const wxImage picture = toWxImage(*bar->RenderPicture());
    int red = 0;
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < picture.GetHeight(); ++y) {
            // The limits leave room for smoothed glyph edges. The title's shadow has blue at 255
            // as well as red, so its pixels fail the blue limit and only the text itself is
            // counted.
            red += picture.GetRed(x, y) > 200 && picture.GetGreen(x, y) < 60 &&
                   picture.GetBlue(x, y) < 60;
        }
    }
    EXPECT_GT(red, 20);
    // The installed host is a local object; the global pointer to it has to be cleared before it
    // goes.
    setControlsHost(nullptr);
    frame->Destroy();
    vanto::gui::win32::testing::yieldToEvents();
}

}  // namespace
