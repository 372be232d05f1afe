#include <memory>

#include "kelvad/app/KelvadApp.h"

// The editor modules come from the module factories their subsystems register: a kind without a
// factory makes nothing and does not fail (a task that needs its manager finds none).
bool CKelvadApp::LoadModule(std::int32_t kind, bool) {
    struct SModuleType {
        std::int32_t kind;
        std::int32_t projectType;
    };
    static constexpr SModuleType kModuleTypes[] = {{1, 20}, {2, 25}, {5, 26},
                                                   {7, 30}, {8, 33}, {9, 35}};
    for (const SModuleType& entry : kModuleTypes) {
        if (entry.kind != kind) {
            continue;
        }
        if (FindDocumentManager(entry.projectType) || FindWxProjectManager(entry.projectType)) {
            return true;
        }
        const std::shared_ptr<IModuleManager> made = m_pageFactories.makeModule(kind, *this);
        if (!made) {
            return true;
        }
        if (auto document = std::dynamic_pointer_cast<IDocumentManager>(made)) {
            RegisterDocumentManager(entry.projectType, document);
        }
        if (auto project = std::dynamic_pointer_cast<IProjectManager>(made)) {
            RegisterProjectManager(entry.projectType, project);
        }
        if (auto wx = std::dynamic_pointer_cast<kelvat::IWxProjectManager>(made)) {
            RegisterWxProjectManager(entry.projectType, wx);
        }
    }
    return true;
}
