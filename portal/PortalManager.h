#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "portal/Portal.h"
#include "portal/UpdateDownloadManager.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace portal {

class CPortalManager;

// Registers the providers of the build, in their fixed order, with a new manager. The
// program installs it before the manager's first use; without one a manager starts empty.
using ProviderInstaller = std::function<void(CPortalManager&)>;
void setProviderInstaller(ProviderInstaller installer);

// The process-wide holder of the portal providers (getPortalManager). Its constructor
// registers the providers of the build; tests and later modules add theirs with
// registerProvider. It owns the downloader of the script package. Every operation may run
// on any thread.
class CPortalManager : public vanto::CObject {
public:
    // The script package of the music-database search.
    static constexpr const char16_t* kPackageName = u"portal.zip";

    CPortalManager();

    // Adds a provider after those already registered; a provider of a name already present
    // is found only after the earlier one.
    void registerProvider(const vanto::P<IPortalProvider>& provider);
    // Removes the provider (by identity); nothing when it is not registered.
    void unregisterProvider(const IPortalProvider* provider);

    // A new portal of the first provider, in registration order, whose name equals the name
    // without regard to case. Raises CPortalException code 2 "Error creating portal for name
    // '<name>'" (title "portal.exception") when no provider has that name or the provider
    // makes none; a provider's own error passes through.
    vanto::P<IPortal> createPortalByName(const vanto::String& name);

    // A new portal of the first provider, in registration order, that serves the URI; null
    // when none does.
    vanto::P<IPortal> createPortalByUri(const vanto::IURI& uri);
    std::int32_t getProviderCount() const;

    // The product code that the portals send as their client name and with each package
    // download; empty until set.
    void setProductCode(const vanto::String& code);
    vanto::String getProductCode() const;

    // Makes sure that the script package is on the interpreter's module path: fetched, or
    // kept from before, and verified against its signature each time. False when there is
    // no verified package (nothing was put on the path then); the next call tries again.
    bool ensurePortalPackage();

private:
    mutable std::mutex m_lock;
    std::vector<vanto::P<IPortalProvider>> m_providers;
    vanto::String m_productCode;
    vanto::P<CUpdateDownloadManager> m_downloader;
    // The package copy that is on the module path; null until one is.
    vanto::P<vanto::IURI> m_packageOnPath;
};

// The portal manager, created on first use.
vanto::P<CPortalManager>& getPortalManager();

}  // namespace portal

template <>
struct vanto::TGlobalObjectCreator<portal::CPortalManager> {
    static void create(vanto::P<portal::CPortalManager>& out);
};
