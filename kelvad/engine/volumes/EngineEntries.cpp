/*
 * Looks up the engine's entry points by name and keeps them as typed function pointers in one
 * process-wide record, filled under a lock. The first reader fills it from the engine's own table
 * unless resolveEngineEntries has been given one before. engineManager calls through the record,
 * and makeText wraps UTF-8 bytes as an engine string.
 */
#include "kelvad/engine/volumes/EngineEntries.h"

#include <mutex>

#include "kelvad/engine/EngineString.h"

namespace volumes {
namespace {

struct SResolved {
    std::mutex lock;
    const vorx::ExportedName* table = nullptr;
    SEngineEntries entries;
};

SResolved& resolved() {
    static SResolved r;
    return r;
}

template <class F>
F find(std::span<const vorx::ExportedName> table, std::string_view name) {
    return reinterpret_cast<F>(vorx::findExportedName(table, name));
}

}  // namespace

void resolveEngineEntries(std::span<const vorx::ExportedName> table) {
    SResolved& r = resolved();
    std::lock_guard guard(r.lock);
    // Tables are compared by address alone, so passing the same one again changes nothing.
    if (r.table == table.data()) {
        return;
    }
    r.table = table.data();
    r.entries.getManager = find<decltype(SEngineEntries::getManager)>(table, "VORX_GetMan");
    r.entries.getCreatorFactory = find<decltype(SEngineEntries::getCreatorFactory)>(
        table, "VORX_Project_GetGlobalDiscImageCreatorFactory");
    r.entries.createDataProject =
        find<decltype(SEngineEntries::createDataProject)>(table, "VORX_Project_CreateDataProject");
}

const SEngineEntries& engineEntries() {
    bool unresolved = false;
    {
        // The lock covers only this check: resolveEngineEntries takes the same mutex, which is not
        // recursive, and would deadlock if it were still held.
        std::lock_guard guard(resolved().lock);
        unresolved = !resolved().table;
    }
    if (unresolved) {
        resolveEngineEntries(vorx::exportedNames());
    }
    return resolved().entries;
}

vorx::Ref<vorx::IManager> engineManager() {
    const auto get = engineEntries().getManager;
    return get ? vorx::Ref<vorx::IManager>::adopt(get()) : vorx::Ref<vorx::IManager>();
}

vorx::Ref<vorx::IString> makeText(const char* utf8, size_t length) {
    return vorx::Ref<vorx::IString>::adopt(
        new CString_Impl(utf8, kCodePageUtf8, static_cast<int32_t>(length)));
}

}  // namespace volumes
