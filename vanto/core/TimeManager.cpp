#include "vanto/core/TimeManager.h"

#include "vanto/core/GlobalObjFactory.h"

namespace vanto {

P<ITimeManager>& getTimeManager() {
    static std::uint32_t key = 0;
    const P<CGlobalObjFactory> registry = CGlobalObjFactory::instance();
    return registry->get<ITimeManager>(&key, &win32::createTimeManager);
}

}  // namespace vanto
