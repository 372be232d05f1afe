// Where the dialogs open: the first rectangle from the main window, the test that keeps a
// remembered rectangle on a display, and the record kept per module key and project type.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/filedialog/FileDialogSettings.h"
#include "kelvad/filedialog/tests/FileDialogTestSupport.h"

namespace kelvat {
namespace {

std::string text(const SDisplayRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(FileDialogPlacement, DisplayFitOverDisplayLists) {
    // Two displays side by side, a third above the first; the primary work area leaves a panel
    // of 40 pixels at the top.
    const std::vector<SDisplayRect> three = {
        {0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {0, -900, 1600, 900}};
    const std::vector<SDisplayRect> one = {{0, 0, 1366, 768}};
    const SDisplayRect work{0, 40, 1920, 1040};
    const struct {
        const char* what;
        std::vector<SDisplayRect> displays;
        SDisplayRect placement;
        const char* result;
    } cases[] = {
        {"inside the first", three, {100, 100, 800, 600}, "100,100 800x600"},
        {"filling the first exactly", three, {0, 0, 1920, 1080}, "0,0 1920x1080"},
        {"wholly on the second", three, {2000, 50, 1000, 900}, "2000,50 1000x900"},
        {"on the display above", three, {10, -850, 600, 400}, "10,-850 600x400"},
        {"one pixel over the right edge of the second",
         three,
         {2000, 50, 1201, 900},
         "560,220 800x600"},
        {"across the border of two", three, {1800, 100, 400, 300}, "560,220 800x600"},
        {"one pixel below the first", three, {0, 1, 1920, 1080}, "560,220 800x600"},
        {"left of every display", three, {-10, 100, 400, 300}, "560,220 800x600"},
        {"no displays at all", {}, {100, 100, 400, 300}, "560,220 800x600"},
        {"a small screen", one, {0, 0, 1366, 769}, "560,220 800x600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(fitToDisplays(c.placement, c.displays, work)), c.result) << c.what;
    }
}

TEST(FileDialogPlacement, FirstRectangleAndContentArea) {
    const struct {
        SRect content;
        const char* result;
    } cases[] = {
        {{0, 0, 1000, 800}, "100,80 800x640"},
        {{100, 50, 1109, 857}, "200,130 809x647"},  // tenths are truncated
        {{0, 0, 5, 9}, "0,0 5x9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(firstPlacement(c.content)), c.result);
    }
    // A 1000 x 700 window at (50, 60) with a client area of 990 x 640: twice the half width
    // difference (10) comes off the left and the bottom, the top lies 20 pixels above the
    // client area, the right edge is the client width from the window's left.
    EXPECT_EQ(contentRectOf({50, 60, 1050, 760}, 990, 640), (SRect{60, 100, 1040, 750}));
    EXPECT_EQ(contentRectOf({0, 0, 801, 600}, 800, 580), (SRect{0, 0, 800, 600}));
}

TEST(FileDialogPlacement, VersionOfTheStoredSetting) {
    const struct {
        int stored;
        int version;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {-1, 2}, {-100, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(readOpenFileDialogVersion(c.stored), c.version) << c.stored;
    }
}

class FileDialogRecord : public ::testing::Test {
protected:
    testing::CScratchFolder folder{"filedialog-record"};
    testing::CTestHost host{folder.path()};
};

// Nothing stored: the content area less a tenth on each side, the initial project folder.
TEST_F(FileDialogRecord, FirstRunAndStoredRecords) {
    ::setenv("HOME", folder.path().c_str(), 1);
    SFileDialogSettings record = SFileDialogSettings::ForModule(u"OnFileOpen", u"");
    record.Load(host);
    EXPECT_EQ(record.section, u"SaveDialog_OnFileOpen");
    EXPECT_EQ(text({record.posx, record.posy, record.width, record.height}), "200,160 800x640");
    EXPECT_FALSE(record.initialDirectory.empty());

    record.posx = 5;
    record.posy = 6;
    record.width = 700;
    record.height = 500;
    record.initialDirectory = u"/data/images/";
    record.Save(host);
    host.projectType = u"Audio Disc";
    SFileDialogSettings::ForModule(u"OnFileOpen", u"/music/")
        .Save(host);  // the first rectangle's -1s
    SFileDialogSettings::ForModule(u"", u"/shared/").Save(host);

    const std::string key = "HKEY_CURRENT_USER\\Software\\Quilmont\\Quilmont Tarnwell Suite 2017\\";
    std::string expected;
    for (const char* line : {
             "Audio Disc\\SaveDialog|InitialDirectory|/shared/",
             "Audio Disc\\SaveDialog|height|-1",
             "Audio Disc\\SaveDialog|posx|-1",
             "Audio Disc\\SaveDialog|posy|-1",
             "Audio Disc\\SaveDialog|width|-1",
             "Audio Disc\\SaveDialog_OnFileOpen|InitialDirectory|/music/",
             "Audio Disc\\SaveDialog_OnFileOpen|height|-1",
             "Audio Disc\\SaveDialog_OnFileOpen|posx|-1",
             "Audio Disc\\SaveDialog_OnFileOpen|posy|-1",
             "Audio Disc\\SaveDialog_OnFileOpen|width|-1",
             "Data Disc\\SaveDialog_OnFileOpen|InitialDirectory|/data/images/",
             "Data Disc\\SaveDialog_OnFileOpen|height|500",
             "Data Disc\\SaveDialog_OnFileOpen|posx|5",
             "Data Disc\\SaveDialog_OnFileOpen|posy|6",
             "Data Disc\\SaveDialog_OnFileOpen|width|700",
         }) {
        expected += key + line + "\n";
    }
    EXPECT_EQ(host.dump(), expected);

    // Each project type reads its own record; a stored -1 counts as not known.
    host.projectType = u"Data Disc";
    SFileDialogSettings again = SFileDialogSettings::ForModule(u"OnFileOpen", u"");
    again.Load(host);
    EXPECT_EQ(text({again.posx, again.posy, again.width, again.height}), "5,6 700x500");
    EXPECT_EQ(again.initialDirectory, u"/data/images/");
    host.projectType = u"Audio Disc";
    SFileDialogSettings audio = SFileDialogSettings::ForModule(u"OnFileOpen", u"/caller/");
    audio.Load(host);
    EXPECT_EQ(text({audio.posx, audio.posy, audio.width, audio.height}), "200,160 800x640");
    EXPECT_EQ(audio.initialDirectory, u"/caller/");  // the caller's folder wins
}

}  // namespace
}  // namespace kelvat
