/*
 * Implements a button that draws itself from a skin or, while m_painted is off, as a native push
 * button. The skin and icon methods fill the vectors m_backgrounds and m_icons, whose index is the
 * state: normal, hover, pressed, disabled. GetState turns m_tracking, m_focused and m_disabled
 * into one state, and Render draws face, master background and content for it. Render also
 * measures the content into m_contentSize, which DoGetBestSize falls back on when the skin does
 * not describe both width and height.
 */
#include "kelvad/controls/PaintedButtonCtrl.h"

#include <algorithm>

#include <tinyxml.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PaintedDrawing.h"
#include "kelvad/controls/PaintedSkinReader.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/skin/SkinXml.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

using vanto::gui::scaleToDpi;

// The order must match the state values GetState returns, since the position in this list becomes
// the index in m_backgrounds.
const char* const kBackgroundNames[4] = {"backgroundnormal", "backgroundhover", "backgroundpressed",
                                         "backgrounddisabled"};

vanto::CRect marginsRect(const SSkinMargins& margins) {
    return {margins.left, margins.top, margins.right, margins.bottom};
}

// The text as drawn: every "&" removed.
vanto::String drawnText(const wxString& text) {
    wxString plain = text;
    plain.Replace("&", "");
    return vanto::gui::win32::fromWxString(plain);
}

}  // namespace

bool stateIconsEnabled() {
    IUtilHost* const host = getUtilHost();
    return host == nullptr || host->IsFeatureEnabled(kFeatureStateIcons);
}

CPaintedButtonCtrl::CPaintedButtonCtrl(IMasterBackgroundProvider* provider,
                                       std::int32_t backgroundKind)
    : m_provider(provider), m_backgroundKind(backgroundKind) {
    // This form leaves the window uncreated; Create must follow before the control is used.
    Init();
}

CPaintedButtonCtrl::CPaintedButtonCtrl(IMasterBackgroundProvider* provider,
                                       std::int32_t backgroundKind, wxWindow* parent, wxWindowID id,
                                       const wxString& text, const wxPoint& position,
                                       const wxSize& size)
    : m_provider(provider), m_backgroundKind(backgroundKind) {
    Init();
    Create(parent, id, text, position, size);
}

CPaintedButtonCtrl::~CPaintedButtonCtrl() = default;

void CPaintedButtonCtrl::Init() {
    // A starting size for DoGetBestSize until the first Render measures the real content.
    m_contentSize = {scaleToDpi(50), scaleToDpi(10)};
}

bool CPaintedButtonCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& text,
                                const wxPoint& position, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) {
        return false;
    }
    m_text = text;
    wxControl::SetLabel(text);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    bindPushTracking(*this, m_tracking, [this] { OnClick(); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        m_focused = true;
        Refresh(false);
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_focused = false;
        Refresh(false);
        event.Skip();
    });
    return true;
}

// A painted button keeps its text in m_text alone, where GetText looks for it; the wx label and
// the best size change only for the native look.
void CPaintedButtonCtrl::SetLabel(const wxString& text) {
    m_text = text;
    if (!m_painted) {
        wxControl::SetLabel(text);
        InvalidateBestSize();
    }
    Refresh(false);
}

vanto::P<vanto::gui::IImage> CPaintedButtonCtrl::GetBackgroundImage(std::int32_t index) const {
    const PImage object = ObjectAt(m_backgrounds, index);
    return object ? object->GetImage() : nullptr;
}

vanto::P<vanto::gui::IImage> CPaintedButtonCtrl::GetIconImage(std::int32_t index) const {
    const PImage object = ObjectAt(m_icons, index);
    return object ? object->GetImage() : nullptr;
}

// One font serves all states, so the index is ignored. It can be null before a skin sets it, and
// DrawContent then uses Arial.
vanto::P<vanto::gui::IFont> CPaintedButtonCtrl::GetFont(std::int32_t) const {
    return m_font;
}

std::uint32_t CPaintedButtonCtrl::GetTextColor(std::int32_t) const {
    return m_textColour;
}

void CPaintedButtonCtrl::GetAlignment(double& horizontal, double& vertical) const {
    horizontal = m_horizontalAlignment;
    vertical = m_verticalAlignment;
}

vanto::CSize CPaintedButtonCtrl::GetDescribedSize() const {
    return m_describedSize;
}

vanto::CSize CPaintedButtonCtrl::GetContentSize() const {
    return m_contentSize;
}

// Renders to a surface that is thrown away, only to bring m_contentSize up to date without waiting
// for a paint event; the visible drawing comes from the refresh.
void CPaintedButtonCtrl::PaintControl() {
    const wxSize client = GetClientSize();
    vanto::gui::win32::CDIBDraw surface({std::max(1, client.x), std::max(1, client.y)});
    Render(surface, {client.x, client.y});
    Refresh(false);
}

wxString CPaintedButtonCtrl::GetText() const {
    return m_painted ? m_text : GetLabel();
}

void CPaintedButtonCtrl::SetFocusAsHover(bool focusAsHover) {
    m_focusAsHover = focusAsHover;
}

// Appends, so the caller must empty m_backgrounds first. Each state takes a slot even when its
// image is missing, which keeps the indexes in step with the states.
void CPaintedButtonCtrl::ReadBackgrounds(const TiXmlElement& section, const char* const names[4]) {
    for (std::int32_t state = 0; state < 4; ++state) {
        m_backgrounds.push_back(
            CImageObject::Read(section, names[state], "file", m_defaultIconPosition));
    }
}

// Turning the skin off only clears the flag and leaves the stored images and font in place. With a
// missing element or section the button still becomes painted, but with whatever skin it had
// before.
void CPaintedButtonCtrl::ApplySkin(bool enable, const TiXmlElement* element, const char* section,
                                   bool showText) {
    m_painted = enable;
    if (!enable) {
        return;
    }
    m_showText = showText;
    const TiXmlElement* const found =
        element != nullptr && section != nullptr ? element->FirstChildElement(section) : nullptr;
    if (found == nullptr) {
        Refresh(true);
        return;
    }
    m_backgrounds.clear();
    ReadBackgrounds(*found, kBackgroundNames);
    if (found->FirstChildElement("font") != nullptr) {
        m_font = createSkinFont(*found, "font", vanto::String("Arial"), 16, m_textColour, false,
                                false, false, "#00FF00");
        const TiXmlElement& font = *found->FirstChildElement("font");
        readDoubleAttribute(font, "horzAlign", m_horizontalAlignment);
        readDoubleAttribute(font, "vertAlign", m_verticalAlignment);
    }
    // With state icons enabled the "icons" element gives one icon per state; otherwise the single
    // "icon" is shared by all four. When the element asked for is absent, the earlier icons stay.
    if (stateIconsEnabled()) {
        if (found->FirstChildElement("icons") != nullptr) {
            ReadIcons(*found, "icons");
        }
    } else if (found->FirstChildElement("icon") != nullptr) {
        const PImage icon = CImageObject::Read(*found, "icon", "file", m_defaultIconPosition);
        m_icons.assign(4, icon);
    }
    m_describedSize = {scaleToDpi(intAttribute(*found, "width", 0)),
                       scaleToDpi(intAttribute(*found, "height", 0))};
    InvalidateBestSize();
    Refresh(false);
}

void CPaintedButtonCtrl::ApplySkin(bool enable, const TiXmlDocument* document, const char* section,
                                   bool showText) {
    ApplySkin(enable, document != nullptr ? document->RootElement() : nullptr, section, showText);
}

// Takes over the other button's look by sharing its image and font objects. If the other is not
// painted, only the flag is copied and this button turns native with its stored skin untouched.
void CPaintedButtonCtrl::CopySkinFrom(const CPaintedButtonCtrl* other, bool copyIcons) {
    if (other == nullptr) {
        return;
    }
    m_painted = other->m_painted;
    if (!m_painted) {
        return;
    }
    m_showText = other->m_showText;
    // The minimum keeps the end iterator inside the other vector when it holds fewer than four
    // entries.
    m_backgrounds.assign(
        other->m_backgrounds.begin(),
        other->m_backgrounds.begin() + std::min<std::size_t>(4, other->m_backgrounds.size()));
    m_font = other->m_font;
    m_horizontalAlignment = other->m_horizontalAlignment;
    m_verticalAlignment = other->m_verticalAlignment;
    m_textColour = other->m_textColour;
    m_describedSize = other->m_describedSize;
    // Without a normal icon in the other button this one keeps its own icons, since the normal
    // icon fills the gaps: with only normal and pressed set, hover and disabled both get the
    // normal one.
    if (copyIcons && ObjectAt(other->m_icons, 0)) {
        std::vector<PImage> icons;
        for (std::int32_t state = 0; state < 4; ++state) {
            const PImage icon = ObjectAt(other->m_icons, state);
            icons.push_back(icon ? icon : ObjectAt(icons, 0));
        }
        m_icons = std::move(icons);
    }
    InvalidateBestSize();
    Refresh(false);
}

// An empty name or an image that does not load leaves the present icons alone. A separate disabled
// image that does not load is stored as null, so the disabled button then shows no icon.
void CPaintedButtonCtrl::SetIcons(const vanto::String& image, const vanto::String& disabledImage) {
    if (image.isEmpty()) {
        return;
    }
    const PImage icon = CImageObject::Load(image);
    if (!icon) {
        return;
    }
    m_icons.assign(3, icon);
    m_icons.push_back(disabledImage.isEmpty() ? icon : CImageObject::Load(disabledImage));
    Refresh(false);
}

void CPaintedButtonCtrl::ApplyIconSkin(const TiXmlElement* element, const char* icons,
                                       bool showText) {
    if (!m_painted || element == nullptr) {
        return;
    }
    m_showText = showText;
    ReadIcons(*element, icons);
    Refresh(false);
}

void CPaintedButtonCtrl::ReadIcons(const TiXmlElement& section, const char* icons) {
    const TiXmlElement* const found = section.FirstChildElement(icons);
    // Done before the icons are read, because the position found here is the default handed to
    // CImageObject::Read; it remains the default for later reads too.
    if (found != nullptr) {
        m_defaultIconPosition = readIconPosition(*found, kIconLeft);
    }
    m_icons.clear();
    const char* const names[4] = {"statenormal", "statehover", "statepressed", "statedisabled"};
    for (const char* name : names) {
        const PImage icon = found != nullptr
                                ? CImageObject::Read(section, icons, name, m_defaultIconPosition)
                                : PImage();
        // A state without an icon takes the normal one, which is read first; if that is missing
        // too, the slot stays null. When the icons element is absent the vector therefore ends up
        // with four nulls and the old icons are gone.
        m_icons.push_back(icon || m_icons.empty() ? icon : m_icons.front());
    }
}

// Disabled outranks pressed, and pressed outranks hover. A press counts here even when hot is
// false, while PaintNative asks for both.
std::int32_t CPaintedButtonCtrl::GetState() const {
    if (m_disabled) {
        return kPaintedDisabled;
    }
    if (m_tracking.pressed) {
        return kPaintedPressed;
    }
    if (m_tracking.hot || (m_focused && m_focusAsHover)) {
        return kPaintedHover;
    }
    return kPaintedNormal;
}

// Draws for the current state and returns the size the content would like, summed from margins,
// icon and text. A state without a background draws nothing at all, not even text, and returns 0 x
// 0.
vanto::CSize CPaintedButtonCtrl::DrawContent(vanto::gui::IDraw& draw, const vanto::CRect& rect) {
    const std::int32_t state = GetState();
    const PImage background = ObjectAt(m_backgrounds, state);
    if (!background) {
        return {0, 0};
    }
    const SSkinMargins& margins = background->GetMargins();
    vanto::gui::CImagePainter().drawNinePatch(draw, rect, *background->GetImage(),
                                              marginsRect(margins));
    // The nine-patch gets the margins unscaled, but the content rectangle needs them scaled: at
    // 150 % margins of 10 on both sides shrink a width of 120 to 120 - 15 - 15 = 90.
    const vanto::CRect content{rect.x + scaleToDpi(margins.left), rect.y + scaleToDpi(margins.top),
                               rect.width - scaleToDpi(margins.left) - scaleToDpi(margins.right),
                               rect.height - scaleToDpi(margins.top) - scaleToDpi(margins.bottom)};
    vanto::CSize size{scaleToDpi(margins.left + margins.right),
                      scaleToDpi(margins.top + margins.bottom)};
    vanto::CRect textArea = content;

    const PImage icon = ObjectAt(m_icons, state);
    if (icon && icon->GetImage()) {
        const vanto::CSize natural = icon->GetImage()->getSize();
        const vanto::CSize scaled = vanto::gui::scaleSizeToDpi(natural);
        const SSkinMargins& im = icon->GetMargins();
        // The icon fills the content height and keeps its proportions: at 100 % a 32 x 16 icon
        // with margins of 2 above and below in a height of 28 is drawn 24 high and 48 wide.
        const std::int32_t available = content.height - scaleToDpi(im.top + im.bottom);
        const auto width = scaled.height > 0
                               ? static_cast<std::int32_t>(static_cast<double>(available) /
                                                           scaled.height * scaled.width)
                               : 0;
        std::int32_t x = content.x + scaleToDpi(im.left);
        std::int32_t y = content.y + scaleToDpi(im.top);
        if (icon->GetPosition() == kIconRight) {
            x = content.x + content.width - 1 - scaleToDpi(im.right) - width;
        } else if (icon->GetPosition() == kIconCentred) {
            // x already includes the left margin, so half of the leftover is added: with content
            // from 0 to 100, an icon 20 wide and margins of 4, x is 4 + (100 - 20 - 8) / 2 = 40.
            x += (content.width - width - scaleToDpi(im.left) - scaleToDpi(im.right)) / 2;
            y += (content.height - available - scaleToDpi(im.top) - scaleToDpi(im.bottom)) / 2;
        }
        if (width > 0 && available > 0) {
            draw.drawImageScaled({x, y, width, available}, *icon->GetImage(), nullptr, false);
        }
        // The wanted size counts the icon's natural size, not the stretched one, so that it does
        // not grow with the control's present height.
        size.width += scaleToDpi(natural.width + im.left + im.right);
        size.height += scaleToDpi(natural.height + im.top + im.bottom);
        // A centred icon leaves the text area whole; one at the side takes room from it. With
        // content from x = 10 and 100 wide, a left margin of 4 and an icon 20 wide, the text
        // starts at 34 and keeps 76.
        if (icon->GetPosition() == kIconLeft) {
            const std::int32_t start = x + width;
            textArea.width -= start - textArea.x;
            textArea.x = start;
        } else if (icon->GetPosition() == kIconRight) {
            textArea.width = content.width - width - scaleToDpi(im.left + im.right);
        }
    }

    if (m_showText) {
        const vanto::String text = drawnText(GetText());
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
        draw.drawTextAligned(textArea, text, m_horizontalAlignment, m_verticalAlignment, true);
        const vanto::CSize extent = draw.getTextExtent(text);
        // Widths add up, but the height is the larger of the two: margins of 6 with an icon 16
        // high give 22, text 20 high gives 26, and 26 wins.
        size.height =
            std::max(size.height, scaleToDpi(margins.top + margins.bottom) + extent.height);
        size.width += extent.width;
    }
    return size;
}

void CPaintedButtonCtrl::DrawMasterBackground(vanto::gui::IDraw& draw,
                                              const vanto::CRect& onScreen) {
    drawMasterBackground(draw, m_provider, m_backgroundKind, onScreen);
}

CPaintedButtonCtrl::PImage CPaintedButtonCtrl::GetBackgroundObject() const {
    return ObjectAt(m_backgrounds, GetState());
}

CPaintedButtonCtrl::PImage CPaintedButtonCtrl::GetIconObject() const {
    return ObjectAt(m_icons, GetState());
}

wxSize CPaintedButtonCtrl::DoGetBestSize() const {
    if (m_painted) {
        const vanto::CSize described = GetDescribedSize();
        const vanto::CSize size =
            described.width > 0 && described.height > 0 ? described : GetContentSize();
        return {size.width, size.height};
    }
    return GetTextExtent(wxStripMenuCodes(GetLabel())) + FromDIP(wxSize(24, 12));
}

void CPaintedButtonCtrl::DoEnable(bool enable) {
    wxControl::DoEnable(enable);
    // GetState and PaintNative read this flag instead of asking IsEnabled.
    m_disabled = !enable;
    Refresh(false);
}

void CPaintedButtonCtrl::OnClick() {
    sendButtonClick(*this);
}

// Each layer is drawn over the one before, so the order matters: translucent parts of the button's
// picture show the master background, not the plain face.
void CPaintedButtonCtrl::Render(vanto::gui::IDraw& draw, vanto::CSize client) {
    fillControlFace(draw, client);
    DrawMasterBackground(draw, ScreenRect());
    m_contentSize = DrawContent(draw, {0, 0, client.width, client.height});
}

// Screen coordinates are what the button and the window owning the master background have in
// common.
vanto::CRect CPaintedButtonCtrl::ScreenRect() const {
    const wxPoint corner = ClientToScreen(wxPoint(0, 0));
    const wxSize size = GetClientSize();
    return {corner.x, corner.y, size.x, size.y};
}

CPaintedButtonCtrl::PImage CPaintedButtonCtrl::ObjectAt(const std::vector<PImage>& objects,
                                                        std::int32_t index) {
    // Lets callers ask for a state before a skin has filled the vectors; they get null instead of
    // reading past the end.
    return index >= 0 && static_cast<std::size_t>(index) < objects.size() ? objects[index]
                                                                          : PImage();
}

void CPaintedButtonCtrl::OnPaint() {
    if (!m_painted) {
        PaintNative();
        return;
    }
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
        Render(surface, surface.getSize());
    });
}

void CPaintedButtonCtrl::PaintNative() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    int flags = 0;
    if (m_disabled) {
        flags |= wxCONTROL_DISABLED;
    } else if (m_tracking.pressed && m_tracking.hot) {
        flags |= wxCONTROL_PRESSED;
    } else if (m_tracking.hot) {
        flags |= wxCONTROL_CURRENT;
    }
    if (m_focused) {
        flags |= wxCONTROL_FOCUSED;
    }
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);
    dc.SetFont(wxControl::GetFont());
    dc.SetTextForeground(
        wxSystemSettings::GetColour(m_disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT));
    dc.DrawLabel(GetLabel(), rect, wxALIGN_CENTRE);
}
