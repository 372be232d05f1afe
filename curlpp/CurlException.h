#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace curlpp {

// A failure of libcurl or of building a transfer for it: the message (libcurl's text for the
// code, or a fixed text), the title "curlpp.curl.exception" ("curlpp.curl.form.exception" for
// multipart form parts) and the numeric libcurl code. Messages never carry a URL, a header
// value or a body: they may be shown and logged.
class CURLException : public vanto::CException {
public:
    static constexpr const char* kTitle = "curlpp.curl.exception";
    static constexpr const char* kFormTitle = "curlpp.curl.form.exception";

    CURLException(const vanto::String& message, const vanto::String& title, std::int32_t code);
    // libcurl's text for a result code, title kTitle.
    explicit CURLException(std::int32_t curlCode);

    std::int32_t getCode() const { return m_code; }
    vanto::P<vanto::CException> clone() const override;

private:
    std::int32_t m_code;
};

// Throws CURLException for a libcurl result other than 0.
void checkCurlCode(std::int32_t curlCode);

}  // namespace curlpp

namespace curlpp::http {

// A transfer that reached the server but whose response could not be completed (a JSON or
// XML body that does not parse): the HTTP status code of the response is kept.
class CHTTPException : public vanto::CException {
public:
    CHTTPException(const vanto::String& message, const vanto::String& title,
                   std::int32_t statusCode);

    std::int32_t getStatusCode() const { return m_statusCode; }
    vanto::P<vanto::CException> clone() const override;

private:
    std::int32_t m_statusCode;
};

}  // namespace curlpp::http
