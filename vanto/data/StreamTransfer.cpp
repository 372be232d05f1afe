#include "vanto/data/StreamTransfer.h"

#include <algorithm>

#include "vanto/core/Exception.h"

namespace vanto {
namespace {

std::int32_t chunkOf(std::int64_t left) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(left, kStreamTransferChunk));
}

}  // namespace

void writeAllBytes(IOutStream& out, const void* buffer, std::int64_t count) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("writeAllBytes"));
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    for (std::int64_t done = 0; done < count;) {
        const std::int32_t chunk = chunkOf(count - done);
        out.write(bytes + done, chunk);
        done += chunk;
    }
}

void readAllBytes(IInStream& in, void* buffer, std::int64_t count) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("readAllBytes"));
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::int64_t done = 0; done < count;) {
        const std::int32_t chunk = chunkOf(count - done);
        in.readFully(bytes + done, chunk);
        done += chunk;
    }
}

}  // namespace vanto
