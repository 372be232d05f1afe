#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

class wxWindow;

namespace diraredezu4 {

// A picture of the window behind the menus and that window, whose screen rect locates the
// picture. The menus draw the part of it that lies under them before drawing themselves, so
// that they look transparent over the page behind. Immutable.
class CMasterBackground : public vanto::CObject {
public:
    CMasterBackground(vanto::P<vanto::gui::IImage> image, wxWindow* window);

    // The window's screen rect as a box (empty without a window).
    virtual vanto::CRect getScreenRect() const;
    const vanto::P<vanto::gui::IImage>& getImage() const { return m_image; }
    wxWindow* getWindow() const { return m_window; }

private:
    vanto::P<vanto::gui::IImage> m_image;
    wxWindow* m_window;
};

}  // namespace diraredezu4
