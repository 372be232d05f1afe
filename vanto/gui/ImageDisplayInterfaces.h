#pragma once

#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

// The peer of an image display: shows the image centred on the background, at its own size
// or scaled to fit with its aspect ratio kept. Changes show at the next paint or layout.
class ICoreImageDisplay : public virtual ICoreWindow {
public:
    virtual void setScaleToFit(bool scale) = 0;
    // When off the display keeps the drawn size of the image whatever the layout proposes.
    virtual void setResizable(bool resizable) = 0;
    virtual void setImage(IImage* image) = 0;
    virtual P<IImage> getImage() = 0;
};

// The portable window that shows one image. The setters tell the peer first, then store;
// none of them repaints. GUI thread only.
class IImageDisplay : public virtual IWindow {
public:
    virtual void setImage(IImage* image) = 0;
    virtual P<IImage> getImage() const = 0;
    virtual void setScaleToFit(bool scale) = 0;
    virtual bool isScaleToFit() const = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() const = 0;
};

// Registered as "vanto.gui.CoreImageDisplayFactory".
class ICoreImageDisplayFactory : public virtual IBase {
public:
    virtual P<ICoreImageDisplay> createCoreImageDisplay(IImageDisplay* owner,
                                                        IValueList* properties,
                                                        bool noProperties) = 0;
};

// The size an image of imageSize is drawn at in a target: its own size, or scaled with its
// aspect ratio kept to fill the target's width or height (the other side rounded, halves up).
CSize fittedImageSize(CSize imageSize, CSize target, bool scale);

}  // namespace vanto::gui
