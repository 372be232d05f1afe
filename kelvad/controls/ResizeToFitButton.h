#pragma once
// A push button that resizes itself to its localized caption while keeping its right edge,
// its left edge or its centre where its page laid it out (the action buttons of the
// insert-disc pages). A child window of its page; GUI thread.

#include <wx/button.h>

#include "kelvad/controls/SmallControlsModel.h"

class CResizeToFitButton : public wxButton {
public:
    CResizeToFitButton(wxWindow* parent, wxWindowID id, const wxString& label,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);

    // The reference rectangle becomes the window's rectangle in the parent.
    void CaptureLayoutRect();
    // Stores the anchor (1 right, 2 left, else centre) and fits the current caption.
    void SetAnchor(std::int32_t anchor);
    // Sets the caption and places the button: its text width + 2 x the edge width + 6 (more
    // when GTK's own padding around the label needs it), at least the reference's width, at the
    // anchor, with the reference's top and height.
    void SetTextAndFit(const wxString& text);
    // Moves the reference rectangle (size kept) to the window's current place at the anchor.
    void SyncLayoutRect();

    const SEdges& GetLayoutRect() const { return m_reference; }
    // The caption's width in the font the button measures with: the control skin's font 0
    // (pixel height size / 0.6), else the default GUI font.
    int MeasureCaption(const wxString& text) const;

private:
    SEdges m_reference;
    std::int32_t m_anchor = kAnchorRight;
};
