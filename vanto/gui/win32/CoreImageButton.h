#pragma once

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/ThemeData.h"

class wxDC;

namespace vanto::gui::win32 {

// The peer of a portable image button: a plain wx window that paints a push-button face (the
// toolkit's own through the window system's theme, or a classic frame without one), the image
// and the text beside it, and shows a hot face while the pointer is over it. A left click that
// ends over the button is a press. A new image shows at the next repaint. GUI thread only.
class CCoreImageButton : public CCoreButton, public virtual ICoreImageButton {
public:
    static P<CCoreImageButton> create(IImageButton* portable, IWin32WindowSystem* windowSystem);

    CCoreImageButton(IImageButton* portable, IWin32WindowSystem* windowSystem, wxWindow* window);
    ~CCoreImageButton() override;

    void setImage(IImage* image) override { m_image = image; }
    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;
    void setMouseInside(bool inside) override;

    bool isHot() const { return m_hot; }
    // Paints the button onto the device context at the window's size.
    void paint(wxDC& dc);

protected:
    bool dispatchMessage(wxEvent& event) override;
    bool onDestroy() override;
    bool onMouseMove(CPoint point) override;
    bool onMouseButton(EButtonMessage message, std::int32_t button, CPoint point) override;

private:
    void openTheme();
    void closeTheme();
    std::int32_t faceState() const;

    P<IImage> m_image;
    HTHEME m_theme = nullptr;
    bool m_hot = false;
    bool m_pressed = false;
};

}  // namespace vanto::gui::win32
