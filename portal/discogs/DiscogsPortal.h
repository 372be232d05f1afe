#pragma once
// The music-database portal "discogs": its searches run the script module
// "quilmont.portal.api" of the signed script package in the embedded interpreter.

#include "portal/Discogs.h"
#include "portal/PortalBase.h"

namespace portal::discogs {

// Script contract: create_portal("discogs") gives an object whose search(query, title), both
// str, gives a list or tuple of dicts with the str values "artist", "title", "type",
// "thumb_uri" and "image_uri".
inline constexpr const char16_t* kScriptModule = u"quilmont.portal.api";

// Starts the embedded interpreter (once per process) when it is made; searches on the calling
// thread. No package, a package that fails its check, or a script that raises: no hits.
class CPortal : public CPortalBase, public IDiscogs {
public:
    CPortal();

    vanto::String getName() const override { return u"discogs"; }
    // https:// + the "DiscogsApiHost" setting; an empty URI when it is not set.
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;

    vanto::P<ISearch> createSearch() override;
    // Raises CPythonError for import and call failures, CCastError when create_portal gives
    // a plain value or fails.
    vanto::P<ISearchResult> search(ISearch& search) override;
};

// "discogs"; serves http and https addresses on the "DiscogsWebHost" setting.
class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"discogs"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

}  // namespace portal::discogs
