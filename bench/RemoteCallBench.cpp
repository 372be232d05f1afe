// Remote calls over one pipe connection, served by processRequest on a thread of their own,
// beside the same bytes ping-ponged over a raw Unix socket pair: small calls (one integer in,
// one out) and calls that return 1 MiB.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "vanto/data/PipeErrors.h"
#include "vanto/remote/RemoteStreamClient.h"
#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeServer.h"

namespace {

using namespace vanto;

// Compares the round trip of a remote call with a bare exchange of equally sized messages, which
// shows what the call layer and the pipe add. A RemotePair connects two endpoints within the
// process and serves one of them on its own thread; a benchmark fills in a function object and
// calls through the other endpoint. The raw side has the same shape, a peer thread answering over
// a socket pair, with message sizes added up by hand from the call format. Setting up and closing
// the connections stay outside the timed loops.
constexpr std::int32_t kLargeBytes = 1024 * 1024;

// "twice": the integer "value" doubled; "block": a string "data" of the asked size.
class CTwice : public CRemoteFunction {
public:
    CTwice()
        : CRemoteFunction(String("twice")),
          value(newObject<CRemoteVarInteger>(String("value"), 0)),
          result(newObject<CRemoteVarInteger>(String("result"), 0)) {
        // The same objects are registered here and kept as members, so callers and execute reach
        // the values directly without a lookup by name.
        addParameter(value.get());
        addResult(result.get());
    }
    void execute() override { result->setValue(value->getValue() * 2); }
    P<CRemoteVarInteger> value, result;
};

class CBlock : public CRemoteFunction {
public:
    CBlock()
        : CRemoteFunction(String("block")),
          size(newObject<CRemoteVarInteger>(String("size"), 0)),
          data(newObject<CRemoteVarString>(String("data"), String(""))) {
        addParameter(size.get());
        addResult(data.get());
    }
    void execute() override {
        // The text is kept between calls and made again only when another size is asked for, so a
        // run with one size pays for building it once. Each x is one ASCII character, so the
        // length equals the size asked for. The size must not be negative, as std::string takes it
        // as an unsigned length.
        if (m_payload.getLength() != size->getValue()) {
            m_payload = String::fromUTF8Bytes(std::string(size->getValue(), 'x'));
        }
        data->setValue(m_payload);
    }
    P<CRemoteVarInteger> size;
    P<CRemoteVarString> data;

private:
    String m_payload;
};

// A caller endpoint and a serving endpoint over one pipe connection.
struct RemotePair {
    P<win32::CPipeServer> server;
    P<IPipeClient> accepted;
    P<win32::CPipeClient> client;
    P<CRemoteStreamClient> caller;
    P<CRemoteStreamClient> serving;
    std::thread servingThread;

    RemotePair() {
        // The process id keeps two benchmark processes from using the same pipe name.
        server = newObject<win32::CPipeServer>(
            String::fromUTF8Bytes("remote-bench-" + std::to_string(::getpid())));
        // Accepting runs on a helper thread while this one opens the client end. The join below
        // must come before accepted is used, as it is what makes the pointer written there visible
        // here.
        std::thread acceptor([this] { accepted = server->acceptClient(nullptr); });
        client = newObject<win32::CPipeClient>(server->getPipeName());
        // The server may not be listening yet, so opening is tried again every millisecond until
        // it succeeds.
        while (!client->open()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        acceptor.join();
        caller = newObject<CRemoteStreamClient>(P<IInStream>(client->getInStream()),
                                                P<IOutStream>(client->getOutStream()));
        serving = newObject<CRemoteStreamClient>(P<IInStream>(accepted->getInStream()),
                                                 P<IOutStream>(accepted->getOutStream()));
        // Both functions are added before the serving thread starts, so the thread never sees the
        // endpoint's set of procedures change.
        serving->addProcedure(newObject<CTwice>().get());
        serving->addProcedure(newObject<CBlock>().get());
        servingThread = std::thread([this] {
            try {
                while (serving->processRequest()) {
                }
            } catch (const CException&) {
                // The caller closed the pipe.
            }
        });
    }
    ~RemotePair() {
        // Closing comes before the join: it ends the serving thread's wait for another request,
        // without which the join would not return.
        client->close();
        servingThread.join();
    }
};

void BM_RemoteSmallCall(benchmark::State& state) {
    RemotePair pair;
    CTwice twice;
    std::int32_t i = 0;
    for (auto _ : state) {
        // Each call sends a new number; the fifth sends 5 and should bring back 10.
        twice.value->setValue(++i);
        benchmark::DoNotOptimize(pair.caller->callInteger(twice));
    }
}
// Half of the work happens on the serving thread, so wall time is measured, not this thread's CPU
// time.
BENCHMARK(BM_RemoteSmallCall)->Iterations(10000)->UseRealTime();

void BM_RemoteLargeCall(benchmark::State& state) {
    RemotePair pair;
    CBlock block;
    block.size->setValue(kLargeBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pair.caller->callString(block));
    }
    // Only the returned text is counted, not the names and lengths sent around it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kLargeBytes);
}
BENCHMARK(BM_RemoteLargeCall)->Iterations(1000)->UseRealTime();

// The same bytes over a raw socket pair: the request, then the reply, each read in full.
void rawPingPong(benchmark::State& state, std::size_t requestBytes, std::size_t replyBytes) {
    int fds[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    // A stream socket may move fewer bytes than asked, above all with a 1 MiB reply, so the call
    // is repeated from where it stopped. False means the stream ended or failed before count bytes
    // had moved.
    const auto transfer = [](int fd, void* data, std::size_t count, bool send) {
        auto* bytes = static_cast<char*>(data);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t moved = send ? ::write(fd, bytes + done, count - done)
                                       : ::read(fd, bytes + done, count - done);
            if (moved <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(moved);
        }
        return true;
    };
    std::thread peer([&] {
        std::vector<char> request(requestBytes);
        std::vector<char> reply(replyBytes, 'x');
        // The peer answers one request at a time and leaves when a read finds the connection shut
        // down.
        while (transfer(fds[1], request.data(), requestBytes, false)) {
            if (!transfer(fds[1], reply.data(), replyBytes, true)) {
                break;
            }
        }
    });
    std::vector<char> request(requestBytes, 'r');
    std::vector<char> reply(replyBytes);
    for (auto _ : state) {
        transfer(fds[0], request.data(), requestBytes, true);
        transfer(fds[0], reply.data(), replyBytes, false);
    }
    ::shutdown(fds[0], SHUT_RDWR);
    // The shutdown above wakes the peer from its read so that this join can return; the
    // descriptors are closed only afterwards, when the peer no longer uses them.
    peer.join();
    ::close(fds[0]);
    ::close(fds[1]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(replyBytes));
}

// A small call: "function", "twice", "value" and 4 bytes with their counts and the message
// length; the reply "return", "result" and 4 bytes.
void BM_RawSmallPingPong(benchmark::State& state) {
    // The request comes to 38 bytes and the reply to 28; each name is preceded by a 4-byte count.
    rawPingPong(state, 4 + 4 + 8 + 4 + 5 + 4 + 5 + 4, 4 + 4 + 6 + 4 + 6 + 4);
}
BENCHMARK(BM_RawSmallPingPong)->Iterations(10000)->UseRealTime();

void BM_RawLargePingPong(benchmark::State& state) {
    // "size" is one letter shorter than "value", so the request is 37 bytes. The reply has 26
    // bytes ahead of the block, among them the count of the text itself.
    rawPingPong(state, 4 + 4 + 8 + 4 + 5 + 4 + 4 + 4, 4 + 4 + 6 + 4 + 4 + 4 + kLargeBytes);
}
BENCHMARK(BM_RawLargePingPong)->Iterations(1000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
