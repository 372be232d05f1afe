#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/remote/RemoteProc.h"
#include "vanto/remote/RemoteVar.h"
#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeServer.h"

namespace vanto::remotetest {

inline String uniquePipeName(const char* what) {
    static std::atomic<int> counter{0};
    return String::fromUTF8Bytes("vanto-remote-test-" + std::string(what) + "-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// Both ends of one pipe connection inside this process.
struct PipePair {
    P<win32::CPipeServer> server;
    P<IPipeClient> accepted;
    P<win32::CPipeClient> client;

    explicit PipePair(const char* what) {
        server = newObject<win32::CPipeServer>(uniquePipeName(what));
        std::thread acceptor([this] { accepted = server->acceptClient(nullptr); });
        client = newObject<win32::CPipeClient>(server->getPipeName());
        for (int attempt = 0; attempt < 3000 && !client->open(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        acceptor.join();
    }
};

// The bytes of the wire format, built by hand.
inline std::string wireInt32(std::int32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    return bytes;
}
inline std::string wireString(const std::string& text) {
    return wireInt32(static_cast<std::int32_t>(text.size())) + text;
}

inline P<CBufferedIOStream> bufferWith(const std::string& bytes) {
    auto buffer = newObject<CBufferedIOStream>();
    if (!bytes.empty()) {
        buffer->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return buffer;
}

inline std::string drain(CBufferedIOStream& buffer) {
    std::string bytes(static_cast<std::size_t>(buffer.getSize()), '\0');
    if (!bytes.empty()) {
        buffer.readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return bytes;
}

// A served function: "add" of the integers "a" and "b" into "sum".
class CAddFunction : public CRemoteFunction {
public:
    CAddFunction()
        : CRemoteFunction(String("add")),
          a(newObject<CRemoteVarInteger>(String("a"), 0)),
          b(newObject<CRemoteVarInteger>(String("b"), 0)),
          sum(newObject<CRemoteVarInteger>(String("sum"), 0)) {
        addParameter(a.get());
        addParameter(b.get());
        addResult(sum.get());
    }
    void execute() override {
        ++calls;
        sum->setValue(a->getValue() + b->getValue());
    }

    P<CRemoteVarInteger> a, b, sum;
    std::atomic<int> calls{0};
};

}  // namespace vanto::remotetest
