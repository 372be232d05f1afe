/*
 * Builds release items from plain texts, parsing both picture addresses once at construction, and
 * looks items up by index with a range check.
 */
#include "portal/DiscogsValues.h"

#include "vanto/core/URI.h"

namespace portal::discogs {

CSearchResultItem::CSearchResultItem(const vanto::String& title, const vanto::String& artist,
                                     const vanto::String& thumbnailUri,
                                     const vanto::String& imageUri, const vanto::String& type)
    : m_title(title),
      m_artist(artist),
      m_thumbnailUri(vanto::newObject<vanto::CURI>(thumbnailUri)),
      m_extras(vanto::newObject<vanto::CArray>(10)),
      m_imageUri(vanto::newObject<vanto::CURI>(imageUri)),
      m_type(type) {}

vanto::P<ISearchResultItem> CSearchResult::getItem(std::int32_t index) const {
    // The test comes before the cast, which would turn -1 into a huge index; with 3 items, 0 to 2
    // pass.
    if (index < 0 || index >= getCount()) {
        return {};
    }
    return m_items[static_cast<std::size_t>(index)];
}

}  // namespace portal::discogs
