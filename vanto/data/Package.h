#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

class IPackage;

// Hears when a package was loaded or unloaded.
class IPackageListener : public virtual IBase {
public:
    virtual void onPackageLoaded(IPackage* package) = 0;
    virtual void onPackageUnloaded(IPackage* package) = 0;
};

// A named unit of the program that can be loaded and unloaded, tells its listeners when that
// happens, and can take on names that the package manager offers it.
class IPackage : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual void load() = 0;
    virtual void unload() = 0;
    virtual bool isLoaded() = 0;
    // True when the package takes the name on.
    virtual bool addName(const String& name) = 0;
    // True when the package had the name and gives it up.
    virtual bool removeName(const String& name) = 0;
    // A listener without a reference held; it removes itself before it is destroyed.
    virtual void addListener(IPackageListener* listener) = 0;
    // A listener held by a reference until it is removed.
    virtual void addOwnedListener(IPackageListener* listener) = 0;
    // Removes the first registration of the listener; true when there was one.
    virtual bool removeListener(IPackageListener* listener) = 0;
};

// The behaviour of every package; a package's own work goes into the hooks. Loading and
// unloading do nothing while one of them is under way (a hook or a listener calling back);
// a hook that fails leaves the package in the state it had, and nobody is told.
class CPackageBase : public CObject, public IPackage {
public:
    explicit CPackageBase(const String& name);
    ~CPackageBase() override;

    CPackageBase(const CPackageBase&) = delete;
    CPackageBase& operator=(const CPackageBase&) = delete;

    String getName() override { return m_name; }
    // Unless loaded or busy: onLoad, then loaded, then every listener, last registered first.
    void load() override;
    // Unless busy (also when not loaded): onUnload, then not loaded, then every listener.
    void unload() override;
    bool isLoaded() override { return m_loaded; }
    // Kept in the package's names when onAddName agrees.
    bool addName(const String& name) override;
    // The first equal name (case-sensitive) is given up when onRemoveName agrees.
    bool removeName(const String& name) override;
    void addListener(IPackageListener* listener) override;
    void addOwnedListener(IPackageListener* listener) override;
    bool removeListener(IPackageListener* listener) override;

    // The names the package has taken on, in the order they came.
    const std::vector<String>& getNames() const { return m_names; }

protected:
    // The package's own loading and unloading work; nothing by default.
    virtual void onLoad() {}
    virtual void onUnload() {}
    // Whether the package takes on or gives up a name; by default it takes none.
    virtual bool onAddName(const String& name) { return false; }
    virtual bool onRemoveName(const String& name) { return false; }

private:
    String m_name;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_loaded = false;
    TFrailArray<IPackageListener> m_listeners;
    std::vector<String> m_names;
};

}  // namespace vanto
