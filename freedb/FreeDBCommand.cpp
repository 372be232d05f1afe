/*
 * Carries one POST request from the choice of host to the parsed reply without waiting inside a
 * call. The constructor settles server and proxy, buildRequest() prepares body and headers, and
 * repeated work() calls drive runPhase() on to receive() and parseReply(). The phases share the
 * clock m_lastProgress: progressed() restarts it and checkTimeout() compares it with the limit of
 * the current phase. Errors thrown in a phase meet in work(), which closes the transfer and hands
 * the text to setError().
 */
#include "freedb/FreeDBCommand.h"

#include <algorithm>

#include "freedb/FreeDBServerSettings.h"
#include "freedb/protocol/FreeDBProtocol.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/net/NetAddress.h"
#include "vanto/net/SocketSettings.h"

namespace freedb {

using vanto::P;
using vanto::String;

namespace {

// The body as Latin-1 bytes; characters outside Latin-1 become "?".
std::vector<char> latin1Bytes(const std::string& utf8) {
    const std::u16string text = String::fromUTF8Bytes(utf8).toStdU16String();
    std::vector<char> bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    }
    return bytes;
}

}  // namespace

CFreeDBCommand::CFreeDBCommand(const String& clientName, const String& clientVersion,
                               IFreeDBHandler* handler, const vanto::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server, readSystemProxySettings()) {}

CFreeDBCommand::CFreeDBCommand(const String& clientName, const String& clientVersion,
                               IFreeDBHandler* handler, const vanto::IURI* server,
                               const SFreeDBProxySettings& proxy)
    : m_clientName(clientName), m_clientVersion(clientVersion), m_handler(handler) {
    // A URI without a host counts as no server at all, so its port is ignored too and both values
    // come from the setting.
    if (server && server->hasHost()) {
        m_serverHost = server->getHost();
        m_serverPort = server->hasPort() ? String::parseInt(server->getPortText()) : kDefaultPort;
    } else {
        const SFreeDBServerSetting setting = readFreeDBServerSetting();
        m_serverHost = setting.host;
        m_serverPort = setting.port;
    }
    m_proxyHost = proxy.host;
    m_proxyPort = proxy.port == 0 ? kDefaultPort : proxy.port;
    m_bypass = proxy.bypass;
    // An empty m_proxyHost is the one sign of a direct connection. Clearing it here, before
    // buildRequest() runs, keeps the connect host, the connect port and the request target in
    // agreement.
    if (!m_proxyHost.isEmpty() && isFreeDBProxyBypassed(m_bypass, m_serverHost)) {
        m_proxyHost = String("");
    }
}

CFreeDBCommand::~CFreeDBCommand() {
    closeTransfer();
}

String CFreeDBCommand::text(const char* name, const char16_t* english) {
    return vanto::lookupText(String("freedb.CFreeDBCommand.") + String(name), String(english));
}

const String& CFreeDBCommand::getConnectHost() const {
    return usesProxy() ? m_proxyHost : m_serverHost;
}

std::int32_t CFreeDBCommand::getConnectPort() const {
    return usesProxy() ? m_proxyPort : m_serverPort;
}

void CFreeDBCommand::buildRequest(const std::string& command) {
    const std::string hello =
        freedbHelloField(m_clientName.toStdString(), m_clientVersion.toStdString());
    // The body has to be final before the headers, because Content-Length counts the converted
    // bytes: an "é" is two bytes in UTF-8 but one here.
    m_body = latin1Bytes(freedbRequestBody(command, hello));
    m_target = usesProxy() ? String("http://") + m_serverHost + String(":") +
                                 String::fromInt(m_serverPort) + String(kFreeDBRequestPath)
                           : String(kFreeDBRequestPath);
    const vanto::CURI target(m_target);
    m_request = vanto::newObject<vanto::net::CHTTPRequest>(String("POST"), &target, nullptr);
    m_request->setHeader(String("Host"),
                         getConnectHost() + String(":") + String::fromInt(getConnectPort()));
    m_request->setHeader(String("Content-Type"), String("application/x-www-form-urlencoded"));
    m_request->setHeader(String("Content-Length"),
                         String::fromInt(static_cast<std::int32_t>(m_body.size())));
    m_request->setHeader(String("Connection"), String("close"));
}

// The buffer grows ahead of the data, so only the first m_replyUsed bytes are reply. After 700
// bytes it is 1024 long, and the remaining 324 must not reach the text.
std::u16string CFreeDBCommand::replyText() const {
    return String::fromUTF8Bytes(std::string_view(m_reply.data(), m_replyUsed)).toStdU16String();
}

// Runs at most one phase and does nothing once the command is done. A vanto::CException goes to
// the handler, if there is one, and then ends the command; exceptions of other types pass through
// to the caller.
void CFreeDBCommand::work() {
    if (m_phase == kDone) {
        return;
    }
    try {
        runPhase();
    } catch (const vanto::CException& error) {
        if (m_handler) {
            m_handler->reportError(error, String("CFreeDBCommand: work"));
        }
        // The phase is final before setError() runs, so code called from there already sees
        // isDone() as true.
        m_phase = kDone;
        closeTransfer();
        setError(error.getMessage());
    }
}

void CFreeDBCommand::runPhase() {
    switch (m_phase) {
        case kResolve: {
            if (getConnectHost().isEmpty()) {
                throw vanto::CError(text("CannotLocateServer",
                                         u"The internet music database server could not be "
                                         u"located."));
            }
            // Only the connect host is looked up. With a proxy the server's own name is not
            // resolved here but travels in the request target.
            const vanto::CURI name(String("dns:") + getConnectHost());
            m_nameRequest = vanto::net::resolveAsync(name);
            // Restarts the clock that began at construction, so time spent before the first work()
            // call does not count against the lookup.
            progressed();
            m_phase = kWaitAddress;
            return;
        }
        case kWaitAddress:
            if (!m_nameRequest->isFinished()) {
                checkTimeout();
                return;
            }
            // The result is taken before the lookup is released; from here on closeTransfer() has
            // no lookup left to cancel.
            m_address = m_nameRequest->getResult();
            m_nameRequest = nullptr;
            if (!m_address) {
                m_phase = kDone;
                setError(text("CannotLocateServer",
                              u"The internet music database server could not be located."));
                return;
            }
            progressed();
            m_phase = kConnect;
            return;
        case kConnect: {
            // A TCP address is built from an IP address and a port, so an address of another kind
            // ends the command.
            const auto* ip = dynamic_cast<const vanto::net::IIPAddress*>(m_address.get());
            if (!ip) {
                throw vanto::CError(text("CannotLocateServer",
                                         u"The internet music database server could not be "
                                         u"located."));
            }
            const vanto::net::CTCPAddress address(*ip, getConnectPort());
            m_connection = vanto::net::getConnectionManager()->createConnection(&address, 0, false);
            // The request was built before a connection existed; it must have its stream before
            // kSend writes the first byte.
            m_request->setOutStream(m_connection->getOutStream());
            progressed();
            m_phase = kSend;
            return;
        }
        case kSend: {
            // A write may take only part of the body. If 200 of 300 bytes are taken, m_bodySent is
            // 200 and the next call offers the last 100 from that offset.
            const std::int32_t left = static_cast<std::int32_t>(m_body.size()) - m_bodySent;
            if (left > 0) {
                const std::int32_t taken =
                    m_request->writeBody(m_body.data() + m_bodySent, left, false);
                if (taken > 0) {
                    m_bodySent += taken;
                    progressed();
                }
            }
            // finish() is tried only when the whole body is out, and again on later calls until it
            // returns true. The time-out check can follow a partial write, because progressed()
            // has just restarted the clock.
            if (m_bodySent < static_cast<std::int32_t>(m_body.size()) ||
                !m_request->finish(false)) {
                checkTimeout();
                return;
            }
            progressed();
            m_phase = kReceive;
            return;
        }
        case kReceive:
            receive();
            return;
        default:
            return;
    }
}

// Takes what has arrived and returns; later calls carry on with the same m_response and the bytes
// already in m_reply. The header must be complete and report success before any body byte is read.
void CFreeDBCommand::receive() {
    if (!m_response) {
        m_response = vanto::newObject<vanto::net::CHTTPResponse>(m_connection->getInStream());
    }
    if (!m_response->readHeader(false)) {
        checkTimeout();
        return;
    }
    if (!m_response->isSuccess()) {
        throw vanto::CError(
            text("HTTPErrorResponse",
                 u"The freedb server has answered with an HTTP error response "
                 u"(%MSG%).")
                .replaceAll(String("%MSG%"), String::fromInt(m_response->getStatusCode()) +
                                                 String(" ") + m_response->getReason()));
    }
    // One byte beyond the limit tells a reply of exactly the limit from a longer one.
    bool moved = false;
    for (;;) {
        if (m_replyUsed == static_cast<std::int32_t>(m_reply.size())) {
            // Growth is 1024 bytes until the limit is near. At 1048576 bytes used it is min(1024,
            // 1048577 - 1048576) = 1, and if that byte arrives the check after the read raises the
            // error.
            const std::int32_t room =
                std::min<std::int32_t>(kReplyGrowth, kReplyLimit + 1 - m_replyUsed);
            if (room <= 0) {
                throw vanto::CError(
                    text("ReplyTooLarge", u"The server's reply is larger than 1 MiB."));
            }
            m_reply.resize(m_reply.size() + static_cast<std::size_t>(room));
        }
        const std::int32_t room = static_cast<std::int32_t>(m_reply.size()) - m_replyUsed;
        const std::int32_t got = m_response->readBody(m_reply.data() + m_replyUsed, room, false);
        m_replyUsed += got;
        moved = moved || got > 0;
        if (m_replyUsed > kReplyLimit) {
            throw vanto::CError(text("ReplyTooLarge", u"The server's reply is larger than 1 MiB."));
        }
        // A short read means there is nothing more to take now. A full one may have left bytes
        // waiting, so the loop makes room and asks again.
        if (got < room) {
            break;
        }
    }
    // Counts as progress before the completeness check, so a slow reply that still moves is not
    // timed out.
    if (moved) {
        progressed();
    }
    if (!m_response->isBodyComplete()) {
        checkTimeout();
        return;
    }
    // The connection is no longer needed, as the reply lies in m_reply, which closeTransfer()
    // leaves alone. If parseReply() throws a vanto::CException, work() still ends the command.
    closeTransfer();
    parseReply();
    m_phase = kDone;
}

// Measures the time since the last progress, not since the start, so a long transfer may exceed
// the limit in total. With a limit of 5000 ms a pause of 4999 passes and one of 5000 throws.
void CFreeDBCommand::checkTimeout() {
    const std::int32_t limit = m_phase == kReceive ? vanto::net::SocketSettings::idleTimeoutMs()
                                                   : vanto::net::SocketSettings::connectTimeoutMs();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - m_lastProgress);
    if (waited.count() >= limit) {
        throw vanto::CError(
            text("Timeout", u"The internet music database server did not answer in time."));
    }
}

void CFreeDBCommand::cancel() {
    // A finished command keeps its result; cancelling it late must not replace that with an error.
    if (m_phase == kDone) {
        return;
    }
    closeTransfer();
    m_phase = kDone;
    setError(text("Cancelled", u"The operation has been aborted"));
}

// Can be called in any phase and more than once, since it clears each pointer it has dealt with.
// The response goes before the connection whose input stream it was given.
void CFreeDBCommand::closeTransfer() {
    if (m_nameRequest) {
        m_nameRequest->cancel();
        m_nameRequest = nullptr;
    }
    m_response = nullptr;
    if (m_connection) {
        m_connection->close();
        m_connection = nullptr;
    }
}

}  // namespace freedb
