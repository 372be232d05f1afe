#pragma once

#include "vanto/core/Cast.h"
#include "vanto/core/FrailArray.h"

namespace vanto::gui::win32 {

// Adds the listeners of an owner's entries (in their order) to a peer's list, each held or
// not as its entry is; entries of another kind are passed over. No entries: nothing.
template <class T>
void copyListenerEntries(TFrailArray<T>& list, IFrailEnum* entries) {
    while (entries && entries->hasMore()) {
        const PFrail<IBase> entry = entries->next();
        if (auto* const listener = interfaceCast<T>(entry.get())) {
            list.add(listener, entry.isStrong());
        }
    }
}

}  // namespace vanto::gui::win32
