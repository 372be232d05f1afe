#pragma once
// A read stream over bytes that it owns together with their writer: the stream keeps the
// bytes alive for as long as anyone reads it, and reads them as they are at the time of the
// read, so that a buffer filled after the stream was made appears filled.

#include <cstdint>
#include <memory>

#include "vorx/StreamBase.h"

class CSharedBufferStream final : public vorx::CStreamBase {
public:
    // size bytes from data on; owner keeps data alive.
    CSharedBufferStream(std::shared_ptr<const void> owner, const uint8_t* data, uint64_t size);

    // A stream over the whole of a shared container of bytes (std::vector, std::array), with
    // one reference.
    template <class Bytes>
    static vorx::IReadStream* Over(const std::shared_ptr<Bytes>& bytes) {
        if (!bytes) {
            return nullptr;
        }
        return new CSharedBufferStream(bytes, reinterpret_cast<const uint8_t*>(bytes->data()),
                                       bytes->size());
    }

private:
    ~CSharedBufferStream() override;
    uint32_t readAt(unsigned char* out, uint32_t length) override;

    std::shared_ptr<const void> owner_;
    const uint8_t* data_;
};
