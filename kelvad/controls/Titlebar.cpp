/*
 * Paints a skinned bar into an off-screen surface and turns mouse input on its button into a
 * request to the top-level window. The setters only store state, and most of them ask for a
 * repaint. A paint runs Draw, which works from back to front: background, button, badge, steps,
 * title. PlaceSteps must run before PlaceTitle, because the title gets the room the steps leave.
 * Nothing is drawn until LoadResources has run, and SetTitle belongs after it, since LoadResources
 * resets the title and halo colours. GetTitlePlace and RenderPicture go through the same placing
 * code as a paint, so their results match the screen.
 */
#include "kelvad/controls/Titlebar.h"

#include <cmath>

#include <wx/dcclient.h>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/skin/MenuSkinSettings.h"
#include "kelvad/skin/SkinBlit.h"
#include "kelvad/startmenu/MenuDrawing.h"
#include "kelvad/util/DisplayHelpers.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"
#include "wxutil/DpiScale.h"

wxDEFINE_EVENT(EVT_TITLEBAR_MENU, wxCommandEvent);

namespace {

// The burger menu's style and the badge's text role in the menu looks of the skin.
constexpr int kBurgerMenu = 3;

// The reached variants follow in the same order, exactly three places after their plain
// counterparts; DrawSteps relies on this when it adds 3 to a piece.
enum StepImage { kStart, kMiddle, kEnd, kStartReached, kMiddleReached, kEndReached };

// Indexed by StepImage, so both lists must keep the same order and length; LoadResources copies
// the six entries by index.
const char16_t* const kStepImageNames[] = {
    u"wizard_step_start",         u"wizard_step_middle",         u"wizard_step_end",
    u"wizard_step_start_visited", u"wizard_step_middle_visited", u"wizard_step_end_visited"};

// A missing picture counts as width 0, which lets the label alone decide the width of a step.
std::int32_t widthOf(const vanto::P<vanto::gui::IImage>& image) {
    return image ? image->getSize().width : 0;
}

vanto::String toVanto(const wxString& text) {
    return vanto::gui::win32::fromWxString(text);
}

}  // namespace

// The paint style tells wxWidgets that the paint handler covers the whole area, so no background
// erase comes before it and the bar does not flicker. A full repaint on resize is needed because
// the steps and the overlay hang on the right edge.
CTitlebar::CTitlebar(wxWindow* parent, wxWindowID id) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxSize(-1, GetHeight()), wxFULL_REPAINT_ON_RESIZE);
    ReloadBackgroundImages();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, &CTitlebar::OnSize, this);
    Bind(wxEVT_MOTION, &CTitlebar::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CTitlebar::OnLeave, this);
    Bind(wxEVT_LEFT_UP, &CTitlebar::OnLeftUp, this);
    // The event is skipped so that default handling still runs. The background pictures are
    // fetched again before the repaint is requested, so the next paint already uses them.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        event.Skip();
        ReloadBackgroundImages();
        Refresh(false);
    });
    // Gives the button a valid rectangle before the first size event arrives; OnSize keeps it
    // current afterwards.
    m_button = menuButtonRect(GetClientSize().y);
}

std::int32_t CTitlebar::GetHeight() {
    return wxutil::dpiScale(48);
}

// An unknown step type returns before any text lookup. The English word goes along with the key as
// the second argument of the lookup.
wxString CTitlebar::StepLabel(std::int32_t stepType) {
    const char* key = nullptr;
    const char* english = nullptr;
    switch (stepType) {
        case kStepSelection:
            key = "Kelvad.CTitlebar.StepType.Selection", english = "Selection";
            break;
        case kStepSettings:
            key = "Kelvad.CTitlebar.StepType.Settings", english = "Settings";
            break;
        case kStepOutput:
            key = "Kelvad.CTitlebar.StepType.Output", english = "Output";
            break;
        default:
            return {};
    }
    return vanto::gui::win32::toWxString(
        vanto::lookupText(vanto::String(key), vanto::String(english)));
}

// Only replaces the two pictures; a caller that wants to see the change must also call Refresh, as
// the colour-change handler does.
void CTitlebar::ReloadBackgroundImages() {
    m_background = skinlookup::skinImage(u"pagebar_background");
    m_rightOverlay = skinlookup::skinImage(u"pagebar_rightoverlay");
}

void CTitlebar::LoadResources() {
    if (m_resourcesLoaded) {
        return;
    }
    // Set before the loading starts, so the work is done at most once even when a picture or the
    // controls host is absent.
    m_resourcesLoaded = true;
    // The skin's font is enlarged by 2 points for the title, so a 10 point description gives 12;
    // without one a fixed face and size are used. The step labels share this font.
    if (const std::optional<SSkinFontDescription> font = skinlookup::controlSkinFont(1)) {
        m_titleFont =
            skinlookup::factoryFont(font->face, font->points + 2, skinlookup::styleOf(*font));
    } else {
        m_titleFont = skinlookup::factoryFont(vanto::String("Segoe UI"), 24, 0);
    }
    // Black text with a white halo holds until SetTitle fetches the skin's colours. A SetTitle
    // made before this point would lose its title and halo colours here.
    m_titleColour = 0;
    m_haloColour = 0x00FFFFFF;
    for (int i = 0; i < 6; ++i) {
        m_stepImages[i] = skinlookup::skinImage(kStepImageNames[i]);
    }
    m_buttonNormal = skinlookup::skinImage(u"pretty_menu_button");
    m_buttonHover = skinlookup::skinImage(u"pretty_menu_button_hover");
    m_buttonDisabled = skinlookup::skinImage(u"pretty_menu_button_disabled");
    m_notificationIcon = skinlookup::skinImage(u"notification_icon");
    // Without a host the overlap and margins stay 0 and the badge fonts stay null. These values
    // must be in place before the first PlaceSteps, which builds the margins into the label widths
    // it keeps.
    if (IControlsHost* host = getControlsHost()) {
        m_stepOverlap = host->GetStepOverlap();
        m_stepMargins = host->GetStepMargins();
        m_badgeFont = host->GetMenuFontInfo(kBurgerMenu, CMenuSkinSettings::kRoleNotification,
                                            CMenuSkinSettings::kStateNormal);
        m_badgeHoverFont = host->GetMenuFontInfo(kBurgerMenu, CMenuSkinSettings::kRoleNotification,
                                                 CMenuSkinSettings::kStateHover);
    }
    Refresh(false);
}

// The colours are read again with each title, so a changed skin takes effect at the next call. The
// caller triggers the repaint.
void CTitlebar::SetTitle(const wxString& title) {
    m_title = title;
    m_titleColour = skinlookup::titlebarColor(0);
    m_haloColour = skinlookup::titlebarColor(1);
    m_stepLabelColour = skinlookup::titlebarColor(2);
    m_reachedLabelColour = skinlookup::titlebarColor(3);
}

void CTitlebar::SetCurrentStep(std::int32_t stepType) {
    m_currentStep = stepType;
    Refresh(false);
}

void CTitlebar::SetNotificationCount(std::int32_t count) {
    m_notifications = count;
    Refresh(false);
}

// The flag blocks hover tracking, clicks and the badge, and it selects the disabled picture;
// m_hover itself is left as it is.
void CTitlebar::EnableMenuButton(bool enabled) {
    m_menuDisabled = !enabled;
    Refresh(false);
}

void CTitlebar::OnSize(wxSizeEvent& event) {
    event.Skip();
    // A height of zero gives an empty rectangle, in which isInside finds no point, so a collapsed
    // bar has no active button.
    m_button = menuButtonRect(event.GetSize().y > 0 ? GetClientSize().y : 0);
    Refresh(false);
}

void CTitlebar::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (m_menuDisabled) {
        return;
    }
    const bool inside = isInside(m_button, event.GetX(), event.GetY());
    // Repaints only when the pointer crosses the button's edge, not on each movement.
    if (inside != m_hover) {
        m_hover = inside;
        Refresh(false);
    }
}

void CTitlebar::OnLeave(wxMouseEvent& event) {
    event.Skip();
    if (m_hover) {
        // Refresh only marks the window for painting; the paint comes later and already sees
        // m_hover cleared on the line below.
        Refresh(false);
    }
    m_hover = false;
}

// The request goes out when the left button is released over the menu button. The event is skipped
// first, so default mouse handling takes place in any case.
void CTitlebar::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (m_menuDisabled || !isInside(m_button, event.GetX(), event.GetY())) {
        return;
    }
    // Cleared before the request is sent, so the button no longer looks hovered while the receiver
    // handles it; the next movement over the button sets it again.
    m_hover = false;
    Refresh(false);
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        wxCommandEvent request(EVT_TITLEBAR_MENU, GetId());
        request.SetEventObject(this);
        // ProcessEvent runs the handler at once, so this call returns only after the receiver is
        // done.
        top->GetEventHandler()->ProcessEvent(request);
    }
}

// Draws nothing for a count of zero or less, a disabled button or a missing icon. It relies on
// m_button, so the button's picture has to be drawn first for the badge to lie on top.
void CTitlebar::DrawBadge(vanto::gui::IDraw& draw) {
    if (m_notifications <= 0 || m_menuDisabled || !m_notificationIcon) {
        return;
    }
    const vanto::CSize icon = m_notificationIcon->getSize();
    const vanto::CPoint at = badgeIconPosition(m_button, icon);
    // The badge's font and text colour are confined between this save and the restore at the end,
    // so later drawing does not inherit them.
    const vanto::P<vanto::gui::IDrawState> state = draw.saveState();
    draw.drawImage(at, *m_notificationIcon, nullptr, false);
    const vanto::P<diraredezu4::CFontInfo>& font = m_hover ? m_badgeHoverFont : m_badgeFont;
    if (font) {
        draw.setFont(font->getFont().get());
        draw.setTextColor(vanto::CColor(font->getColour()));
    }
    const vanto::String count = vanto::String::fromInt(m_notifications);
    const vanto::CSize text = draw.getTextExtent(count);
    // Centres the number on the icon. floor matters when the text is wider than the icon: with 16
    // and 21 pixels the offset is -2.5, which becomes -3 where a plain cast would give -2.
    draw.drawText({at.x + static_cast<std::int32_t>(std::floor((icon.width - text.width) * 0.5)),
                   at.y + static_cast<std::int32_t>(std::floor((icon.height - text.height) * 0.5))},
                  count);
    draw.restoreState(state.get());
}

// With fewer than two steps top keeps the value the caller put in. The title font is selected
// before measuring, because the widths depend on it.
std::vector<SStepPlace> CTitlebar::PlaceSteps(vanto::gui::IDraw& draw, vanto::CSize client,
                                              std::int32_t& top) {
    if (m_steps.size() < 2) {
        return {};
    }
    draw.setFont(m_titleFont.get());
    // Filled on the first call and kept. Each width is the text plus padding and both picture
    // margins: a 60 pixel text with margins of 8 and 8 gives 60 + 16 + 16 = 92 at 96 DPI.
    if (m_labelWidths.empty()) {
        for (const std::int32_t step : m_steps) {
            m_labelWidths.push_back(draw.getTextWidth(toVanto(StepLabel(step))) +
                                    wxutil::dpiScale(16) + m_stepMargins.left +
                                    m_stepMargins.right);
        }
    }
    const vanto::P<vanto::gui::IImage>& end = m_stepImages[kEnd];
    // The end picture sets the height for all steps. A scaled height of 32 in a 48 pixel bar gives
    // top = 8; without the picture the height is 0 and top is 24. The same top later serves as the
    // margin at the right edge and beside the menu button.
    const std::int32_t stepHeight =
        end ? scalePointForDpi(vanto::CSize{0, end->getSize().height}).height : 0;
    top = (client.height - stepHeight) / 2;
    return layoutSteps(
        client.width, top, stepHeight, m_steps, m_currentStep, m_labelWidths,
        {widthOf(m_stepImages[kStart]), widthOf(m_stepImages[kMiddle]), widthOf(end)},
        m_stepOverlap);
}

void CTitlebar::DrawSteps(vanto::gui::IDraw& draw, const std::vector<SStepPlace>& places) {
    draw.setFont(m_titleFont.get());
    // Places come left to right, so where steps overlap, the right neighbour is painted over the
    // end of the left one.
    for (const SStepPlace& place : places) {
        const int piece = place.piece == EStepPiece::start    ? kStart
                          : place.piece == EStepPiece::middle ? kMiddle
                                                              : kEnd;
        diraredezu4::drawImageInBox(
            draw, place.rect, m_stepImages[place.reached ? piece + 3 : piece].get(), m_stepMargins);
        draw.setTextColor(vanto::CColor(place.reached ? m_reachedLabelColour : m_stepLabelColour));
        draw.drawTextAligned(place.rect, toVanto(StepLabel(place.stepType)), 0.5, 0.45, false);
    }
}

// Expects the places and top of the same PlaceSteps call, otherwise title and steps could collide.
// The text is put in capitals before it is shortened, because the width of the capitals is what
// has to fit.
CTitlebar::STitlePlace CTitlebar::PlaceTitle(vanto::gui::IDraw& draw, vanto::CSize client,
                                             const std::vector<SStepPlace>& places,
                                             std::int32_t top) {
    STitlePlace title;
    title.area = titleArea(client.width, client.height, places, top, wxutil::dpiScale(3),
                           wxutil::dpiScale(4));
    // The halo reaches one pixel beyond the text's right end: it stays inside the area too.
    const std::int32_t halo = isTransparentKeyColor(m_haloColour) ? 0 : 1;
    draw.setFont(m_titleFont.get());
    title.text = draw.ellipsizeText(toVanto(m_title.Upper()), title.area.width - halo);
    title.width = draw.getTextWidth(title.text);
    return title;
}

void CTitlebar::Draw(vanto::gui::win32::CDIBDraw& surface) {
    const vanto::CSize client = surface.getSize();
    if (m_background) {
        surface.drawImageScaled({0, 0, client.width, client.height}, *m_background, nullptr, false);
        // The overlay is drawn only on top of a background picture. It keeps its own DPI-scaled
        // size and sits against the right edge.
        if (m_rightOverlay) {
            const vanto::CSize overlay = scalePointForDpi(m_rightOverlay->getSize());
            surface.drawImageScaled(
                {client.width - overlay.width, 0, overlay.width, overlay.height}, *m_rightOverlay,
                nullptr, false);
        }
    } else {
        // fillRect takes no colour argument; it fills with the text colour set here.
        surface.setTextColor(vanto::CColor(buttonFaceColour()));
        surface.fillRect({0, 0, client.width, client.height});
    }
    // Disabled is tested before hover, because m_hover may still be set from before the button was
    // disabled.
    const vanto::P<vanto::gui::IImage>& button =
        m_menuDisabled ? m_buttonDisabled : (m_hover ? m_buttonHover : m_buttonNormal);
    if (button) {
        surface.drawImageScaled(m_button, *button, nullptr, false);
    }
    DrawBadge(surface);
    // The margin that applies when PlaceSteps places nothing; otherwise PlaceSteps overwrites it.
    std::int32_t top = client.height / 8;
    const std::vector<SStepPlace> places = PlaceSteps(surface, client, top);
    DrawSteps(surface, places);
    const STitlePlace title = PlaceTitle(surface, client, places, top);
    surface.setFont(m_titleFont.get());
    // A transparent halo colour means plain text; any other colour gives an outline of one pixel,
    // for which PlaceTitle has already kept room.
    if (isTransparentKeyColor(m_haloColour)) {
        surface.setTextColor(vanto::CColor(m_titleColour));
        surface.drawTextAligned(title.area, title.text, 0.0, 0.5, false);
    } else {
        drawOutlinedText(surface, title.text, title.area, m_titleColour, m_haloColour, 1);
    }
}

CTitlebar::STitlePlace CTitlebar::GetTitlePlace() {
    if (!m_resourcesLoaded) {
        return {};
    }
    const wxSize size = GetClientSize();
    // A window without area still gets a surface of 1 x 1 pixel. This start value and the calls
    // below must stay in step with Draw, or the reported place would differ from the painted one.
    const vanto::CSize client{std::max(1, size.x), std::max(1, size.y)};
    vanto::gui::win32::CDIBDraw surface(client);
    std::int32_t top = client.height / 8;
    const std::vector<SStepPlace> places = PlaceSteps(surface, client, top);
    return PlaceTitle(surface, client, places, top);
}

vanto::P<vanto::gui::IImage> CTitlebar::RenderPicture() {
    if (!m_resourcesLoaded) {
        return {};
    }
    const wxSize size = GetClientSize();
    vanto::gui::win32::CDIBDraw surface({std::max(1, size.x), std::max(1, size.y)});
    Draw(surface);
    return surface.getImage();
}

void CTitlebar::OnPaint() {
    // wxWidgets requires a wxPaintDC in a paint handler even when nothing is drawn; on Windows the
    // area would otherwise stay invalid and paint events would keep coming.
    if (!m_resourcesLoaded) {
        // Nothing is shown until the resources are there; the paint is answered.
        wxPaintDC dc(this);
        return;
    }
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) { Draw(surface); });
}
