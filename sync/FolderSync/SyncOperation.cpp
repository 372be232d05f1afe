#include "sync/FolderSync/SyncOperation.h"

#include "sync/FolderSync/RebaseUri.h"

namespace FolderSync {

namespace {

vanto::String textOf(const vanto::P<vanto::IURI>& uri) {
    return uri ? uri->toString() : vanto::String("");
}

}  // namespace

CSyncOperation::CSyncOperation(vanto::IURI* source, vanto::IURI* destination, std::int32_t type)
    : m_source(source), m_destination(destination), m_type(type) {}

vanto::String CSyncOperation::getSourceText() {
    return textOf(m_source);
}

vanto::P<vanto::IURI> CSyncOperation::getSource() {
    return m_source;
}

void CSyncOperation::setSource(vanto::IURI* source) {
    m_source = source;
}

void CSyncOperation::rebaseSource(vanto::IURI* newRoot, vanto::IURI* oldRoot) {
    if (const vanto::P<vanto::IURI> moved = rebaseOperationUri(m_source.get(), newRoot, oldRoot)) {
        m_source = moved;
    }
}

vanto::String CSyncOperation::getDestinationText() {
    return textOf(m_destination);
}

vanto::P<vanto::IURI> CSyncOperation::getDestination() {
    return m_destination;
}

void CSyncOperation::setDestination(vanto::IURI* destination) {
    m_destination = destination;
}

void CSyncOperation::rebaseDestination(vanto::IURI* newRoot, vanto::IURI* oldRoot) {
    if (const vanto::P<vanto::IURI> moved =
            rebaseOperationUri(m_destination.get(), newRoot, oldRoot)) {
        m_destination = moved;
    }
}

std::int32_t CSyncOperation::getType() {
    return m_type;
}

void CSyncOperation::setType(std::int32_t type) {
    m_type = type;
}

std::int64_t CSyncOperation::getSize() {
    return m_size;
}

void CSyncOperation::setSize(std::int64_t size) {
    m_size = size;
}

std::int64_t CSyncOperation::getAccessTimeMicros() {
    return m_accessTimeMicros;
}

std::int64_t CSyncOperation::getModifiedTimeMicros() {
    return m_modifiedTimeMicros;
}

std::int64_t CSyncOperation::getCreatedTimeMicros() {
    return m_createdTimeMicros;
}

void CSyncOperation::setTimes(std::int64_t created, std::int64_t accessed, std::int64_t modified) {
    m_createdTimeMicros = created;
    m_accessTimeMicros = accessed;
    m_modifiedTimeMicros = modified;
}

vanto::P<vanto::IURI> rebaseOperationUri(vanto::IURI* uri, vanto::IURI* newRoot,
                                         vanto::IURI* oldRoot) {
    if (!uri || !newRoot || newRoot->isRelative()) {
        return nullptr;
    }
    vanto::P<vanto::IURI> base(oldRoot);
    if (!base || base->isRelative()) {
        base = uri->toFolderURI();
    }
    return rebaseUri(uri, base.get(), newRoot);
}

}  // namespace FolderSync
