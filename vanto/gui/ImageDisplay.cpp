#include "vanto/gui/ImageDisplay.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CImageDisplay::CImageDisplay(IImage* image, IWindow* parent, ILayoutGroup* group,
                             const P<ILayoutParams>& params, IValueList* properties,
                             bool noProperties, std::int32_t flags, IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem) {
    CImageDisplay::setUpWithImage(image, parent, group, params);
}

CImageDisplay::~CImageDisplay() {
    dispose();
}

void CImageDisplay::setUpWithImage(IImage* image, IWindow* parent, ILayoutGroup* group,
                                   const P<ILayoutParams>& params) {
    initWindow(String(), parent, group, params);
    setImage(image);
}

void CImageDisplay::setImage(IImage* image) {
    if (m_peer) {
        m_peer->setImage(image);
    }
    m_image = image;
}

void CImageDisplay::setScaleToFit(bool scale) {
    if (m_peer) {
        m_peer->setScaleToFit(scale);
    }
    m_scaleToFit = scale;
}

void CImageDisplay::setResizable(bool resizable) {
    if (m_peer) {
        m_peer->setResizable(resizable);
    }
    m_resizable = resizable;
}

void CImageDisplay::createCoreWindow() {
    m_peer = makeControlPeer<ICoreImageDisplayFactory>(
        *this, corefactory::kImageDisplay,
        [this](ICoreImageDisplayFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreImageDisplay(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CImageDisplay::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
