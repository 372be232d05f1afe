// The graphics skin manager: pictures through the art provider and its cache (a skin's
// replacement, the red placeholder and its debugging line), cursors, key caps, outlined texts
// shrunk and wrapped with their alpha from a hard mask (read back by Pillow), shape and
// element icons.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/FreeFormManager.h"
#include "graphics/GraphicShape.h"
#include "graphics/SkinManager.h"
#include "vanto/core/Pathes.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/DebugOutput.h"
#include "wxutil/WXError.h"
#include "wxutil/WxText.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

// A private folder with pictures of the given sizes; removed with them.
class CSkinPictureFolder {
public:
    // The process id in the name keeps test processes that run at the same time apart. Two objects
    // alive in one process would share the folder, and the first one destroyed would empty it for
    // the other, so a test holds one at a time.
    CSkinPictureFolder()
        : m_path(fs::temp_directory_path() / ("graphics-skin-" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
    }
    // Takes the whole folder, including files a test writes through path() rather than add(), such
    // as styled.png.
    ~CSkinPictureFolder() { fs::remove_all(m_path); }
    // Green and blue are fixed, so the red value is what identifies a picture after it has been
    // loaded, replaced or scaled.
    void add(const std::string& name, int width, int height, unsigned char red) const {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), red, 40, 90);
        image.SaveFile((m_path / name).string(), wxBITMAP_TYPE_PNG);
    }
    wxFileName folder() const { return wxFileName::DirName(m_path.string()); }
    std::string path(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

TEST(SkinManager, PicturesAreLoadedOnceAndMissingOnesShowRed) {
    CSkinPictureFolder pictures;
    pictures.add("16x16_Rectangle.png", 16, 16, 10);
    pictures.add("big.png", 40, 20, 20);
    CSkinManager manager;
    manager.setSkinFolder(pictures.folder());
    EXPECT_EQ(manager.getImageFile("big.png").GetFullPath(),
              wxString::FromUTF8(pictures.path("big.png")));

    // The flag counts as part of a picture's identity: the same name with true and with false
    // gives two bitmaps, while asking again with true gives the first pointer back.
    const wxBitmap* const flagged = manager.getBitmap("big.png", true);
    const wxBitmap* const plain = manager.getBitmap("big.png", false);
    ASSERT_TRUE(flagged && plain);
    EXPECT_NE(flagged, plain);
    EXPECT_EQ(manager.getBitmap("big.png", true), flagged);
    EXPECT_EQ(flagged->GetWidth(), 40);
    // getBitmap and getArrowBitmap answer a lacking picture with null; the red placeholder below
    // comes from getScaledBitmap, which returns a reference.
    EXPECT_EQ(manager.getBitmap("none.png", true), nullptr);
    EXPECT_EQ(manager.getArrowBitmap(7), nullptr);

    // Red 10 shows that icon 9 comes from 16x16_Rectangle.png, as big.png has red 20. With -1 for
    // both sizes the picture keeps its own 16 pixels.
    const wxBitmap& same = manager.getElementIcon(9, -1, -1);
    EXPECT_EQ(same.GetWidth(), 16);
    EXPECT_EQ(same.ConvertToImage().GetRed(8, 8), 10);
    // The picture has a single colour, so halving 40 x 20 to 20 x 10 should leave its red near 20;
    // the tolerance of 2 allows for rounding in the scaling.
    const wxBitmap& scaled = manager.getScaledBitmap("big.png", 20, 10, true);
    EXPECT_EQ(scaled.GetWidth(), 20);
    EXPECT_EQ(scaled.GetHeight(), 10);
    EXPECT_NEAR(scaled.ConvertToImage().GetRed(10, 5), 20, 2);

    std::vector<std::string> lines;
    // The handler holds a reference to the local vector, so it has to be taken out again before
    // the test ends.
    vanto::win32::setDebugOutputHandler([&lines](const vanto::String& line) {
        lines.push_back(wxutil::toWxString(line).utf8_string());
    });
    const wxBitmap& missing = manager.getScaledBitmap("gone.png", 12, 8, true);
    vanto::win32::setDebugOutputHandler({});
    // This second request runs after the handler is gone, so the one captured line belongs to the
    // first request. That the placeholder is kept shows in the equal addresses, not in the line
    // count.
    EXPECT_EQ(&manager.getScaledBitmap("gone.png", 12, 8, true), &missing);
    EXPECT_EQ(missing.GetWidth(), 12);
    EXPECT_EQ(missing.GetHeight(), 8);
    const wxImage red = missing.ConvertToImage();
    EXPECT_EQ(red.GetRed(6, 4), 255);
    EXPECT_EQ(red.GetGreen(6, 4), 0);
    ASSERT_EQ(lines.size(), 1u);
    // The line names the requested size, 12x8, since a missing picture has no size of its own.
    EXPECT_EQ(lines[0], "WARNING: Missing image in graphics: gone.png:12x8\n");
}

// A skin whose one replacement is a file of its own.
class CReplacingSkin : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    explicit CReplacingSkin(std::string file) : m_file(std::move(file)) {}
    std::uint32_t getColor(vanto::gui::EColor) override { return 0; }
    vanto::gui::SSkinImage getImage(vanto::gui::EImage) override { return {}; }
    std::int32_t getSize(vanto::gui::ESize) override { return 0; }
    vanto::gui::SSkinFont getFont(vanto::gui::EFont) override { return {}; }
    // Notes each request as "folder/file" and then answers with the same file whatever was asked.
    // The replacement can therefore be told by its red value, and the list shows which pictures
    // the provider asked for.
    vanto::P<vanto::IURI> openResource(const vanto::String& folder,
                                       const vanto::String& fileName) override {
        asked.push_back(wxutil::toWxString(folder) + "/" + wxutil::toWxString(fileName));
        return vanto::globalObject<vanto::IPathes>()->pathToUri(
            wxutil::fromWxString(wxString::FromUTF8(m_file)));
    }
    std::vector<wxString> asked;

private:
    std::string m_file;
};

TEST(SkinManager, TheSkinReplacesPicturesTheFolderHolds) {
    CSkinPictureFolder pictures;
    pictures.add("own.png", 8, 8, 30);
    pictures.add("skin.png", 8, 8, 200);
    const vanto::P<CArtProvider> art = CArtProvider::create();
    art->setFolder(pictures.folder());
    // Read before a skin is set, this gives the folder's own red of 30. The same name must give
    // 200 after setSkinLookup, so a picture loaded earlier must not hide the skin's replacement.
    EXPECT_NEAR(art->getBitmap("own.png", true)->ConvertToImage().GetRed(1, 1), 30, 1);
    const auto skin = vanto::newObject<CReplacingSkin>(pictures.path("skin.png"));
    art->setSkinLookup(skin, "graphics");
    const std::unique_ptr<wxBitmap> replaced = art->getBitmap("own.png", true);
    ASSERT_NE(replaced, nullptr);
    EXPECT_NEAR(replaced->ConvertToImage().GetRed(1, 1), 200, 1);
    // The folder part is the "graphics" given to setSkinLookup, not the path of the picture
    // folder.
    EXPECT_EQ(skin->asked, std::vector<wxString>{"graphics/own.png"});
    // The skin is asked only for pictures the folder holds.
    EXPECT_EQ(art->getBitmap("lacking.png", true), nullptr);
    EXPECT_EQ(skin->asked.size(), 1u);
}

TEST(SkinManager, CursorsKeyCapsAndIcons) {
    CSkinManager manager;
    // Addresses are compared, not cursors: the second call has to return the very object of the
    // first.
    EXPECT_EQ(&manager.getCursor(1), &manager.getCursor(1));
    EXPECT_TRUE(manager.getCursor(6).IsOk());
    // Numbers below and above the range fall back to the standard cursor, so a caller gets a
    // usable reference for them too.
    for (const int outside : {-1, 28, 1000}) {
        EXPECT_EQ(&manager.getCursor(outside), wxSTANDARD_CURSOR) << outside;
    }

    const wxBitmap& alt = manager.getKeyBitmap(0, "ignored", "KEY_ALT");
    ASSERT_TRUE(alt.IsOk());
    // A key cap carries its transparency as a mask, unlike the shape icons below, which have an
    // alpha channel.
    ASSERT_NE(alt.GetMask(), nullptr);
    wxImage cap = alt.ConvertToImage();
    ASSERT_TRUE(cap.HasMask());
    // Two opposite corners are see-through while the middle of row 2 is not, which is the outline
    // of a cap with rounded corners.
    EXPECT_TRUE(cap.IsTransparent(0, 0));
    EXPECT_TRUE(cap.IsTransparent(alt.GetWidth() - 1, alt.GetHeight() - 1));
    EXPECT_FALSE(cap.IsTransparent(alt.GetWidth() / 2, 2));

    // Shape icons: one per kind, size and free form, in the shape colours.
    const vanto::P<CFreeForm> star =
        vanto::globalObject<CFreeFormManager>()->createByName("freeform.star");
    // The free form takes part in the lookup: without the star the same kind and size give another
    // bitmap. getShapeTypeIcon shares the 16 x 16 one.
    const wxBitmap& starIcon = manager.getShapeIcon(16, 16, kShapeFreeForm, star.get());
    EXPECT_EQ(&manager.getShapeTypeIcon(kShapeFreeForm, star.get()), &starIcon);
    EXPECT_NE(&manager.getShapeIcon(16, 16, kShapeFreeForm, nullptr), &starIcon);
    const wxImage icon = starIcon.ConvertToImage();
    // Checked with ASSERT because GetAlpha may be called only on an image that has an alpha
    // channel.
    ASSERT_TRUE(icon.HasAlpha());
    EXPECT_EQ(icon.GetAlpha(0, 15), 0);   // outside the star
    EXPECT_GT(icon.GetAlpha(8, 9), 200);  // inside it
    // Element icon 10 is no picture file: it is the same object as the rounded rectangle's shape
    // icon, so no skin folder is needed here.
    EXPECT_EQ(&manager.getElementIcon(10),
              &manager.getShapeIcon(16, 16, kShapeRoundedRectangle, nullptr));
    EXPECT_EQ(CSkinManager::makeImageReference("x.png"), "img[x.png]");
    EXPECT_EQ(manager.getColour(0), wxColour(191, 191, 191));
    EXPECT_EQ(manager.getColour(1), wxColour(128, 128, 128));
    EXPECT_EQ(manager.getColour(7), *wxBLACK);
}

// The alpha values of the PNG as Pillow reads them, each counted once.
std::vector<int> pillowAlphaLevels(const std::string& png) {
    // The \n are real line breaks within the shell's double quotes, so Python receives a program
    // of three lines; its own strings use single quotes so as not to end the argument. Converting
    // to RGBA gives a picture without alpha the single level 255.
    const std::string command =
        "/usr/bin/python3 -c \"import sys\nfrom PIL import Image\n"
        "print(' '.join(str(v) for v in sorted(set(Image.open(sys.argv[1]).convert('RGBA')"
        ".getchannel('A').getdata()))))\" " +
        png;
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<int> levels;
    int value = 0;
    // Reads until no further number comes. If Python or Pillow is not available the list stays
    // empty, and the comparison with {0, 255} fails instead of passing unnoticed.
    while (pipe != nullptr && std::fscanf(pipe, "%d", &value) == 1) {
        levels.push_back(value);
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return levels;
}

TEST(SkinManager, StyledTextsShrinkWrapAndTakeTheirAlphaFromAHardMask) {
    CSkinManager manager;
    const wxFont font(wxFontInfo(12).FaceName(vanto::gui::win32::testing::kTestFontFamily));
    const wxString text = "Double click to edit the menu";
    const wxBitmap& wide =
        manager.renderStyledText(text, font, wxColour(50, 50, 50), wxColour(230, 230, 230), 400);
    // Text, font and colours equal those of the wide one, so the width must tell the two apart in
    // the cache. The reference to the wide bitmap has to stay valid while this one is rendered.
    const wxBitmap& narrow =
        manager.renderStyledText(text, font, wxColour(50, 50, 50), wxColour(230, 230, 230), 60);
    EXPECT_EQ(
        &manager.renderStyledText(text, font, wxColour(50, 50, 50), wxColour(230, 230, 230), 400),
        &wide);
    // Shrunk to 6 points and wrapped: narrower, more lines than the single line at 12.
    EXPECT_LE(narrow.GetWidth(), 60);
    EXPECT_GT(narrow.GetHeight(), wide.GetHeight());
    EXPECT_LT(narrow.GetWidth(), wide.GetWidth());

    CSkinPictureFolder folder;
    for (const wxBitmap* bitmap : {&wide, &narrow}) {
        const std::string png = folder.path("styled.png");
        // Both rounds write the same file. Without the ASSERT, a failed second save would let
        // Pillow read the wide text again in place of the narrow one.
        ASSERT_TRUE(bitmap->ConvertToImage().SaveFile(png, wxBITMAP_TYPE_PNG));
        const std::vector<int> levels = pillowAlphaLevels(png);
        // Both levels must occur and none between them: the background is fully clear, the letters
        // and outline fully opaque, with no soft edge.
        EXPECT_EQ(levels, (std::vector<int>{0, 255}));
    }
    // An unknown style number throws instead of giving an empty bitmap; 1 is a valid one.
    EXPECT_THROW(manager.getStyledText(text, 3, 100), wxutil::CWXError);
    EXPECT_TRUE(manager.getStyledText(text, 1, 100).IsOk());

    // For the eye: the two texts over a mid grey, and the key caps.
    wxImage sheet(420, 120);
    sheet.SetRGB(wxRect(0, 0, 420, 120), 120, 126, 138);
    // Blends a picture onto the sheet pixel by pixel. The loops clip at the right and lower edges
    // only, so x and y must not be negative.
    const auto paste = [&sheet](const wxBitmap& bitmap, int x, int y) {
        wxImage image = bitmap.ConvertToImage();
        // InitAlpha turns an existing mask into alpha, so the masked corners of the key caps let
        // the grey through; an image without a mask becomes opaque.
        if (!image.HasAlpha()) {
            image.InitAlpha();
        }
        for (int py = 0; py < image.GetHeight() && y + py < sheet.GetHeight(); ++py) {
            for (int px = 0; px < image.GetWidth() && x + px < sheet.GetWidth(); ++px) {
                const double a = image.GetAlpha(px, py) / 255.0;
                // Alpha 255 takes the upper colour and 0 keeps the lower. With alpha 51, a is 0.2,
                // so 200 over 120 gives 40 + 96 = 136.
                const auto mix = [a](unsigned char over, unsigned char under) {
                    return static_cast<unsigned char>(over * a + under * (1 - a));
                };
                sheet.SetRGB(x + px, y + py,
                             mix(image.GetRed(px, py), sheet.GetRed(x + px, y + py)),
                             mix(image.GetGreen(px, py), sheet.GetGreen(x + px, y + py)),
                             mix(image.GetBlue(px, py), sheet.GetBlue(x + px, y + py)));
            }
        }
    };
    paste(wide, 10, 10);
    paste(narrow, 10, 40);
    int x = 120;
    for (const char* key : {"KEY_ALT", "KEY_ESC", "KEY_CONTROL", "KEY_SHIFT"}) {
        const wxBitmap& cap = manager.getKeyBitmap(0, "", key);
        paste(cap, x, 50);
        // The caps differ in width, so each starts 8 pixels after the end of the one before: a cap
        // 30 wide at 120 puts the next at 158.
        x += cap.GetWidth() + 8;
    }
    paste(manager.getShapeIcon(32, 32, kShapeEllipse, nullptr), 120, 80);
    vanto::gui::win32::testing::saveScreenshot(sheet, "skin-manager");
}

// The size ImageMagick reads from the picture, "w h"; empty when it cannot.
std::string identifiedSize(const std::string& png) {
    // Error messages are discarded and the format has no line end, so the output can be compared
    // exactly with "16 16".
    FILE* pipe = popen(("identify -format '%w %h' '" + png + "' 2>/dev/null").c_str(), "r");
    std::string output;
    char buffer[64];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pipe != nullptr) {
        pclose(pipe);
    }
    return output;
}

TEST(SkinManager, TheBuiltSkinFolderHoldsEveryPictureAtItsSize) {
    const fs::path folder = fs::path(TW_RESOURCE_DIR) / "skins" / "graphics";
    // Upper and lower case matter on a case-sensitive file system, so the mixed spelling has to
    // match the files.
    const char* const names[] = {"arrows_left.png",
                                 "arrows_top.png",
                                 "arrows_right.png",
                                 "arrows_bottom.png",
                                 "16x16_imagebutton.png",
                                 "16x16_TextButton.png",
                                 "16x16_CircularTextButton.png",
                                 "16x16_Table.png",
                                 "16x16_Rectangle.png",
                                 "16x16_Animation.png",
                                 "16x16_MirrorForSelection.png",
                                 "16x16_Fit.png"};
    for (const char* name : names) {
        // A file that is lacking or unreadable gives an empty string, so this one check covers
        // presence and size; EXPECT lets the loop go on to the other names.
        EXPECT_EQ(identifiedSize((folder / name).string()), "16 16") << name;
    }
    CSkinManager manager;
    manager.setSkinFolder(wxFileName::DirName(folder.string()));
    // Directions 0 to 3 have an arrow each; a number such as 7 gives null, as tested above.
    for (int direction = 0; direction < 4; ++direction) {
        const wxBitmap* const arrow = manager.getArrowBitmap(direction);
        ASSERT_NE(arrow, nullptr) << direction;
        EXPECT_EQ(arrow->GetWidth(), 16);
    }
    // The table icon is the skin's, not the red placeholder.
    const wxImage table = manager.getElementIcon(5).ConvertToImage();
    EXPECT_FALSE(table.GetRed(8, 8) == 255 && table.GetGreen(8, 8) == 0);
}

}  // namespace
}  // namespace graphics
