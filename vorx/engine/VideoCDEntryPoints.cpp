/*
 * Makes the video CD parts reachable by name: installVideoCDEntryPoints puts three functions under
 * their exported names and hands a disc image creator factory to the global one. The project entry
 * builds its object on the project area's manager and passes out only the interface asked for,
 * while the format entry serves rows from a table built on first use.
 */
#include "vorx/engine/VideoCDEntryPoints.h"

#include <vector>

#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/engine/FileFormatTable.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/SimpleVideoProject.h"

namespace vorx::engine {
namespace {

// The MPEG program streams a video CD's movies come in, by name with their extensions.
const std::vector<FileFormatRow>& movieFormats() {
    static const std::vector<FileFormatRow> formats = {
        {"fileformat.video.mpeg", "MPEG Program Stream", {".mpg", ".mpeg", ".m2p"}},
        {"fileformat.video.vcddat", "Video CD Movie", {".dat"}},
    };
    return formats;
}

// The name table takes functions of differing signatures as one type, so whoever fetches one must
// cast it back to its real signature before calling.
template <class F>
EntryPoint entry(F* function) {
    return reinterpret_cast<EntryPoint>(function);
}

}  // namespace

bool createSimpleVideoProjectEntry(int32_t id, IInterface** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    Ref<IManager> manager = projectAreaManager();
    // Without a manager project stays null and takes the same failure path as an unanswered id;
    // *out is already null by then.
    auto project = Ref<IInterface>::adopt(
        manager ? static_cast<IProject*>(CSimpleVideoProject_Impl::create(manager.get()))
                : nullptr);
    void* view = nullptr;
    if (!project || !project->QueryInterface(id, &view)) {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }
    *out = static_cast<IInterface*>(view);
    return true;
}

IEnum* enumVideoCDFileFormats() {
    return enumFileFormatRows(movieFormats());
}

void installVideoCDEntryPoints() {
    setExportedName("VORX_Project_CreateSimpleVideoProject", entry(&createSimpleVideoProjectEntry));
    setExportedName("VORX_Video_EnumSupportedVideoCDFileFormats", entry(&enumVideoCDFileFormats));
    setExportedName("VORX_Video_CreateVideoCDDiscImageCreatorFactory",
                    entry(&makeVideoCdImageCreatorFactory));
    auto global = Ref<IDiscImageCreatorFactory>::adopt(globalDiscImageCreatorFactory());
    auto factory = Ref<IDiscImageCreatorFactory>::adopt(makeVideoCdImageCreatorFactory());
    global->RegisterFactory(factory.get());
}

}  // namespace vorx::engine
