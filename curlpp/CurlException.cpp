#include "curlpp/CurlException.h"

#include <curl/curl.h>

namespace curlpp {

CURLException::CURLException(const vanto::String& message, const vanto::String& title,
                             std::int32_t code)
    : vanto::CException(message, title), m_code(code) {}

CURLException::CURLException(std::int32_t curlCode)
    : CURLException(vanto::String::copyOf(curl_easy_strerror(static_cast<CURLcode>(curlCode))),
                    kTitle, curlCode) {}

vanto::P<vanto::CException> CURLException::clone() const {
    return vanto::newObject<CURLException>(getMessage(), getTitle(), m_code);
}

void checkCurlCode(std::int32_t curlCode) {
    if (curlCode != CURLE_OK) {
        throw CURLException(curlCode);
    }
}

}  // namespace curlpp

namespace curlpp::http {

CHTTPException::CHTTPException(const vanto::String& message, const vanto::String& title,
                               std::int32_t statusCode)
    : vanto::CException(message, title), m_statusCode(statusCode) {}

vanto::P<vanto::CException> CHTTPException::clone() const {
    return vanto::newObject<CHTTPException>(getMessage(), getTitle(), m_statusCode);
}

}  // namespace curlpp::http
