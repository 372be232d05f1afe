/*
 * Sends one form POST to a CD-database server and stores the answer for a derived command to
 * parse. Run sets the order: SendRequest hands its field to Execute, which keeps the status and
 * the text, and ParseReply then works on that text. Failures pass through the two SetError forms,
 * which store their values before calling OnError. A status other than 200 is no transfer failure,
 * so parsing still follows, on an empty text.
 */
#include "kelvad/rip/FreeDBCommand.h"

#include <utility>

#include "curlpp/CurlException.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "freedb/protocol/FreeDBProtocol.h"
#include "vanto/data/MemoryIOStream.h"

namespace {

std::u16string utf16(const vanto::String& text) {
    return text.isNull() ? std::u16string() : text.toStdU16String();
}

// Widens byte by byte, which is right for ASCII only; here it serves for the digits of an error
// code.
std::u16string utf16(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Aborts a running transfer once the host reports Cancel.
class CCancelListener : public vanto::CObject, public curlpp::http::IHTTPListener {
public:
    explicit CCancelListener(IFreeDBCommandHost& host) : m_host(host) {}
    bool onRedirect(const vanto::IURI&) override { return true; }
    void onLocation(const vanto::IURI&) override {}
    // Cancel takes effect only when the client calls this, so the delay depends on how often it
    // reports progress.
    bool onProgress(std::int32_t, std::int64_t, std::int64_t, std::int64_t) override {
        return !m_host.IsCancelled();
    }

private:
    IFreeDBCommandHost& m_host;
};

}  // namespace

CFreeDBCommand::CFreeDBCommand(IFreeDBCommandHost& host, std::u16string serverHost,
                               std::int32_t serverPort)
    : m_host(host), m_serverHost(std::move(serverHost)), m_serverPort(serverPort) {
    // A port given together with an empty host is dropped, and GetServerPort then returns the
    // default.
    if (m_serverHost.empty()) {
        m_serverPort = SFreeDBServer::kDefaultPort;
    }
}

void CFreeDBCommand::Run() {
    SendRequest();
    // The missing server needs its own test because it does not set m_transferFailed. Without it,
    // ParseReply could replace the "no-server" error with an invalid-reply one.
    if (m_transferFailed || m_serverHost.empty()) {
        return;
    }
    ParseReply();
}

std::string CFreeDBCommand::RequestUrl() const {
    const char* const scheme = m_serverPort == 443 ? "https" : "http";
    // The port is written out even when it is the usual one of the scheme, such as 443 for https.
    return std::string(scheme) + "://" + vanto::String(m_serverHost.c_str()).toStdString() + ":" +
           std::to_string(m_serverPort) + kFreeDBRequestPath;
}

std::string CFreeDBCommand::RequestBody(const std::string& fieldName,
                                        const std::string& fieldValue) const {
    const std::string hello = freedbHelloField(freedbMainClientName(m_host.LongName()),
                                               freedbMainClientVersion(m_host.VersionText()));
    std::string body = fieldName + "=" + fieldValue;
    for (const SFreeDBFormField& field : freedbRequestFields(fieldValue, hello)) {
        // The command already stands at the front of the body, so a "cmd" among the protocol's
        // fields is skipped to avoid sending it twice. The result has the form
        // "cmd=...&hello=...&proto=...".
        if (field.name != "cmd") {
            body += "&" + field.name + "=" + field.value;
        }
    }
    return body;
}

void CFreeDBCommand::Execute(const std::string& fieldName, const std::string& fieldValue) {
    // Cleared before anything can fail, so that a parse never sees the reply of an earlier
    // request.
    m_replyText.clear();
    if (m_serverHost.empty()) {
        SetError(m_host.Localized(u"CFreeDBCommand.NoServer", u"No CD-database server is set."),
                 kNoServer);
        return;
    }
    // The client escapes URL-form values, which would turn the command's "+" (its blanks)
    // into "%2B": the body goes out as it stands.
    const std::string body = RequestBody(fieldName, fieldValue);
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    stream->write(body.data(), static_cast<std::int32_t>(body.size()));
    // Writing leaves the position at the end of the data; the request has to read from the start.
    stream->seek(0);
    const auto request = vanto::newObject<curlpp::http::CHTTPRawPostRequest>(
        vanto::String::fromUTF8Bytes(RequestUrl()), stream, "application/x-www-form-urlencoded");
    const auto response = curlpp::http::newHTTPResponse();
    const vanto::P<curlpp::http::IHTTPClient> client = curlpp::http::newHTTPClient();
    // Nothing else here holds the listener once this statement ends, so it relies on the client to
    // keep it alive during execute.
    client->addStrongListener(vanto::newObject<CCancelListener>(m_host).get());
    try {
        m_httpStatus = client->execute(request.get(), response.get());
    } catch (const curlpp::CURLException& failure) {
        // The reply stays empty and the status keeps its former value.
        m_transferFailed = true;
        std::u16string text = m_host.Localized(u"CFreeDBCommand.TransferFailed",
                                               u"The CD database could not be reached: %ERROR%");
        const std::u16string placeholder = u"%ERROR%";
        // A localized text without the placeholder is used unchanged, and the transfer's own
        // message is then not shown.
        if (const std::size_t at = text.find(placeholder); at != std::u16string::npos) {
            text.replace(at, placeholder.size(), utf16(failure.getMessage()));
        }
        SetError(text, kTransferFailed);
        return;
    }
    if (m_httpStatus == 200) {
        m_replyText = utf16(response->getBodyText());
    }
}

// An error has either an id or a code: this form sets the code to 0 and the other one clears the
// id, so nothing of an earlier failure remains beside the new one.
void CFreeDBCommand::SetError(const std::u16string& text, const std::u16string& errorId) {
    m_errorText = text;
    m_errorId = errorId;
    m_errorCode = 0;
    OnError();
}

void CFreeDBCommand::SetError(const std::u16string& text, std::int32_t code) {
    m_errorText = text;
    m_errorCode = code;
    m_errorId.clear();
    OnError();
}

// This runs OnError at the start of a parse, even one that goes on to succeed. Success does not
// take the error back, so callers must judge by the command's result and not by an empty error
// text.
void CFreeDBCommand::PresetInvalidReply() {
    SetError(m_host.Localized(u"CFreeDBCommand.ServerInvalidReply",
                              u"The server returned an invalid reply."),
             kInvalidReply);
}

void CFreeDBCommand::SetServerError(std::int32_t code) {
    std::u16string text = m_host.Localized(u"CFreeDBCommand.ServerErrorReply",
                                           u"The server returned an error message (code %CODE%).");
    const std::u16string placeholder = u"%CODE%";
    if (const std::size_t at = text.find(placeholder); at != std::u16string::npos) {
        // Code 500 turns the default text into "The server returned an error message (code 500)."
        text.replace(at, placeholder.size(), utf16(std::to_string(code)));
    }
    SetError(text, code);
}
