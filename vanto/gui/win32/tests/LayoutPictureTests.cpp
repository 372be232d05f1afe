#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

// Pictures for reviewers: the rectangles that the layout gives the items of GUI descriptions,
// drawn with their ids, built against the recording window system.
namespace vanto::gui::win32 {
namespace {

namespace fs = std::filesystem;

std::string fixture(const char* name) {
    std::ifstream in(fs::path(TW_GUI_FIXTURES) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

wxImage toWxImage(CDIBDraw& surface) {
    const P<IRGBAImage> image = surface.getRGBAImage();
    const CSize size = image->getSize();
    wxImage result(size.width, size.height);
    for (std::int32_t y = 0; y < size.height; ++y) {
        const std::uint8_t* row = image->getFirstRow() + y * image->getStride();
        for (std::int32_t x = 0; x < size.width; ++x) {
            result.SetRGB(x, y, row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        }
    }
    return result;
}

constexpr CColor kColours[] = {0x404040, 0x0060C0, 0xC08000, 0x30A030, 0xB03080};
constexpr CColor kTints[] = {0xF8F8F8, 0xFFF4EC, 0xECF6FF, 0xEEFBEE, 0xFBEEF8};

struct SLabel {
    CPoint at;
    String id;
    CColor colour;
};

// Draws the item's rectangle (moved by the origin of its window), then its items; its id is
// collected to be written over everything. Ids of items that share a top-left corner with
// their parent go one line lower.
void drawItem(CDIBDraw& surface, std::vector<SLabel>& labels, ILayoutItem& item, CPoint origin,
              int depth, CPoint parentCorner, int labelLine) {
    const CRect rect = item.getRect();
    const CRect shown{origin.x + rect.x, origin.y + rect.y, rect.width, rect.height};
    auto* window = dynamic_cast<IWindow*>(&item);
    if (window) {
        surface.setTextColor(kTints[depth % 5]);
        surface.fillRect(shown);
    }
    surface.setTextColor(kColours[depth % 5]);
    surface.drawRect(shown);
    const CPoint corner{shown.x, shown.y};
    const int line = corner == parentCorner ? labelLine + 1 : 0;
    const String id = item.getId();
    if (!id.isEmpty()) {
        labels.push_back(
            SLabel{CPoint{shown.x + 3, shown.y + 2 + 12 * line}, id, kColours[depth % 5]});
    }
    auto* group = dynamic_cast<ILayoutGroup*>(&item);
    if (!group) {
        return;
    }
    // Items of a window lie in its client area; items of a plain group in the same one.
    const CPoint inner = window && depth > 0 ? corner : origin;
    for (std::int32_t i = 0; i < group->getItemCount(); ++i) {
        drawItem(surface, labels, *group->getItem(i), inner, depth + 1, corner,
                 id.isEmpty() ? line - 1 : line);
    }
}

struct SPicture {
    const char* name;
    const char* description;
    const char16_t* id;
    CSize size;
};

TEST(LayoutPictures, LaidOutRectanglesWithTheirIds) {
    testing::pinTestDpi(96);
    gui::test::pinTestMonitor(true);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);  // wx owns its handlers
    }
    const SPicture pictures[] = {
        {"progress", "progress.xml", u"windowFrame", {500, 150}},
        {"settings", "settings.xml", u"settings", {420, 360}},
        {"main", "main.xml", u"mainFrame", {300, 200}},
    };
    for (const SPicture& picture : pictures) {
        const P<gui::test::CRecordingWindowSystem> system =
            newObject<gui::test::CRecordingWindowSystem>();
        system->configure = [](gui::test::CRecordingCoreWindow& peer) {
            // Controls report the extent of their text plus a margin, at least 80 x 24.
            peer.sizes.fill(
                SLayoutSize{std::max(80, peer.text.getLength() * 7 + 16), 24, true, true});
        };
        getWindowSystemRegistry()->put(String(u"default"), system);
        const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
        std::string text = fixture(picture.description);
        if (std::string(picture.name) == "main") {
            // The includes are not part of the picture.
            text =
                "<gui><FRAME ID='mainFrame' LAYOUT='GrowVert'><Button id='first' "
                "SizeLink='pair' horzGrow='1'/><button id='second' sizelink='pair'/>"
                "<button id='lonely' sizeLink='single'/></FRAME></gui>";
        }
        builder->loadFromString(String::fromUTF8Bytes(text));
        const P<IWindow> window = builder->build(String(picture.id), nullptr, nullptr, true);
        window->setSize(picture.size);
        window->relayout();

        const P<CDIBDraw> surface = newDIBDraw(picture.size);
        surface->setTextColor(0xFFFFFF);
        surface->fillRect(CRect{0, 0, picture.size.width, picture.size.height});
        surface->setFont(newObject<CFontFactory>()
                             ->createFont(String(testing::kTestFontFamily), 9, 0, 1, 0, 0)
                             .get());
        std::vector<SLabel> labels;
        drawItem(*surface, labels, *window, CPoint{0, 0}, 0, CPoint{-1, -1}, 0);
        // An id that would be written over one already placed goes a line lower.
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            const auto clashes = [&](const SLabel& other) {
                return std::abs(other.at.x - it->at.x) < 40 && std::abs(other.at.y - it->at.y) < 12;
            };
            while (std::any_of(labels.begin(), it, clashes)) {
                it->at.y += 12;
            }
        }
        for (const SLabel& label : labels) {
            // A white plate under each id, so that no frame line runs through its letters.
            const CSize extent = surface->getTextExtent(label.id);
            surface->setTextColor(0xFFFFFF);
            surface->fillRect(CRect{label.at.x - 1, label.at.y, extent.width + 2, extent.height});
            surface->setTextColor(label.colour);
            surface->drawText(label.at, label.id);
        }
        const std::string path =
            testing::saveScreenshot(toWxImage(*surface), std::string("layout-") + picture.name);
        EXPECT_GT(fs::file_size(path), 1000u) << path;
        window->unrealize();
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
    }
    gui::test::pinTestMonitor(false);
}

}  // namespace
}  // namespace vanto::gui::win32
