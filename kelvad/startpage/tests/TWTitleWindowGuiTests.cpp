/*
 * Checks how the title window finds its skin picture and how the picture changes the window. The
 * first test adds files to two folders step by step, so that each new file must win over the one
 * found before. The other two create the window with and without a picture to be found and compare
 * its background and height.
 */
#include "kelvad/startpage/TWTitleWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/frame.h>

#include "kelvad/controls/tests/ControlsTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

TEST(TWTitleWindow, FindsThePictureAsGivenThenAsJngThenAsPng) {
    vanto::testing::TemporaryFolder first;
    vanto::testing::TemporaryFolder second;
    // The temporary stream closes at the end of the statement, so the file exists before the next
    // search.
    const auto touch = [](const std::filesystem::path& path) { std::ofstream(path) << "x"; };
    const std::u16string a = utf8ToWstring(first.path().string());
    // Only this folder ends in a slash; the expected paths show that a missing one is added and a
    // present one is not doubled.
    const std::u16string b = utf8ToWstring(second.path().string() + "/");
    EXPECT_EQ(CTWTitleWindow::FindSkinPicture({a, b}, u"bar"), u"");
    touch(second.path() / "bar.png");
    EXPECT_EQ(CTWTitleWindow::FindSkinPicture({a, b}, u"bar"), b + u"bar.png");
    touch(second.path() / "bar.jng");
    EXPECT_EQ(CTWTitleWindow::FindSkinPicture({a, b}, u"bar"), b + u"bar.jng");
    touch(first.path() / "bar.png");
    // The folder order outranks the extension: bar.png in the first folder wins over bar.jng in
    // the second.
    EXPECT_EQ(CTWTitleWindow::FindSkinPicture({a, b}, u"bar"), a + u"/bar.png");
    touch(first.path() / "bar");
    EXPECT_EQ(CTWTitleWindow::FindSkinPicture({a, b}, u"bar"), a + u"/bar");
    // A file without a picture extension gives no picture.
    EXPECT_FALSE(CTWTitleWindow::LoadSkinPicture(a + u"/bar").IsOk());
}

TEST(TWTitleWindow, TakesTheSkinsPagebarPictureAndItsHeight) {
    controlstest::CShippedSkin skin;
    auto* const frame = new wxFrame(nullptr, wxID_ANY, "Title", wxPoint(30, 30), wxSize(600, 200));
    auto* const title = new CTWTitleWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 20));
    ASSERT_NE(title->getBackground(), nullptr);
    // The window was created 20 high, so the 48 comes from the picture.
    EXPECT_EQ(title->GetSize().GetHeight(), 48);
    // Destroying a frame is deferred, and the yield lets it happen while the skin is still there.
    frame->Destroy();
    yieldToEvents();
}

TEST(TWTitleWindow, KeepsItsOwnLookWithoutThePicture) {
    controlstest::CControlsTestHost host;
    host.app.skinFolder = u"/nonexistent/";
    host.app.defaultSkinImagesFolder = u"/nonexistent/";
    auto* const frame = new wxFrame(nullptr, wxID_ANY, "Title", wxPoint(30, 30), wxSize(600, 200));
    auto* const title = new CTWTitleWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 20));
    EXPECT_EQ(title->getBackground(), nullptr);
    EXPECT_EQ(title->GetSize().GetHeight(), 20);
    frame->Destroy();
    yieldToEvents();
}

}  // namespace
