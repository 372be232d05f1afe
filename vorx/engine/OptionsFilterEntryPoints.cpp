/*
 * Makes an option object, asks it for the wanted interface and hands that to the caller; all three
 * entry points go through answer.
 */
#include "vorx/engine/OptionsFilterEntryPoints.h"

#include "vorx/engine/OptionsFilter.h"
#include "vorx/engine/OptionsFilterRelay.h"

namespace vorx::engine {
namespace {

bool answer(IInterface* made, int32_t id, IInterface** out) {
    if (!out) {
        if (made) {
            made->Release();
        }
        return false;
    }
    // made arrives with one reference, dropped here on return; a successful QueryInterface has
    // added the caller's own, while an unanswered id leaves the object to be destroyed.
    const Ref<IInterface> object = Ref<IInterface>::adopt(made);
    void* seen = nullptr;
    const bool found = object && object->QueryInterface(id, &seen);
    *out = static_cast<IInterface*>(seen);
    return found;
}

}  // namespace

bool CreateBuildOptionsFilter(int32_t id, IInterface** out) {
    return answer(MakeBuildOptionsFilter(), id, out);
}

bool CreateOptionsFilterChain(int32_t id, IInterface** out) {
    return answer(MakeOptionsFilterChain(), id, out);
}

bool CreateOptionsFilterProviderAndListener(int32_t id, IInterface** out) {
    return answer(MakeOptionsFilterRelay(), id, out);
}

}  // namespace vorx::engine
