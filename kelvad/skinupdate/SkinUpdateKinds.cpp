/*
 * Finds a kind by its exact name and returns its entry in the fixed table, so callers own nothing.
 */
#include "kelvad/skinupdate/SkinUpdateKinds.h"

#include <algorithm>

const SSkinUpdateKind* findSkinUpdateKind(const std::u16string& kind) {
    const auto found =
        std::find_if(kSkinUpdateKinds.begin(), kSkinUpdateKinds.end(),
                     [&](const SSkinUpdateKind& entry) { return kind == entry.kind; });
    return found != kSkinUpdateKinds.end() ? &*found : nullptr;
}
