#include "curlpp/HTTPClient.h"

#include <curl/curl.h>

#include <string>

#include "curlpp/CurlException.h"
#include "curlpp/HTTPResponses.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/URI.h"

namespace curlpp::http {

namespace {

template <class Value>
void setOption(CURL* handle, CURLoption option, Value value) {
    checkCurlCode(curl_easy_setopt(handle, option, value));
}

// The text in the system code page, one byte per character.
std::string codePageBytes(const vanto::String& text) {
    const vanto::String converted = text.toCodePage();
    return std::string(static_cast<const char*>(converted->getData()),
                       static_cast<std::size_t>(converted.getLength()));
}

}  // namespace

void CHTTPClient::SlistDeleter::operator()(curl_slist* list) const {
    curl_slist_free_all(list);
}

void CHTTPClient::MimeDeleter::operator()(curl_mime* mime) const {
    curl_mime_free(mime);
}

CHTTPClient::CHTTPClient()
    : m_header(newHTTPHeader()),
      m_listeners(vanto::newObject<vanto::TFrailArray<IHTTPListener>>()) {}

CHTTPClient::~CHTTPClient() = default;

void CHTTPClient::setUserAgent(const vanto::String& agent) {
    setOption(getHandle(), CURLOPT_USERAGENT, codePageBytes(agent).c_str());
    addHeader("User-Agent", agent);
}

void CHTTPClient::setMethod(std::int32_t method) {
    CURL* const handle = getHandle();
    switch (method) {
        case methodPost:
            setOption(handle, CURLOPT_POST, 1L);
            break;
        case methodPut:
            setOption(handle, CURLOPT_UPLOAD, 1L);
            break;
        case methodDelete:
            setOption(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        default:
            method = methodGet;
            setOption(handle, CURLOPT_HTTPGET, 1L);
            break;
    }
    m_method = method;
}

void CHTTPClient::setProxy(const vanto::IURI& proxy) {
    m_proxy = proxy.isEmpty() ? nullptr : proxy.clone();
}

void CHTTPClient::addPostData(const vanto::String& name, const vanto::String& value) {
    m_postData.emplace_back(name, value);
}

void CHTTPClient::addFormData(const vanto::String& name, const vanto::String& value) {
    m_formData.emplace_back(name, value);
}

void CHTTPClient::addHeader(const vanto::String& name, const vanto::String& value) {
    m_headers.emplace_back(name, value);
}

void CHTTPClient::addFormFile(const vanto::P<vanto::IInStream>& stream, const vanto::String& name,
                              const vanto::String& fileName, const vanto::CMimeType& mimeType) {
    m_formFiles.push_back(FilePart{stream, name, fileName, mimeType});
}

void CHTTPClient::setUploadStream(const vanto::P<vanto::IInStream>& stream) {
    m_uploadStream = stream;
    const std::int64_t size = stream ? stream->getSize() : -1;
    if (size >= 0) {
        addHeader("Content-Length", vanto::String::fromInt64(size));
        setOption(getHandle(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    }
}

void CHTTPClient::setURL(const vanto::IURI& uri) {
    setOption(getHandle(), CURLOPT_URL, uri.toASCIIString().toStdString().c_str());
}

vanto::P<vanto::IURI> CHTTPClient::getEffectiveURL() {
    char* url = nullptr;
    checkCurlCode(curl_easy_getinfo(getHandle(), CURLINFO_EFFECTIVE_URL, &url));
    return vanto::newObject<vanto::CURI>(vanto::String::fromUTF8Bytes(url ? url : ""));
}

vanto::P<IHTTPResponse> CHTTPClient::executeNew(IHTTPRequest* request) {
    const vanto::P<IHTTPResponse> response = newHTTPResponse();
    static_cast<IHTTPClient*>(this)->execute(request, response.get());
    return response;
}

void CHTTPClient::addListener(IHTTPListener* listener) {
    m_listeners->add(listener, false);
}

void CHTTPClient::addStrongListener(IHTTPListener* listener) {
    m_listeners->add(listener, true);
}

void CHTTPClient::removeListener(IHTTPListener* listener) {
    m_listeners->remove(listener);
}

void CHTTPClient::setBasicAuthentication(const vanto::String& user, const vanto::String& password) {
    const std::string credentials = user.toStdString() + ":" + password.toStdString();
    addHeader(
        "Authorization",
        vanto::String(u"Basic ") +
            vanto::base64Encode(credentials.data(), static_cast<std::int32_t>(credentials.size())));
}

template <class Call>
bool CHTTPClient::forEachListener(Call&& call) {
    for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
        const vanto::PFrail<IHTTPListener> listener = m_listeners->get(i);
        if (listener && !call(*listener.get())) {
            return false;
        }
    }
    return true;
}

void CHTTPClient::notifyRedirect(const vanto::String& location) {
    const vanto::CURI target(location);
    forEachListener([&](IHTTPListener& listener) {
        const vanto::CURI copy(target);
        return listener.onRedirect(copy);
    });
    forEachListener([&](IHTTPListener& listener) {
        listener.onLocation(target);
        return true;
    });
}

vanto::P<IHTTPClient> newHTTPClient() {
    return vanto::newObject<CHTTPClient>();
}

}  // namespace curlpp::http

namespace curlpp::http {

void CHTTPClient::notifyLocation(const vanto::IURI& location) {
    forEachListener([&](IHTTPListener& listener) {
        listener.onLocation(location);
        return true;
    });
}

namespace {

// A speed from libcurl as a 64-bit count; -1 outside the range.
std::int64_t speedValue(curl_off_t speed) {
    return speed < 0 ? -1 : static_cast<std::int64_t>(speed);
}

}  // namespace

bool CHTTPClient::reportProgress(std::int64_t downloadTotal, std::int64_t downloadNow,
                                 std::int64_t uploadTotal, std::int64_t uploadNow) {
    std::int32_t direction = 0;
    std::int64_t total = downloadTotal;
    std::int64_t now = downloadNow;
    CURLINFO speedInfo = CURLINFO_SPEED_DOWNLOAD_T;
    if (downloadNow == 0) {
        if (uploadNow <= 0) {
            return true;
        }
        direction = 1;
        total = uploadTotal;
        now = uploadNow;
        speedInfo = CURLINFO_SPEED_UPLOAD_T;
    }
    curl_off_t speed = 0;
    checkCurlCode(curl_easy_getinfo(getHandle(), speedInfo, &speed));
    return forEachListener([&](IHTTPListener& listener) {
        return listener.onProgress(direction, total, now, speedValue(speed));
    });
}

}  // namespace curlpp::http
