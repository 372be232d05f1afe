/*
 * Holds the default ways of the device interfaces, built from their required calls, for devices
 * that offer nothing faster.
 */
#include "vanto/imaging/win32/DeviceBackend.h"

#include <unistd.h>

#include <cerrno>

#include "vanto/core/Exception.h"

namespace vanto::imaging::win32 {

std::vector<std::pair<std::string, ObjectFacts>> IDeviceConnection::listChildren(
    const std::string& parentId) {
    std::vector<std::pair<std::string, ObjectFacts>> children;
    for (const std::string& id : getChildren(parentId)) {
        children.emplace_back(id, getFacts(id));
    }
    return children;
}

TransferResult IDeviceConnection::readObjectToFile(const std::string& objectId, int fd,
                                                   const DeviceReadProgress& progress) {
    std::uint64_t done = 0;
    return readObject(objectId, [&](const std::uint8_t* data, std::uint32_t count) {
        // A write may take only part of a block: of 1000 bytes with 600 written, the next round
        // sends the remaining 400.
        for (std::uint32_t left = count; left > 0;) {
            const ssize_t put = ::write(fd, data, left);
            // A signal interrupted the write before any byte went out, so the same bytes are tried
            // again.
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                throw CError(String("Could not write the local file."));
            }
            data += put;
            left -= static_cast<std::uint32_t>(put);
        }
        done += count;
        // Without a progress callback the transfer always goes on.
        return !progress || progress(done);
    });
}

void IDeviceBackend::unwatch(IDeviceEventSink*) {
    // Ignores which sink is meant, so it suits a backend that has one sink at a time.
    watch(nullptr);
}

}  // namespace vanto::imaging::win32
