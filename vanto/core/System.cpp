/*
 * Hands out the process-wide system object by reference through globalObject.
 */
#include "vanto/core/System.h"

namespace vanto {

P<ISystem>& getSystem() {
    return globalObject<ISystem>();
}

}  // namespace vanto
