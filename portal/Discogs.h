#pragma once
// The music-database search of the portal "discogs": a search of a query text (free text or
// an artist) and an optional release title, answered by a list of releases with the addresses
// of their cover pictures.

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace portal::discogs {

// What to look for. Empty at creation; a search may be run again.
class ISearch : public virtual vanto::IBase {
public:
    virtual void setTitle(const vanto::String& title) = 0;
    virtual void setQuery(const vanto::String& query) = 0;
    virtual vanto::String getTitle() const = 0;
    virtual vanto::String getQuery() const = 0;
};

// One release found.
class ISearchResultItem : public virtual vanto::IBase {
public:
    virtual vanto::String getTitle() const = 0;
    virtual vanto::String getArtist() const = 0;
    // The address of a small picture; an empty URI when the service gave none.
    virtual vanto::P<vanto::IURI> getThumbnailUri() const = 0;
    virtual vanto::P<vanto::IArray> getExtras() const = 0;
    // The address of the full cover picture; an empty URI when the service gave none.
    virtual vanto::P<vanto::IURI> getImageUri() const = 0;
    virtual vanto::String getType() const = 0;
};

// The releases of one search, in the service's order.
class ISearchResult : public virtual vanto::IBase {
public:
    virtual std::int32_t getCount() const = 0;
    // The item at the index (0 ... count - 1).
    virtual vanto::P<ISearchResultItem> getItem(std::int32_t index) const = 0;
};

// The search side of the music-database portal, reached by an interface cast of the portal.
// search runs synchronously on the calling thread; failures are raised as vanto::CException.
class IDiscogs : public virtual vanto::IBase {
public:
    virtual vanto::P<ISearch> createSearch() = 0;
    virtual vanto::P<ISearchResult> search(ISearch& search) = 0;
};

}  // namespace portal::discogs
