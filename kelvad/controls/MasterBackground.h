#pragma once
// The picture of a window's composed background together with that window. Skinned controls
// and the task menus drawn over a background that is not theirs cut out the part that lies
// under their own screen rectangle and draw it first, so that they look transparent. A master
// background never changes: a window that composes its background again makes a new one and
// releases the old, while holders keep theirs alive. GUI thread.

#include <cstdint>

#include <wx/weakref.h>
#include <wx/window.h>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

class IMasterBackground : public virtual vanto::IBase {
public:
    // The background image with a reference of its own, or null.
    virtual vanto::P<vanto::gui::IImage> getImage() const = 0;
    // The window the image belongs to; null once that window is destroyed.
    virtual wxWindow* getWindow() const = 0;
    // The window's client rectangle in screen coordinates (left, top, width, height); all 0
    // once the window is destroyed.
    virtual vanto::CRect getScreenRect() const = 0;
};

class CMasterBackground : public vanto::CObject, public IMasterBackground {
public:
    CMasterBackground(vanto::P<vanto::gui::IImage> image, wxWindow* window);

    vanto::P<vanto::gui::IImage> getImage() const override { return m_image; }
    wxWindow* getWindow() const override { return m_window.get(); }
    vanto::CRect getScreenRect() const override;

private:
    const vanto::P<vanto::gui::IImage> m_image;
    const wxWeakRef<wxWindow> m_window;
};

// Hands out the master background of a kind: 1 the main window's own, others the page's that
// draws the background behind the pages.
class IMasterBackgroundProvider {
public:
    virtual ~IMasterBackgroundProvider() = default;
    // A new reference, or null when there is none.
    virtual vanto::P<IMasterBackground> getMasterBackground(std::int32_t kind) = 0;
};

// A master background of the image (a new reference) and the window.
vanto::P<IMasterBackground> makeMasterBackground(vanto::gui::IImage* image, wxWindow* window);
