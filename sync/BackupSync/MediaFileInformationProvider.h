#pragma once

#include <string>
#include <vector>

#include "sync/FolderSync/SyncFileInformationProvider.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace MediaSync {
class CSyncConfiguration;
}

namespace BackupSync {

// The file information of a mobile backup: for every URI in a destination folder of the
// configuration it answers from the configuration's synced-object records instead of the
// destination medium, which may be absent or unreadable (a disc of a multi-disc backup). So
// a file whose modification time is unchanged since it was synced is not copied again, and a
// destination folder counts as present only when it was recorded. Other URIs are answered by
// the file system.
class CMediaFileInformationProvider : public FolderSync::CSyncFileInformationProvider {
public:
    // A null configuration raises a vanto::CError.
    explicit CMediaFileInformationProvider(MediaSync::CSyncConfiguration* configuration);

    bool destinationExists(vanto::IURI* uri) override;
    // Below a destination root: the record of the URI (a file object with the size and times
    // its source had when it was synced); none raises vanto::CFileNotFoundError with
    // throwOnError, else answers null.
    vanto::P<vanto::IFileObject> createDestinationFileObject(vanto::IFileObject* source,
                                                             vanto::IURI* uri,
                                                             bool throwOnError) override;

    // Whether the URI is a destination root or lies inside one; on devices ("wpd", "wmd") the
    // scheme and the fragment (the device) must be the root's as well.
    bool isBelowRoot(const vanto::IURI& uri) const;

private:
    // isBelowRoot for a URI whose record key is given: a key that begins with a root's key and
    // cannot climb out of it (no "/." in any form, no query or fragment) is inside at once.
    bool isBelowRoot(const vanto::IURI& uri, const vanto::String& key) const;

    vanto::P<MediaSync::CSyncConfiguration> m_configuration;
    // A destination root with the parts the root test compares: its decoded path (ending in
    // "/"), and its scheme and fragment in lower case; the record key of a folder root off
    // devices, empty otherwise.
    struct SRoot {
        vanto::P<vanto::IURI> uri;
        std::u16string key;
        std::u16string path;
        std::u16string scheme;
        std::u16string fragment;
    };
    std::vector<SRoot> m_roots;
};

}  // namespace BackupSync
