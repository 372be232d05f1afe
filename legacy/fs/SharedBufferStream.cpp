#include "legacy/fs/SharedBufferStream.h"

#include <cstring>
#include <utility>

CSharedBufferStream::CSharedBufferStream(std::shared_ptr<const void> owner, const uint8_t* data,
                                         uint64_t size)
    : CStreamBase(data ? size : 0), owner_(std::move(owner)), data_(data) {}

CSharedBufferStream::~CSharedBufferStream() = default;

uint32_t CSharedBufferStream::readAt(unsigned char* out, uint32_t length) {
    std::memcpy(out, data_ + position(), length);
    return length;
}
