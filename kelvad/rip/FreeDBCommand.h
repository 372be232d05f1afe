#pragma once
// One request to the CD-database server: the POST of a "cmd" field with the client's "hello"
// and "proto" fields, the reply kept as text, and the failure as a text with a textual id or
// the server's status code.

#include <cstdint>
#include <string>

#include "kelvad/rip/FreeDBLookupHost.h"

// The base of the query and read commands. Run sends the request and reads the reply; a
// transfer failure (no connection, a time-out, Cancel) is kept as the error text with the id
// "transfer-failed". Made, run and destroyed on one thread at a time; the host outlives it.
class CFreeDBCommand {
public:
    // Error ids.
    static constexpr const char16_t* kInvalidReply = u"invalid-reply";
    static constexpr const char16_t* kTransferFailed = u"transfer-failed";
    static constexpr const char16_t* kNoServer = u"no-server";

    // An empty host means no server is set: nothing is sent and the command fails with the id
    // "no-server". Port 443 speaks https, every other port http.
    CFreeDBCommand(IFreeDBCommandHost& host, std::u16string serverHost, std::int32_t serverPort);
    virtual ~CFreeDBCommand() = default;
    CFreeDBCommand(const CFreeDBCommand&) = delete;
    CFreeDBCommand& operator=(const CFreeDBCommand&) = delete;

    // SendRequest, then ParseReply unless the request did not reach the server.
    void Run();

    // "%s://%s:%d/~cddb/cddb.cgi".
    std::string RequestUrl() const;
    // The form body: the field first, then "hello" and "proto"; values stand as they are.
    std::string RequestBody(const std::string& fieldName, const std::string& fieldValue) const;

    const std::u16string& GetServerHost() const { return m_serverHost; }
    std::int32_t GetServerPort() const { return m_serverPort; }
    const std::u16string& GetReplyText() const { return m_replyText; }
    std::int32_t GetHttpStatus() const { return m_httpStatus; }
    const std::u16string& GetErrorText() const { return m_errorText; }
    const std::u16string& GetErrorId() const { return m_errorId; }
    std::int32_t GetErrorCode() const { return m_errorCode; }
    bool TransferFailed() const { return m_transferFailed; }

protected:
    virtual void SendRequest() = 0;
    virtual void ParseReply() = 0;
    virtual void OnError() {}

    // One POST; status 200 keeps the body as the reply text, any other status leaves it empty.
    void Execute(const std::string& fieldName, const std::string& fieldValue);
    void SetError(const std::u16string& text, const std::u16string& errorId);
    void SetError(const std::u16string& text, std::int32_t code);
    // The invalid-reply failure every parse starts from.
    void PresetInvalidReply();
    // The server-error failure with the code.
    void SetServerError(std::int32_t code);

    IFreeDBCommandHost& Host() const { return m_host; }

private:
    IFreeDBCommandHost& m_host;
    std::u16string m_serverHost;
    std::int32_t m_serverPort;
    std::u16string m_replyText;
    std::int32_t m_httpStatus = 0;
    std::u16string m_errorText;
    std::u16string m_errorId;
    std::int32_t m_errorCode = 0;
    bool m_transferFailed = false;
};
