#include "vanto/core/Timer.h"

namespace vanto {

P<ITimerManager>& getTimerManager() {
    return globalObject<ITimerManager>();
}

}  // namespace vanto
