#pragma once
// A portal is the program's side of one online service; its provider makes it by name.

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace portal {

// One online service. Callers reach what a service offers (the music-database search, ...)
// by an interface cast of the portal.
class IPortal : public virtual vanto::IBase {
public:
    // The portal's name; the music database answers "discogs".
    virtual vanto::String getName() const = 0;
};

// Makes the portals of one service.
class IPortalProvider : public virtual vanto::IBase {
public:
    // The provider name, the key of CPortalManager::createPortalByName.
    virtual vanto::String getName() const = 0;
    // Whether the provider serves the URI.
    virtual bool canHandle(const vanto::IURI& uri) const = 0;
    // A new portal, held by the caller.
    virtual vanto::P<IPortal> createPortal() = 0;
};

}  // namespace portal
