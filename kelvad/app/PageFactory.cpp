/*
 * Makes pages, callbacks and module managers from factories stored earlier under a class name or a
 * kind number. Registering has to come before making, since a lookup that finds nothing gives
 * null. The has-methods look at the key alone, so they answer without running a factory.
 */
#include "kelvad/app/PageFactory.h"

#include <utility>

#include "kelvad/app/ProjectManagers.h"

void CPageFactoryRegistry::registerPage(const std::string& className, PageFactory factory) {
    m_pages[className] = std::move(factory);
}

void CPageFactoryRegistry::registerCallback(const std::string& className, CallbackFactory factory) {
    m_callbacks[className] = std::move(factory);
}

void CPageFactoryRegistry::registerModule(std::int32_t kind, ModuleFactory factory) {
    m_modules[kind] = std::move(factory);
}

bool CPageFactoryRegistry::hasPage(const std::string& className) const {
    return m_pages.count(className) != 0;
}

bool CPageFactoryRegistry::hasCallback(const std::string& className) const {
    return m_callbacks.count(className) != 0;
}

bool CPageFactoryRegistry::hasModule(std::int32_t kind) const {
    return m_modules.count(kind) != 0;
}

std::unique_ptr<IMainPage> CPageFactoryRegistry::makePage(const std::string& className,
                                                          CKelvadApp& app,
                                                          const SPageArgs& args) const {
    // Looked up with find, because operator[] would add an empty entry for an unknown name and
    // cannot be used in a const method. The callback and module lookups below work the same way.
    const auto found = m_pages.find(className);
    return found == m_pages.end() ? nullptr : found->second(app, args);
}

std::unique_ptr<IPageCallbackHandler> CPageFactoryRegistry::makeCallback(
    const std::string& className, CKelvadApp& app, const SPageArgs& args) const {
    const auto found = m_callbacks.find(className);
    return found == m_callbacks.end() ? nullptr : found->second(app, args);
}

std::shared_ptr<IModuleManager> CPageFactoryRegistry::makeModule(std::int32_t kind,
                                                                 CKelvadApp& app) const {
    const auto found = m_modules.find(kind);
    return found == m_modules.end() ? nullptr : found->second(app);
}
