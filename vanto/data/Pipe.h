#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vanto/data/Stream.h"

namespace vanto {

// The reading side of a pipe connection. Reads take what waits of the current message and
// never more than that message's rest; readFully goes on across messages.
class IPipeInStream : public virtual IInStream {
public:
    // Aborts a read of this stream that the thread is blocked in, or the next one it starts:
    // that read raises CAbortedError. A null thread stands for whichever thread reads.
    virtual void cancelRead(IThread* thread) = 0;
    // The bytes of the current message that can be read without waiting.
    virtual std::int32_t getAvailable() = 0;
};

// The writing side of a pipe connection: one write is one message.
class IPipeOutStream : public virtual IOutStream {};

// One end of a pipe connection between two processes of the user.
class IPipeClient : public virtual IBase {
public:
    // Connects a client made for a name to its server; true when the client is open.
    virtual bool open() = 0;
    // Closes the connection; always true.
    virtual bool close() = 0;
    // Whether the connection is open and its peer is there (or has left bytes to read). A
    // client whose peer is gone is closed by this test.
    virtual bool isConnected() = 0;
    // Sends the bytes as one message.
    virtual void write(const void* buffer, std::int32_t count) = 0;
    // Sends one byte as one message; false when that fails.
    virtual bool writeByte(std::uint8_t value) = 0;
    // Blocks until count bytes have been read, across message boundaries.
    virtual void read(void* buffer, std::int32_t count) = 0;
    // The bytes of the current message that can be read without waiting.
    virtual std::int32_t getAvailable() = 0;
    // The client's streams while it is connected, else null.
    virtual P<IPipeInStream> getInStream() = 0;
    virtual P<IPipeOutStream> getOutStream() = 0;
    // Any object a user hangs on the client. A pipe server does not report waiting data of a
    // client that has one.
    virtual P<IBase> getAttachment() = 0;
    virtual void setAttachment(IBase* object) = 0;
};

// Told by a pipe server about its connections; server is the server itself.
class IPipeServerListener : public virtual IBase {
public:
    virtual void onClientConnected(IBase* server, IPipeClient* client) = 0;
    virtual void onClientDisconnected(IBase* server, IPipeClient* client) = 0;
    virtual void onDataAvailable(IBase* server, IPipeClient* client) = 0;
};

// The serving end of a named pipe.
class IPipeServer : public virtual IBase {
public:
    // Told by acceptClient once the pipe exists and before it waits for the client.
    class IPipeCreatedListener : public virtual IBase {
    public:
        // False aborts the accept.
        virtual bool pipeCreated() = 0;
    };

    // Starts the accept thread, which accepts any number of clients and watches them.
    virtual void start() = 0;
    // Accepts one client on the caller's thread; null when none was accepted.
    virtual P<IPipeClient> acceptClient(IPipeCreatedListener* listener) = 0;
    // Ends the accept thread and drops every connection.
    virtual void stop() = 0;
    // Asks the accept thread to stop the server, as long as the tick count of the server's
    // clock has not passed tick.
    virtual void requestStopUntil(std::int64_t tick) = 0;
    virtual bool isRunning() = 0;
    // The server lock: callers lock around a series of getConnectionCount and getConnection.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual std::int32_t getConnectionCount() = 0;
    virtual P<IPipeClient> getConnection(std::int32_t index) = 0;
    virtual P<ISignal> getConnectedSignal() = 0;
    virtual P<ISignal> getDisconnectedSignal() = 0;
    virtual P<ISignal> getRunningSignal() = 0;
    // Sends the bytes as one message to every connected client; the number of connections.
    virtual std::int32_t write(const void* buffer, std::int32_t count) = 0;
    // Reports every gone connection and every connection with waiting data to the listeners.
    virtual void checkConnections() = 0;
    // The longest time between two checks of the accept thread.
    virtual void setPollInterval(std::uint32_t milliseconds) = 0;
    // "\\.\pipe\" and the name.
    virtual String getPipeName() = 0;
    // Writes to every client; null while there is no connection.
    virtual P<IPipeOutStream> getOutStream() = 0;
    virtual void addListener(IPipeServerListener* listener) = 0;
    virtual void addHeldListener(IPipeServerListener* listener) = 0;
    virtual void removeListener(IPipeServerListener* listener) = 0;
    // The process that the next accepted client must be (0: any process of the user). A
    // created-listener that starts the child names it here before the accept waits.
    virtual void setExpectedClientProcess(std::int32_t processId) = 0;
};

// Makes the ends of named pipes. The system layer provides the singleton (globalObject).
class IPipeManager : public virtual IBase {
public:
    // A server for the name, not started.
    virtual P<IPipeServer> createPipeServer(const String& name) = 0;
    // A client for the name, not open.
    virtual P<IPipeClient> createPipeClient(const String& name) = 0;
};

template <>
struct TGlobalObjectCreator<IPipeManager> {
    static void create(P<IPipeManager>& out);
};

}  // namespace vanto
