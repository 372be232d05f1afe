/*
 * Hands out the process's one device manager, by reference.
 */
#include "vanto/imaging/Imaging.h"

namespace vanto::imaging {

P<IImaging>& getImaging() {
    return globalObject<IImaging>();
}

}  // namespace vanto::imaging
