/*
 * Tracks packages in three lists: registered, loaded and being loaded. A load enters the package
 * in the loading list, calls it, and then moves it to the loaded list; the package's own notice
 * does the same move, so both paths test before they add. Requests for a name are counted in a
 * table: the packages are asked at the first request and at the last release, and in between just
 * the count changes.
 */
#include "vanto/data/PackageManager.h"

#include <vector>

#include "vanto/core/Cast.h"

namespace vanto {

CPackageManager::CPackageManager()
    : m_packages(CArray::create(10)), m_loaded(CArray::create(10)), m_loading(CArray::create(10)) {}

CPackageManager::~CPackageManager() {
    // The packages hold the manager frailly: none may call it once it is gone.
    for (std::int32_t i = m_packages->getCount() - 1; i >= 0; --i) {
        if (IPackage* package = packageAt(*m_packages, i)) {
            package->removeListener(this);
        }
    }
}

// The result may be null, so callers test it before use.
IPackage* CPackageManager::packageAt(const IArray& list, std::int32_t index) const {
    return interfaceCast<IPackage>(list.get(index));
}

void CPackageManager::addPackage(IPackage* package) {
    m_packages->add(package);
    // A package loaded before this call sent its notice when the manager was not yet listening, so
    // it is entered here.
    if (package->isLoaded()) {
        m_loaded->add(package);
    }
    package->addListener(this);
}

void CPackageManager::removePackage(IPackage* package) {
    // Keeps the package alive until its listener is removed, even if the lists gave up the last
    // reference.
    const P<IPackage> hold(package);
    m_loaded->remove(package);
    m_loading->remove(package);
    if (m_packages->remove(package)) {
        package->removeListener(this);
    }
}

P<IPackage> CPackageManager::getPackage(const String& name) {
    for (std::int32_t i = 0; i < m_packages->getCount(); ++i) {
        IPackage* const package = packageAt(*m_packages, i);
        if (package && package->getName()->equals(*name, 0, -1)) {
            return P<IPackage>(package);
        }
    }
    return nullptr;
}

void CPackageManager::load(IPackage* package) {
    // The loading list ends circular requests: when loading A asks for B and B asks for A again,
    // the second request for A returns here.
    if (m_loaded->contains(package) || m_loading->contains(package)) {
        return;
    }
    const P<IPackage> hold(package);
    m_loading->add(package);
    if (!package->isLoaded()) {
        try {
            package->load();
        } catch (...) {
            // If the entry stayed, the check at the top would turn away later attempts to load the
            // package.
            m_loading->remove(package);
            throw;
        }
    }
    m_loading->remove(package);
    // onPackageLoaded may have entered the package during the call; the test avoids a second
    // entry.
    if (!m_loaded->contains(package)) {
        m_loaded->add(package);
    }
}

bool CPackageManager::loadPackage(const String& name) {
    const P<IPackage> package = getPackage(name);
    if (!package) {
        return false;
    }
    load(package.get());
    return true;
}

bool CPackageManager::unloadPackage(const String& name) {
    const P<IPackage> package = getPackage(name);
    if (!package) {
        return false;
    }
    package->unload();
    // The notice from the package normally did this already; repeating it covers a package that
    // sends none.
    m_loading->remove(package.get());
    m_loaded->remove(package.get());
    return true;
}

bool CPackageManager::acquireName(const String& name) {
    // The pointer leads into the table, so the count changes in place.
    if (int* count = m_nameCounts.get(name)) {
        ++*count;
        return true;
    }
    // The package registered last is asked first. When all refuse, nothing is counted and the next
    // request asks them again.
    for (std::int32_t i = m_packages->getCount() - 1; i >= 0; --i) {
        IPackage* const package = packageAt(*m_packages, i);
        if (package && package->addName(name)) {
            m_nameCounts.put(name, 1);
            return true;
        }
    }
    return false;
}

bool CPackageManager::releaseName(const String& name) {
    if (int* count = m_nameCounts.get(name)) {
        // After two requests the count is 2: the first release makes it 1 and returns here, the
        // second makes it 0 and goes on to the packages.
        if (--*count > 0) {
            return true;
        }
        m_nameCounts.remove(name);
    }
    // Also reached for a name that was never counted, such as one given straight to a package.
    for (std::int32_t i = m_packages->getCount() - 1; i >= 0; --i) {
        IPackage* const package = packageAt(*m_packages, i);
        if (package && package->removeName(name)) {
            return true;
        }
    }
    return false;
}

void CPackageManager::loadAll() {
    // The result is ignored, so a missing "vanto" does not stop the rest. The loop meets this
    // package again, and load returns at once for it.
    loadPackage(String("vanto"));
    // The count is read on every step: packages registered while loading are loaded too.
    for (std::int32_t i = 0; i < m_packages->getCount(); ++i) {
        if (IPackage* package = packageAt(*m_packages, i)) {
            load(package);
        }
    }
}

void CPackageManager::unloadAll() {
    // A separate list with references, because unloading a package changes m_loaded through
    // onPackageUnloaded.
    std::vector<P<IPackage>> loaded;
    for (std::int32_t i = m_loaded->getCount() - 1; i >= 0; --i) {
        loaded.emplace_back(packageAt(*m_loaded, i));
    }
    for (const P<IPackage>& package : loaded) {
        if (!package) {
            continue;
        }
        package->unload();
        m_loading->remove(package.get());
        m_loaded->remove(package.get());
    }
}

void CPackageManager::onPackageLoaded(IPackage* package) {
    // A package that is not registered must not get into the other two lists.
    if (!m_packages->contains(package)) {
        return;
    }
    m_loading->remove(package);
    if (!m_loaded->contains(package)) {
        m_loaded->add(package);
    }
}

void CPackageManager::onPackageUnloaded(IPackage* package) {
    if (!m_packages->contains(package)) {
        return;
    }
    m_loading->remove(package);
    m_loaded->remove(package);
}

std::int32_t CPackageManager::getNameCount(const String& name) const {
    const int* count = m_nameCounts.get(name);
    return count ? *count : 0;
}

void TGlobalObjectCreator<IPackageManager>::create(P<IPackageManager>& out) {
    out = newObject<CPackageManager>();
}

}  // namespace vanto
