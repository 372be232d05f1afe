#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/ValueStore.h"

namespace MediaSync {

// The record of one destination file or folder that a synchronisation put in place, with the
// size and times its source had then. Answers as a file object, so that the engine compares
// against it as it would against the destination itself. It reads and writes one
// "SyncedObject" group of the configuration file.
class CSyncedFileObject : public vanto::IFileObject, public vanto::CObject {
public:
    // The URI is cloned; name and kind come from it. size -1 stands for no size.
    CSyncedFileObject(const vanto::IURI& uri, std::int64_t size, std::int64_t accessTime,
                      std::int64_t modificationTime, std::int64_t creationTime);
    // A record of another file object: its URI (cloned), kind, name, size and times.
    explicit CSyncedFileObject(vanto::IFileObject& other);

    // Writes "SyncedUri", "Size", "AccessTimeMs", "ModifiedTimeMs", "CreatedTimeMs"; false for
    // a null store.
    virtual bool saveTo(vanto::IValueStore* store);
    // The record of a group; empty for a null store or a missing, empty or unusable URI.
    static vanto::P<CSyncedFileObject> loadFrom(vanto::IValueStore* store);

    // IFileObject
    std::int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool mightContainFolders() override;
    bool mightContainNonVirtualItems() override;
    vanto::String getName() override;
    std::int64_t getSize() override;
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    void setCreatedTimeMicros(std::int64_t time) override;
    std::uint32_t getAttributes() override;
    // Records keep no attributes.
    void setAttributes(std::uint32_t attributes) override;
    vanto::P<vanto::IURI> getUri() override;
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;

private:
    vanto::P<vanto::IURI> m_uri;
    bool m_isFolder = false;
    vanto::String m_name;
    std::int64_t m_size = -1;
    std::int64_t m_accessTime = 0;
    std::int64_t m_modificationTime = 0;
    std::int64_t m_creationTime = 0;
};

}  // namespace MediaSync
