#include "vorx/engine/ProjectEntryPoints.h"

#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/engine/DataProject.h"

namespace vorx::engine {
namespace {

// Hands object seen as id to *out (the creator's reference is given up either way).
bool handOut(IInterface* object, int32_t id, IInterface** out) {
    auto owned = Ref<IInterface>::adopt(object);
    void* view = nullptr;
    if (!owned || !owned->QueryInterface(id, &view)) {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }
    *out = static_cast<IInterface*>(view);
    return true;
}

template <class F>
EntryPoint entry(F* function) {
    return reinterpret_cast<EntryPoint>(function);
}

}  // namespace

bool createDataProjectEntry(int32_t id, IInterface** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    Ref<IManager> manager = projectAreaManager();
    if (!manager) {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }
    return handOut(static_cast<IDataProject*>(CDataProject_Impl::create(manager.get())), id, out);
}

void installProjectEntryPoints() {
    setExportedName("VORX_Project_CreateDataProject", entry(&createDataProjectEntry));
}

}  // namespace vorx::engine
