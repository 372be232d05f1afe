#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {
class IInStream;
class CMimeType;
}  // namespace vanto

namespace curlpp::http {

class IHTTPClient;

// The parsed head of one HTTP response: status code, reason phrase and the header fields,
// found by name without regard to case.
class IHTTPHeader : public virtual vanto::IBase {
public:
    virtual std::int32_t getStatusCode() const = 0;
    virtual vanto::String getStatusText() const = 0;
    // The field's value; the empty text when the field is absent.
    virtual vanto::String getValue(const vanto::String& name) const = 0;
};

// What a transfer fills: the client hands it the received body bytes, then the header of the
// final response, then calls complete once.
class IHTTPResponse : public virtual vanto::IBase {
public:
    virtual void setHeader(IHTTPHeader* header) = 0;
    virtual vanto::P<IHTTPHeader> getHeader() const = 0;
    virtual vanto::String getBodyText() = 0;
    // Takes received bytes; gives the number taken (anything else fails the transfer).
    virtual std::int32_t writeBody(const void* data, std::int32_t count) = 0;
    virtual void complete() = 0;
};

// A request: it configures a client for one transfer through the client's public operations
// and is left unchanged by doing so, so it may be executed again.
class IHTTPRequest : public virtual vanto::IBase {
public:
    virtual vanto::P<vanto::IURI> getURI() const = 0;
    virtual void addHeader(const vanto::String& name, const vanto::String& value) = 0;
    virtual void applyTo(IHTTPClient& client) = 0;
};

// Told by a client, on the thread that runs execute, about redirects, the final address and
// progress.
class IHTTPListener : public virtual vanto::IBase {
public:
    // For each followed 302 response, with its target; the answer is not acted on.
    virtual bool onRedirect(const vanto::IURI& target) = 0;
    // After each followed 302 with its target, and after each transfer with the final URL.
    virtual void onLocation(const vanto::IURI& location) = 0;
    // direction 0 download, 1 upload; false aborts the transfer (libcurl code 42).
    virtual bool onProgress(std::int32_t direction, std::int64_t total, std::int64_t now,
                            std::int64_t bytesPerSecond) = 0;
};

// The general HTTP client: one synchronous transfer per execute on the calling thread.
class IHTTPClient : public virtual vanto::IBase {
public:
    enum Method : std::int32_t { methodGet = 0, methodPost = 1, methodPut = 2, methodDelete = 3 };

    virtual void setUserAgent(const vanto::String& agent) = 0;
    virtual void setMethod(std::int32_t method) = 0;
    virtual void setProxy(const vanto::IURI& proxy) = 0;
    virtual void addPostData(const vanto::String& name, const vanto::String& value) = 0;
    virtual void addFormData(const vanto::String& name, const vanto::String& value) = 0;
    virtual void addHeader(const vanto::String& name, const vanto::String& value) = 0;
    virtual void addFormFile(const vanto::P<vanto::IInStream>& stream, const vanto::String& name,
                             const vanto::String& fileName, const vanto::CMimeType& mimeType) = 0;
    virtual void setUploadStream(const vanto::P<vanto::IInStream>& stream) = 0;
    virtual void setURL(const vanto::IURI& uri) = 0;
    virtual vanto::P<vanto::IURI> getEffectiveURL() = 0;
    virtual std::int32_t execute(IHTTPRequest* request, IHTTPResponse* response) = 0;
    virtual vanto::P<IHTTPResponse> executeNew(IHTTPRequest* request) = 0;
    virtual void addListener(IHTTPListener* listener) = 0;
    virtual void addStrongListener(IHTTPListener* listener) = 0;
    virtual void removeListener(IHTTPListener* listener) = 0;
    virtual void setBasicAuthentication(const vanto::String& user,
                                        const vanto::String& password) = 0;
};

}  // namespace curlpp::http
