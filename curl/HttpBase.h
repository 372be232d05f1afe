#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"

typedef void CURL;

namespace curl {

// One libcurl easy handle that performs one GET: request headers in, response code, headers
// and body (through onData) out. Redirects are followed; http and https only; certificate and
// host name verified and the connect and stall time-outs applied as the transfer settings of
// the HTTP client say. An HTTP error status is no failure: perform returns and the response
// code tells it. Raises CCurlError (libcurl's text, "in line N of" the unit) for libcurl
// failures; an error raised by onData ends the transfer and is raised by perform. The
// object belongs to the thread that runs perform.
class CHttpBase : public vanto::CObject {
public:
    CHttpBase();
    ~CHttpBase() override;

    void setURL(const vanto::String& url);
    // A header for the request; with escape set, name and value are sent %-escaped.
    void addRequestHeader(const vanto::String& name, const vanto::String& value, bool escape);
    // When set, the transfer ends (as cancelled by a callback) soon after the signal is.
    void setCancelSignal(const vanto::P<vanto::ISignal>& cancel) { m_cancel = cancel; }
    // The value of the first header of the final response with that name (any case); the null
    // text when there is none.
    vanto::String getResponseHeader(const vanto::String& name) const;
    std::int32_t getResponseCode() const { return m_responseCode; }

    virtual void perform();
    virtual bool onData(const void* data, std::int32_t length) = 0;

protected:
    CURL* getHandle() const { return m_handle.get(); }
    // Raises CCurlError for a result other than 0.
    void checkResult(std::int32_t line, const char* unit, std::int32_t code) const;

private:
    struct HeaderEntry {
        vanto::String name;
        vanto::String value;
        bool escape = false;
    };
    struct HandleDeleter {
        void operator()(CURL* handle) const;
    };

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int onTransferInfo(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    std::unique_ptr<CURL, HandleDeleter> m_handle;
    std::array<char, 256> m_errorBuffer{};
    std::vector<HeaderEntry> m_requestHeaders;
    std::vector<HeaderEntry> m_responseHeaders;
    std::int32_t m_responseCode = 0;
    vanto::P<vanto::ISignal> m_cancel;
    std::chrono::steady_clock::time_point m_lastCancelTest{};
    std::exception_ptr m_callbackError;
};

}  // namespace curl
