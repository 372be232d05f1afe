#pragma once

#include <cstdint>

#include "sync/FolderSync/ISyncOperation.h"
#include "vanto/core/Object.h"

namespace FolderSync {

// One operation: kind, source, destination and what the source was like when it was
// planned. The URIs are shared with the caller, not copied.
class CSyncOperation : public vanto::CObject, public virtual ISyncOperation {
public:
    CSyncOperation(vanto::IURI* source, vanto::IURI* destination, std::int32_t type);

    // Defined with the execution of operations (SyncOperationRun.cpp).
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
    vanto::P<vanto::IURI> m_source;
    vanto::P<vanto::IURI> m_destination;
    std::int32_t m_type;
    std::int64_t m_size = -1;
    std::int64_t m_accessTimeMicros = 0;
    std::int64_t m_modifiedTimeMicros = 0;
    std::int64_t m_createdTimeMicros = 0;
};

// The URI below newRoot where uri lies below oldRoot, the folder of uri standing in for a
// null or relative oldRoot; null when newRoot is null or relative or no URI can be formed.
vanto::P<vanto::IURI> rebaseOperationUri(vanto::IURI* uri, vanto::IURI* newRoot,
                                         vanto::IURI* oldRoot);

}  // namespace FolderSync
