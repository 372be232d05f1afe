/*
 * Keeps the registered factory in a function-local static behind one mutex. The getter returns its
 * own reference, so a later replacement leaves a caller's factory alive.
 */
#include "kuv2/BoxedFactory.h"

#include <mutex>

namespace kuv2::common {

namespace {

std::mutex& factoryLock() {
    static std::mutex lock;
    return lock;
}

vanto::P<IBoxedFactory>& factorySlot() {
    static vanto::P<IBoxedFactory> factory;
    return factory;
}

}  // namespace

void setBoxedFactory(const vanto::P<IBoxedFactory>& factory) {
    const std::lock_guard guard(factoryLock());
    factorySlot() = factory;
}

vanto::P<IBoxedFactory> getBoxedFactory() {
    const std::lock_guard guard(factoryLock());
    return factorySlot();
}

}  // namespace kuv2::common
