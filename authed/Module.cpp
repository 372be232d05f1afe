/*
 * Keeps the installed module behind a mutex; getModule hands out a shared_ptr copy, so a module in
 * use stays alive even when setModule replaces it meanwhile.
 */
#include "authed/Module.h"

#include <mutex>

namespace authed {

namespace {

std::mutex& moduleLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<IModule>& installed() {
    static std::shared_ptr<IModule> module;
    return module;
}

}  // namespace

std::shared_ptr<IModule> getModule() {
    const std::lock_guard<std::mutex> lock(moduleLock());
    return installed();
}

void setModule(std::shared_ptr<IModule> module) {
    const std::lock_guard<std::mutex> lock(moduleLock());
    installed() = std::move(module);
}

}  // namespace authed
