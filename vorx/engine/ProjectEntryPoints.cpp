/*
 * Makes projects, the filesystem copier and the image creator factories for callers that reach
 * them by exported name. The project entries each pass a small maker to createProject, which
 * clears the output, takes the project area's manager and lets handOut turn the new object into
 * the requested interface. The other entries return the engine's objects directly.
 * installProjectEntryPoints has to run before a lookup by name can find these functions.
 */
#include "vorx/engine/ProjectEntryPoints.h"

#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/CopyProject.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/DiscImageProject.h"
#include "vorx/engine/FilesystemCopyProject.h"
#include "vorx/engine/NodeSourceChecker.h"
#include "vorx/engine/ProjectImageCreator.h"

namespace vorx::engine {
namespace {

// Hands object seen as id to *out (the creator's reference is given up either way).
bool handOut(IInterface* object, int32_t id, IInterface** out) {
    // Adopting first means the object is released on the failure path too; on success the
    // reference got through QueryInterface is the one the caller keeps.
    auto owned = Ref<IInterface>::adopt(object);
    void* view = nullptr;
    if (!owned || !owned->QueryInterface(id, &view)) {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }
    *out = static_cast<IInterface*>(view);
    return true;
}

// The table holds one pointer type for all signatures, so whoever looks a name up must cast back
// to the function's true type before calling it.
template <class F>
EntryPoint entry(F* function) {
    return reinterpret_cast<EntryPoint>(function);
}

// Makes a project of the project area's manager and hands it out seen as id.
template <class Make>
bool createProject(int32_t id, IInterface** out, Make make) {
    // A null out is refused before anything is made, and the thread's last error is left as it
    // was.
    if (!out) {
        return false;
    }
    *out = nullptr;
    // The manager is held until make and handOut are done; out is already null here, so a failure
    // leaves the caller no stale pointer.
    Ref<IManager> manager = projectAreaManager();
    if (!manager) {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }
    return handOut(make(manager.get()), id, out);
}

}  // namespace

bool createDataProjectEntry(int32_t id, IInterface** out) {
    return createProject(id, out, [](IManager* m) {
        return static_cast<IDataProject*>(CDataProject_Impl::create(m));
    });
}

bool createAudioProjectEntry(int32_t id, IInterface** out) {
    return createProject(
        id, out, [](IManager* m) { return static_cast<IProject*>(CAudioProject_Impl::create(m)); });
}

bool createDiscImageProjectEntry(int32_t id, IInterface** out) {
    return createProject(id, out, [](IManager* m) {
        return static_cast<IProject*>(CDiscImageProject_Impl::create(m));
    });
}

bool createCopyProjectEntry(int32_t id, IInterface** out) {
    return createProject(id, out, [](IManager* m) {
        // Copy and dump projects are the same class; the kind passed here is what tells them
        // apart.
        return static_cast<IProject*>(CCopyProject_Impl::create(m, kProjectCopy));
    });
}

bool createDumpProjectEntry(int32_t id, IInterface** out) {
    return createProject(id, out, [](IManager* m) {
        return static_cast<IProject*>(CCopyProject_Impl::create(m, kProjectDump));
    });
}

IInterface* filesystemCopyEntry(IInterface* source, IInterface* target) {
    return makeFilesystemCopy(source, target);
}

IDiscImageCreatorFactory* isoCreatorFactoryEntry() {
    return makeIsoImageCreatorFactory();
}

IDiscImageCreatorFactory* audioCreatorFactoryEntry() {
    return makeAudioCdImageCreatorFactory();
}

void installProjectEntryPoints() {
    setExportedName("VORX_Project_CreateDataProject", entry(&createDataProjectEntry));
    setExportedName("VORX_Project_CreateAudioProject", entry(&createAudioProjectEntry));
    setExportedName("VORX_Project_CreateDiscImageProject", entry(&createDiscImageProjectEntry));
    setExportedName("VORX_Project_CreateCopyProject", entry(&createCopyProjectEntry));
    setExportedName("VORX_Project_CreateDumpDiscImageProject", entry(&createDumpProjectEntry));
    setExportedName("VORX_CreateFilesystemCopy", entry(&filesystemCopyEntry));
    setExportedName("VORX_Project_CreateNodeSourceChecker", entry(&createNodeSourceCheckerEntry));
    setExportedName("VORX_CreateMSISODiscImageCreatorFactory", entry(&isoCreatorFactoryEntry));
    setExportedName("VORX_Audio_CreateAudioCDDiscImageCreatorFactory",
                    entry(&audioCreatorFactoryEntry));
    auto global = Ref<IDiscImageCreatorFactory>::adopt(globalDiscImageCreatorFactory());
    // Both makers need the same signature for the list to have one type. The reference made in
    // each turn is given up at its end.
    for (auto* make : {&makeIsoImageCreatorFactory, &makeAudioCdImageCreatorFactory}) {
        auto factory = Ref<IDiscImageCreatorFactory>::adopt(make());
        global->RegisterFactory(factory.get());
    }
}

}  // namespace vorx::engine
