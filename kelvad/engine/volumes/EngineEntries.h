#pragma once
// The engine entry points the volumes call, resolved by name from the engine's name table.

#include <cstdint>
#include <span>

#include "vorx/EntryPoints.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"

namespace volumes {

struct SEngineEntries {
    vorx::IManager* (*getManager)() = nullptr;
    bool (*getCreatorFactory)(int32_t, vorx::IDiscImageCreatorFactory**) = nullptr;
    bool (*createDataProject)(int32_t, vorx::IInterface**) = nullptr;
};

// Resolves the three entries from table when it is not the table resolved last (the first
// call resolves them from the engine's own table). Called on the GUI thread at start.
void resolveEngineEntries(std::span<const vorx::ExportedName> table);
const SEngineEntries& engineEntries();

// The engine manager ("VORX_GetMan") with a reference; none when the engine has none.
vorx::Ref<vorx::IManager> engineManager();

// An engine text from UTF-8 with a reference.
vorx::Ref<vorx::IString> makeText(const char* utf8, size_t length);
inline vorx::Ref<vorx::IString> makeText(std::string_view utf8) {
    return makeText(utf8.data(), utf8.size());
}

}  // namespace volumes
