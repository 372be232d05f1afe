#include "vanto/data/TemporaryFiles.h"

namespace vanto {

P<ITemporaryFiles>& getTemporaryFiles() {
    return globalObject<ITemporaryFiles>();
}

}  // namespace vanto
