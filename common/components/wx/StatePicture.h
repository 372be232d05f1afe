#pragma once

#include <memory>

#include <wx/bitmap.h>

namespace common::components::wx {

// A picture of a control state that the state either owns or borrows. An owned picture is
// deleted when the last holder lets go of it; a borrowed one never is (its owner keeps it alive
// for as long as the control uses it). Copies share the picture and never own it. Plain value;
// GUI thread only.
class CStatePicture {
public:
    CStatePicture() = default;
    // Takes the bitmap over when owned is set; a null bitmap clears the picture.
    CStatePicture(wxBitmap* bitmap, bool owned);

    const wxBitmap* get() const { return m_bitmap.get(); }
    bool isOwned() const { return m_owned; }
    explicit operator bool() const { return m_bitmap != nullptr; }
    // The same picture, not owned.
    CStatePicture borrowed() const;

private:
    std::shared_ptr<wxBitmap> m_bitmap;
    bool m_owned = false;
};

}  // namespace common::components::wx
