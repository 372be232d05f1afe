#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vanto/data/Pipe.h"
#include "vanto/win32/PipeClient.h"
#include "vanto/win32/PipeSocket.h"

namespace vanto::win32 {

// The serving end of a named pipe: a listening socket in the private pipe folder. Only
// processes of the same user are accepted, and only the expected process when one is named
// (setExpectedClientProcess); any other connection is closed at once. A name on which a live
// server listens is not taken over: start then raises and acceptClient gives null.
//
// The accept thread (start) accepts every client that comes and, before each wait of at most
// the poll interval, checks every connection: each one whose peer has gone is reported and
// removed, each one with waiting data reported. Listeners are told under the server lock,
// from the last added to the first, on the thread that found the event. A client that has an
// attachment is not reported for waiting data.
class CPipeServer : public CObject, public IPipeServer {
public:
    static constexpr std::uint32_t kDefaultPollIntervalMs = 1000;
    // How long start waits for the accept thread's answer.
    static constexpr std::int64_t kStartWaitMs = 5000;

    // The clock of requestStopUntil: milliseconds of the system's monotonic clock.
    static std::int64_t getTickCount();

    // For a pipe name (with or without the "\\.\pipe\" prefix). An empty name is refused when
    // the server starts or accepts.
    explicit CPipeServer(const String& name);
    // Stops the server and waits for its accept thread to end.
    ~CPipeServer() override;

    CPipeServer(const CPipeServer&) = delete;
    CPipeServer& operator=(const CPipeServer&) = delete;

    // Raises CException "Error starting Pipe Server" when the listening socket cannot be made
    // (the name is taken by a live server, or refused). Does nothing while the accept thread
    // runs.
    void start() override;
    // Waits without limit for a client. A refused connection is closed and the wait goes on.
    P<IPipeClient> acceptClient(IPipeCreatedListener* listener) override;
    // As acceptClient, but the wait is bounded: it gives null once timeoutMs have passed
    // (counted from the listener's return), or once the descriptor that endOfWait names
    // becomes readable (a child's process descriptor: the child has ended). endOfWait is
    // asked after the listener ran, so the listener may start the process it names; -1 from
    // it leaves only the time bound.
    P<IPipeClient> acceptClientWithin(IPipeCreatedListener* listener, std::int32_t timeoutMs,
                                      const std::function<int()>& endOfWait);
    // Ends the accept thread (called on it, it lets the thread end by itself) and drops every
    // connection.
    void stop() override;
    // A tick still to come wakes the accept thread, which then stops the server.
    void requestStopUntil(std::int64_t tick) override;
    bool isRunning() override;
    void lock() override;
    void unlock() override;
    std::int32_t getConnectionCount() override;
    // Raises CInvalidArgError for an index outside the connections.
    P<IPipeClient> getConnection(std::int32_t index) override;
    P<ISignal> getConnectedSignal() override { return m_connectedSignal; }
    P<ISignal> getDisconnectedSignal() override { return m_disconnectedSignal; }
    P<ISignal> getRunningSignal() override { return m_runningSignal; }
    // Writes to every connected client, also past one that fails; the first failure is raised
    // after all were tried. Raises CException "Error write to server clients. No clients
    // connected." when there is no connection.
    std::int32_t write(const void* buffer, std::int32_t count) override;
    void checkConnections() override;
    void setPollInterval(std::uint32_t milliseconds) override;
    String getPipeName() override;
    P<IPipeOutStream> getOutStream() override;
    void addListener(IPipeServerListener* listener) override;
    void addHeldListener(IPipeServerListener* listener) override;
    void removeListener(IPipeServerListener* listener) override;
    void setExpectedClientProcess(std::int32_t processId) override;

    // Tell the listeners; under the server lock.
    virtual void notifyClientConnected(IBase* server, IPipeClient* client);
    virtual void notifyClientDisconnected(IBase* server, IPipeClient* client);
    // Tells nobody when the client has an attachment.
    virtual void notifyDataAvailable(IBase* server, IPipeClient* client);

    // One accepted connection.
    class CConnection : public CObject {
    public:
        explicit CConnection(P<CPipeClient> client) : m_client(std::move(client)) {}
        const P<CPipeClient>& getClient() const { return m_client; }

    private:
        P<CPipeClient> m_client;
    };

    // Writes to every client of its server; open while the server lives.
    class COutStream : public CObject, public IPipeOutStream {
    public:
        explicit COutStream(CPipeServer* server) : m_server(server) {}
        void detach() { m_server = nullptr; }

        std::int64_t getPosition() override { return -1; }
        std::int64_t getSize() override { return -1; }
        bool isClosed() override { return false; }
        void close() override {}
        P<IURI> getURI() override { return nullptr; }
        void write(const void* buffer, std::int32_t count) override;
        std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
        void flush() override {}

    private:
        CPipeServer* m_server;
    };

private:
    struct Run;
    enum class AcceptResult { kAccepted, kRefused, kNone, kFailed };

    void acceptLoop();
    // The loop of a run; true when it ends on a stop request of requestStopUntil.
    bool serveClients(Run& run, CPipeListener& listener);
    bool isSelfStopRequested(const Run& run) const;
    // The listening socket, shared by the accept thread and acceptClient; made by the first
    // user and removed when the last one gives it back. Null when it cannot be made.
    CPipeListener* acquireListener();
    void releaseListener();
    // Takes one waiting connection, closing it when its peer is refused.
    AcceptResult acceptOne(CPipeListener& listener, P<CPipeClient>& client);
    // Takes every waiting connection; false when accepting failed for good.
    bool acceptWaiting(CPipeListener& listener);
    void addConnection(const P<CPipeClient>& client);

    P<IMutex> m_serverLock;
    P<ISignal> m_connectedSignal;
    P<ISignal> m_runningSignal;
    P<ISignal> m_startFailedSignal;
    P<ISignal> m_disconnectedSignal;
    P<ISignal> m_startDoneSignal;
    const String m_name;
    std::atomic<std::uint32_t> m_pollInterval{kDefaultPollIntervalMs};
    P<COutStream> m_outStream;
    std::vector<P<CConnection>> m_connections;  // in the order of acceptance
    std::atomic<std::int64_t> m_stopUntil{0};
    std::atomic<std::int32_t> m_expectedPid{0};
    P<TFrailArray<IPipeServerListener>> m_listeners;

    std::mutex m_stateMutex;  // guards the thread references and the run
    P<IThread> m_thread;      // while the server runs
    P<IThread> m_lastThread;  // the latest accept thread, joined by the destructor
    std::shared_ptr<Run> m_run;

    std::mutex m_listenMutex;
    std::unique_ptr<CPipeListener> m_listenSocket;
    std::int32_t m_listenUses = 0;
};

}  // namespace vanto::win32
