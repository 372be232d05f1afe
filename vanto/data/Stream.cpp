#include "vanto/data/Stream.h"

#include <memory>

#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"

namespace vanto {
namespace {

// The caller's buffer, or a temporary one of the given size.
class ChunkBuffer {
public:
    ChunkBuffer(void* given, std::int32_t size)
        : m_owned(given ? nullptr : std::make_unique<unsigned char[]>(size > 0 ? size : 1)),
          m_data(given ? given : m_owned.get()) {}
    void* get() const { return m_data; }

private:
    std::unique_ptr<unsigned char[]> m_owned;
    void* m_data;
};

bool cancelled(ISignal* cancel) {
    return cancel != nullptr && cancel->isSet();
}

}  // namespace

void IInStream::copyTo(IOutStream& target, void* buffer, std::int32_t bufferSize, ISignal* cancel) {
    const ChunkBuffer chunk(buffer, bufferSize);
    while (!isEndOfStream() && !cancelled(cancel)) {
        const std::int32_t n = read(chunk.get(), bufferSize);
        target.write(chunk.get(), n);
    }
}

void IOutStream::writeFrom(IInStream& source, void* buffer, std::int32_t bufferSize,
                           ISignal* cancel) {
    const ChunkBuffer chunk(buffer, bufferSize);
    while (!source.isEndOfStream() && !cancelled(cancel)) {
        const std::int32_t n = source.read(chunk.get(), bufferSize);
        if (n > 0) {
            write(chunk.get(), n);
        } else {
            // The source is still being filled: give its writer a moment.
            getThreadManager()->yield(true);
        }
    }
}

}  // namespace vanto
