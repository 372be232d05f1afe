/*
 * Collects a response body in a stream through writeBody and interprets it in complete, once the
 * whole body is there. The JSON and XML variants share the stream of CHTTPResponse and read it
 * back from the start, which needs a stream that can seek. Their parsed results stay null until
 * complete has run.
 */
#include "curlpp/HTTPResponses.h"

#include <exception>

#include "vanto/core/Cast.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StringOutStream.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/data/XmlDocument.h"

namespace curlpp::http {

namespace {

// Gives null for a stream that cannot seek. The pointer is borrowed from the response's body,
// which must outlive its use.
vanto::ISeekableInStream* seekableBody(const vanto::P<vanto::IOutStream>& body) {
    return vanto::interfaceCast<vanto::ISeekableInStream>(body.get());
}

}  // namespace

CHTTPResponse::CHTTPResponse(const vanto::P<vanto::IOutStream>& body)
    : m_body(body ? body
                  : vanto::P<vanto::IOutStream>(vanto::newObject<vanto::CMemoryIOStream>())) {}

vanto::String CHTTPResponse::getBodyText() {
    vanto::ISeekableInStream* const stream = seekableBody(m_body);
    if (stream == nullptr) {
        return vanto::String(vanto::null);
    }
    // The position is saved before the rewind and restored after the copy, so reading the text
    // does not disturb another reader of the stream.
    const std::int64_t position = stream->getPosition();
    stream->seek(0);
    const auto text = vanto::newObject<vanto::CStringOutStream>();
    stream->copyTo(*text, nullptr, 1024, nullptr);
    stream->seek(position);
    return text->getStringUTF8();
}

std::int32_t CHTTPResponse::writeBody(const void* data, std::int32_t count) {
    m_body->write(data, count);
    return count;
}

CJsonResponse::CJsonResponse() = default;

void CJsonResponse::complete() {
    if (vanto::ISeekableInStream* const stream = seekableBody(getBody())) {
        stream->seek(0);
    }
    try {
        vanto::CJsonParser parser;
        const vanto::P<vanto::IVariant> root = parser.parse(getBodyText());
        // Both casts are tried on the same root and the one that does not fit yields null:
        // {"k":"v"} sets the map and clears the array.
        m_map = vanto::interfaceCast<vanto::CVariantMap>(root.get());
        m_array = vanto::interfaceCast<vanto::CVariantArray>(root.get());
    } catch (const vanto::CException&) {
        // Rethrown as it is, so that its type and details survive; the next clause converts other
        // standard exceptions.
        throw;
    } catch (const std::exception& error) {
        throw vanto::CException(vanto::String::fromUTF8Bytes(error.what()), vanto::String(u""));
    }
}

CXmlResponse::CXmlResponse() = default;

void CXmlResponse::complete() {
    // A body that cannot seek cannot be read back, so the document stays null.
    vanto::ISeekableInStream* const stream = seekableBody(getBody());
    if (stream == nullptr) {
        return;
    }
    stream->seek(0);
    m_document = vanto::newXmlDocument();
    m_document->load(vanto::P<vanto::IInStream>(stream));
}

vanto::P<CHTTPResponse> newHTTPResponse() {
    return vanto::newObject<CHTTPResponse>();
}

}  // namespace curlpp::http
