/*
 * Keeps a single off-screen bitmap for the skin painters and swaps it for a larger one when a
 * request exceeds it in either direction.
 */
#include "common/skin/GlobalBitmapCache.h"

#include <algorithm>

namespace common::skin {
namespace {
// The first bitmap's side: enough for most controls, so that few paints grow it.
constexpr int kInitialSide = 256;
}  // namespace

CGlobalBitmapCache::CGlobalBitmapCache()
    : m_bitmap(std::make_unique<wxBitmap>(kInitialSide, kInitialSide)) {}

CGlobalBitmapCache::~CGlobalBitmapCache() = default;

CGlobalBitmapCache& CGlobalBitmapCache::instance() {
    return *vanto::globalObject<CGlobalBitmapCache>();
}

wxBitmap* CGlobalBitmapCache::getBitmap(const wxSize& size) {
    if (!m_bitmap || !m_bitmap->IsOk()) {
        // A side of zero or less is raised to 1, since a bitmap needs a positive size.
        m_bitmap = std::make_unique<wxBitmap>(std::max(1, size.x), std::max(1, size.y));
    } else if (m_bitmap->GetWidth() < size.x || m_bitmap->GetHeight() < size.y) {
        // Each side grows on its own: 256 x 256 asked for 300 x 100 becomes 300 x 256. The old
        // pixels are lost.
        m_bitmap = std::make_unique<wxBitmap>(std::max(m_bitmap->GetWidth(), size.x),
                                              std::max(m_bitmap->GetHeight(), size.y));
    }
    return m_bitmap.get();
}

}  // namespace common::skin

void vanto::TGlobalObjectCreator<common::skin::CGlobalBitmapCache>::create(
    vanto::P<common::skin::CGlobalBitmapCache>& out) {
    out = vanto::newObject<common::skin::CGlobalBitmapCache>();
}
