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
// file system begins at the locator's byte offset. A kept volume serves only while its object
// is the one it was opened from: an image file written anew or another disc in the drive is
// opened again. Any thread (one lock). Raises nothing.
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

    // What tells one object from the next at the same path: the file's identity and times,
    // and for a device (whose times stay when the disc changes) the first bytes of the file
    // system's descriptors at the locator's offset.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
        std::string descriptors;
        bool operator==(const Identity&) const = default;
    };
    static Identity identityOf(const std::string& path, std::int64_t offset);

    struct Open {
        std::string key;
        Identity identity;
        Ref<IVolume> volume;
    };
    const Ref<IManager> m_services;
    std::mutex m_lock;
    std::list<Open> m_open;
};

}  // namespace vorx::engine
