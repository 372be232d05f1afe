#pragma once
// The smaller skinned header strip of the option and skin dialogs: the page-bar background,
// the right overlay, and either a title or a logo (an SVG logo is rendered to the bar's height
// minus the margins). Painted off-screen, never erased. A child of its dialog; GUI thread.

#include <string>

#include <wx/window.h>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/win32/DIBDraw.h"

class CPagebar : public wxWindow {
public:
    CPagebar(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);

    // The font of the control skin (its font 1) or the default GUI font; clears the title and
    // resets the colours to black and white.
    void LoadFont();
    // LoadFont, the skin's "pagebar_background" and "pagebar_rightoverlay", no logo.
    void LoadDefaultImages();
    // LoadFont, the given images (either may be null) and the logo's path.
    void SetImages(const vanto::P<vanto::gui::IImage>& background, const std::u16string& logoPath,
                   const vanto::P<vanto::gui::IImage>& rightOverlay);
    // Stores the title; the text and halo colours become the skin's title-bar colours 0 and 1.
    void SetTitle(const wxString& title);

    bool HasLoadedLogo() const { return static_cast<bool>(m_logo); }
    const vanto::P<vanto::gui::IImage>& GetLogo() const { return m_logo; }
    // The bar drawn at its client size (what a paint shows).
    vanto::P<vanto::gui::IImage> RenderPicture();

private:
    void OnPaint();
    void OnSize(wxSizeEvent& event);
    void Draw(vanto::gui::win32::CDIBDraw& surface);

    vanto::P<vanto::gui::IImage> m_background;
    vanto::P<vanto::gui::IImage> m_rightOverlay;
    vanto::P<vanto::gui::IImage> m_logo;
    std::u16string m_logoPath;
    wxString m_title;
    vanto::P<vanto::gui::IFont> m_font;
    std::uint32_t m_textColour = 0;
    std::uint32_t m_haloColour = 0x00FFFFFF;
    std::int32_t m_marginX;
    std::int32_t m_marginY;
};
