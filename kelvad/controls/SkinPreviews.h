#pragma once
// The previews of the own-skin dialogs: the colour preview (a page-bar strip, tinted with the
// chosen hue, with its logo overlay) and the image preview (a mock-up of the start page: the
// chosen background with the start page's left menu strip and top logo over it). Child
// windows of their dialog, destroyed with it; they paint off-screen and never erase. GUI
// thread.

#include <mutex>
#include <string>

#include <wx/window.h>

#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Image.h"

// The strip image stretched over the window and the overlay (PNG, JNG or SVG, rendered to the
// window's height minus 8 pixels at 96 DPI) at (12, 4).
class CColorPreviewWnd : public wxWindow {
public:
    CColorPreviewWnd(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Takes the image, drops the loaded overlay, keeps the path and repaints.
    void SetStrip(const vanto::P<vanto::gui::IImage>& strip, const std::u16string& overlayPath);

private:
    void OnPaint();
    void OnSize(wxSizeEvent& event);

    vanto::P<vanto::gui::IImage> m_strip;
    vanto::P<vanto::gui::IImage> m_overlay;
    std::u16string m_overlayPath;
};

// The start-page mock-up. The full variant stretches the default background and covers the
// window with the user's picture; the image-only variant can leave the logo out. The thumbnail
// (200 x 130, RGBA32) is the last painted picture.
class CImagePreviewWnd : public wxWindow {
public:
    CImagePreviewWnd(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     bool imageOnly);

    // The start page images of the program's default skin; scale from the window and the
    // background width (or, without a default background, found at the next paint), cut at 0,
    // stretched; the image-only variant shows the logo again.
    void ResetToDefault();
    // The user's picture, covering the window.
    void SetBackground(const vanto::P<vanto::gui::IImage>& image);
    // A new RGBA32 copy of the thumbnail; null before the window has painted.
    vanto::P<vanto::gui::IImage> GetThumbnail();
    // Where the covering picture is cut (0.0 left or top edge .. 1.0 right or bottom edge) and
    // whether the image-only variant draws the logo; the owner repaints.
    void SetCutPosition(double position) { m_position = position; }
    void SetShowLogo(bool show) { m_showLogo = show; }
    double GetScale() const { return m_scale; }

    // The picture of the preview at the client size (what a paint shows).
    vanto::P<vanto::gui::IImage> RenderPicture();

private:
    void OnPaint();
    void Draw(vanto::gui::IDraw& draw, vanto::CSize client);

    const bool m_imageOnly;
    vanto::P<vanto::gui::IImage> m_background;
    vanto::P<vanto::gui::IImage> m_leftMenu;
    vanto::P<vanto::gui::IImage> m_top;
    vanto::P<vanto::gui::IImage> m_thumbnail;
    double m_scale = -1.0;
    double m_position = 0.0;
    bool m_stretch = true;
    bool m_showLogo = true;
    // Held while painting and while the thumbnail is copied.
    std::mutex m_lock;
};
