/*
 * Serves clients on a Unix socket and keeps the list of their connections. start creates a Run and
 * a thread for it; acceptLoop opens the listening socket, answers start through signals and hands
 * over to serveClients, which checks the connections, waits on the socket and on the run's
 * eventfd, and accepts. acceptClientWithin accepts on its caller's thread and shares the socket
 * through a use count. m_stateMutex guards the threads and the run, m_listenMutex the socket,
 * m_serverLock the connections and the listeners. Joins are made without m_stateMutex, because the
 * ending thread may need it itself.
 */
#include "vanto/win32/PipeServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringFormat.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {

// One run of the accept thread, from start to its end.
struct CPipeServer::Run {
    Run() : wakeEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (wakeEvent < 0) {
            throwErrnoError(errno, String("Error starting Pipe Server: %ERRORDESC%"));
        }
    }
    ~Run() { ::close(wakeEvent); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Adds one to the eventfd's counter, which stays readable until drained, so a wake that comes
    // before the thread reaches poll is not lost. The flag it announces must be stored first.
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeEvent, &one, sizeof(one));
    }
    void drain() const {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(wakeEvent, &count, sizeof(count));
    }
    bool isOnThread() const { return threadId.load() == currentThreadId(); }

    const int wakeEvent;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> selfStopRequested{false};
    std::atomic<bool> ended{false};
    std::atomic<std::uint64_t> threadId{0};
};

namespace {

[[noreturn]] void throwNoClients() {
    throw CException(String("Error write to server clients. No clients connected."), String(null));
}

std::int32_t availableOf(CPipeClient& client) {
    try {
        return client.getAvailable();
    } catch (const CException&) {
        return 0;  // closed meanwhile: the next check reports it
    }
}

}  // namespace

std::int64_t CPipeServer::getTickCount() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CPipeServer::CPipeServer(const String& name)
    : m_serverLock(createMutex()),
      m_connectedSignal(createSignal()),
      m_runningSignal(createSignal()),
      m_startFailedSignal(createSignal()),
      m_disconnectedSignal(createSignal()),
      m_startDoneSignal(createSignal()),
      m_name(pipeBaseName(name)),
      m_outStream(newObject<COutStream>(this)),
      m_listeners(newObject<TFrailArray<IPipeServerListener>>()) {}

// The run is copied before stop, which clears m_run; it is needed afterwards to see whether the
// destructor itself runs on the accept thread, which cannot join itself.
CPipeServer::~CPipeServer() {
    std::shared_ptr<Run> run;
    {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        run = m_run;
    }
    stop();
    P<IThread> last;
    {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        last = std::move(m_lastThread);
    }
    // A thread that stopped the server by itself may still be on its way out.
    if (last && !(run && run->isOnThread())) {
        last->join(0);
    }
    // Callers may still hold the stream; once detached, its write raises the no-clients error
    // instead of reaching a destroyed server.
    m_outStream->detach();
}

void CPipeServer::start() {
    P<IThread> previous;
    {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        // m_thread alone is not enough: a loop that ended on an error leaves it set, and the run's
        // ended flag is what lets start begin again.
        if (m_thread && m_run && !m_run->ended.load()) {
            return;  // the accept thread runs
        }
        previous = m_lastThread;
    }
    if (previous) {
        previous->join(0);  // a loop that ended by itself
    }
    // Cleared before the new thread exists: a failure signal left from the former run would make
    // this start raise, and a later reset could wipe out the new thread's answer.
    m_runningSignal->reset();
    m_startFailedSignal->reset();
    m_connectedSignal->reset();
    m_disconnectedSignal->reset();
    // Each start waits for the answer of its own thread.
    m_startDoneSignal->reset();

    P<IThread> thread;
    {
        // Run and thread are set in one locked step. acceptLoop takes the same lock before it
        // reads m_run, so it cannot look before its own run is in place.
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        m_run = std::make_shared<Run>();
        // The thread holds no reference to the server: the destructor stops it.
        m_thread = getThreadManager()->createThread(
            bindMethodCallback(this, &CPipeServer::acceptLoop, false));
        m_lastThread = m_thread;
        thread = m_thread;
    }
    m_startDoneSignal->waitFor(kStartWaitMs);
    if (m_startFailedSignal->isSet()) {
        thread->join(0);
        {
            const std::lock_guard<std::mutex> lock(m_stateMutex);
            if (m_thread == thread) {
                m_thread = nullptr;
                m_run = nullptr;
            }
        }
        throw CException(String("Error starting Pipe Server"), String(null));
    }
}

void CPipeServer::acceptLoop() {
    std::shared_ptr<Run> run;
    {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        run = m_run;
    }
    if (!run) {
        return;  // stopped before the thread came to run
    }
    // Stored before any listener can be called, so that a stop from a listener knows its own
    // thread and does not join it.
    run->threadId.store(currentThreadId());
    m_runningSignal->reset();
    bool selfStop = false;
    if (CPipeListener* listener = acquireListener()) {
        // Running before the answer, so that start returns on a server that reads as running.
        m_runningSignal->set();
        m_startDoneSignal->set();
        try {
            selfStop = serveClients(*run, *listener);
        } catch (...) {
            // An error raised by a listener ends the thread; the server reads as ended.
        }
        releaseListener();
    } else {
        // Failure first, done second: start wakes on the second and then reads the first.
        m_startFailedSignal->set();
        m_startDoneSignal->set();
    }
    m_runningSignal->reset();
    run->ended.store(true);
    if (selfStop) {
        {
            const std::lock_guard<std::mutex> lock(m_stateMutex);
            if (m_run == run) {
                m_thread = nullptr;  // so that stop does not wait for this very thread
            }
        }
        stop();
    }
}

// The request holds through the run's flag or through a tick still ahead. With m_stopUntil at
// 5000, a run started at 3000 ends after its first wait.
bool CPipeServer::isSelfStopRequested(const Run& run) const {
    if (run.selfStopRequested.load()) {
        return true;
    }
    const std::int64_t until = m_stopUntil.load();
    return until > 0 && until > getTickCount();
}

// Each round checks the connections, waits, then looks at stop requests before new clients. True
// makes acceptLoop call stop itself; false follows a stop made elsewhere or a failure.
bool CPipeServer::serveClients(Run& run, CPipeListener& listener) {
    for (;;) {
        checkConnections();
        // Client sockets are not waited on: their data and their end are found by checkConnections
        // in the next round.
        pollfd entries[2] = {{listener.fd(), POLLIN, 0}, {run.wakeEvent, POLLIN, 0}};
        // The interval is capped because poll takes a signed int and waits without limit on a
        // negative one: 3000000000 becomes 2147483647 instead of wrapping below zero.
        const int ready = ::poll(
            entries, 2, static_cast<int>(std::min<std::uint32_t>(m_pollInterval, INT32_MAX)));
        if (isSelfStopRequested(run)) {
            return true;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;  // a wait that fails is not a connection: the loop ends
        }
        // Drained before the flag is read. stop stores the flag and then wakes, so a wake
        // swallowed here has its flag in view; the other way round, a stop between the two steps
        // would have to wait out the next poll.
        if ((entries[1].revents & POLLIN) != 0) {
            run.drain();
        }
        if (run.stopRequested.load()) {
            return false;
        }
        if ((entries[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            m_startFailedSignal->set();
            return false;
        }
        if ((entries[0].revents & POLLIN) != 0 && !acceptWaiting(listener)) {
            m_startFailedSignal->set();
            return false;
        }
    }
}

// With the accept thread and one acceptClient at work the use count is 2, and the socket goes when
// both have given it back. A null result leaves the count as it was, so releaseListener belongs
// only to a call that gave a listener.
CPipeListener* CPipeServer::acquireListener() {
    const std::lock_guard<std::mutex> lock(m_listenMutex);
    if (!m_listenSocket) {
        if (m_name.isEmpty()) {
            return nullptr;
        }
        try {
            m_listenSocket = CPipeListener::create(pipeSocketPath(m_name));
        } catch (const std::exception&) {
            return nullptr;
        }
        if (!m_listenSocket) {
            return nullptr;
        }
    }
    ++m_listenUses;
    return m_listenSocket.get();
}

void CPipeServer::releaseListener() {
    const std::lock_guard<std::mutex> lock(m_listenMutex);
    if (--m_listenUses == 0) {
        m_listenSocket.reset();  // closes the socket and removes its file
    }
}

CPipeServer::AcceptResult CPipeServer::acceptOne(CPipeListener& listener, P<CPipeClient>& client) {
    const int fd = listener.accept();
    if (fd < 0) {
        // These errors concern one connection, an empty queue or an interruption and leave the
        // listener usable. Others, such as EMFILE when the process has no descriptor left, count
        // as a lasting failure.
        const bool nothing = errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED ||
                             errno == EPROTO || errno == EINTR;
        return nothing ? AcceptResult::kNone : AcceptResult::kFailed;
    }
    PipePeer peer;
    if (!pipePeerOf(fd, peer) || !isPipePeerAllowed(peer, m_expectedPid.load())) {
        ::close(fd);
        return AcceptResult::kRefused;
    }
    client = newObject<CPipeClient>(fd);
    return AcceptResult::kAccepted;
}

// Empties the queue in one go. With three waiting and the second refused, two are added, the
// fourth accept finds nothing and the result is true.
bool CPipeServer::acceptWaiting(CPipeListener& listener) {
    for (;;) {
        P<CPipeClient> client;
        switch (acceptOne(listener, client)) {
            case AcceptResult::kAccepted:
                addConnection(client);
                m_connectedSignal->set();
                break;
            case AcceptResult::kRefused:
                break;
            case AcceptResult::kNone:
                return true;
            case AcceptResult::kFailed:
                return false;
        }
    }
}

// Listed first and told second, in one hold of the lock, so a listener can already look the client
// up. The notify method locks again, so m_serverLock must let its holder enter twice.
void CPipeServer::addConnection(const P<CPipeClient>& client) {
    CScopedLock lock(m_serverLock);
    m_connections.push_back(newObject<CConnection>(client));
    notifyClientConnected(this, client.get());
}

P<IPipeClient> CPipeServer::acceptClient(IPipeCreatedListener* listener) {
    return acceptClientWithin(listener, -1, nullptr);
}

// A negative timeoutMs waits without limit. The socket is opened before the listener runs, so a
// process started by the listener can connect at once and wait in the queue.
P<IPipeClient> CPipeServer::acceptClientWithin(IPipeCreatedListener* listener,
                                               std::int32_t timeoutMs,
                                               const std::function<int()>& endOfWait) {
    CPipeListener* socket = acquireListener();
    if (socket == nullptr) {
        return nullptr;
    }
    struct Release {
        CPipeServer* server;
        ~Release() { server->releaseListener(); }
    } release{this};

    if (listener != nullptr && !listener->pipeCreated()) {
        return nullptr;
    }
    const int endFd = endOfWait ? endOfWait() : -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    P<CPipeClient> client;
    for (;;) {
        int waitMs = -1;
        if (timeoutMs >= 0) {
            // Rounded up: a wait never ends before its time.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // 0.4 ms left becomes 1, where cutting off would give 0 and end the wait early. A
            // timeoutMs of 0 ends here before the socket is looked at.
            if (left.count() <= 0) {
                return nullptr;
            }
            waitMs = static_cast<int>(left.count());
        }
        pollfd entries[2] = {{socket->fd(), POLLIN, 0}, {endFd, POLLIN, 0}};
        const int ready = ::poll(entries, endFd >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return nullptr;
        }
        if (ready == 0) {
            continue;  // the deadline is checked above
        }
        if ((entries[0].revents & POLLIN) == 0) {
            // Only the end descriptor woke us. A client that connected just before its end is
            // still taken below: what it sent stays readable.
            if (acceptOne(*socket, client) != AcceptResult::kAccepted) {
                return nullptr;
            }
            break;
        }
        // A refused peer, or a client the accept thread took first, leads to another wait against
        // the same deadline.
        const AcceptResult result = acceptOne(*socket, client);
        if (result == AcceptResult::kAccepted) {
            break;
        }
        if (result == AcceptResult::kFailed) {
            return nullptr;
        }
    }
    addConnection(client);
    return client;
}

// Works on copies, because the accept thread takes m_stateMutex itself and a join under that lock
// could not end. Likewise a caller on another thread must not hold the server lock, which the loop
// may need to finish.
void CPipeServer::stop() {
    P<IThread> thread;
    std::shared_ptr<Run> run;
    {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        thread = m_thread;
        run = m_run;
    }
    if (run) {
        run->stopRequested.store(true);
        run->wake();
    }
    // Called on the accept thread (by a listener), the thread ends by itself after the call.
    if (thread && !(run && run->isOnThread())) {
        thread->join(0);
    }
    {
        CScopedLock lock(m_serverLock);
        m_connections.clear();
    }
    const std::lock_guard<std::mutex> lock(m_stateMutex);
    // Cleared only if unchanged: a start on another thread may have put a new pair here meanwhile.
    if (m_thread == thread) {
        m_thread = nullptr;
    }
    if (m_run == run) {
        m_run = nullptr;
    }
}

// A tick ahead stops the server now, not when it is reached: with the clock at 10000, 12000 ends
// the run at once, and a run started before 12000 ends after its first wait. Zero or a past tick
// is only stored.
void CPipeServer::requestStopUntil(std::int64_t tick) {
    {
        CScopedLock lock(m_serverLock);
        m_stopUntil.store(tick);
    }
    if (tick <= 0 || tick <= getTickCount()) {
        return;
    }
    std::shared_ptr<Run> run;
    {
        const std::lock_guard<std::mutex> lock(m_stateMutex);
        run = m_run;
    }
    // The thread acts on the request now, not at a wake-up after the tick has passed.
    if (run) {
        run->selfStopRequested.store(true);
        run->wake();
    }
}

bool CPipeServer::isRunning() {
    const std::lock_guard<std::mutex> lock(m_stateMutex);
    return static_cast<bool>(m_thread);
}

void CPipeServer::lock() {
    m_serverLock->lock();
}

void CPipeServer::unlock() {
    m_serverLock->unlock();
}

std::int32_t CPipeServer::getConnectionCount() {
    CScopedLock lock(m_serverLock);
    return static_cast<std::int32_t>(m_connections.size());
}

P<IPipeClient> CPipeServer::getConnection(std::int32_t index) {
    CScopedLock lock(m_serverLock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_connections.size()) {
        throw CInvalidArgError(String("index"), String("CPipeServer::getConnection"), this);
    }
    return P<IPipeClient>(m_connections[static_cast<std::size_t>(index)]->getClient());
}

// A client that has gone is skipped but still counted: three connections with one closed give 3.
// The lock stays held for the whole round, so the rounds of two writers do not mix.
std::int32_t CPipeServer::write(const void* buffer, std::int32_t count) {
    CScopedLock lock(m_serverLock);
    if (m_connections.empty()) {
        throwNoClients();
    }
    // A listener told during a write may change the list; the write goes to those of now.
    const std::vector<P<CConnection>> connections = m_connections;
    std::exception_ptr firstFailure;
    for (const P<CConnection>& connection : connections) {
        CPipeClient& client = *connection->getClient();
        if (!client.isConnected()) {
            continue;
        }
        try {
            client.write(buffer, count);
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
    return static_cast<std::int32_t>(connections.size());
}

// Walks a copy from the newest back, because listeners called under the lock may change the list;
// each entry is looked up in the real list before it is used. Data left unread is reported again
// by the next call.
void CPipeServer::checkConnections() {
    bool removed = false;
    {
        CScopedLock lock(m_serverLock);
        const std::vector<P<CConnection>> connections = m_connections;
        for (auto it = connections.rbegin(); it != connections.rend(); ++it) {
            const auto listed = std::find(m_connections.begin(), m_connections.end(), *it);
            if (listed == m_connections.end()) {
                continue;  // a listener removed it meanwhile
            }
            const P<CPipeClient> client = (*it)->getClient();
            if (!client->isConnected()) {
                notifyClientDisconnected(this, client.get());
                // Told before it is erased, so the listener still finds the client listed;
                // searched again afterwards, because the listener may have moved or removed the
                // entry.
                const auto still = std::find(m_connections.begin(), m_connections.end(), *it);
                if (still != m_connections.end()) {
                    m_connections.erase(still);
                }
                removed = true;
            } else if (availableOf(*client) > 0) {
                notifyDataAvailable(this, client.get());
            }
        }
    }
    if (removed) {
        m_disconnectedSignal->set();
    }
}

// Takes effect from the next wait, as the thread is not woken. Zero makes poll return at once, so
// the loop runs without pause.
void CPipeServer::setPollInterval(std::uint32_t milliseconds) {
    m_pollInterval.store(milliseconds);
}

String CPipeServer::getPipeName() {
    CStringFormat format(String("\\\\.\\pipe\\%s"));
    format.doString(m_name);
    return format.toString();
}

P<IPipeOutStream> CPipeServer::getOutStream() {
    CScopedLock lock(m_serverLock);
    return m_connections.empty() ? P<IPipeOutStream>() : P<IPipeOutStream>(m_outStream);
}

void CPipeServer::addListener(IPipeServerListener* listener) {
    CScopedLock lock(m_serverLock);
    m_listeners->add(listener, false);
}

void CPipeServer::addHeldListener(IPipeServerListener* listener) {
    CScopedLock lock(m_serverLock);
    m_listeners->add(listener, true);
}

void CPipeServer::removeListener(IPipeServerListener* listener) {
    CScopedLock lock(m_serverLock);
    m_listeners->remove(listener);
}

// Zero admits any process of the user. Connections already accepted are not checked again.
void CPipeServer::setExpectedClientProcess(std::int32_t processId) {
    m_expectedPid.store(processId);
}

void CPipeServer::notifyClientConnected(IBase* server, IPipeClient* client) {
    CScopedLock lock(m_serverLock);
    m_listeners->notify(
        [&](IPipeServerListener& listener) { listener.onClientConnected(server, client); });
}

void CPipeServer::notifyClientDisconnected(IBase* server, IPipeClient* client) {
    CScopedLock lock(m_serverLock);
    m_listeners->notify(
        [&](IPipeServerListener& listener) { listener.onClientDisconnected(server, client); });
}

void CPipeServer::notifyDataAvailable(IBase* server, IPipeClient* client) {
    if (client->getAttachment()) {
        return;
    }
    CScopedLock lock(m_serverLock);
    m_listeners->notify(
        [&](IPipeServerListener& listener) { listener.onDataAvailable(server, client); });
}

void CPipeServer::COutStream::write(const void* buffer, std::int32_t count) {
    if (m_server == nullptr) {
        throwNoClients();
    }
    m_server->write(buffer, count);
}

// The server's write gives a number of connections, not bytes, so the full count is returned here
// once write has not raised.
std::int32_t CPipeServer::COutStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

}  // namespace vanto::win32
