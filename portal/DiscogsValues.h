/*
 * Keeps the search texts, the found releases and their list in memory behind the search
 * interfaces. A portal reads the query and title from the search object, builds one item per
 * release and appends it to the result, which the caller then walks by count and index. Items have
 * no setters for their texts and addresses, so these stay as constructed.
 */
#pragma once
// Plain value objects of the music-database search, for the portals that answer it.

#include <vector>

#include "portal/Discogs.h"
#include "vanto/core/Object.h"

namespace portal::discogs {

class CSearch : public vanto::CObject, public ISearch {
public:
    void setTitle(const vanto::String& title) override { m_title = title; }
    void setQuery(const vanto::String& query) override { m_query = query; }
    vanto::String getTitle() const override { return m_title; }
    vanto::String getQuery() const override { return m_query; }

private:
    vanto::String m_title;
    vanto::String m_query;
};

// A hit; the two addresses are parsed from their texts (an empty text gives an empty URI).
class CSearchResultItem : public vanto::CObject, public ISearchResultItem {
public:
    CSearchResultItem(const vanto::String& title, const vanto::String& artist,
                      const vanto::String& thumbnailUri, const vanto::String& imageUri,
                      const vanto::String& type);

    vanto::String getTitle() const override { return m_title; }
    vanto::String getArtist() const override { return m_artist; }
    vanto::P<vanto::IURI> getThumbnailUri() const override { return m_thumbnailUri; }
    vanto::P<vanto::IArray> getExtras() const override { return m_extras; }
    vanto::P<vanto::IURI> getImageUri() const override { return m_imageUri; }
    vanto::String getType() const override { return m_type; }

private:
    vanto::String m_title;
    vanto::String m_artist;
    vanto::P<vanto::IURI> m_thumbnailUri;
    // The getter hands out this same array, not a copy, so what one holder changes in it the
    // others see.
    vanto::P<vanto::IArray> m_extras;
    vanto::P<vanto::IURI> m_imageUri;
    vanto::String m_type;
};

class CSearchResult : public vanto::CObject, public ISearchResult {
public:
    // Appends without checks: an empty reference or a repeated item takes its own index and
    // counts, and the order of calls is the order readers see.
    void addItem(const vanto::P<ISearchResultItem>& item) { m_items.push_back(item); }
    std::int32_t getCount() const override { return static_cast<std::int32_t>(m_items.size()); }
    // An empty reference outside 0 ... count - 1.
    vanto::P<ISearchResultItem> getItem(std::int32_t index) const override;

private:
    std::vector<vanto::P<ISearchResultItem>> m_items;
};

}  // namespace portal::discogs
