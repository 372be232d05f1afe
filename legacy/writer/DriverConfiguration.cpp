/*
 * Sorts one flat configuration into a store per disc type, in two stages. Each type first collects
 * the properties that carry its name as a prefix, with the CD types adding the rest; then DVD
 * stores hand entries on to related types. Whatever is added after the prefix pass is checked by
 * name first, so a type's own setting outranks a general or inherited one.
 */
#include "legacy/writer/DriverConfiguration.h"

#include <strings.h>

#include <string>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/PropertyBag.h"
#include "vorx/Text.h"

namespace {

constexpr int kFirstDvd = 3;
constexpr int kLastDvd = 12;
constexpr int kLastCd = 2;

std::string discTypeName(int type) {
    vorx::IString* name = GetStringFromDiscType(type);
    if (name == nullptr) {
        return {};
    }
    std::string out = name->GetText();
    name->Release();
    return out;
}

std::string nameAt(vorx::IProperties& store, int32_t index) {
    vorx::IString* name = store.GetNameAt(index);
    if (name == nullptr) {
        return {};
    }
    std::string out = name->GetText();
    name->Release();
    return out;
}

// Copies every entry of from that to lacks.
void inherit(vorx::IProperties& to, vorx::IProperties& from) {
    for (int32_t i = 0; i < from.GetCount(); ++i) {
        const std::string name = nameAt(from, i);
        if (!to.Contains(name.c_str())) {
            to.Set(name.c_str(), from.GetValueAt(i), from.GetTypeAt(i));
        }
    }
}

}  // namespace

MediumStores splitConfiguration(vorx::IProperties* configuration) {
    MediumStores stores;
    for (auto& store : stores) {
        // Made before the null check, so the caller finds a store for each type even without a
        // configuration.
        store = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
    }
    if (configuration == nullptr) {
        return stores;
    }
    for (int type = 0; type < kDiscTypeCount; ++type) {
        const std::string prefix = discTypeName(type);
        vorx::IProperties& store = *stores[static_cast<size_t>(type)];
        std::vector<int32_t> others;
        for (int32_t i = 0; i < configuration->GetCount(); ++i) {
            const std::string name = nameAt(*configuration, i);
            // Comparing zero characters gives 0, so an empty prefix would match every name; the
            // first test sends those properties to others instead.
            if (!prefix.empty() &&
                ::strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0) {
                store.Set(name.c_str() + prefix.size(), configuration->GetValueAt(i),
                          configuration->GetTypeAt(i));
            } else {
                // Kept for a second pass, so that a prefixed property wins wherever it stands in
                // the configuration.
                others.push_back(i);
            }
        }
        if (type <= kLastCd) {
            for (const int32_t i : others) {
                const std::string name = nameAt(*configuration, i);
                if (!store.Contains(name.c_str())) {
                    store.Set(name.c_str(), configuration->GetValueAt(i),
                              configuration->GetTypeAt(i));
                }
            }
        }
    }
    for (int type = kFirstDvd + 1; type <= kLastDvd; ++type) {
        inherit(*stores[static_cast<size_t>(type)], *stores[kFirstDvd]);
    }
    // Runs after the DVD-ROM pass, so a name already taken from type 3 stays and type 7 fills only
    // what is still absent.
    inherit(*stores[10], *stores[7]);
    inherit(*stores[9], *stores[6]);
    return stores;
}
