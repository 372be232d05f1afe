/*
 * Serves reads of any size out of a 4 MiB block that is refilled from a source stream. Read copies
 * from the block and calls fill once it is used up; m_offset and m_filled bound the bytes not yet
 * handed out, and IsEnd looks at the same pair.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "vorx/Objects.h"

namespace vorx {
namespace {

constexpr uint32_t kBufferBytes = 4u << 20;

// Fills its buffer with one read of the stream whenever it is empty.
class CBufferedReader final : public CThreadSafeInterface_Impl<IBufferedReader, kIdBufferedReader> {
public:
    explicit CBufferedReader(IReadStream* stream)
        : m_stream(Ref<IReadStream>::share(stream)), m_buffer(kBufferBytes) {}

    uint32_t Read(void* buffer, uint32_t count) override {
        auto* out = static_cast<uint8_t*>(buffer);
        uint32_t done = 0;
        while (done < count) {
            if (m_offset == m_filled && !fill()) {
                break;
            }
            // A request may span refills: with 4 bytes left and 10 wanted, this copies 4, then
            // fill runs and the next pass copies 6.
            const uint32_t n = std::min(count - done, m_filled - m_offset);
            std::memcpy(out + done, m_buffer.data() + m_offset, n);
            m_offset += n;
            done += n;
        }
        return done;
    }
    // Bytes left in the block keep this false even after the source has ended or failed.
    bool IsEnd() override { return m_offset == m_filled && (m_failed || m_stream->IsEnd()); }
    bool HasFailed() override { return m_failed; }

private:
    ~CBufferedReader() override = default;
    bool fill() {
        if (m_failed || m_stream->IsEnd()) {
            return false;
        }
        m_offset = 0;
        m_filled = m_stream->Read(m_buffer.data(), kBufferBytes);
        // Bytes delivered by a failing read are still handed out; the flag only stops later
        // refills.
        m_failed = m_stream->HasFailed();
        return m_filled > 0;
    }

    Ref<IReadStream> m_stream;
    std::vector<uint8_t> m_buffer;
    uint32_t m_offset = 0;
    uint32_t m_filled = 0;
    bool m_failed = false;
};

}  // namespace

IBufferedReader* makeBufferedReader(IReadStream* stream) {
    return stream ? new CBufferedReader(stream) : nullptr;
}

}  // namespace vorx
