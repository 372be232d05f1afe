#pragma once

#include <mutex>
#include <vector>

#include "portal/Portal.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace portal {

// The process-wide holder of the portal providers (getPortalManager). Its constructor
// registers the providers of the build; tests and later modules add theirs with
// registerProvider. Every operation may run on any thread.
class CPortalManager : public vanto::CObject {
public:
    CPortalManager();

    // Adds a provider after those already registered; a provider of a name already present
    // is found only after the earlier one.
    void registerProvider(const vanto::P<IPortalProvider>& provider);
    // Removes the provider (by identity); nothing when it is not registered.
    void unregisterProvider(const IPortalProvider* provider);

    // A new portal of the first provider, in registration order, whose name equals the name.
    // Raises vanto::CException "Error creating portal for name '<name>'" when no provider
    // has that name or the provider makes none; a provider's own error passes through.
    vanto::P<IPortal> createPortalByName(const vanto::String& name);

    // The product code that the portals send as their client name; empty until set.
    void setProductCode(const vanto::String& code);
    vanto::String getProductCode() const;

private:
    mutable std::mutex m_lock;
    std::vector<vanto::P<IPortalProvider>> m_providers;
    vanto::String m_productCode;
};

// The portal manager, created on first use.
vanto::P<CPortalManager>& getPortalManager();

}  // namespace portal

template <>
struct vanto::TGlobalObjectCreator<portal::CPortalManager> {
    static void create(vanto::P<portal::CPortalManager>& out);
};
