#pragma once

#include "vanto/gui/ImageDisplayInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxDC;

namespace vanto::gui::win32 {

// The peer of a portable image display: a plain wx window that paints the image centred on
// its background colour (light grey without one), at the image's size or scaled to fit. An
// opaque image goes straight to the screen and only the margins are filled; an image with
// transparency is composed on a pooled back buffer first, so nothing flickers. Not resizable,
// it keeps the drawn size of the image for every size the layout proposes. The owner is not
// held: it owns the peer. GUI thread only; CCastError when the owner's parent has no core
// window of this back end.
class CCoreImageDisplay : public CCoreWindow, public virtual ICoreImageDisplay {
public:
    static P<CCoreImageDisplay> create(IImageDisplay* owner, IWin32WindowSystem* windowSystem);

    CCoreImageDisplay(IImageDisplay* owner, IWin32WindowSystem* windowSystem, wxWindow* window);

    void setScaleToFit(bool scale) override { m_scale = scale; }
    void setResizable(bool resizable) override { m_resizable = resizable; }
    void setImage(IImage* image) override { m_image = image; }
    P<IImage> getImage() override { return m_image; }

    SLayoutSize getSizeOfType(ESizeType type) override;
    bool isSizeAdjustable() override { return !m_resizable; }
    void adjustSize(CSize& size) override;

    // Paints the display onto the device context at the window's client size.
    void paint(wxDC& dc);

protected:
    bool dispatchMessage(wxEvent& event) override;
    bool onEraseBackground(wxDC& dc) override;

private:
    CSize fitted(CSize target) const;

    P<IImage> m_image;
    bool m_scale;
    bool m_resizable;
};

}  // namespace vanto::gui::win32
