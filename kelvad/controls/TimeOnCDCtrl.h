#pragma once
// The time-on-disc gauge: how much of a disc a compilation fills, the playing time of an audio
// CD (seconds) or the size of a data disc (bar units). A horizontal bar under an optional strip
// of captioned fields; the bar has colour or picture bands at fixed positions, a filled part
// from the start to the current value, and tick lines with captions. It holds several scales
// (one per disc capacity, for example) and shows the smallest one whose maximum holds the
// value, so the bar zooms out as the content grows.
//
// ITimeOnCDBar is what a page calls; CTimeOnCDCtrl implements it as a child window that paints
// itself completely, double-buffered, and never erases its background. Scale indexes are not
// checked: callers add a scale before addressing it, and add ticks and fields in ascending
// order (nothing is sorted). Only SetValue repaints. Pictures passed to AddTick stay the
// caller's and must outlive their use. GUI thread.

#include <cstddef>
#include <cstdint>

#include <wx/string.h>
#include <wx/window.h>

#include "kelvad/controls/TimeOnCDRules.h"

class wxBitmap;
class wxDC;

// The operations of the gauge. Colours are 0x00BBGGRR.
class ITimeOnCDBar {
public:
    virtual ~ITimeOnCDBar() = default;

    // Removes every scale.
    virtual void ClearScales() = 0;
    // Appends a scale with that maximum, no bands and fields, text colour 0, label height 0.
    virtual void AddScale(double maximum) = 0;
    virtual void SetScaleLabelHeight(std::size_t scale, std::int32_t pixels) = 0;
    virtual void SetScaleTextColor(std::size_t scale, std::uint32_t colour) = 0;
    virtual void SetRange(double minimum, double maximum) = 0;
    // The background colour is recorded only; the tick lines take the line colour.
    virtual void SetOutline(std::uint32_t background, std::uint32_t line) = 0;
    // Appends a field to the scale's strip.
    virtual void AddMarker(std::size_t scale, double endValue, const wxString& caption,
                           std::uint32_t colour) = 0;
    // Appends one tick to each band sequence of the scale: the empty bar's with emptyColour and
    // emptyPicture, the filled part's with filledColour and filledPicture; both carry the value,
    // the length fraction and the caption.
    virtual void AddTick(std::size_t scale, double value, double lengthFraction,
                         std::uint32_t emptyColour, std::uint32_t filledColour,
                         const wxBitmap* emptyPicture, const wxBitmap* filledPicture,
                         const wxString& caption, std::uint32_t captionColour) = 0;
    // Stores the value and repaints the whole control.
    virtual void SetValue(double value) = 0;
};

class CTimeOnCDCtrl : public wxWindow, public ITimeOnCDBar {
public:
    // Two-step creation for controls bound to a page's member.
    CTimeOnCDCtrl();
    CTimeOnCDCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void ClearScales() override;
    void AddScale(double maximum) override;
    void SetScaleLabelHeight(std::size_t scale, std::int32_t pixels) override;
    void SetScaleTextColor(std::size_t scale, std::uint32_t colour) override;
    void SetRange(double minimum, double maximum) override;
    void SetOutline(std::uint32_t background, std::uint32_t line) override;
    void AddMarker(std::size_t scale, double endValue, const wxString& caption,
                   std::uint32_t colour) override;
    void AddTick(std::size_t scale, double value, double lengthFraction, std::uint32_t emptyColour,
                 std::uint32_t filledColour, const wxBitmap* emptyPicture,
                 const wxBitmap* filledPicture, const wxString& caption,
                 std::uint32_t captionColour) override;
    void SetValue(double value) override;

    const STimeOnCDGauge& GetGauge() const { return m_gauge; }
    double GetValue() const { return m_gauge.value; }
    std::uint32_t GetBackgroundColour() const { return m_backgroundColour; }
    std::uint32_t GetLineColour() const { return m_lineColour; }
    // Paints the whole control onto dc (client size); the paint handler draws through it.
    void PaintTo(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    void OnPaint();

    STimeOnCDGauge m_gauge;
    std::uint32_t m_backgroundColour = 0;
    // The tick pen's colour: the system's window-text colour until SetOutline.
    std::uint32_t m_lineColour = 0;
};
