/*
 * Creates and paints a toggle with a picture above its title. Create makes the window, expands the
 * texts and takes the look from the skin document or from the strip's first button. DrawContent
 * then uses the font, colour and image of the current state and divides the rectangle between the
 * picture and a text band. Until Create has made the window, the title and the tooltip still hold
 * their unexpanded texts.
 */
#include "kelvad/taskpages/OptionsToggleButton.h"

#include <algorithm>

#include <tinyxml.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/PaintedDrawing.h"
#include "kelvad/controls/SkinLookups.h"
#include "vanto/gui/DpiScaling.h"
#include "wxutil/WxText.h"

namespace {

// The skin section of the strip's painting and the element of its images.
constexpr const char* kButtonSection = "bigimagetogglebuttons";
constexpr const char* kIconsElement = "burnoptions_icons";
// The image square's largest side and the gap above the title, in pixels at 96 DPI.
constexpr std::int32_t kImageSide = 64;
constexpr std::int32_t kTextGap = 2;

}  // namespace

wxString lookupOptionText(const vanto::String& key, const vanto::String& english) {
    wxString text;
    wxutil::lookupWxText(text, key, english);
    return text;
}

COptionsToggleButtonCtrl::COptionsToggleButtonCtrl(
    CKelvadApp& app, IMasterBackgroundProvider* provider, std::int32_t backgroundKind,
    const wxString& title, const wxString& description, const std::string& iconName)
    : CPaintedToggleButtonCtrl(provider, backgroundKind),
      m_app(app),
      m_title(title),
      m_description(description),
      m_iconName(iconName) {}

COptionsToggleButtonCtrl::~COptionsToggleButtonCtrl() = default;

bool COptionsToggleButtonCtrl::Create(const wxRect& rect, wxWindow* parent, wxWindowID id,
                                      std::int32_t discType, const TiXmlDocument* skin,
                                      const COptionsToggleButtonCtrl* first) {
    // The window starts with a fixed text; the real title replaces it once its placeholders are
    // expanded.
    if (!CPaintedButtonCtrl::Create(parent, id, wxString("Button"), rect.GetPosition(),
                                    rect.GetSize())) {
        return false;
    }
    // Set as soon as the window exists, so it stays true on the later returns that find no skin.
    m_created = true;
    const auto expand = [&](const wxString& text) {
        return wxutil::toWxString(m_app.ExpandString(wxutil::fromWxString(text), discType));
    };
    m_description = expand(m_description);
    m_title = expand(m_title);
    SetWindowText(m_title);
    Show();
    // A button with a first one copies its painting and does not read the section again, so even
    // with a null skin it lacks only its own images.
    if (first != nullptr) {
        CopySkinFrom(first, false);
        if (m_iconName.empty()) {
            return true;
        }
    }
    const TiXmlElement* const root = skin != nullptr ? skin->RootElement() : nullptr;
    if (root == nullptr) {
        return true;
    }
    if (first == nullptr) {
        ApplySkin(true, root, kButtonSection, true);
    }
    if (!m_iconName.empty()) {
        ApplyIconSkin(root->FirstChildElement(kIconsElement), m_iconName.c_str(), true);
    }
    return true;
}

void COptionsToggleButtonCtrl::OnClicked() {}

wxString COptionsToggleButtonCtrl::GetToolTipText() const {
    return m_description;
}

vanto::CSize COptionsToggleButtonCtrl::DrawContent(vanto::gui::IDraw& draw,
                                                   const vanto::CRect& rect) {
    const std::int32_t state = GetState();
    vanto::P<vanto::gui::IFont> font = GetFont(state);
    if (!font) {
        font = skinlookup::factoryFont(vanto::String("Arial"), 16, 0);
    }
    draw.setFont(font.get());
    std::uint32_t colour = GetTextColor(state);
    if (m_disabled) {
        colour = dimmedTextColour(colour);
    }
    draw.setTextColor(vanto::CColor(colour));

    wxString plain = GetText();
    // Removes the mnemonic marks so that they are neither measured nor drawn. Every ampersand
    // goes, a doubled one too.
    plain.Replace("&", "");
    const vanto::String text = wxutil::fromWxString(plain);
    std::int32_t lines = 0;
    const vanto::CSize block = draw.measureTextBlock(text, rect.width, &lines, nullptr, 1.0);
    // Room for two lines whatever the title needs.
    const std::int32_t gap = vanto::gui::scaleToDpi(kTextGap);
    // A block of three lines and height 48 with a gap of 2 gives 48 / 3 * 2 + 2 = 34. Without
    // lines the area is 0, which also avoids a division by zero.
    const std::int32_t textArea = lines > 0 ? block.height / lines * 2 + gap : 0;
    const std::int32_t largest = vanto::gui::scaleToDpi(kImageSide);
    const vanto::P<vanto::gui::IImage> image = GetIconImage(state);
    // The tightest limit wins: a rectangle 100 wide and 90 high with a text area of 34 and a
    // largest side of 64 gives 56, drawn 22 in from the left. A result of 0 or less means that the
    // text area alone fills the height, or that there is no width.
    std::int32_t side = std::min({rect.height - textArea, rect.width, largest});
    if (side > 0) {
        if (image) {
            draw.drawImageScaled({rect.x + (rect.width - side) / 2, rect.y, side, side}, *image,
                                 nullptr, false);
        }
        if (IsTextShown()) {
            const vanto::CRect band{rect.x, rect.y + std::min(side, rect.height - textArea) + gap,
                                    rect.width, textArea};
            draw.drawTextBlock(band, text, m_horizontalAlignment, m_verticalAlignment, true,
                               nullptr, 1.0);
        }
    } else {
        // Too low for the text band: the image alone, as large as the rectangle allows.
        side = std::min({rect.height, rect.width, largest});
        if (side >= 1 && image) {
            draw.drawImageScaled({rect.x + (rect.width - side) / 2, rect.y, side, side}, *image,
                                 nullptr, false);
        }
    }
    // The preferred size uses the full image side and the title's measured height, not the
    // shrunken side or the two-line band. The rectangle's height therefore has no influence on it,
    // while its width does through the wrapping.
    return {std::max(block.width, largest), largest + block.height + gap};
}
