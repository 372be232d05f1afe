// tarnwellapp: brings the framework up and down. The suite's windows come later.
#include <cstdio>
#include <exception>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"

int main() {
    try {
        const vanto::P<vanto::CGlobalObjFactory> registry = vanto::CGlobalObjFactory::instance();
        // The services every later module relies on, brought up in the registry's order.
        vanto::getThreadManager();
        vanto::getSignalFactory();
        std::printf(
            "Tarnwell Suite %s: the framework started and stopped; the suite's windows are not "
            "built yet.\n",
            TW_VERSION);
        registry->releaseAll();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwellapp: %s\n", error.what());
        return 1;
    }
    return 0;
}
