#pragma once

#include <cstdint>
#include <vector>

#include "sync/FolderSync/ISyncOperation.h"
#include "vanto/core/Object.h"

namespace FolderSync {

// The operations of one scan in the order they were planned, read with moveNext.
class CSyncOperationCursor : public vanto::CObject, public virtual ISyncOperationCursor {
public:
    CSyncOperationCursor();

    bool moveNext() override;
    void reset() override;
    vanto::P<ISyncOperation> getCurrent() override;
    std::int32_t getPosition() override;
    void add(ISyncOperation* operation) override;
    std::int32_t getCount() override;
    vanto::P<ISyncOperation> getAt(std::int32_t index) override;

    // Of the current operation; see ISyncOperationCursor.
    std::int32_t run(ISyncOperationProgressListener* listener) override;
    vanto::String getSourceText() override;
    vanto::P<vanto::IURI> getSource() override;
    void setSource(vanto::IURI* source) override;
    void rebaseSource(vanto::IURI* newRoot, vanto::IURI* oldRoot) override;
    vanto::String getDestinationText() override;
    vanto::P<vanto::IURI> getDestination() override;
    void setDestination(vanto::IURI* destination) override;
    void rebaseDestination(vanto::IURI* newRoot, vanto::IURI* oldRoot) override;
    std::int32_t getType() override;
    void setType(std::int32_t type) override;
    std::int64_t getSize() override;
    void setSize(std::int64_t size) override;
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    void setTimes(std::int64_t created, std::int64_t accessed, std::int64_t modified) override;

private:
    // The current operation; CInvalidObjectStateError when the cursor stands on none.
    ISyncOperation& current();

    std::vector<vanto::P<ISyncOperation>> m_operations;
    std::int32_t m_position = -1;
};

}  // namespace FolderSync
