#pragma once

#include <cstdint>
#include <span>

#include "sync/FolderSync/SyncFileProfile.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"

namespace MediaSync {

// The kinds of files a destination takes; stored by name ("Default", "Images", ...).
enum ProfileType : std::int32_t {
    kProfileDefault = 0,    // every file that has an extension
    kProfileImages = 1,     // picture files
    kProfileMusic = 2,      // audio files
    kProfileVideos = 4,     // video files
    kProfileDocuments = 8,  // documents
};

// A destination of a media synchronisation: the folder and the file-path expression that
// selects what goes there (the profile of the folder sync), and the kind of files it stands
// for. It reads and writes one "DestinationProfile" group of the configuration file.
class ISyncDestinationConfiguration : public virtual FolderSync::ISyncFileProfileDefinition {
public:
    // Reads one "DestinationProfile" group; a relative destination folder is resolved against
    // defaultDestinationFolder when one is given. False for a null store. A profile type that
    // is neither a positive number nor a known name raises vanto::CError.
    virtual bool loadFrom(vanto::IValueStore* store, vanto::IURI* defaultDestinationFolder) = 0;
    // Writes the group; false for a null store or a profile that is not valid.
    virtual bool saveTo(vanto::IValueStore* store) = 0;
    virtual std::int32_t getProfileType() = 0;
    // A destination folder that is present, not empty, absolute and a folder URI, and a
    // pattern that is not empty.
    virtual bool isValid() = 0;
    virtual void logCurrentSettings() = 0;
    // Moves the destination folder from below oldRoot to below newRoot (empty when it does not
    // lie below oldRoot); nothing unless the folder and both roots are present, not empty and
    // absolute.
    virtual void updateRootUris(vanto::IURI* oldRoot, vanto::IURI* newRoot) = 0;
    virtual void setProfileType(std::int32_t type) = 0;
};

class CSyncDestinationConfiguration : public FolderSync::CSyncFileProfile,
                                      public virtual ISyncDestinationConfiguration {
public:
    // Empty pattern, no destination, options 0, type 0.
    CSyncDestinationConfiguration();
    // The default state, then loadFrom (which may raise vanto::CError).
    CSyncDestinationConfiguration(vanto::IValueStore* store, vanto::IURI* defaultDestinationFolder);
    // The destination folder is shared, not copied.
    CSyncDestinationConfiguration(const vanto::String& pattern,
                                  const vanto::P<vanto::IURI>& destinationFolder,
                                  std::int32_t profileType, std::int32_t options);

    // A profile read from the group; a default profile for a null store.
    static vanto::P<ISyncDestinationConfiguration> create(vanto::IValueStore* store,
                                                          vanto::IURI* defaultDestinationFolder);

    bool loadFrom(vanto::IValueStore* store, vanto::IURI* defaultDestinationFolder) override;
    bool saveTo(vanto::IValueStore* store) override;
    std::int32_t getProfileType() override;
    bool isValid() override;
    void logCurrentSettings() override;
    void updateRootUris(vanto::IURI* oldRoot, vanto::IURI* newRoot) override;
    void setProfileType(std::int32_t type) override;

private:
    std::int32_t m_profileType = kProfileDefault;
};

// The profile of the given type for the folder: the pattern ".*\.(" + the type's extensions
// joined by "|" + ")$", options 0. None for a destination that is empty or no folder URI, and
// for a type without an extension list.
vanto::P<ISyncDestinationConfiguration> createDestinationConfiguration(
    std::int32_t profileType, vanto::IURI* destinationFolder);

// The value of a positive decimal number, or the type whose name equals the text exactly;
// otherwise vanto::CError "Unknown profile type (%s)".
std::int32_t parseProfileType(const vanto::String& text);

// The name of the type; vanto::CError "Unknown profile type (%d)" for any other value.
vanto::String profileTypeName(std::int32_t type);

// The extensions (without the dot) of a profile type in their order; empty for a type that has
// no list.
std::span<const char* const> profileExtensions(std::int32_t profileType);

}  // namespace MediaSync
