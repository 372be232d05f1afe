#include "vorx/engine/VideoCDEntryPoints.h"

#include <vector>

#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/SimpleVideoProject.h"

namespace vorx::engine {
namespace {

// The MPEG program streams a video CD's movies come in, by name with their extensions.
struct MovieFormat {
    const char* identifier;
    const char* name;
    std::vector<const char*> extensions;
};
const std::vector<MovieFormat>& movieFormats() {
    static const std::vector<MovieFormat> formats = {
        {"fileformat.video.mpeg", "MPEG Program Stream", {".mpg", ".mpeg", ".m2p"}},
        {"fileformat.video.vcddat", "Video CD Movie", {".dat"}},
    };
    return formats;
}

class CMovieFormat final : public CThreadSafeInterface_Impl<IFileFormat, kIdFileFormat> {
public:
    explicit CMovieFormat(const MovieFormat& format) : m_format(format) {}
    IString* GetName() override { return makeNarrowText(m_format.name, -1); }
    IString* GetExtension() override { return makeNarrowText(m_format.extensions[0] + 1, -1); }
    IString* GetIdentifier() override { return makeNarrowText(m_format.identifier, -1); }
    IEnum* EnumExtensions() override {
        std::vector<Ref<IInterface>> items;
        for (const char* extension : m_format.extensions) {
            items.push_back(Ref<IInterface>::adopt(makeNarrowText(extension, -1)));
        }
        return makeInterfaceEnum(std::move(items));
    }

private:
    ~CMovieFormat() override = default;
    const MovieFormat& m_format;
};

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
    std::vector<Ref<IInterface>> items;
    for (const MovieFormat& format : movieFormats()) {
        items.push_back(Ref<IInterface>::adopt(new CMovieFormat(format)));
    }
    return makeInterfaceEnum(std::move(items));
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
