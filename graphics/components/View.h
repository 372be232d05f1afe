#pragma once

#include <wx/window.h>

#include "graphics/BackgroundFill.h"
#include "graphics/GraphicDocument.h"
#include "vanto/core/Ptr.h"

namespace graphics::components {

// A canvas that shows one graphic document (or none) over a background fill, with a caption:
// centred over the picture (caption mode 0) or on a line of its own above it (mode 1). The
// document's content box is fitted into the picture area, shrunk with its proportions kept and
// centred; it is never enlarged. Painted double-buffered.
//
// A child window owned by its wx parent; holds the document by reference. GUI thread only.
class CView : public wxWindow {
public:
    // Room between the window's edges, the caption and the picture, in pixels.
    static constexpr int kMargin = 8;

    CView(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize);
    ~CView() override;

    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    void setText(const wxString& text);
    const wxString& getText() const { return m_text; }
    void setCaptionMode(int mode);
    int getCaptionMode() const { return m_captionMode; }
    void setTextColour(const wxColour& colour);
    void setBackground(const CBackgroundFill& fill);
    const CBackgroundFill& getBackground() const { return m_background; }
    // Shows the document; null shows none.
    void setDocument(vanto::P<CGraphicDocument> document);
    const vanto::P<CGraphicDocument>& getDocument() const { return m_document; }

    // The pixels the document's content box covers now; empty without a document.
    wxRect getPictureRect() const;

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void paintBackground(wxDC& dc, const wxRect& area) const;
    int captionHeight() const;
    wxRect pictureArea() const;

    wxString m_text;
    int m_captionMode = 0;
    wxColour m_textColour;
    CBackgroundFill m_background;
    vanto::P<CGraphicDocument> m_document;
};

}  // namespace graphics::components
