#pragma once
// The skinned strip across the top of the main window: the main-menu button with its
// notification badge, the title (the current project type in capitals) and, right-aligned,
// the wizard steps "Selection", "Settings" and "Output" with the steps reached so far
// highlighted. A click on the menu button sends the top-level window an EVT_TITLEBAR_MENU
// request (the main window opens its burger menu). Painted off-screen, never erased. A child
// of the main window; GUI thread.

#include <vector>

#include <wx/event.h>
#include <wx/window.h>

#include "kelvad/controls/TitlebarLayout.h"
#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/win32/DIBDraw.h"

// Sent (processed) to the title bar's top-level window when the enabled menu button is
// clicked; the event object is the title bar.
wxDECLARE_EVENT(EVT_TITLEBAR_MENU, wxCommandEvent);

class CTitlebar : public wxWindow {
public:
    CTitlebar(wxWindow* parent, wxWindowID id);

    // 48 pixels at 96 DPI; the main window gives the bar this height.
    static std::int32_t GetHeight();
    // Once: fonts, step and button images, colours and metrics; the bar paints from then on.
    void LoadResources();
    // Stores the title and takes the skin's title-bar colours; does not repaint.
    void SetTitle(const wxString& title);
    void SetCurrentStep(std::int32_t stepType);
    void SetNotificationCount(std::int32_t count);
    void EnableMenuButton(bool enabled);
    // Reloads the page-bar background and right overlay.
    void ReloadBackgroundImages();

    bool IsHover() const { return m_hover; }
    std::int32_t GetCurrentStep() const { return m_currentStep; }
    const vanto::CRect& GetMenuButtonRect() const { return m_button; }
    // The label of a step type ("Selection", "Settings", "Output"), empty for others.
    static wxString StepLabel(std::int32_t stepType);
    // The bar drawn at its client size (what a paint shows); null before LoadResources.
    vanto::P<vanto::gui::IImage> RenderPicture();

    // The title as a paint at the client size draws it: the text (upper case, shortened with
    // an ellipsis to the area, less the halo's pixel when there is one), its area (before the
    // steps) and the drawn text's width; empty before LoadResources.
    struct STitlePlace {
        vanto::String text;
        vanto::CRect area;
        std::int32_t width = 0;
    };
    STitlePlace GetTitlePlace();

private:
    void OnPaint();
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void Draw(vanto::gui::win32::CDIBDraw& surface);
    void DrawBadge(vanto::gui::IDraw& draw);
    // The steps' places and their top; measures the labels once.
    std::vector<SStepPlace> PlaceSteps(vanto::gui::IDraw& draw, vanto::CSize client,
                                       std::int32_t& top);
    void DrawSteps(vanto::gui::IDraw& draw, const std::vector<SStepPlace>& places);
    STitlePlace PlaceTitle(vanto::gui::IDraw& draw, vanto::CSize client,
                           const std::vector<SStepPlace>& places, std::int32_t top);

    std::vector<std::int32_t> m_steps{kStepSelection, kStepSettings, kStepOutput};
    std::int32_t m_currentStep = kStepSelection;
    std::vector<std::int32_t> m_labelWidths;
    wxString m_title;
    std::uint32_t m_titleColour = 0;
    std::uint32_t m_haloColour = 0x00FFFFFF;
    std::uint32_t m_stepLabelColour = 0;
    std::uint32_t m_reachedLabelColour = 0;
    std::int32_t m_stepOverlap = 0;
    diraredezu4::SImageMargins m_stepMargins;
    vanto::P<vanto::gui::IImage> m_background;
    vanto::P<vanto::gui::IImage> m_rightOverlay;
    vanto::P<vanto::gui::IImage> m_stepImages[6];
    vanto::P<vanto::gui::IImage> m_buttonNormal;
    vanto::P<vanto::gui::IImage> m_buttonHover;
    vanto::P<vanto::gui::IImage> m_buttonDisabled;
    vanto::P<vanto::gui::IImage> m_notificationIcon;
    vanto::P<vanto::gui::IFont> m_titleFont;
    vanto::P<diraredezu4::CFontInfo> m_badgeFont;
    vanto::P<diraredezu4::CFontInfo> m_badgeHoverFont;
    bool m_hover = false;
    bool m_menuDisabled = false;
    std::int32_t m_notifications = 0;
    vanto::CRect m_button;
    bool m_resourcesLoaded = false;
};
