/*
 * Creates signals through the process-wide factory, which a local reference holds during the call.
 */
#include "vanto/core/Signal.h"

namespace vanto {

P<ISignalFactory>& getSignalFactory() {
    return globalObject<ISignalFactory>();
}

P<ISignal> createSignal() {
    const P<ISignalFactory> factory = getSignalFactory();
    return factory->createSignal();
}

}  // namespace vanto
