/*
 * Holds owned and borrowed bitmaps in the same kind of shared pointer; just the flag and the
 * deleter differ.
 */
#include "common/components/wx/StatePicture.h"

namespace common::components::wx {

CStatePicture::CStatePicture(wxBitmap* bitmap, bool owned) : m_owned(bitmap != nullptr && owned) {
    if (bitmap == nullptr) {
        return;
    }
    if (owned) {
        m_bitmap.reset(bitmap);
    } else {
        // The empty deleter leaves the bitmap to its owner.
        m_bitmap = std::shared_ptr<wxBitmap>(bitmap, [](wxBitmap*) {});
    }
}

CStatePicture CStatePicture::borrowed() const {
    CStatePicture copy = *this;
    copy.m_owned = false;
    return copy;
}

}  // namespace common::components::wx
