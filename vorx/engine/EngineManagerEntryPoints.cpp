#include "vorx/engine/EngineManagerEntryPoints.h"

#include "vorx/engine/EngineManager.h"

namespace vorx::engine {
namespace {

// The id callers ask a manager for.
constexpr int32_t kManagerRequest = 1;

}  // namespace

bool createManagerEntry(int32_t id, IManager** out) {
    return createManagerExEntry(id, out, nullptr);
}

bool createManagerExEntry(int32_t id, IManager** out, IInterface* folderManager) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kManagerRequest) {
        return false;
    }
    *out = Ref<IManager>(makeCurrentManager(folderManager)).detach();
    return true;
}

IManager* getManEntry() {
    return Ref<IManager>(currentManager()).detach();
}

}  // namespace vorx::engine
