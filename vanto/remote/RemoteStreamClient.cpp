#include "vanto/remote/RemoteStreamClient.h"

#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/Pipe.h"
#include "vanto/data/PipeErrors.h"
#include "vanto/remote/RemoteException.h"
#include "vanto/remote/RemoteInBuffer.h"
#include "vanto/win32/PipeClient.h"

namespace vanto {

// Collects an outgoing message in the endpoint's scratch block. A large piece (a long string,
// a record) goes to the stream directly, after the bytes collected before it: it is not copied
// twice, and the reader sees the same bytes in the same order. A pipe takes the collected
// bytes and the piece in one go, still as a message each.
class CRemoteStreamClient::CScratchOutStream : public CObject, public IDataOutStream {
public:
    static constexpr std::int32_t kDirectBytes = 64 * 1024;

    CScratchOutStream(IMemoryBlock& block, IOutStream& out)
        : m_block(block), m_out(out), m_pipe(dynamic_cast<win32::CPipeClient::COutStream*>(&out)) {
        m_block.setSize(0);
    }

    void write(const void* data, std::int32_t count) override {
        if (count < kDirectBytes) {
            m_block.append(data, count);
            return;
        }
        if (m_pipe && m_block.getSize() > 0) {
            const win32::PipeMessage messages[] = {{m_block.getData(), m_block.getSize()},
                                                   {data, count}};
            m_pipe->writeMessages(messages);
            m_block.setSize(0);
            return;
        }
        send();
        m_out.write(data, count);
    }

    // Sends what was collected and not sent yet.
    void send() {
        if (m_block.getSize() > 0) {
            m_out.write(m_block.getData(), m_block.getSize());
            m_block.setSize(0);
        }
    }

private:
    IMemoryBlock& m_block;
    IOutStream& m_out;
    win32::CPipeClient::COutStream* const m_pipe;  // null for a stream of another kind
};

namespace {

void checkPeer(const P<IInStream>& in, std::int32_t expectedPid) {
    if (!win32::isStreamPeerAllowed(in.get(), expectedPid)) {
        throw CRemoteException(String("Remote peer is not allowed"));
    }
}

}  // namespace

void CRemoteStreamClient::QuitProc::execute() {
    if (m_target) {
        m_target->quit();
    }
}

CRemoteStreamClient::CRemoteStreamClient(const P<IInStream>& in, const P<IOutStream>& out)
    : m_in(in), m_out(out), m_streamLock(createMutex()), m_callLock(createMutex()) {
    if (!m_in || !m_out) {
        throw CInvalidArgError(String("stream"), String("CRemoteStreamClient"));
    }
    checkPeer(m_in, 0);
    if (interfaceCast<IPipeInStream>(m_in)) {
        // A pipe's reads are system calls: the many small reads of a call go through a buffer.
        m_inBuffer = newObject<CRemoteInBuffer>(m_in);
        m_dataIn = m_inBuffer;
    } else if (auto* dataIn = interfaceCast<IDataInStream>(m_in)) {
        m_dataIn = dataIn;
    } else {
        m_dataIn = newObject<CDataInStream>(m_in);
    }
    if (auto* dataOut = interfaceCast<IDataOutStream>(m_out)) {
        m_dataOut = dataOut;
    } else {
        m_dataOut = newObject<CDataOutStream>(m_out);
    }
    P<IMemoryManager> manager;
    TGlobalObjectCreator<IMemoryManager>::create(manager);
    setMemoryManager(manager.get());
}

CRemoteStreamClient::~CRemoteStreamClient() {
    try {
        stopWorker();
    } catch (...) {
        // The worker ends with the streams; nothing is left to report to.
    }
    m_procedures.clear();
}

void CRemoteStreamClient::setExpectedPeerProcess(std::int32_t processId) {
    checkPeer(m_in, processId);
}

void CRemoteStreamClient::throwIfBroken() const {
    if (m_broken.load()) {
        throw CRemoteException(String("Remote connection is broken"));
    }
}

void CRemoteStreamClient::markBroken() {
    if (m_broken.exchange(true)) {
        return;
    }
    try {
        m_out->close();
    } catch (...) {
    }
    try {
        m_in->close();
    } catch (...) {
    }
}

void CRemoteStreamClient::call(CRemoteProc& procedure) {
    CScopedLock callLock(m_callLock);
    CScopedLock streamLock(m_streamLock);
    throwIfBroken();
    // Until the reply has been read in full, a failure leaves the streams out of step.
    bool inStep = false;
    try {
        CScratchOutStream message(*m_scratch, *m_out);
        message.writeString(String(procedure.isVoid() ? "void" : "function"));
        message.writeString(procedure.getName());
        for (const P<CRemoteVar>& parameter : procedure.getParameters()) {
            parameter->serialize(message);
        }
        message.send();
        if (procedure.isVoid()) {
            return;
        }
        const String reply = readRemoteString(*m_dataIn);
        if (reply.toStdString().find("Error:") != std::string::npos) {
            inStep = true;
            throw CRemoteException(reply);
        }
        if (reply == "notfound") {
            inStep = true;
            throw CRemoteException(String("Remote Procedure not found on host: ") +
                                   procedure.getName());
        }
        if (reply != "return") {
            throw CRemoteException(String("Unexpected return received: ") + reply);
        }
        auto* function = strictCast<CRemoteFunction>(&procedure);
        for (const P<CRemoteVar>& result : function->getResults()) {
            result->deserialize(*m_dataIn);
        }
    } catch (...) {
        if (!inStep) {
            markBroken();
        }
        throw;
    }
}

namespace {

template <class Var>
Var& firstResult(CRemoteFunction& function) {
    const auto& results = function.getResults();
    CRemoteVar* first = results.empty() ? nullptr : results.front().get();
    auto* typed = dynamic_cast<Var*>(first);
    if (!typed) {
        throw CCastError(first, typeid(Var));
    }
    return *typed;
}

}  // namespace

bool CRemoteStreamClient::callBool(CRemoteFunction& function) {
    call(function);
    return firstResult<CRemoteVarBool>(function).getValue();
}

double CRemoteStreamClient::callDouble(CRemoteFunction& function) {
    call(function);
    return firstResult<CRemoteVarDouble>(function).getValue();
}

std::int32_t CRemoteStreamClient::callInteger(CRemoteFunction& function) {
    call(function);
    return firstResult<CRemoteVarInteger>(function).getValue();
}

String CRemoteStreamClient::callString(CRemoteFunction& function) {
    call(function);
    return firstResult<CRemoteVarString>(function).getValue();
}

P<ISerializable> CRemoteStreamClient::callObject(CRemoteFunction& function, ISerializable* target) {
    if (target) {
        firstResult<CRemoteVarObject>(function).setObject(target);
    }
    call(function);
    return firstResult<CRemoteVarObject>(function).getObject();
}

void CRemoteStreamClient::addProcedure(CRemoteProc* procedure) {
    CScopedLock streamLock(m_streamLock);
    m_procedures[procedure->getName()] = procedure;
}

bool CRemoteStreamClient::processRequest() {
    if (m_worker) {
        return false;
    }
    return handleRequest();
}

bool CRemoteStreamClient::handleRequest() {
    CScopedLock streamLock(m_streamLock);
    throwIfBroken();
    String kind;
    try {
        kind = readRemoteString(*m_dataIn);
    } catch (const CAbortedError&) {
        return false;
    } catch (...) {
        markBroken();
        throw;
    }
    if (kind != "void" && kind != "function") {
        // Nothing of the request can be read in step any more.
        if (!kind.isEmpty()) {
            markBroken();
        }
        return false;
    }
    P<CRemoteProc> procedure;
    try {
        const String name = readRemoteString(*m_dataIn);
        if (name.isEmpty()) {
            markBroken();
            return false;
        }
        const auto found = m_procedures.find(name);
        if (found == m_procedures.end()) {
            if (kind == "function") {
                CScratchOutStream reply(*m_scratch, *m_out);
                reply.writeString(String("notfound"));
                reply.send();
                // The peer's parameters cannot be skipped without knowing their kinds.
                markBroken();
                return false;
            }
            // The parameters that follow cannot be skipped without knowing their kinds.
            markBroken();
            throw CRemoteException(String("Remote Procedure not found on this computer"));
        }
        procedure = found->second;
        for (const P<CRemoteVar>& parameter : procedure->getParameters()) {
            parameter->deserialize(*m_dataIn);
        }
    } catch (...) {
        markBroken();
        throw;
    }
    procedure->execute();
    if (auto* function = dynamic_cast<CRemoteFunction*>(procedure.get())) {
        try {
            CScratchOutStream reply(*m_scratch, *m_out);
            reply.writeString(String("return"));
            for (const P<CRemoteVar>& result : function->getResults()) {
                result->serialize(reply);
            }
            reply.send();
        } catch (...) {
            markBroken();
            throw;
        }
    }
    return true;
}

void CRemoteStreamClient::quit() {
    QuitProc quitProc(this);
    call(quitProc);
}

P<IInStream> CRemoteStreamClient::getInStream() {
    return P<IInStream>(interfaceCast<IInStream>(m_dataIn));
}

P<IOutStream> CRemoteStreamClient::getOutStream() {
    return P<IOutStream>(interfaceCast<IOutStream>(m_dataOut));
}

void CRemoteStreamClient::startWorker(std::int32_t pollIntervalMs) {
    if (!interfaceCast<IPipeInStream>(m_in)) {
        throw CRemoteException(String("Work in Thread only possible with named Pipe Streams"));
    }
    stopWorker();
    m_pollInterval = pollIntervalMs;
    m_stopSignal = createSignal();
    m_worker = createThroughThreadManager(
        bindMethodCallback(this, &CRemoteStreamClient::workerLoop, false));
}

void CRemoteStreamClient::stopWorker() {
    if (!m_worker) {
        return;
    }
    m_stopSignal->set();
    if (auto* pipe = interfaceCast<IPipeInStream>(m_in)) {
        pipe->cancelRead(m_worker.get());
    }
    m_worker->join(0);
    m_worker = nullptr;
}

void CRemoteStreamClient::workerLoop() {
    auto* pipe = interfaceCast<IPipeInStream>(m_in);
    for (;;) {
        {
            CScopedLock callLock(m_callLock);
            if (m_stopSignal->isSet() || pipe->isClosed() || m_broken.load()) {
                return;
            }
        }
        try {
            if ((m_inBuffer && m_inBuffer->getBuffered() > 0) || pipe->getAvailable() > 0) {
                handleRequest();
            } else if (pipe->isEndOfStream()) {
                return;  // the peer has gone and left nothing to serve
            } else {
                getThreadManager()->sleep(static_cast<std::uint32_t>(m_pollInterval));
            }
        } catch (const CFinishedError&) {
            return;
        } catch (...) {
            // The worker has no caller to hand an error to; a broken connection ends it above.
        }
    }
}

void CRemoteStreamClient::setMemoryManager(IMemoryManager* manager) {
    m_memoryManager = manager;
    m_scratch = m_memoryManager->getMemoryBlock(kScratchBytes);
    m_scratch->setSize(0);
}

P<IMemoryManager> CRemoteStreamClient::getMemoryManager() {
    return m_memoryManager;
}

}  // namespace vanto
