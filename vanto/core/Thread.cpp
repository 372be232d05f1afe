#include "vanto/core/Thread.h"

namespace vanto {

P<IThreadManager>& getThreadManager() {
    return globalObject<IThreadManager>();
}

P<IThread> createThroughThreadManager(const MethodCallback& start) {
    const P<IThreadManager> manager = getThreadManager();
    return manager->createThread(start);
}

}  // namespace vanto
