#include "zub_manager2/ZubInetManager.h"

namespace zub_manager2 {

bool CZubInetManager::openLink(std::int32_t) {
    // No service is bound: no link has an address to open.
    return false;
}

}  // namespace zub_manager2
