/*
 * Checks bitmaps made from text (outlined, plain and glowing), rounded picture corners, pictures
 * loaded at a wanted size, and the window icon. Most tests turn the resulting bitmap into a
 * wxImage and examine its alpha channel, often through alphaFacts(), since exact glyph shapes are
 * not compared. The loading test also listens to the process-wide log while it runs. At the end a
 * panel paints the text functions side by side, and a screenshot of it is saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "vanto/core/URI.h"
#include "vanto/data/Log.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/DCHelper.h"
#include "wxutil/DCStyle.h"
#include "wxutil/ScaledImageBitmap.h"
#include "wxutil/TextBitmaps.h"
#include "wxutil/WindowIcon.h"

namespace {

namespace gtest = vanto::gui::win32::testing;

// A fixed font family keeps the measured sizes independent of the desktop's default font.
wxFont testFont(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
    return wxFont(wxFontInfo(points).FaceName(gtest::kTestFontFamily).Weight(weight));
}

struct AlphaFacts {
    int maximum = 0;
    bool edgesClear = true;  // the outermost rows and columns are fully transparent
    int opaqueCount = 0;     // pixels at the maximum
};

// Needs an image with an alpha channel. The maximum has to be known before pixels at it can be
// counted, hence two passes. In a fully transparent image the maximum is 0 and opaqueCount is the
// number of all pixels.
AlphaFacts alphaFacts(const wxImage& image) {
    AlphaFacts facts;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = image.GetAlpha(x, y);
            facts.maximum = std::max(facts.maximum, alpha);
            if ((x == 0 || y == 0 || x == width - 1 || y == height - 1) && alpha != 0) {
                facts.edgesClear = false;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            facts.opaqueCount += image.GetAlpha(x, y) == facts.maximum ? 1 : 0;
        }
    }
    return facts;
}

TEST(TextBitmaps, OutlinedAndPlainTextsKeepTheirAlphaLimit) {
    const wxFont font = testFont(14, wxFONTWEIGHT_BOLD);
    // The third argument caps the alpha of the whole result: 128 must be reached exactly and never
    // exceeded. The bitmap belongs to the caller.
    const std::unique_ptr<wxBitmap> outlined(wxutil::createOutlinedTextBitmap(font, 128, "Disc"));
    ASSERT_TRUE(outlined->IsOk());
    const wxImage outlinedImage = outlined->ConvertToImage();
    ASSERT_TRUE(outlinedImage.HasAlpha());
    const AlphaFacts outlinedFacts = alphaFacts(outlinedImage);
    EXPECT_EQ(outlinedFacts.maximum, 128);
    // More than a stray pixel must reach the limit, so the bodies of the letters are solid and not
    // merely smoothed edges.
    EXPECT_GT(outlinedFacts.opaqueCount, 20);

    // Two lines: the bitmap holds both, two pixels larger than the text for the outline.
    const std::unique_ptr<wxBitmap> twoLines(
        wxutil::createOutlinedTextBitmap(font, 255, "Disc\nImage", *wxWHITE, *wxBLACK));
    wxCoord width = 0;
    wxCoord height = 0;
    {
        // A memory DC can measure only with a bitmap selected into it; one pixel is enough. The
        // block ends the DC before its results are used.
        wxBitmap scratch(1, 1, 24);
        wxMemoryDC dc(scratch);
        dc.SetFont(font);
        dc.GetMultiLineTextExtent("Disc\nImage", &width, &height);
    }
    // One pixel of outline on each side adds two to both the width and the height.
    EXPECT_EQ(twoLines->GetSize(), wxSize(width + 2, height + 2));

    // Outside the letters and the outline nothing shows; the text keeps its colour.
    const std::unique_ptr<wxBitmap> plain(
        wxutil::createTextBitmap(font, wxColour(0, 0, 200), 255, "  Disc  "));
    const wxImage plainImage = plain->ConvertToImage();
    const AlphaFacts plainFacts = alphaFacts(plainImage);
    EXPECT_EQ(plainFacts.maximum, 255);
    EXPECT_TRUE(plainFacts.edgesClear);
    for (int y = 0; y < plainImage.GetHeight(); ++y) {
        for (int x = 0; x < plainImage.GetWidth(); ++x) {
            // Smoothing must live in the alpha alone: a half-covered edge pixel still carries the
            // full text colour, otherwise letters would get a dark or light fringe over other
            // backgrounds. Fully transparent pixels are skipped, as their colour never shows.
            if (plainImage.GetAlpha(x, y) > 0) {
                ASSERT_EQ(wxColour(plainImage.GetRed(x, y), plainImage.GetGreen(x, y),
                                   plainImage.GetBlue(x, y)),
                          wxColour(0, 0, 200));
            }
        }
    }
}

TEST(TextBitmaps, GlowFollowsTheTextInAnyColour) {
    const wxFont font = testFont(16, wxFONTWEIGHT_BOLD);
    struct Case {
        wxColour text;
        double strength;
    };
    // Blue text has no red: its letters must show all the same.
    const Case cases[] = {{wxColour(255, 255, 255), 1.0}, {wxColour(0, 0, 255), 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.GetAsString().utf8_string());
        // Both bitmaps come back through reference parameters and belong to the caller, so they go
        // into smart pointers right after the call.
        wxBitmap* textBitmap = nullptr;
        wxBitmap* glowBitmap = nullptr;
        wxutil::createGlowTextBitmaps(font, "Glow", c.text, wxColour(255, 200, 0), c.strength,
                                      textBitmap, glowBitmap);
        const std::unique_ptr<wxBitmap> text(textBitmap);
        const std::unique_ptr<wxBitmap> glow(glowBitmap);
        // Equal sizes let both be drawn at the same position, and let the loop below read both
        // images with the same coordinates.
        ASSERT_EQ(text->GetSize(), glow->GetSize());
        const wxImage textImage = text->ConvertToImage();
        const wxImage glowImage = glow->ConvertToImage();
        EXPECT_EQ(alphaFacts(textImage).maximum, 255);
        EXPECT_TRUE(alphaFacts(textImage).edgesClear);
        // The glow reaches past the letters and has the glow colour wherever it shows.
        int glowOnly = 0;
        for (int y = 0; y < glowImage.GetHeight(); ++y) {
            for (int x = 0; x < glowImage.GetWidth(); ++x) {
                if (glowImage.GetAlpha(x, y) == 0) {
                    continue;
                }
                EXPECT_EQ(glowImage.GetRed(x, y), 255);
                EXPECT_EQ(glowImage.GetGreen(x, y), 200);
                // Counts pixels where the glow shows but the text does not. Without at least one,
                // the glow would be hidden entirely behind the letters.
                glowOnly += textImage.GetAlpha(x, y) == 0 ? 1 : 0;
            }
        }
        EXPECT_GT(glowOnly, 0);
    }
}

TEST(TextBitmaps, RoundedCornersCutTheCornersAway) {
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 30, 120, 200);
    // The source picture has no alpha channel, so the one checked below is added by the rounding.
    const std::unique_ptr<wxBitmap> rounded(wxutil::roundBitmapCorners(wxBitmap(picture), 8.0));
    const wxImage image = rounded->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    for (const wxPoint corner : {wxPoint(0, 0), wxPoint(39, 0), wxPoint(0, 29), wxPoint(39, 29)}) {
        EXPECT_EQ(image.GetAlpha(corner.x, corner.y), 0) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(image.GetAlpha(20, 15), 255);
    // The middle of the top edge lies far from the corners, which reach 8 pixels in from each
    // side, so it must stay opaque up to the border.
    EXPECT_EQ(image.GetAlpha(20, 0), 255);
    EXPECT_EQ(image.GetBlue(20, 15), 200);
}

// Collects the error entries of the process-wide log manager while it lives.
class CErrorLog : public vanto::CObject, public vanto::ILog {
public:
    void setFormat(const vanto::String&, const vanto::String&) override {}
    void setLogLevel(std::int32_t) override {}
    // Claims the most talkative level, so a caller that asks for the level first finds no reason
    // to hold entries back; log() does the filtering itself.
    std::int32_t getLogLevel() override { return vanto::kLogDebug; }
    void log(std::int32_t level, const vanto::String&, const vanto::String& message,
             std::int64_t) override {
        if (level == vanto::kLogError) {
            errors.push_back(message.toStdString());
        }
    }
    std::vector<std::string> errors;
};

// Adds the log on construction and removes it on destruction, so a failed ASSERT that leaves the
// test early cannot leave it registered. Removal uses the same null name and the same object as
// the adding.
struct ScopedErrorLog {
    vanto::P<CErrorLog> log = vanto::newObject<CErrorLog>();
    ScopedErrorLog() { vanto::getLogManager()->addLog(vanto::String(vanto::null), log); }
    ~ScopedErrorLog() { vanto::getLogManager()->removeLog(vanto::String(vanto::null), log); }
};

// The picture formats registered as the application registers them.
void registerPictureLoaders() {
    // A function-local static is initialised once per process, so repeated calls do not add the
    // loaders a second time to the shared image manager.
    static const bool registered = [] {
        const auto& images = vanto::gui::getImageManager();
        // The smart pointer is a temporary that ends with this statement, so the loader lives on
        // only through a reference that the manager takes.
        images->addImageLoader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    (void)registered;
}

vanto::P<vanto::IURI> uriOf(const std::filesystem::path& path) {
    // The path's bytes are taken as UTF-8.
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string()));
}

TEST(ScaledImageBitmap, LoadsAtTheSizeAndLogsEveryFailure) {
    registerPictureLoaders();
    const vanto::testing::TemporaryFolder folder;
    // The picture is 20 by 10 units: an opaque red left half and a half-transparent blue right
    // half. Loaded at 40 by 20, red covers columns 0 to 19 and blue 20 to 39, so columns 5 and 35
    // lie well inside each half.
    vanto::testing::writeFile(folder.path() / "flag.svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                              "<rect width='10' height='10' fill='#ff0000'/>"
                              "<rect x='10' width='10' height='10' fill='#0000ff' "
                              "fill-opacity='0.5'/></svg>");
    // Starts with the PNG signature and then breaks off into text, so it looks like a PNG but
    // cannot be decoded.
    vanto::testing::writeFile(folder.path() / "broken.png", "\x89PNG\r\n\x1a\nthis is no picture");

    // Registered before the first load, so that the successful load can be shown to log nothing.
    const ScopedErrorLog log;
    const std::unique_ptr<wxBitmap> flag(
        wxutil::loadScaledImageBitmap(*uriOf(folder.path() / "flag.svg"), 40, 20));
    ASSERT_EQ(flag->GetSize(), wxSize(40, 20));
    const wxImage image = flag->ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(5, 10), image.GetGreen(5, 10), image.GetBlue(5, 10)),
              wxColour(255, 0, 0));
    EXPECT_EQ(image.GetAlpha(5, 10), 255);
    EXPECT_EQ(image.GetBlue(35, 10), 255);
    // Half of 255 is 127.5, so either rounding must pass.
    EXPECT_NEAR(image.GetAlpha(35, 10), 128, 1);
    EXPECT_TRUE(log.log->errors.empty());

    // On failure the loader still returns a bitmap, never null: transparent and of the requested
    // size, or 1 by 1 when no size was given. Callers can draw the result without a check.
    struct Case {
        const char* file;
        int width;
        int height;
        wxSize size;
    };
    const Case failures[] = {
        {"broken.png", 0, 0, wxSize(1, 1)},
        {"broken.png", 24, 12, wxSize(24, 12)},
        {"missing.png", 8, 8, wxSize(8, 8)},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.file);
        // Emptied for each case, so the count below covers this load only.
        log.log->errors.clear();
        const auto uri = uriOf(folder.path() / c.file);
        const std::unique_ptr<wxBitmap> bitmap(
            wxutil::loadScaledImageBitmap(*uri, c.width, c.height));
        ASSERT_EQ(bitmap->GetSize(), c.size);
        const wxImage transparent = bitmap->ConvertToImage();
        ASSERT_TRUE(transparent.HasAlpha());
        EXPECT_EQ(alphaFacts(transparent).maximum, 0);
        // One error entry naming the picture and why it failed.
        ASSERT_EQ(log.log->errors.size(), 1u);
        const std::string& error = log.log->errors.front();
        EXPECT_NE(error.find(uri->toString().toStdString()), std::string::npos) << error;
        // Beyond the address the message must hold over 30 more characters, which leaves room for
        // a reason without fixing its wording.
        EXPECT_GT(error.size(), uri->toString().toStdString().size() + 30) << error;
    }
}

TEST(WindowIcon, IsTheSuitesIconAtSixteenPixels) {
    wxFrame frame(nullptr, wxID_ANY, "Icon");
    wxutil::setWindowIconFromExecutable(frame);
    ASSERT_EQ(frame.GetIcons().GetIconCount(), 1u);
    const wxIcon icon = frame.GetIcons().GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk());
    ASSERT_EQ(icon.GetSize(), wxSize(16, 16));

    // Reads the reference picture from the source tree, so the icon taken from the executable is
    // compared with the file itself.
    wxImage expected(std::string(TW_RESOURCE_DIR) + "/icons/tarnwell-16.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(expected.IsOk());
    wxBitmap bitmap;
    // The icon is copied into a bitmap to get at its pixels through ConvertToImage().
    bitmap.CopyFromIcon(icon);
    const wxImage shown = bitmap.ConvertToImage();
    ASSERT_TRUE(shown.HasAlpha());
    for (const wxPoint at : {wxPoint(8, 8), wxPoint(8, 2), wxPoint(8, 13), wxPoint(0, 0),
                             wxPoint(2, 8), wxPoint(5, 8)}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        EXPECT_NEAR(shown.GetAlpha(at.x, at.y), expected.GetAlpha(at.x, at.y), 2);
        // Colours are compared only where the reference is fully opaque. Under partial alpha they
        // can shift by rounding, and at alpha 0 they do not show. A tolerance of 2 absorbs small
        // conversion differences.
        if (expected.GetAlpha(at.x, at.y) == 255) {
            EXPECT_NEAR(shown.GetRed(at.x, at.y), expected.GetRed(at.x, at.y), 2);
            EXPECT_NEAR(shown.GetBlue(at.x, at.y), expected.GetBlue(at.x, at.y), 2);
        }
    }
    // The corner lies outside the disc; its rim is drawn.
    EXPECT_EQ(expected.GetAlpha(0, 0), 0);
    EXPECT_GT(expected.GetAlpha(0, 8), 128);
}

// A panel that shows what the text drawing offers, as an editor's preview would.
class CTextShowcase : public wxPanel {
public:
    explicit CTextShowcase(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        // wxAutoBufferedPaintDC requires this style. It also stops the system from erasing the
        // background, so onPaint() has to cover the whole client area, which its first gradient
        // does.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CTextShowcase::onPaint, this);
    }

private:
    // Paints everything anew on each paint event and keeps no state between events. Positions are
    // fixed for a client area of 700 by 390, the size set by the screenshot test.
    void onPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.GradientFillLinear(wxRect(size), wxColour(246, 248, 250), wxColour(226, 233, 238),
                              wxSOUTH);
        wxutil::CDCHelper& helper = wxutil::getDCHelper();
        const wxFont title = testFont(15, wxFONTWEIGHT_BOLD);
        const wxFont body = testFont(10);
        const wxFont heading = testFont(9, wxFONTWEIGHT_BOLD);
        dc.SetTextForeground(wxColour(27, 58, 75));
        helper.drawText(dc, "Text drawing", 24, 18, title, false);

        // Left column: a wrapped paragraph, an ellipsized list and a styled label.
        const int left = 24;
        const int columnWidth = 300;
        dc.SetTextForeground(wxColour(93, 133, 151));
        helper.drawText(dc, "WRAPPED TO 300 PIXELS", left, 62, heading, false);
        dc.SetPen(wxPen(wxColour(200, 214, 222)));
        // Marks the wrapping limit at x = 324, so a line of the paragraph that runs too far is
        // visible at once.
        dc.DrawLine(left + columnWidth, 80, left + columnWidth, 186);
        dc.SetTextForeground(wxColour(30, 30, 30));
        // The wrapped text comes back with line breaks inserted and is then drawn as an ordinary
        // block. Wrapping and drawing must use the same font, or the lines would not fit the
        // column.
        const wxString paragraph = helper.wrapText(
            "Copy a data disc to an image file, then write the image to as many blank discs "
            "as you need. Track names are read from the disc database when the computer is "
            "online.",
            columnWidth, body);
        helper.drawText(dc, paragraph, left, 82, body, false);

        dc.SetTextForeground(wxColour(93, 133, 151));
        helper.drawText(dc, "SHORTENED TO 180 PIXELS", left, 200, heading, false);
        dc.SetTextForeground(wxColour(30, 30, 30));
        int y = 220;
        for (const char* name : {"Holiday photos 2026 (complete set).iso",
                                 "Live at the harbour.flac", "Backup of documents.tbk"}) {
            dc.SetBrush(wxBrush(wxColour(31, 138, 156)));
            // Without this the bullet would be outlined by the pen set for the column line.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawCircle(left + 4, y + 8, 3);
            helper.drawText(dc, helper.ellipsize(name, 180, body), left + 14, y, body, false);
            y += 22;
        }

        dc.SetTextForeground(wxColour(93, 133, 151));
        helper.drawText(dc, "STYLED RUNS", left, 300, heading, false);
        const wxString label = "Write the image to *three* discs at *8x* speed";
        const auto style = vanto::newObject<wxutil::CDCStyle>();
        // The base font has to come first, since a later setFont() replaces the font in its range
        // and would wipe out the bold parts.
        style->setFont(0, -1, body);
        // Offsets count characters of the label, asterisks included: "*three*" starts at 19 and
        // has 7 characters, "*8x*" starts at 36 and has 4. Changing the label means counting
        // again.
        style->setFont(19, 7, testFont(10, wxFONTWEIGHT_BOLD));
        style->setFont(36, 4, testFont(10, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(wxColour(30, 30, 30));
        helper.drawStyledText(dc, label, left, 320, *style, false);
        const auto marked = vanto::newObject<wxutil::CDCStyleItem>(0, -1);
        marked->m_font = body;
        // A value in a style item counts only with its matching m_has switch set, so font and
        // flags are each set in pairs. Flag 1 draws a red line under the run.
        marked->m_hasFont = true;
        marked->m_flags = 1;
        marked->m_hasFlags = true;
        helper.drawStyledRun(dc, "Disc is not blank", left, 344, *marked, false);

        // Right column: text bitmaps blended over a dark band, rounded picture.
        const int right = 370;
        dc.SetTextForeground(wxColour(93, 133, 151));
        helper.drawText(dc, "TEXT BITMAPS WITH ALPHA", right, 62, heading, false);
        // Covers x 370 to 669 and y 82 to 231. The screenshot test samples a pixel near its lower
        // left corner, so moving the band means moving that pixel.
        const wxRect band(right, 82, 300, 150);
        dc.GradientFillLinear(band, wxColour(27, 58, 75), wxColour(31, 138, 156), wxEAST);
        const wxFont big = testFont(20, wxFONTWEIGHT_BOLD);
        wxBitmap* glowText = nullptr;
        wxBitmap* glow = nullptr;
        wxutil::createGlowTextBitmaps(big, "Tarnwell", *wxWHITE, wxColour(242, 165, 65), 2.5,
                                      glowText, glow);
        const std::unique_ptr<wxBitmap> glowTextOwner(glowText);
        const std::unique_ptr<wxBitmap> glowOwner(glow);
        // The glow goes down first and the text over it at the same point; the other way round the
        // glow would tint the letters.
        dc.DrawBitmap(*glow, right + 14, 92, true);
        dc.DrawBitmap(*glowText, right + 14, 92, true);
        const std::unique_ptr<wxBitmap> outlined(wxutil::createOutlinedTextBitmap(
            testFont(14, wxFONTWEIGHT_BOLD), 255, "Outlined title"));
        dc.DrawBitmap(*outlined, right + 16, 150, true);
        // An alpha limit of 170 out of 255 lets a third of the band show through even the solid
        // parts of the letters.
        const std::unique_ptr<wxBitmap> plain(wxutil::createTextBitmap(
            testFont(11), wxColour(255, 255, 255), 170, "Half-transparent caption"));
        dc.DrawBitmap(*plain, right + 16, 192, true);

        dc.SetTextForeground(wxColour(93, 133, 151));
        helper.drawText(dc, "ROUNDED CORNERS", right, 250, heading, false);
        wxImage picture(140, 90);
        for (int py = 0; py < 90; ++py) {
            for (int px = 0; px < 140; ++px) {
                // The channels stay within a byte over the whole picture: red runs from 242 down
                // to 153, green from 165 to 209 and blue from 65 to 204.
                picture.SetRGB(px, py, 242 - py, 165 + py / 2, 65 + px);
            }
        }
        const std::unique_ptr<wxBitmap> rounded(wxutil::roundBitmapCorners(wxBitmap(picture), 14));
        dc.DrawBitmap(*rounded, right, 270, true);
        dc.SetTextForeground(wxColour(30, 30, 30));
        // The box starts at x = 530 and is 140 wide, so both lines are centred on x = 600, beside
        // the rounded picture.
        helper.drawTextCentred(dc, "Cover art\ncentred caption", right + 160, 292, 140, body,
                               false);
    }
};

TEST(TextBitmaps, ShowcaseScreenshot) {
    wxFrame frame(nullptr, wxID_ANY, "Text drawing", wxDefaultPosition, wxSize(700, 400));
    wxutil::setWindowIconFromExecutable(frame);
    // The frame owns the panel as its child and deletes it, so there is no delete here. As the
    // frame's only child it is also resized to fill the client area.
    auto* panel = new CTextShowcase(&frame);
    frame.SetClientSize(700, 390);
    // The window has to be on screen before its contents can be captured.
    frame.Show();
    const wxImage picture = gtest::captureWindow(*panel);
    ASSERT_TRUE(picture.IsOk());
    gtest::saveScreenshot(picture, "text-bitmaps");
    // The dark band behind the text bitmaps shows through around the letters.
    EXPECT_LT(picture.GetRed(372, 228), 80);
}

}  // namespace
