#include "vorx/engine/IsoFilesystemEntryPoint.h"

#include "legacy/fs/ISOFilesystem.h"
#include "vorx/EntryPoints.h"

namespace vorx::engine {
namespace {

// The tree the file system opens: Joliet, which keeps the long names.
constexpr int32_t kJolietTree = 0x8;

IInterface* createIsoFilesystemEntry(IManager* manager) {
    return manager == nullptr ? nullptr : new CISOFilesystem(manager, kJolietTree);
}

}  // namespace

void installIsoFilesystemEntryPoint() {
    setExportedName("VORX_CreateIsoFilesystem",
                    reinterpret_cast<EntryPoint>(&createIsoFilesystemEntry));
}

}  // namespace vorx::engine
