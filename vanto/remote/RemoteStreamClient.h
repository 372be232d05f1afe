#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "vanto/core/DataStreams.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vanto/data/Stream.h"
#include "vanto/remote/Remote.h"
#include "vanto/remote/RemoteInBuffer.h"
#include "vanto/remote/RemoteProc.h"

namespace vanto {

// An endpoint of remote procedure calls over one input and one output stream (in practice the
// two directions of a pipe). It calls procedures of the peer (call and the typed call forms)
// and serves the peer's calls from its table of procedures, either on the owner's thread
// (processRequest) or on a worker thread (startWorker).
//
// Wire format: a call is the kind ("void" or "function"), the name and the parameters; a
// function's reply is "return" and the results, or "notfound". A call message is built in the
// scratch block and sent as one write; a large value within it is written on its own.
//
// Threads: any number of threads may call; calls run one after the other (call lock, then
// stream lock). A request being served and a call never interleave their bytes.
//
// Errors: CRemoteException for protocol failures (see the messages at each operation); stream
// errors pass through. A failure in the middle of a message leaves the streams out of step: the
// endpoint then counts as broken, closes both streams so that the peer sees the end, and every
// later call or request raises CRemoteException "Remote connection is broken". An error inside
// a served procedure reaches the caller of processRequest and keeps the connection.
//
// Peers: over a pipe, only a process of our user is served, and only the expected process once
// one is named (setExpectedPeerProcess); the constructor refuses any other peer.
class CRemoteStreamClient : public CObject, public IRemote {
public:
    // The size of the scratch block that holds an outgoing message.
    static constexpr std::int32_t kScratchBytes = 1024 * 1024;
    static constexpr std::int32_t kDefaultPollIntervalMs = 50;

    // The void procedure "Quit" without parameters; execute calls the target's quit.
    class QuitProc : public CRemoteVoid {
    public:
        explicit QuitProc(IRemote* target) : CRemoteVoid(String("Quit")), m_target(target) {}
        void execute() override;

    private:
        P<IRemote> m_target;
    };

    // Raises CRemoteException "Remote peer is not allowed" when a pipe stream's peer is no
    // process of our user.
    CRemoteStreamClient(const P<IInStream>& in, const P<IOutStream>& out);
    // Stops a running worker, then empties the procedure table.
    ~CRemoteStreamClient() override;

    CRemoteStreamClient(const CRemoteStreamClient&) = delete;
    CRemoteStreamClient& operator=(const CRemoteStreamClient&) = delete;

    // Serves only the process with this id from now on (0: any process of our user). Raises as
    // the constructor when the present peer is another process.
    void setExpectedPeerProcess(std::int32_t processId);

    // Performs one call; afterwards a function's results hold the returned values. Raises
    // CRemoteException "Remote Procedure not found on host: " + name for "notfound", the reply
    // text itself for a reply containing "Error:", "Unexpected return received: " + reply for
    // any other reply word (the connection is then broken).
    void call(CRemoteProc& procedure);
    // call, then the first result's value; CCastError when the function has no first result of
    // that kind.
    bool callBool(CRemoteFunction& function);
    double callDouble(CRemoteFunction& function);
    std::int32_t callInteger(CRemoteFunction& function);
    String callString(CRemoteFunction& function);
    // The first result (a CRemoteVarObject, else CCastError) gets the target to read into, when
    // one is given; then call; the first result's value (may be null).
    P<ISerializable> callObject(CRemoteFunction& function, ISerializable* target = nullptr);

    // Enters a procedure that the peer may call, replacing one of the same name.
    void addProcedure(CRemoteProc* procedure);

    // IRemote. processRequest returns false at once while a worker runs.
    bool processRequest() override;
    void quit() override;
    P<IInStream> getInStream() override;
    P<IOutStream> getOutStream() override;

    // Serves the peer's calls on a thread of its own, which polls the pipe every interval.
    // Raises CRemoteException "Work in Thread only possible with named Pipe Streams" when the
    // input is no pipe stream. A worker that runs already is stopped first.
    virtual void startWorker(std::int32_t pollIntervalMs = kDefaultPollIntervalMs);
    virtual void stopWorker();
    // Keeps the manager and takes a new scratch block from it.
    virtual void setMemoryManager(IMemoryManager* manager);
    virtual P<IMemoryManager> getMemoryManager();

    bool isBroken() const { return m_broken.load(); }

private:
    class CScratchOutStream;

    // Serves one request under the stream lock; false when none was read.
    bool handleRequest();
    // The reply word; true for "return", false for "notfound".
    bool readReply();
    // Marks the connection broken and closes both streams.
    void markBroken();
    void throwIfBroken() const;
    void workerLoop();

    const P<IInStream> m_in;
    const P<IOutStream> m_out;
    P<IDataInStream> m_dataIn;
    P<CRemoteInBuffer> m_inBuffer;  // over a pipe: the reader behind m_dataIn
    P<IDataOutStream> m_dataOut;
    const P<IMutex> m_streamLock;
    const P<IMutex> m_callLock;
    P<IMemoryBlock> m_scratch;
    P<IThread> m_worker;
    P<ISignal> m_stopSignal;
    P<IMemoryManager> m_memoryManager;
    std::int32_t m_pollInterval = kDefaultPollIntervalMs;
    std::map<String, P<CRemoteProc>> m_procedures;
    std::atomic<bool> m_broken{false};
};

}  // namespace vanto
