#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/tests/SkinTestSupport.h"
#include "vanto/core/Object.h"

// Test failures name colours by their components.
inline void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << "rgb(" << int(colour.Red()) << "," << int(colour.Green()) << "," << int(colour.Blue())
         << ")";
}

namespace common::skin::testing {

// A skin made by a test: every colour, size and font of the four sets, and every image as a
// PNG of one flat colour (with a darker one-pixel rim) in a temporary folder. Colours and
// images can be changed, and chosen colours can be made to fail as a skin without them does.
class CTestSkin : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    // hue shifts every colour, so that two skins differ everywhere.
    explicit CTestSkin(int hue = 0);

    std::uint32_t getColor(vanto::gui::EColor color) override;
    vanto::gui::SSkinImage getImage(vanto::gui::EImage image) override;
    std::int32_t getSize(vanto::gui::ESize size) override;
    vanto::gui::SSkinFont getFont(vanto::gui::EFont font) override;
    vanto::P<vanto::IURI> openResource(const vanto::String& folder,
                                       const vanto::String& fileName) override;

    // Writes the image as a size.x x size.y PNG filled with fill, rimmed with rim.
    void setImage(vanto::gui::EImage image, const wxColour& fill, const wxSize& size = {12, 12},
                  int margin = 3, const wxColour& rim = wxColour());
    void setColor(vanto::gui::EColor color, const wxColour& colour);
    // The fill colour of an image as setImage wrote it.
    wxColour imageFill(vanto::gui::EImage image) const { return m_fills.at(image); }
    wxColour colour(vanto::gui::EColor color) const;

    std::set<vanto::gui::EColor> failingColors;
    std::set<vanto::gui::EImage> failingImages;
    int imageLookups = 0;

private:
    CTempFolder m_folder;
    std::map<vanto::gui::EColor, std::uint32_t> m_colors;
    std::map<vanto::gui::EImage, vanto::gui::SSkinImage> m_images;
    std::map<vanto::gui::EImage, wxColour> m_fills;
};

// Registers the framework's picture loaders and the display's monitors as the application
// does; every test of painted controls calls it first.
void prepareSkinTests();

// The colour of one pixel of an image.
wxColour pixelOf(const wxImage& image, int x, int y);
// Close enough for pixels that went through the display (no difference above tolerance).
bool sameColour(const wxColour& a, const wxColour& b, int tolerance = 2);

}  // namespace common::skin::testing
