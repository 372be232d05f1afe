#pragma once

#include <cstdint>

#include "curlpp/HTTPInterfaces.h"
#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"

namespace vanto {
class CVariantMap;
class CVariantArray;
class CXmlDocument;
}  // namespace vanto

namespace curlpp::http {

// Keeps the header of the final response. Not locked: one transfer fills it.
class CHTTPBaseResponse : public vanto::CObject, public IHTTPResponse {
public:
    void setHeader(IHTTPHeader* header) override { m_header = header; }
    vanto::P<IHTTPHeader> getHeader() const override { return m_header; }

private:
    vanto::P<IHTTPHeader> m_header;
};

// Writes the body into an output stream: the one given, or a new memory stream. getBodyText
// reads the whole body as UTF-8 when the stream can seek (the null text otherwise) and leaves
// the read position where it was.
class CHTTPResponse : public CHTTPBaseResponse {
public:
    explicit CHTTPResponse(const vanto::P<vanto::IOutStream>& body = nullptr);

    vanto::String getBodyText() override;
    std::int32_t writeBody(const void* data, std::int32_t count) override;
    void complete() override {}
    const vanto::P<vanto::IOutStream>& getBody() const { return m_body; }

private:
    vanto::P<vanto::IOutStream> m_body;
};

// A body parsed as JSON when complete: an object or an array (the other stays null). Parse
// errors pass through; other standard exceptions become vanto::CException.
class CJsonResponse : public CHTTPResponse {
public:
    CJsonResponse();
    void complete() override;
    const vanto::P<vanto::CVariantMap>& getMap() const { return m_map; }
    const vanto::P<vanto::CVariantArray>& getArray() const { return m_array; }

private:
    vanto::P<vanto::CVariantMap> m_map;
    vanto::P<vanto::CVariantArray> m_array;
};

// A body loaded as an XML document when complete; load errors pass through.
class CXmlResponse : public CHTTPResponse {
public:
    CXmlResponse();
    void complete() override;
    const vanto::P<vanto::CXmlDocument>& getDocument() const { return m_document; }

private:
    vanto::P<vanto::CXmlDocument> m_document;
};

vanto::P<CHTTPResponse> newHTTPResponse();

}  // namespace curlpp::http
