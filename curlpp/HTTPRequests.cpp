/*
 * Requests are built up first and sent later: each object stores its headers, a clone of its URI
 * and its body data, and applyTo replays them into an IHTTPClient. The overrides run the base
 * applyTo first, then set the URL, then hand over the body and method. Data added after applyTo
 * has run does not reach that client. Streams are passed on by pointer and are not read here.
 */
#include "curlpp/HTTPRequests.h"

#include "curlpp/CurlBase.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamFactory.h"

namespace curlpp::http {

// Pairs are appended, not replaced: adding a name twice hands the client both values, in the order
// added.
void CHTTPBaseRequest::addHeader(const vanto::String& name, const vanto::String& value) {
    m_headers.emplace_back(name, value);
}

void CHTTPBaseRequest::applyTo(IHTTPClient& client) {
    for (const auto& [name, value] : m_headers) {
        client.addHeader(name, value);
    }
}

// The clone lets the caller pass a temporary URI, which may be gone before applyTo runs.
CHTTPGetRequest::CHTTPGetRequest(const vanto::IURI& uri) : m_uri(uri.clone()) {}

void CHTTPGetRequest::applyTo(IHTTPClient& client) {
    CHTTPBaseRequest::applyTo(client);
    client.setURL(*m_uri);
    client.setMethod(IHTTPClient::methodGet);
}

CHTTPPostRequest::CHTTPPostRequest(const vanto::IURI& uri) : m_uri(uri.clone()) {}

void CHTTPPostRequest::addPostData(const vanto::String& name, const vanto::String& value) {
    m_postData.emplace_back(name, value);
}

void CHTTPPostRequest::applyTo(IHTTPClient& client) {
    CHTTPBaseRequest::applyTo(client);
    client.setURL(*m_uri);
    // Without pairs setMethod is not called, so the method already set on the client stays in
    // force.
    if (!m_postData.empty()) {
        client.setMethod(IHTTPClient::methodPost);
        for (const auto& [name, value] : m_postData) {
            client.addPostData(name, value);
        }
    }
}

CHTTPFormPostRequest::CHTTPFormPostRequest(const vanto::IURI& uri) : m_uri(uri.clone()) {}

void CHTTPFormPostRequest::addFormData(const vanto::String& name, const vanto::String& value) {
    m_formData.emplace_back(name, value);
}

void CHTTPFormPostRequest::addFile(const vanto::IURI& file, const vanto::String& name) {
    const vanto::P<vanto::IInStream> stream = vanto::getStreamManager()->createInStream(file, 0);
    // Only the file name is escaped; the part keeps the plain name. "a b&c" gives the file name
    // "a%20b%26c".
    const vanto::String fileName = name.isEmpty() ? file.getFileName() : CURLBase().escape(name);
    vanto::String extension = file.getExtension();
    // Drops the leading dot, so ".jpg" leads to "application/jpg". An empty extension has no
    // character to drop.
    if (!extension.isEmpty()) {
        extension = extension.substring(1, extension.getLength());
    }
    addFileStream(stream, name, fileName,
                  vanto::CMimeType(vanto::String(u"application/") + extension));
}

void CHTTPFormPostRequest::addFileStream(const vanto::P<vanto::IInStream>& stream,
                                         const vanto::String& name, const vanto::String& fileName,
                                         const vanto::CMimeType& mimeType) {
    m_files.push_back(FilePart{stream, name, fileName, mimeType});
}

void CHTTPFormPostRequest::applyTo(IHTTPClient& client) {
    CHTTPBaseRequest::applyTo(client);
    client.setURL(*m_uri);
    // One field or one file is enough for a multipart request; only when both lists are empty is
    // the method left alone.
    if (m_formData.empty() && m_files.empty()) {
        return;
    }
    client.setMethod(m_method);
    for (const auto& [name, value] : m_formData) {
        client.addFormData(name, value);
    }
    for (const FilePart& part : m_files) {
        client.addFormFile(part.stream, part.name, part.fileName, part.mimeType);
    }
}

CHTTPRawPostRequest::CHTTPRawPostRequest(const vanto::String& url,
                                         const vanto::P<vanto::IInStream>& body,
                                         const vanto::String& contentType)
    : m_uri(vanto::newObject<vanto::CURI>(url)), m_body(body), m_contentType(contentType) {}

void CHTTPRawPostRequest::applyTo(IHTTPClient& client) {
    CHTTPBaseRequest::applyTo(client);
    client.setURL(*m_uri);
    // Follows the headers from addHeader, so a Content-Type stored there reaches the client before
    // this one.
    client.addHeader("Content-Type", m_contentType);
    // The stream goes over at its current position. Nothing here rewinds it, so the caller must do
    // that after filling it.
    client.setUploadStream(m_body);
    client.setMethod(method());
}

vanto::P<IHTTPRequest> newHTTPGetRequest(const vanto::IURI& uri) {
    return vanto::newObject<CHTTPGetRequest>(uri);
}

vanto::P<CHTTPPostRequest> newHTTPPostRequest(const vanto::CURI& uri) {
    return vanto::newObject<CHTTPPostRequest>(uri);
}

}  // namespace curlpp::http
