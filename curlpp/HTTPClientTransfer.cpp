#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "curlpp/CurlException.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPInStream.h"
#include "curlpp/TransferSettings.h"
#include "vanto/core/URI.h"

namespace curlpp::http {

namespace {

template <class Value>
void setOption(CURL* handle, CURLoption option, Value value) {
    checkCurlCode(curl_easy_setopt(handle, option, value));
}

std::string codePageBytes(const vanto::String& text) {
    const vanto::String converted = text.toCodePage();
    return std::string(static_cast<const char*>(converted->getData()),
                       static_cast<std::size_t>(converted.getLength()));
}

void checkFormCode(CURLcode code) {
    if (code != CURLE_OK) {
        throw CURLException(vanto::String::copyOf(curl_easy_strerror(code)),
                            CURLException::kFormTitle, code);
    }
}

}  // namespace

std::int32_t CHTTPClient::execute(IHTTPRequest* request, IHTTPResponse* response) {
    reset();
    m_callbackError = nullptr;
    try {
        applyDefaults();
        m_request = request;
        request->applyTo(*this);
        buildTransferData();
        m_response = response;
        const CURLcode code = curl_easy_perform(getHandle());
        if (m_callbackError) {
            std::rethrow_exception(std::exchange(m_callbackError, nullptr));
        }
        if (code != CURLE_OK) {
            throw CURLException(vanto::String::fromUTF8Bytes(transferErrorText(getHandle(), code)),
                                CURLException::kTitle, code);
        }
    } catch (...) {
        cleanupTransfer();
        throw;
    }
    const std::int32_t status = m_header->getStatusCode();
    response->setHeader(m_header.get());
    try {
        response->complete();
    } catch (const vanto::CException& error) {
        cleanupTransfer();
        throw CHTTPException(error.getMessage() + "\n" + response->getBodyText(), error.getTitle(),
                             status);
    }
    cleanupTransfer();
    notifyLocation(*getEffectiveURL());
    return status;
}

void CHTTPClient::applyDefaults() {
    CURL* const handle = getHandle();
    m_header = newHTTPHeader();
    m_method = methodGet;
    applyTransferSafety(handle);
    if (m_proxy) {
        setOption(handle, CURLOPT_PROXY, codePageBytes(m_proxy->toString()).c_str());
    }
    // Our header parser reads HTTP/1.x heads only.
    setOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    setOption(handle, CURLOPT_HEADERDATA, this);
    setOption(handle, CURLOPT_HEADERFUNCTION, &CHTTPClient::onHeaderLine);
    setOption(handle, CURLOPT_WRITEDATA, this);
    setOption(handle, CURLOPT_WRITEFUNCTION, &CHTTPClient::onBody);
    setOption(handle, CURLOPT_READDATA, static_cast<void*>(nullptr));
    setOption(handle, CURLOPT_READFUNCTION, &CHTTPClient::onRead);
    setOption(handle, CURLOPT_FOLLOWLOCATION, 1L);
    setOption(handle, CURLOPT_NOPROGRESS, 0L);
    setOption(handle, CURLOPT_XFERINFOFUNCTION, &CHTTPClient::onTransferInfo);
    setOption(handle, CURLOPT_XFERINFODATA, this);
    setOption(handle, CURLOPT_ACCEPT_ENCODING, "gzip, deflate, identity");
}

void CHTTPClient::buildTransferData() {
    CURL* const handle = getHandle();
    if (!m_postData.empty() && !m_formData.empty()) {
        throw CURLException("It is not allowed to mix PostData and FormData", CURLException::kTitle,
                            34);
    }
    for (const auto& [name, value] : m_headers) {
        curl_slist* const list =
            curl_slist_append(m_headerList.get(), codePageBytes(name + ": " + value).c_str());
        if (list == nullptr) {
            throw CURLException(CURLE_OUT_OF_MEMORY);
        }
        m_headerList.release();
        m_headerList.reset(list);
    }
    if (m_headerList) {
        setOption(handle, CURLOPT_HTTPHEADER, m_headerList.get());
    }
    if (!m_postData.empty()) {
        // Names and values are escaped: an "&" or "=" inside a value stays part of it.
        std::string body;
        for (const auto& [name, value] : m_postData) {
            if (!body.empty()) {
                body += '&';
            }
            body += escape(name).toStdString() + "=" + escape(value).toStdString();
        }
        setOption(handle, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    if (!m_formData.empty() || !m_formFiles.empty()) {
        m_form.reset(curl_mime_init(handle));
        if (!m_form) {
            throw CURLException(CURLE_OUT_OF_MEMORY);
        }
        for (const auto& [name, value] : m_formData) {
            curl_mimepart* const part = curl_mime_addpart(m_form.get());
            checkFormCode(part ? CURLE_OK : CURLE_OUT_OF_MEMORY);
            checkFormCode(curl_mime_name(part, name.toStdString().c_str()));
            checkFormCode(curl_mime_data(part, value.toStdString().c_str(), CURL_ZERO_TERMINATED));
        }
        for (const FilePart& file : m_formFiles) {
            curl_mimepart* const part = curl_mime_addpart(m_form.get());
            checkFormCode(part ? CURLE_OK : CURLE_OUT_OF_MEMORY);
            checkFormCode(curl_mime_name(part, file.name.toStdString().c_str()));
            checkFormCode(curl_mime_filename(part, file.fileName.toStdString().c_str()));
            checkFormCode(curl_mime_type(part, file.mimeType.toString().toStdString().c_str()));
            m_callbackStreams.push_back(file.stream);
            // The full 64-bit size; a stream of unknown size is sent chunked.
            checkFormCode(curl_mime_data_cb(part, static_cast<curl_off_t>(file.stream->getSize()),
                                            &CHTTPClient::onRead, nullptr, nullptr,
                                            file.stream.get()));
        }
        setOption(handle, CURLOPT_MIMEPOST, m_form.get());
    }
    if (m_uploadStream) {
        const vanto::P<vanto::IInStream> body = newHTTPInStream(m_uploadStream);
        m_callbackStreams.push_back(body);
        setOption(handle, CURLOPT_READDATA, body.get());
        const std::int64_t size = m_uploadStream->getSize();
        if (m_method == methodPost && size >= 0) {
            setOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        }
    }
}

void CHTTPClient::cleanupTransfer() {
    curl_easy_setopt(getHandle(), CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(getHandle(), CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
    m_headerList.reset();
    m_form.reset();
    m_callbackStreams.clear();
    m_headers.clear();
    m_postData.clear();
    m_formData.clear();
    m_formFiles.clear();
}

std::size_t CHTTPClient::onHeaderLine(char* data, std::size_t size, std::size_t count, void* self) {
    auto* const client = static_cast<CHTTPClient*>(self);
    const std::size_t length = size * count;
    try {
        const vanto::String line =
            vanto::String(data, static_cast<std::int32_t>(length)).toNullTerminated();
        if (line.toStdString().starts_with("HTTP/")) {
            if (client->m_header->getStatusCode() == 302) {
                vanto::String location = client->m_header->getValue("Location");
                char* current = nullptr;
                if (curl_easy_getinfo(client->getHandle(), CURLINFO_EFFECTIVE_URL, &current) ==
                        CURLE_OK &&
                    current != nullptr) {
                    vanto::P<vanto::IURI> resolved;
                    const vanto::CURI base(vanto::String::fromUTF8Bytes(current));
                    const vanto::CURI relative(location);
                    location = vanto::newURIWithBase(resolved, base, relative)->toString();
                }
                client->notifyRedirect(location);
            }
            client->m_header = newHTTPHeader();
        }
        client->m_header->parseLine(line);
        return length;
    } catch (...) {
        client->m_callbackError = std::current_exception();
        return 0;
    }
}

std::size_t CHTTPClient::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* const client = static_cast<CHTTPClient*>(self);
    try {
        return static_cast<std::size_t>(
            client->m_response->writeBody(data, static_cast<std::int32_t>(size * count)));
    } catch (...) {
        client->m_callbackError = std::current_exception();
        return 0;
    }
}

// Reads until the buffer is full or the stream ends: a stream that has nothing at this moment
// is waited for, never taken for the end of the body.
std::size_t CHTTPClient::onRead(char* buffer, std::size_t size, std::size_t count, void* stream) {
    if (stream == nullptr) {
        return 0;
    }
    try {
        auto* const source = static_cast<vanto::IInStream*>(stream);
        const auto wanted = static_cast<std::int32_t>(std::min<std::size_t>(size * count, 1 << 30));
        std::int32_t total = 0;
        while (total < wanted) {
            const std::int32_t got = source->read(buffer + total, wanted - total);
            if (got <= 0) {
                break;
            }
            total += got;
        }
        return static_cast<std::size_t>(total);
    } catch (...) {
        return CURL_READFUNC_ABORT;
    }
}

int CHTTPClient::onTransferInfo(void* self, std::int64_t downloadTotal, std::int64_t downloadNow,
                                std::int64_t uploadTotal, std::int64_t uploadNow) {
    auto* const client = static_cast<CHTTPClient*>(self);
    try {
        return client->reportProgress(downloadTotal, downloadNow, uploadTotal, uploadNow) ? 0 : 1;
    } catch (...) {
        client->m_callbackError = std::current_exception();
        return 1;
    }
}

}  // namespace curlpp::http
