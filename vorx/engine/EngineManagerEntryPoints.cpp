/*
 * Hands the engine's current manager and its message sink out as plain pointers, each with a
 * reference the caller must release. Creating replaces the current manager, while the getters make
 * one when there is none.
 */
#include "vorx/engine/EngineManagerEntryPoints.h"

#include "vorx/engine/Disc.h"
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

IInterface* defaultStatusDeviceEntry() {
    const Ref<CEngineManager> manager = currentManager();
    IMessageSink* const sink = manager ? &manager->relay() : nullptr;
    if (!sink) {
        return nullptr;
    }
    // The relay has its own count, so the caller may keep the sink longer than the manager.
    sink->AddRef();
    return sink;
}

void clearDiscCacheEntry(IInterface* drive) {
    CEngineDrive* engineDrive = nullptr;
    const auto asDrive = query<IDrive>(drive, kIdDrive);
    const auto asDisc = query<IDisc>(drive, kIdDisc);
    // The drive view is tried first, then the disc's drive; the casts leave null for objects of
    // other classes.
    if (asDrive) {
        engineDrive = dynamic_cast<CEngineDrive*>(asDrive.get());
    } else if (auto* disc = dynamic_cast<CEngineDisc*>(asDisc.get())) {
        engineDrive = disc->drive();
    }
    if (engineDrive) {
        engineDrive->forgetMedium();
    }
}

}  // namespace vorx::engine
