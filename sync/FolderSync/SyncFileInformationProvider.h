#pragma once

#include <cstdint>

#include "sync/FolderSync/SyncFileComparer.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace FolderSync {

// What compare says of a destination.
namespace CompareResult {
enum : std::int32_t {
    // No destination URI, nothing at the destination while no source was given, or the
    // comparer gave no order.
    Undetermined = -1,
    // Source and destination have the same modification time.
    Unchanged = 0,
    // No source given; the destination exists and is a folder URI.
    FolderPresent = 1,
    // Source given; nothing exists at the destination folder URI.
    FolderMissing = 2,
    // No source given and a file exists at the destination, or the source is older.
    FilePresent = 3,
    // Source given; the destination file is missing or older than the source.
    FileOutdated = 4,
};
}  // namespace CompareResult

// Answers every existence and comparison question of the synchronisation, through the
// process-wide file-system manager. Derived providers answer for the destination from a
// record instead (destinationExists, createDestinationFileObject).
class CSyncFileInformationProvider : public vanto::CObject {
public:
    // With a comparer of its own (a CSyncFileComparer).
    CSyncFileInformationProvider();
    explicit CSyncFileInformationProvider(ISyncFileComparer* comparer);

    // False for a null or empty URI; a folder URI is tested as a folder, any other as a file.
    virtual bool exists(vanto::IURI* uri);
    // Null for a null or empty URI. A framework error of the lookup reaches the caller with
    // throwOnError, else the answer is null; other errors always pass on.
    virtual vanto::P<vanto::IFileObject> createFileObject(vanto::IURI* uri, bool throwOnError);
    // The folder's entries without a filter; null for a null or empty URI.
    virtual vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(vanto::IURI* folder);
    // As exists.
    virtual bool destinationExists(vanto::IURI* uri);
    // As createFileObject; source is not used.
    virtual vanto::P<vanto::IFileObject> createDestinationFileObject(vanto::IFileObject* source,
                                                                     vanto::IURI* uri,
                                                                     bool throwOnError);
    // The id of the volume that holds the URI; the null text when there is none.
    virtual vanto::String getVolumeId(vanto::IURI* uri);
    // Whether a volume with that id is present; false for a null or empty id.
    virtual bool isVolumeId(const vanto::String& id);
    // False for null (the comparer stays), else stores it.
    virtual bool setComparer(ISyncFileComparer* comparer);
    virtual vanto::P<ISyncFileComparer> getComparer();
    // The CompareResult of the destination against the source (which may be null).
    virtual std::int32_t compare(vanto::IURI* destination, vanto::IFileObject* source);
    // -1 when either URI is null or empty; else as above with the source's file object.
    virtual std::int32_t compare(vanto::P<vanto::IURI> destination, vanto::P<vanto::IURI> source);
    // -1 when either URI is empty; else as above with clones of both.
    virtual std::int32_t compare(const vanto::IURI& destination, const vanto::IURI& source);

private:
    vanto::P<ISyncFileComparer> m_comparer;
};

}  // namespace FolderSync
