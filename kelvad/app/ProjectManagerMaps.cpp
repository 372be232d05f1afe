/*
 * Keeps the maps from project type to manager, one for each kind of manager: register methods fill
 * them, and const lookups read them through one shared template.
 */
#include <utility>

#include "kelvad/app/KelvadApp.h"

namespace {

template <class T>
std::shared_ptr<T> findIn(const std::map<std::int32_t, std::shared_ptr<T>>& map,
                          std::int32_t type) {
    // Looking up with find leaves the map unchanged, where operator[] would insert an empty entry
    // and would not compile on this const map.
    const auto found = map.find(type);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

void CKelvadApp::RegisterDocumentManager(std::int32_t type,
                                         std::shared_ptr<IDocumentManager> manager) {
    // A second registration for a type replaces the first, and the map gives up its share in the
    // old manager.
    m_docManagers[type] = std::move(manager);
}

void CKelvadApp::RegisterProjectManager(std::int32_t type,
                                        std::shared_ptr<IProjectManager> manager) {
    m_projManagers[type] = std::move(manager);
}

void CKelvadApp::RegisterWxProjectManager(std::int32_t type,
                                          std::shared_ptr<kelvat::IWxProjectManager> manager) {
    m_wxManagers[type] = std::move(manager);
}

std::shared_ptr<IDocumentManager> CKelvadApp::FindDocumentManager(std::int32_t type) const {
    return findIn(m_docManagers, type);
}

std::shared_ptr<IProjectManager> CKelvadApp::FindProjectManager(std::int32_t type) const {
    return findIn(m_projManagers, type);
}

std::shared_ptr<kelvat::IWxProjectManager> CKelvadApp::FindWxProjectManager(
    std::int32_t type) const {
    return findIn(m_wxManagers, type);
}
