#include "vanto/data/StreamFactory.h"

namespace vanto {

P<IStreamManager>& getStreamManager() {
    return globalObject<IStreamManager>();
}

}  // namespace vanto
