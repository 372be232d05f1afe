#include "curlpp/CurlBase.h"

#include <curl/curl.h>

#include <string>

#include "curlpp/CurlException.h"
#include "curlpp/CurlInitializer.h"

namespace curlpp {

void CURLBase::HandleDeleter::operator()(CURL* handle) const {
    curl_easy_cleanup(handle);
}

CURLBase::CURLBase() {
    getCurlInitializer()->init();
    m_handle.reset(curl_easy_init());
    if (!m_handle) {
        throw CURLException("Failed to initilize Curl", CURLException::kTitle, 2);
    }
}

CURLBase::~CURLBase() = default;

void CURLBase::reset() {
    curl_easy_reset(m_handle.get());
}

vanto::String CURLBase::escape(const vanto::String& text) const {
    const std::string bytes = text.toStdString();
    char* escaped = curl_easy_escape(m_handle.get(), bytes.data(), static_cast<int>(bytes.size()));
    if (escaped == nullptr) {
        throw CURLException(CURLE_OUT_OF_MEMORY);
    }
    const vanto::String result = vanto::String::fromUTF8Bytes(escaped);
    curl_free(escaped);
    return result;
}

}  // namespace curlpp
