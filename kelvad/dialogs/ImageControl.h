#pragma once
// CImageControl: a picture holder that fills its client area with the form background of the
// control skin (without one, the face colour of its dialog) and draws its image scaled to fit,
// centred and smoothed. It keeps a reference to the image. A child of its dialog; GUI thread.

#include <cstdint>
#include <optional>

#include <wx/window.h>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

class CImageControl : public wxWindow {
public:
    // The colour source (the control skin's "FormBackground") is taken once, here.
    CImageControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    // Takes the image (null clears it) and repaints.
    void SetImage(const vanto::P<vanto::gui::IImage>& image);
    const vanto::P<vanto::gui::IImage>& GetImage() const { return m_image; }

private:
    void OnPaint();
    std::uint32_t FaceColour() const;

    vanto::P<vanto::gui::IImage> m_image;
    std::optional<std::uint32_t> m_background;
};
