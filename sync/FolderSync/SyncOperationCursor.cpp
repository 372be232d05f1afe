#include "sync/FolderSync/SyncOperationCursor.h"

#include "vanto/core/Exception.h"

namespace FolderSync {

CSyncOperationCursor::CSyncOperationCursor() {
    m_operations.reserve(10);
}

bool CSyncOperationCursor::moveNext() {
    if (m_position < getCount()) {
        ++m_position;
    }
    return m_position < getCount();
}

void CSyncOperationCursor::reset() {
    m_position = -1;
}

vanto::P<ISyncOperation> CSyncOperationCursor::getCurrent() {
    return getAt(m_position);
}

std::int32_t CSyncOperationCursor::getPosition() {
    return m_position;
}

void CSyncOperationCursor::add(ISyncOperation* operation) {
    if (operation) {
        m_operations.emplace_back(operation);
    }
}

std::int32_t CSyncOperationCursor::getCount() {
    return static_cast<std::int32_t>(m_operations.size());
}

vanto::P<ISyncOperation> CSyncOperationCursor::getAt(std::int32_t index) {
    if (index < 0 || index >= getCount()) {
        return nullptr;
    }
    return m_operations[static_cast<std::size_t>(index)];
}

ISyncOperation& CSyncOperationCursor::current() {
    if (m_position < 0 || m_position >= getCount()) {
        throw vanto::CInvalidObjectStateError(
            vanto::String("The operation cursor stands on no operation."), this);
    }
    return *m_operations[static_cast<std::size_t>(m_position)];
}

std::int32_t CSyncOperationCursor::run(ISyncOperationProgressListener* listener) {
    return current().run(listener);
}

vanto::String CSyncOperationCursor::getSourceText() {
    return current().getSourceText();
}

vanto::P<vanto::IURI> CSyncOperationCursor::getSource() {
    return current().getSource();
}

void CSyncOperationCursor::setSource(vanto::IURI* source) {
    current().setSource(source);
}

void CSyncOperationCursor::rebaseSource(vanto::IURI* newRoot, vanto::IURI* oldRoot) {
    current().rebaseSource(newRoot, oldRoot);
}

vanto::String CSyncOperationCursor::getDestinationText() {
    return current().getDestinationText();
}

vanto::P<vanto::IURI> CSyncOperationCursor::getDestination() {
    return current().getDestination();
}

void CSyncOperationCursor::setDestination(vanto::IURI* destination) {
    current().setDestination(destination);
}

void CSyncOperationCursor::rebaseDestination(vanto::IURI* newRoot, vanto::IURI* oldRoot) {
    current().rebaseDestination(newRoot, oldRoot);
}

std::int32_t CSyncOperationCursor::getType() {
    return current().getType();
}

void CSyncOperationCursor::setType(std::int32_t type) {
    current().setType(type);
}

std::int64_t CSyncOperationCursor::getSize() {
    return current().getSize();
}

void CSyncOperationCursor::setSize(std::int64_t size) {
    current().setSize(size);
}

std::int64_t CSyncOperationCursor::getAccessTimeMicros() {
    return current().getAccessTimeMicros();
}

std::int64_t CSyncOperationCursor::getModifiedTimeMicros() {
    return current().getModifiedTimeMicros();
}

std::int64_t CSyncOperationCursor::getCreatedTimeMicros() {
    return current().getCreatedTimeMicros();
}

void CSyncOperationCursor::setTimes(std::int64_t created, std::int64_t accessed,
                                    std::int64_t modified) {
    current().setTimes(created, accessed, modified);
}

}  // namespace FolderSync
