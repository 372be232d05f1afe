#include "vanto/gui/ImageButton.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CImageButton::CImageButton(const String& text, IImage* image, IWindow* parent, ILayoutGroup* group,
                           const P<ILayoutParams>& params, IValueList* properties,
                           bool noProperties, std::int32_t flags, IWindowSystem* windowSystem)
    : CButton(properties, noProperties, flags, windowSystem) {
    CImageButton::setUpWithImage(text, image, parent, group, params);
}

CImageButton::~CImageButton() {
    dispose();
}

void CImageButton::setUpWithImage(const String& text, IImage* image, IWindow* parent,
                                  ILayoutGroup* group, const P<ILayoutParams>& params) {
    initWindow(text, parent, group, params);
    setImage(image);
}

void CImageButton::setImage(IImage* image) {
    if (m_imagePeer) {
        m_imagePeer->setImage(image);
    }
    m_image = image;
}

void CImageButton::createCoreWindow() {
    m_imagePeer = makeControlPeer<ICoreImageButtonFactory>(
        *this, corefactory::kImageButton,
        [this](ICoreImageButtonFactory& factory, IValueList* properties, bool none) {
            return factory.createCoreImageButton(this, properties, none);
        });
    // The same peer seen as a button's, so that the button's listener calls reach it.
    m_peer = m_imagePeer;
    setCoreWindow(m_imagePeer);
}

void CImageButton::releaseCoreWindow() {
    CButton::releaseCoreWindow();
    m_imagePeer = nullptr;
}

}  // namespace vanto::gui
