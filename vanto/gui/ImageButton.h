#pragma once

#include <cstdint>

#include "vanto/gui/Button.h"

namespace vanto::gui {

// The portable push button with an image beside (or instead of) its text
// ("vanto.gui.CoreImageButtonFactory"). It is a CButton in every respect (text, listeners,
// callbacks fired on a press) and holds one image for every state; the peer draws it (the
// frame shows pressed, hot and default). setImage tells the peer first, then holds the image;
// no equality test and no repaint. GUI thread only.
class CImageButton : public CButton, public virtual IImageButton {
public:
    CImageButton(const String& text, IImage* image, IWindow* parent, ILayoutGroup* group,
                 const P<ILayoutParams>& params, IValueList* properties, bool noProperties,
                 std::int32_t flags, IWindowSystem* windowSystem);
    ~CImageButton() override;

    // For a button made without them: the text, the parent (in the group) with the
    // parameters, then the image.
    virtual void setUpWithImage(const String& text, IImage* image, IWindow* parent,
                                ILayoutGroup* group, const P<ILayoutParams>& params);

    void setImage(IImage* image) override;
    P<IImage> getImage() const override { return m_image; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreImageButton> m_imagePeer;
    P<IImage> m_image;
};

}  // namespace vanto::gui
