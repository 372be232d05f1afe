#include "portal/PortalManager.h"

#include <algorithm>

#include "portal/PortalException.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/System.h"
#include "vanto/data/FileErrors.h"
#include "vanto/python/PythonInterpreter.h"

namespace portal {

namespace {

ProviderInstaller& installer() {
    static ProviderInstaller installed;
    return installed;
}

}  // namespace

void setProviderInstaller(ProviderInstaller providers) {
    installer() = std::move(providers);
}

CPortalManager::CPortalManager()
    : m_productCode(u""), m_downloader(vanto::newObject<CUpdateDownloadManager>()) {
    if (installer()) {
        installer()(*this);
    }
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
        const vanto::String wanted = name.toLowerCase();
        const auto found = std::find_if(
            m_providers.begin(), m_providers.end(),
            [&wanted](const auto& entry) { return entry->getName().toLowerCase() == wanted; });
        if (found != m_providers.end()) {
            provider = *found;
        }
    }
    vanto::P<IPortal> created = provider ? provider->createPortal() : vanto::P<IPortal>();
    if (!created) {
        vanto::CStringFormat format(u"Error creating portal for name '%s'");
        format.doString(name);
        throw CPortalException(CPortalException::kNoProvider, format.toString(),
                               vanto::String(u"portal.exception"));
    }
    return created;
}

vanto::P<IPortal> CPortalManager::createPortalByUri(const vanto::IURI& uri) {
    vanto::P<IPortalProvider> provider;
    {
        const std::lock_guard guard(m_lock);
        const auto found =
            std::find_if(m_providers.begin(), m_providers.end(),
                         [&uri](const auto& entry) { return entry->canHandle(uri); });
        if (found != m_providers.end()) {
            provider = *found;
        }
    }
    return provider ? provider->createPortal() : nullptr;
}

std::int32_t CPortalManager::getProviderCount() const {
    const std::lock_guard guard(m_lock);
    return static_cast<std::int32_t>(m_providers.size());
}

void CPortalManager::setProductCode(const vanto::String& code) {
    const std::lock_guard guard(m_lock);
    m_productCode = code;
}

vanto::String CPortalManager::getProductCode() const {
    const std::lock_guard guard(m_lock);
    return m_productCode;
}

bool CPortalManager::ensurePortalPackage() {
    const std::lock_guard guard(m_lock);
    const vanto::P<vanto::IURI> package =
        m_downloader->downloadVerified(m_productCode, vanto::String(kPackageName));
    if (!package) {
        return false;
    }
    if (!vanto::getSystem()->fileExists(*package)) {
        throw vanto::CFileNotFoundError(package.get());
    }
    // A copy fetched again (the earlier one failed its check) joins the path in its place.
    if (!m_packageOnPath || m_packageOnPath->toString() != package->toString()) {
        vanto::globalObject<vanto::python::IPythonInterpreter>()->addSystemPath(*package);
        m_packageOnPath = package;
    }
    return true;
}

vanto::P<CPortalManager>& getPortalManager() {
    return vanto::globalObject<CPortalManager>();
}

}  // namespace portal

void vanto::TGlobalObjectCreator<portal::CPortalManager>::create(
    vanto::P<portal::CPortalManager>& out) {
    out = vanto::newObject<portal::CPortalManager>();
}
