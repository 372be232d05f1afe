#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// One-way synchronisation of a source folder tree into destination folders.
namespace FolderSync {

// The kind of a sync operation (its type); the names are those of the run log. For
// CreateFolder, DeleteFolder and Delete the source URI names the object acted on (for
// CreateFolder a destination folder); only Copy uses the destination URI.
namespace SyncOperationType {
enum : std::int32_t {
    NoOp = 0,
    CreateFolder = 1,
    DeleteFolder = 2,
    Copy = 3,
    Delete = 4,
};
}  // namespace SyncOperationType

// Hears an operation run: (0, 1) before and (1, 1) after the work, the copied and total bytes
// while a copy goes. Answering false asks the run to stop.
class ISyncOperationProgressListener : public virtual vanto::IBase {
public:
    virtual bool onProgress(std::int64_t done, std::int64_t total) = 0;
};

// A planned step of a synchronisation. Folder URIs end in "/", file URIs never do.
class ISyncOperation : public virtual vanto::IBase {
public:
    // Carries the operation out; the listener may be null. Returns the run result.
    virtual std::int32_t run(ISyncOperationProgressListener* listener) = 0;
    // The source URI as text; "" without a source.
    virtual vanto::String getSourceText() = 0;
    virtual vanto::P<vanto::IURI> getSource() = 0;
    // Shares the given URI (null allowed).
    virtual void setSource(vanto::IURI* source) = 0;
    // Moves the source to the same relative place below newRoot. Nothing happens without a
    // source or for a null or relative newRoot. A null or relative oldRoot stands for the
    // source's own folder, so a file keeps only its name and a folder becomes newRoot. The
    // source stays as it is when no URI can be formed.
    virtual void rebaseSource(vanto::IURI* newRoot, vanto::IURI* oldRoot) = 0;
    // The destination URI as text; "" without a destination.
    virtual vanto::String getDestinationText() = 0;
    virtual vanto::P<vanto::IURI> getDestination() = 0;
    virtual void setDestination(vanto::IURI* destination) = 0;
    // As rebaseSource, for the destination.
    virtual void rebaseDestination(vanto::IURI* newRoot, vanto::IURI* oldRoot) = 0;
    virtual std::int32_t getType() = 0;
    virtual void setType(std::int32_t type) = 0;
    // The source's size in bytes, -1 when unknown.
    virtual std::int64_t getSize() = 0;
    virtual void setSize(std::int64_t size) = 0;
    // The source's times as its file object gave them (microseconds).
    virtual std::int64_t getAccessTimeMicros() = 0;
    virtual std::int64_t getModifiedTimeMicros() = 0;
    virtual std::int64_t getCreatedTimeMicros() = 0;
    virtual void setTimes(std::int64_t created, std::int64_t accessed, std::int64_t modified) = 0;
};

// The ordered operations of a scan with a read position. The position starts at -1, before
// the first operation. The ISyncOperation operations called on the cursor act on the current
// operation; callers call them only after moveNext answered true.
class ISyncOperationCursor : public virtual ISyncOperation {
public:
    // Advances the position by one; true while it stands on an operation.
    virtual bool moveNext() = 0;
    // Back to before the first operation.
    virtual void reset() = 0;
    // The operation at the position; null when the position is not inside the array.
    virtual vanto::P<ISyncOperation> getCurrent() = 0;
    virtual std::int32_t getPosition() = 0;

    // The array: operations keep the order in which they were added; null is ignored.
    virtual void add(ISyncOperation* operation) = 0;
    virtual std::int32_t getCount() = 0;
    // The operation at an index; null outside 0 <= index < count.
    virtual vanto::P<ISyncOperation> getAt(std::int32_t index) = 0;
};

}  // namespace FolderSync
