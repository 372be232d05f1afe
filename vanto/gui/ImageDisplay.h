#pragma once

#include <cstdint>

#include "vanto/gui/ImageDisplayInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable window that shows one image ("vanto.gui.CoreImageDisplayFactory"), centred, at
// its own size or scaled to fit with its aspect ratio kept; the peer draws it. The display
// holds the image (may be empty: then only the background shows). The setters tell the peer
// first, then store; none compares with the stored value and none repaints (a caller that
// changes a visible display invalidates it). Defaults: no scaling, resizable. GUI thread only.
class CImageDisplay : public CWindow, public virtual IImageDisplay {
public:
    CImageDisplay(IImage* image, IWindow* parent, ILayoutGroup* group,
                  const P<ILayoutParams>& params, IValueList* properties, bool noProperties,
                  std::int32_t flags, IWindowSystem* windowSystem);
    ~CImageDisplay() override;

    // For a display made without them: the empty text, the parent (in the group) with the
    // parameters, then the image.
    virtual void setUpWithImage(IImage* image, IWindow* parent, ILayoutGroup* group,
                                const P<ILayoutParams>& params);

    void setImage(IImage* image) override;
    P<IImage> getImage() const override { return m_image; }
    void setScaleToFit(bool scale) override;
    bool isScaleToFit() const override { return m_scaleToFit; }
    void setResizable(bool resizable) override;
    bool isResizable() const override { return m_resizable; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreImageDisplay> m_peer;
    P<IImage> m_image;
    bool m_scaleToFit = false;
    bool m_resizable = true;
};

}  // namespace vanto::gui
