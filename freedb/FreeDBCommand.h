#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "freedb/FreeDBHandler.h"
#include "freedb/FreeDBProxy.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/net/Connection.h"
#include "vanto/net/HTTPRequest.h"
#include "vanto/net/HTTPResponse.h"
#include "vanto/net/NameResolver.h"

namespace freedb {

// One CD-database request over HTTP/1.1 that never blocks: each work() call runs one phase
// (resolve the connect host, wait for its address, connect, send, receive) and returns; the
// host calls it again, letting its thread's messages run between calls (the name lookup
// answers by message). The connection goes to the server, or to the proxy with the absolute
// URL as the request target. Every failure ends the command in phase kDone with result -1 and
// its text; so does a reply above kReplyLimit and a server that moves no byte for the
// network's time-outs (SocketSettings: the connect time-out until the request is out, the
// idle time-out while receiving). Not locked: one thread.
class CFreeDBCommand : public vanto::CObject {
public:
    enum Phase : std::int32_t {
        kResolve = 0,
        kWaitAddress = 1,
        kConnect = 2,
        kSend = 3,
        kReceive = 4,
        kDone = 5,
    };

    // A reply body may hold at most 1 MiB; more is an error, not a bigger buffer.
    static constexpr std::int32_t kReplyLimit = 1024 * 1024;
    static constexpr std::int32_t kReplyGrowth = 1024;
    static constexpr std::int32_t kDefaultPort = 80;

    // Host and port from the server URI (a missing port is 80), else the setting's host and
    // port; the proxy from the environment unless given.
    CFreeDBCommand(const vanto::String& clientName, const vanto::String& clientVersion,
                   IFreeDBHandler* handler, const vanto::IURI* server);
    CFreeDBCommand(const vanto::String& clientName, const vanto::String& clientVersion,
                   IFreeDBHandler* handler, const vanto::IURI* server,
                   const SFreeDBProxySettings& proxy);
    ~CFreeDBCommand() override;

    void work();
    bool isDone() const { return m_phase == kDone; }
    std::int32_t getPhase() const { return m_phase; }
    // -1 failed, 0 not run, else the command's result.
    std::int32_t getResult() const { return m_result; }

    virtual void cancel();
    // Reads the received reply into the command's result.
    virtual void parseReply() = 0;
    virtual void setError(const vanto::String& text) = 0;

    // Where the request goes.
    const vanto::String& getServerHost() const { return m_serverHost; }
    std::int32_t getServerPort() const { return m_serverPort; }
    const vanto::String& getConnectHost() const;
    std::int32_t getConnectPort() const;
    bool usesProxy() const { return !m_proxyHost.isEmpty(); }
    const vanto::String& getRequestTarget() const { return m_target; }
    const std::vector<char>& getBody() const { return m_body; }

    // The localized text of "freedb.CFreeDBCommand." + name.
    static vanto::String text(const char* name, const char16_t* english);

protected:
    // The request for the "cmd" value: body, target and headers. Called by the constructors
    // of the query and read commands.
    void buildRequest(const std::string& command);
    void setResult(std::int32_t result) { m_result = result; }
    // The reply bytes received and their UTF-8 text.
    const std::vector<char>& getReply() const { return m_reply; }
    std::u16string replyText() const;

private:
    void runPhase();
    void receive();
    void checkTimeout();
    void progressed() { m_lastProgress = std::chrono::steady_clock::now(); }
    void closeTransfer();

    std::int32_t m_phase = kResolve;
    std::int32_t m_result = 0;
    vanto::String m_clientName;
    vanto::String m_clientVersion;
    IFreeDBHandler* m_handler;
    vanto::String m_serverHost;
    std::int32_t m_serverPort = kDefaultPort;
    vanto::String m_proxyHost;
    std::int32_t m_proxyPort = 0;
    std::vector<vanto::String> m_bypass;
    vanto::String m_target;
    vanto::P<vanto::net::CHTTPRequest> m_request;
    vanto::P<vanto::net::CHTTPResponse> m_response;
    std::vector<char> m_body;
    std::int32_t m_bodySent = 0;
    std::vector<char> m_reply;
    std::int32_t m_replyUsed = 0;
    vanto::P<vanto::net::INetNameResolution> m_nameRequest;
    vanto::P<vanto::net::INetAddress> m_address;
    vanto::P<vanto::net::IConnection> m_connection;
    std::chrono::steady_clock::time_point m_lastProgress = std::chrono::steady_clock::now();
};

}  // namespace freedb
