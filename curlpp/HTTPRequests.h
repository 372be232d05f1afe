#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "curlpp/HTTPInterfaces.h"
#include "vanto/core/Object.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/Stream.h"

namespace vanto {
class CURI;
}

namespace curlpp::http {

using HeaderPairs = std::vector<std::pair<vanto::String, vanto::String>>;

// The extra header pairs every request carries, handed to the client first by applyTo.
// Requests hold what they send (a clone of the URI, the body streams) and are not locked.
class CHTTPBaseRequest : public vanto::CObject, public IHTTPRequest {
public:
    void addHeader(const vanto::String& name, const vanto::String& value) override;
    void applyTo(IHTTPClient& client) override;

private:
    HeaderPairs m_headers;
};

// GET of a URI.
class CHTTPGetRequest : public CHTTPBaseRequest {
public:
    explicit CHTTPGetRequest(const vanto::IURI& uri);
    vanto::P<vanto::IURI> getURI() const override { return m_uri; }
    void applyTo(IHTTPClient& client) override;

private:
    vanto::P<vanto::IURI> m_uri;
};

// A URL-form POST: name/value pairs sent as application/x-www-form-urlencoded, each name and
// value escaped by the client. Without pairs the request stays a GET.
class CHTTPPostRequest : public CHTTPBaseRequest {
public:
    explicit CHTTPPostRequest(const vanto::IURI& uri);
    vanto::P<vanto::IURI> getURI() const override { return m_uri; }
    void addPostData(const vanto::String& name, const vanto::String& value);
    void applyTo(IHTTPClient& client) override;

private:
    vanto::P<vanto::IURI> m_uri;
    HeaderPairs m_postData;
};

// A multipart/form-data POST of plain fields and file parts read from streams. Without any
// field or part the request stays a GET.
class CHTTPFormPostRequest : public CHTTPBaseRequest {
public:
    explicit CHTTPFormPostRequest(const vanto::IURI& uri);
    vanto::P<vanto::IURI> getURI() const override { return m_uri; }
    void addFormData(const vanto::String& name, const vanto::String& value);
    // A part read from the stream that the stream manager opens for the file; its file name is
    // the escaped name, or the URI's file name when name is empty; its MIME type
    // "application/" + the extension. Errors of opening the file pass through.
    void addFile(const vanto::IURI& file, const vanto::String& name);
    void addFileStream(const vanto::P<vanto::IInStream>& stream, const vanto::String& name,
                       const vanto::String& fileName, const vanto::CMimeType& mimeType);
    void applyTo(IHTTPClient& client) override;

    struct FilePart {
        vanto::P<vanto::IInStream> stream;
        vanto::String name;
        vanto::String fileName;
        vanto::CMimeType mimeType;
    };
    const std::vector<FilePart>& getFileParts() const { return m_files; }

private:
    vanto::P<vanto::IURI> m_uri;
    std::int32_t m_method = IHTTPClient::methodPost;
    std::vector<FilePart> m_files;
    HeaderPairs m_formData;
};

// A POST whose body is read from a stream as it stands, with the given content type.
class CHTTPRawPostRequest : public CHTTPBaseRequest {
public:
    CHTTPRawPostRequest(const vanto::String& url, const vanto::P<vanto::IInStream>& body,
                        const vanto::String& contentType);
    vanto::P<vanto::IURI> getURI() const override { return m_uri; }
    void applyTo(IHTTPClient& client) override;

protected:
    virtual std::int32_t method() const { return IHTTPClient::methodPost; }

private:
    vanto::P<vanto::IURI> m_uri;
    vanto::P<vanto::IInStream> m_body;
    vanto::String m_contentType;
};

// As the raw POST, sent with PUT.
class CHTTPRawPutRequest : public CHTTPRawPostRequest {
public:
    using CHTTPRawPostRequest::CHTTPRawPostRequest;

protected:
    std::int32_t method() const override { return IHTTPClient::methodPut; }
};

vanto::P<IHTTPRequest> newHTTPGetRequest(const vanto::IURI& uri);
vanto::P<CHTTPPostRequest> newHTTPPostRequest(const vanto::CURI& uri);

}  // namespace curlpp::http
