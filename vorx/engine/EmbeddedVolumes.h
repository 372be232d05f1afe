#pragma once
// File systems embedded in image files, discs and tracks, read through the ISO 9660 and
// Joliet read side of the image builder or the UDF volume reader, and reached by "embobj:"
// locator texts (trees "iso9660/", "joliet/" and "udf/").

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

#include "vorx/FileSystem.h"
#include "vorx/Manager.h"
#include "vorx/Populate.h"
#include "vorx/engine/LocatorText.h"

namespace vorx::engine {

// Opens each embedded file system once and keeps the few used last. The object of a locator
// is a "file://" locator or an absolute path (an image file, or the device of a drive); the
// file system begins at the locator's byte offset. Any thread (one lock). Raises nothing.
// QueryInterface answers 0 and 91.
class CEmbeddedVolumes final
    : public CThreadSafeInterface_Impl<IEmbeddedObjectResolver, kIdEmbeddedObjectResolver> {
public:
    // Volumes kept open at once: a copy walks one image, a browser compares two at most.
    static constexpr size_t kKeptVolumes = 4;

    // One reference for the caller; services (texts, streams) is kept with a reference.
    static CEmbeddedVolumes* create(IManager* services);

    IEmbeddedEntryEnum* GetEntryEnum(IString* pattern) override;
    IEmbeddedEntry* GetEntry(IString* directory) override;

    // The node the locator names (a directory for a path that is empty or ends in "/"), with
    // a reference; none when the file system or the node is not there.
    Ref<INode> find(const EmbeddedLocator& locator);
    // A stream of the file a locator text names, none for a directory or nothing.
    Ref<IReadStream> openFile(std::string_view text);
    // Lets go of every open volume.
    void clear();

private:
    explicit CEmbeddedVolumes(IManager* services) : m_services(Ref<IManager>::share(services)) {}
    ~CEmbeddedVolumes() override = default;
    Ref<IVolume> volume(const EmbeddedLocator& locator);

    struct Open {
        std::string key;
        Ref<IVolume> volume;
    };
    const Ref<IManager> m_services;
    std::mutex m_lock;
    std::list<Open> m_open;
};

}  // namespace vorx::engine
