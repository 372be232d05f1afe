#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gauge.h>
#include <wx/image.h>

#include "common/components/wx/SelfDrawHook.h"
#include "common/skin/SkinnableControl.h"
#include "graphics/RealMargins.h"

namespace common::components::wx {

// The bar colour of a gauge at ratio (value / range) between its low and high colour, channel
// by channel, truncated; opaque.
wxColour qualityColour(const wxColour& low, const wxColour& high, double ratio);

// The picture tinted with the colour against white: a channel value v below 255 becomes
// c x v / 255, white stays the colour's channel c. Alpha is kept.
wxImage tintAgainstWhite(const wxImage& picture, const wxColour& colour);

// A gauge drawn from three pictures: a background, a bar that covers value / range of the
// width (or all of it with the full bar) tinted from the low colour at 0 to the high colour at
// the full range, and an optional overlay on the bar; the label, if any, centred on top. The
// pictures stretch by their scale margins. Until both colours are valid and the background and
// bar pictures are set, the native gauge draws. Made in code or, through the class name
// "CQualityBitmapGauge", from a resource in two steps. Owns its pictures; owned by its parent
// window; GUI thread only.
class CQualityBitmapGauge : public wxGauge, public skin::ISkinnableControl {
public:
    CQualityBitmapGauge();
    CQualityBitmapGauge(wxWindow* parent, const wxColour& lowColour, const wxColour& highColour,
                        long style = wxGA_HORIZONTAL);
    ~CQualityBitmapGauge() override;
    bool Create(wxWindow* parent, wxWindowID id, int range,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxGA_HORIZONTAL, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxGaugeNameStr));

    bool isSelfSkinning() override { return true; }

    // A null picture clears the slot; with takeOwnership the gauge takes the picture over,
    // else it keeps a copy.
    void setBackgroundBitmap(wxBitmap* bitmap, bool takeOwnership,
                             const graphics::CRealMargins& margins);
    void setBarBitmap(wxBitmap* bitmap, bool takeOwnership, const graphics::CRealMargins& margins);
    void setOverlayBitmap(wxBitmap* bitmap, bool takeOwnership,
                          const graphics::CRealMargins& margins);
    // With a non-zero flag the bar always spans the whole width; only its colour follows the
    // value.
    void setFullBar(int flag);
    void SetRange(int range) override;
    void SetValue(int value) override;

    // The gauge as it shows at the size, or null when the native gauge draws.
    const wxBitmap* render(int width, int height);

private:
    void init();
    void connectDrawing();
    bool paintsItself() const;
    void paint(wxDC& dc, int width, int height);
    void dropTintedBar();

    wxColour m_lowColour;
    wxColour m_highColour;
    int m_fullBar = 0;
    std::unique_ptr<wxBitmap> m_background;
    graphics::CRealMargins m_backgroundMargins;
    std::unique_ptr<wxBitmap> m_bar;
    graphics::CRealMargins m_barMargins;
    std::unique_ptr<wxBitmap> m_tintedBar;
    std::unique_ptr<wxBitmap> m_overlay;
    graphics::CRealMargins m_overlayMargins;
    std::unique_ptr<wxBitmap> m_buffer;
    std::unique_ptr<CSelfDrawHook> m_drawHook;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CQualityBitmapGauge);
};

}  // namespace common::components::wx
