#pragma once

#include <map>
#include <string>

#include "common/skin/SkinnedPainterBase.h"

namespace common::skin {

// Draws static texts: the background, then the text wrapped to the width (unless the label
// ellipsizes), left, centred or right-aligned, in the form's text colour or its disabled one.
class CSkinnedLabelPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
};

// Draws group boxes and radio boxes: the background strips around the inside, a one-pixel
// frame in "GroupBoxBorder" with a gap for the caption, and the caption in "GroupBoxFont".
// The painter keeps each box's caption (first read from the control, then every new text);
// a different caption repaints the box. Paints without buffering; the inside (the box's
// controls) is drawn by the controls themselves.
class CSkinnedGroupBoxPainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
    // The stored caption of the box (read from the control on first use).
    std::wstring caption(WindowHandle window);

private:
    // The one-pixel frame with its gap for the caption.
    // The caption as drawn (ampersands removed, cut to the width) and its extent.
    struct GroupCaption {
        wxString text;
        wxCoord width;
        wxCoord height;
    };
    // The frame line around the box, broken where the caption stands.
    void drawFrame(const GroupCaption& label, const wxSize& size, wxDC& dc);
    GroupCaption measureCaption(WindowHandle window, int width, wxDC& dc);

    std::map<WindowHandle, std::wstring> m_captions;
    bool m_busy = false;
};

// Draws static lines in two colours: horizontal lines (at most 5 pixels high) as a top half
// in "StaticLineTop" and a bottom half in "StaticLineBottom", vertical ones as a left and a
// right half. Paints without buffering.
class CSkinnedStaticLinePainter : public CSkinnedPainterBase {
public:
    using CSkinnedPainterBase::CSkinnedPainterBase;
    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
};

// Draws the children of a container widget that a painter has drawn itself (GTK draws no
// children once a paint is handled). Does nothing for widgets without children.
void drawChildren(WindowHandle window, SSkinMessage& message);

}  // namespace common::skin
