#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"

namespace common::skin {

// The one off-screen bitmap that every double-buffered paint of a skinned control draws into
// before it reaches the screen. It starts at 256 x 256 pixels of screen depth and grows to the
// largest size asked for; it never shrinks. One per process (instance()), released at exit;
// GUI thread only: a paint uses it from taking it to its final copy without yielding.
class CGlobalBitmapCache : public vanto::CObject {
public:
    CGlobalBitmapCache();
    ~CGlobalBitmapCache() override;

    static CGlobalBitmapCache& instance();

    // A bitmap at least size big, owned by the cache, valid until the next call that grows it.
    wxBitmap* getBitmap(const wxSize& size);

private:
    std::unique_ptr<wxBitmap> m_bitmap;
};

}  // namespace common::skin

template <>
struct vanto::TGlobalObjectCreator<common::skin::CGlobalBitmapCache> {
    static void create(vanto::P<common::skin::CGlobalBitmapCache>& out);
};
