#include "common/skin/tests/TestSkin.h"

#include <cstdlib>

#include "common/skin/SkinnedPainterBase.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/URI.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"

namespace common::skin::testing {

using vanto::gui::EColor;
using vanto::gui::EImage;

namespace {
std::uint32_t toSkin(const wxColour& colour) {
    return colour.Red() | (colour.Green() << 8) | (colour.Blue() << 16);
}

// A calm palette: each index gets a distinct colour.
wxColour paletteColour(int index, int hue) {
    const int base = (index * 37 + hue) % 256;
    return wxColour(static_cast<unsigned char>((base * 5 + 40) % 200 + 30),
                    static_cast<unsigned char>((base * 11 + 90) % 200 + 30),
                    static_cast<unsigned char>((base * 3 + 150) % 200 + 30));
}
}  // namespace

CTestSkin::CTestSkin(int hue) {
    for (int i = 0; i < vanto::gui::kSkinColorCount; ++i) {
        m_colors[static_cast<EColor>(i)] = toSkin(paletteColour(i, hue));
    }
    for (int i = 0; i < vanto::gui::kSkinImageCount; ++i) {
        setImage(static_cast<EImage>(i), paletteColour(i + 60, hue));
    }
}

wxColour CTestSkin::colour(EColor color) const {
    return toWxColour(m_colors.at(color));
}

void CTestSkin::setColor(EColor color, const wxColour& colour) {
    m_colors[color] = toSkin(colour);
}

void CTestSkin::setImage(EImage image, const wxColour& fill, const wxSize& size, int margin,
                         const wxColour& rim) {
    wxImage picture(size.x, size.y);
    const wxColour edge = rim.IsOk() ? rim : fill.ChangeLightness(70);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const bool onRim = x == 0 || y == 0 || x == size.x - 1 || y == size.y - 1;
            const wxColour& c = onRim ? edge : fill;
            picture.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    }
    picture.InitAlpha();
    const std::filesystem::path file =
        m_folder.path() / ("image" + std::to_string(static_cast<int>(image)) + "-" +
                           std::to_string(std::rand()) + ".png");
    picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
    vanto::gui::SSkinImage entry;
    entry.uri = vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(file.string()));
    entry.margins = {margin, margin, margin, margin};
    m_images[image] = entry;
    m_fills[image] = fill;
}

std::uint32_t CTestSkin::getColor(EColor color) {
    if (failingColors.count(color) != 0) {
        throw vanto::CException(vanto::String(u"could not find color definition"),
                                vanto::String(u""));
    }
    return m_colors.at(color);
}

vanto::gui::SSkinImage CTestSkin::getImage(EImage image) {
    ++imageLookups;
    if (failingImages.count(image) != 0) {
        throw vanto::CException(vanto::String(u"could not find image uri definition"),
                                vanto::String(u""));
    }
    return m_images.at(image);
}

std::int32_t CTestSkin::getSize(vanto::gui::ESize) {
    return 14;
}

vanto::gui::SSkinFont CTestSkin::getFont(vanto::gui::EFont font) {
    vanto::gui::SSkinFont entry;
    entry.face = vanto::String(u"DejaVu Sans");
    entry.size = 9;
    entry.bold = font == vanto::gui::EFont::FormHeadline;
    return entry;
}

vanto::P<vanto::IURI> CTestSkin::openResource(const vanto::String&, const vanto::String&) {
    return nullptr;
}

void prepareSkinTests() {
    static const bool registered = [] {
        auto* information =
            vanto::strictCast<vanto::win32::CSystemInformation>(vanto::getSystemInformation());
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        const auto& images = vanto::gui::getImageManager();
        images->addImageLoader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    (void)registered;
}

wxColour pixelOf(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool sameColour(const wxColour& a, const wxColour& b, int tolerance) {
    return std::abs(a.Red() - b.Red()) <= tolerance &&
           std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

}  // namespace common::skin::testing
