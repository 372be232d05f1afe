/*
 * Runs a package's loading and unloading around its hooks and keeps the names it has taken on. A
 * busy flag covers the hook and the change of m_loaded, then ends with its block, so listeners are
 * told after the new state is in place and the flag is down. The name list changes after the
 * matching hook has agreed.
 */
#include "vanto/data/Package.h"

#include <algorithm>

namespace vanto {
namespace {

// Sets a flag for the life of the scope.
class CBusyMark {
public:
    explicit CBusyMark(bool& flag) : m_flag(flag) { m_flag = true; }
    // Runs when a hook throws as well, so a failed load or unload does not block later calls.
    ~CBusyMark() { m_flag = false; }
    CBusyMark(const CBusyMark&) = delete;
    CBusyMark& operator=(const CBusyMark&) = delete;

private:
    bool& m_flag;
};

}  // namespace

CPackageBase::CPackageBase(const String& name) : m_name(name) {}

CPackageBase::~CPackageBase() = default;

void CPackageBase::load() {
    if (m_loaded || m_loading || m_unloading) {
        return;
    }
    {
        const CBusyMark busy(m_loading);
        onLoad();
        // Reached when onLoad returned normally; an exception leaves m_loaded false and skips the
        // listeners.
        m_loaded = true;
    }
    m_listeners.notify([this](IPackageListener& listener) { listener.onPackageLoaded(this); });
}

void CPackageBase::unload() {
    if (m_loading || m_unloading) {
        return;
    }
    {
        const CBusyMark busy(m_unloading);
        onUnload();
        m_loaded = false;
    }
    m_listeners.notify([this](IPackageListener& listener) { listener.onPackageUnloaded(this); });
}

bool CPackageBase::addName(const String& name) {
    if (!onAddName(name)) {
        return false;
    }
    m_names.push_back(name);
    return true;
}

bool CPackageBase::removeName(const String& name) {
    const auto found = std::find_if(m_names.begin(), m_names.end(), [&name](const String& kept) {
        return kept->equals(*name, 0, -1);
    });
    if (found == m_names.end() || !onRemoveName(name)) {
        return false;
    }
    // A change to m_names inside the hook would invalidate the earlier iterator, so the position
    // is looked up again.
    m_names.erase(std::find_if(m_names.begin(), m_names.end(),
                               [&name](const String& kept) { return kept->equals(*name, 0, -1); }));
    return true;
}

void CPackageBase::addListener(IPackageListener* listener) {
    m_listeners.add(listener, false);
}

void CPackageBase::addOwnedListener(IPackageListener* listener) {
    m_listeners.add(listener, true);
}

bool CPackageBase::removeListener(IPackageListener* listener) {
    return m_listeners.remove(listener);
}

}  // namespace vanto
