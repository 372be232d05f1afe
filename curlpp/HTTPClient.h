#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "curlpp/CurlBase.h"
#include "curlpp/HTTPHeader.h"
#include "curlpp/HTTPInterfaces.h"
#include "vanto/core/FrailArray.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/Stream.h"

struct curl_slist;
struct curl_mime;

namespace curlpp::http {

// The general HTTP client over one libcurl easy handle. execute runs one synchronous transfer
// on the calling thread: the request configures the client, the body goes into the response
// as it arrives, and the status code of the final response is returned (an HTTP error status
// is no failure). Redirects are followed; gzip and deflate are accepted; HTTP/1.1 is spoken
// (the header parser reads HTTP/1.x heads only); only http and https are allowed, also for
// redirects; the server's certificate and host name are always verified; the connect and
// stall time-outs of the transfer settings apply.
//
// Kept across transfers: listeners, proxy, upload stream, last request, response and header.
// Cleared after every transfer, also a failed one: header, post-data, form-data and file-part
// lists. URL-form names and values are %-escaped; file parts and upload bodies are read until
// their streams end, whatever their size.
//
// Raises CURLException for libcurl failures (code 42 when a listener aborts), for mixing
// post and form data (code 34) and for form parts libcurl refuses; CHTTPException when the
// response's complete fails; parse errors of the response head pass through. Not shared
// between threads: every callback and listener call happens inside execute.
class CHTTPClient : public CURLBase, public IHTTPClient {
public:
    CHTTPClient();
    ~CHTTPClient() override;

    void setUserAgent(const vanto::String& agent) override;
    void setMethod(std::int32_t method) override;
    void setProxy(const vanto::IURI& proxy) override;
    void addPostData(const vanto::String& name, const vanto::String& value) override;
    void addFormData(const vanto::String& name, const vanto::String& value) override;
    void addHeader(const vanto::String& name, const vanto::String& value) override;
    void addFormFile(const vanto::P<vanto::IInStream>& stream, const vanto::String& name,
                     const vanto::String& fileName, const vanto::CMimeType& mimeType) override;
    void setUploadStream(const vanto::P<vanto::IInStream>& stream) override;
    void setURL(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getEffectiveURL() override;
    std::int32_t execute(IHTTPRequest* request, IHTTPResponse* response) override;
    vanto::P<IHTTPResponse> executeNew(IHTTPRequest* request) override;
    void addListener(IHTTPListener* listener) override;
    void addStrongListener(IHTTPListener* listener) override;
    void removeListener(IHTTPListener* listener) override;
    void setBasicAuthentication(const vanto::String& user, const vanto::String& password) override;

    const vanto::P<CHTTPHeader>& getHeader() const { return m_header; }

private:
    using Pairs = std::vector<std::pair<vanto::String, vanto::String>>;
    struct FilePart {
        vanto::P<vanto::IInStream> stream;
        vanto::String name;
        vanto::String fileName;
        vanto::CMimeType mimeType;
    };
    struct SlistDeleter {
        void operator()(curl_slist* list) const;
    };
    struct MimeDeleter {
        void operator()(curl_mime* mime) const;
    };

    void applyDefaults();
    void buildTransferData();
    void cleanupTransfer();
    // Calls call(listener) for every listener in list order until it answers false.
    template <class Call>
    bool forEachListener(Call&& call);
    void notifyRedirect(const vanto::String& location);
    void notifyLocation(const vanto::IURI& location);

    static std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* stream);
    static int onTransferInfo(void* self, std::int64_t downloadTotal, std::int64_t downloadNow,
                              std::int64_t uploadTotal, std::int64_t uploadNow);
    bool reportProgress(std::int64_t downloadTotal, std::int64_t downloadNow,
                        std::int64_t uploadTotal, std::int64_t uploadNow);

    vanto::P<IHTTPRequest> m_request;
    vanto::P<IHTTPResponse> m_response;
    vanto::P<CHTTPHeader> m_header;
    vanto::P<vanto::IInStream> m_uploadStream;
    // The streams libcurl reads from during one transfer, held until it ends.
    std::vector<vanto::P<vanto::IInStream>> m_callbackStreams;
    vanto::P<vanto::TFrailArray<IHTTPListener>> m_listeners;
    std::unique_ptr<curl_slist, SlistDeleter> m_headerList;
    std::unique_ptr<curl_mime, MimeDeleter> m_form;
    Pairs m_headers;
    Pairs m_postData;
    Pairs m_formData;
    std::vector<FilePart> m_formFiles;
    vanto::P<vanto::IURI> m_proxy;
    std::int32_t m_method = methodGet;
    // An error raised inside a libcurl callback, thrown again once libcurl has returned.
    std::exception_ptr m_callbackError;
};

vanto::P<IHTTPClient> newHTTPClient();

}  // namespace curlpp::http
