#pragma once

#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/HashTable.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Package.h"

namespace vanto {

// Keeps the program's packages, loads and unloads them, follows their state and hands out
// names to them.
class IPackageManager : public virtual IBase {
public:
    virtual void addPackage(IPackage* package) = 0;
    virtual void removePackage(IPackage* package) = 0;
    // The first package registered with the name; null when there is none.
    virtual P<IPackage> getPackage(const String& name) = 0;
    // True when a package of the name exists (it is loaded then).
    virtual bool loadPackage(const String& name) = 0;
    // True when a package of the name exists (it was told to unload).
    virtual bool unloadPackage(const String& name) = 0;
    // Counts a request for the name; the first one must be taken on by a package.
    virtual bool acquireName(const String& name) = 0;
    // Gives one request for the name back; the last one is withdrawn from the packages.
    virtual bool releaseName(const String& name) = 0;
    // The framework package "vanto" first, then every package in the order of registration.
    virtual void loadAll() = 0;
    // Every loaded package, the last loaded first.
    virtual void unloadAll() = 0;
};

// The package manager. It listens to its packages, so packages loaded or unloaded directly
// still move between its lists. It takes no lock: the application registers and loads its
// packages during start-up.
class CPackageManager : public CObject, public IPackageManager, public IPackageListener {
public:
    CPackageManager();
    // Stops listening to the packages that outlive the manager.
    ~CPackageManager() override;

    CPackageManager(const CPackageManager&) = delete;
    CPackageManager& operator=(const CPackageManager&) = delete;

    void addPackage(IPackage* package) override;
    void removePackage(IPackage* package) override;
    P<IPackage> getPackage(const String& name) override;
    bool loadPackage(const String& name) override;
    bool unloadPackage(const String& name) override;
    bool acquireName(const String& name) override;
    bool releaseName(const String& name) override;
    void loadAll() override;
    void unloadAll() override;

    void onPackageLoaded(IPackage* package) override;
    void onPackageUnloaded(IPackage* package) override;

    // How often the name was acquired and not yet released (0 when not counted).
    std::int32_t getNameCount(const String& name) const;

private:
    IPackage* packageAt(const IArray& list, std::int32_t index) const;
    // Loads one package unless it is loaded or being loaded already.
    void load(IPackage* package);

    TSimpleHashTable<String, int> m_nameCounts;
    P<IArray> m_packages;
    P<IArray> m_loaded;
    P<IArray> m_loading;
};

// The process-wide package manager: a new CPackageManager.
template <>
struct TGlobalObjectCreator<IPackageManager> {
    static void create(P<IPackageManager>& out);
};

}  // namespace vanto
