#include "vanto/core/SystemInformation.h"

namespace vanto {

P<ISystemInformation>& getSystemInformation() {
    return globalObject<ISystemInformation>();
}

}  // namespace vanto
