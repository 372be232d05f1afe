#include "portal/PortalManager.h"

#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"

namespace portal {

CPortalManager::CPortalManager() {
    // The build registers no service of its own: the music-database search and the other
    // services come with the portal module, which adds its providers when it is built in.
}

void CPortalManager::registerProvider(const vanto::P<IPortalProvider>& provider) {
    if (!provider) {
        return;
    }
    const std::lock_guard guard(m_lock);
    m_providers.push_back(provider);
}

void CPortalManager::unregisterProvider(const IPortalProvider* provider) {
    const std::lock_guard guard(m_lock);
    const auto found =
        std::find_if(m_providers.begin(), m_providers.end(),
                     [provider](const auto& entry) { return entry.get() == provider; });
    if (found != m_providers.end()) {
        m_providers.erase(found);
    }
}

vanto::P<IPortal> CPortalManager::createPortalByName(const vanto::String& name) {
    vanto::P<IPortalProvider> provider;
    {
        const std::lock_guard guard(m_lock);
        const auto found =
            std::find_if(m_providers.begin(), m_providers.end(),
                         [&name](const auto& entry) { return entry->getName() == name; });
        if (found != m_providers.end()) {
            provider = *found;
        }
    }
    vanto::P<IPortal> created = provider ? provider->createPortal() : vanto::P<IPortal>();
    if (!created) {
        vanto::CStringFormat format(u"Error creating portal for name '%s'");
        format.doString(name);
        throw vanto::CException(format.toString(), vanto::String(vanto::null));
    }
    return created;
}

void CPortalManager::setProductCode(const vanto::String& code) {
    const std::lock_guard guard(m_lock);
    m_productCode = code;
}

vanto::String CPortalManager::getProductCode() const {
    const std::lock_guard guard(m_lock);
    return m_productCode;
}

vanto::P<CPortalManager>& getPortalManager() {
    return vanto::globalObject<CPortalManager>();
}

}  // namespace portal

void vanto::TGlobalObjectCreator<portal::CPortalManager>::create(
    vanto::P<portal::CPortalManager>& out) {
    out = vanto::newObject<portal::CPortalManager>();
}
