#include "vanto/data/StreamCopy.h"

#include <vector>

namespace vanto {

bool copyStreamWithProgress(IInStream& input, IOutStream& output,
                            ICopyFileProgessListener* listener, std::int32_t bufferSize) {
    if (bufferSize < 1) {
        bufferSize = 65536;
    }
    const std::int64_t size = input.getSize();
    if (input.isEndOfStream()) {
        return true;
    }
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bufferSize));
    CStreamIdleWatch idle;
    for (;;) {
        const std::int32_t n = input.read(buffer.data(), bufferSize);
        if (listener != nullptr && !listener->onProgress(input.getPosition(), size)) {
            return false;
        }
        if (n > 0) {
            output.write(buffer.data(), n);
            idle.dataArrived();
        }
        if (input.isEndOfStream()) {
            return true;
        }
        if (n == 0) {
            idle.waitForData(input);
        }
    }
}

}  // namespace vanto
