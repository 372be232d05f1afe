#include "curl/HttpBase.h"

#include <curl/curl.h>

#include <chrono>
#include <string>

#include "curl/CurlError.h"
#include "curlpp/CurlException.h"
#include "curlpp/CurlInitializer.h"
#include "curlpp/TransferSettings.h"

namespace curl {

namespace {

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The text %-escaped by libcurl (UTF-8 bytes).
std::string escaped(CURL* handle, const vanto::String& text) {
    const std::string bytes = text.toStdString();
    char* const result = curl_easy_escape(handle, bytes.data(), static_cast<int>(bytes.size()));
    if (result == nullptr) {
        throw CCurlError("out of memory");
    }
    std::string copy = result;
    curl_free(result);
    return copy;
}

std::string codePageBytes(const vanto::String& text) {
    const vanto::String converted = text.toCodePage();
    return std::string(static_cast<const char*>(converted->getData()),
                       static_cast<std::size_t>(converted.getLength()));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void CHttpBase::HandleDeleter::operator()(CURL* handle) const {
    curl_easy_cleanup(handle);
}

CHttpBase::CHttpBase() {
    curlpp::getCurlInitializer()->init();
    m_handle.reset(curl_easy_init());
    if (!m_handle) {
        throw CCurlError("could not initialize CURL object");
    }
    CURL* const handle = m_handle.get();
    checkResult(__LINE__, "CHttpBase",
                curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorBuffer.data()));
    try {
        curlpp::applyTransferSafety(handle);
    } catch (const curlpp::CURLException& error) {
        checkResult(__LINE__, "CHttpBase", error.getCode());
    }
    checkResult(__LINE__, "CHttpBase", curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L));
    checkResult(__LINE__, "CHttpBase", curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));
    checkResult(__LINE__, "CHttpBase",
                curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CHttpBase::onTransferInfo));
    checkResult(__LINE__, "CHttpBase", curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this));
}

CHttpBase::~CHttpBase() = default;

void CHttpBase::setURL(const vanto::String& url) {
    checkResult(__LINE__, "CHttpBase",
                curl_easy_setopt(getHandle(), CURLOPT_URL, codePageBytes(url).c_str()));
}

void CHttpBase::addRequestHeader(const vanto::String& name, const vanto::String& value,
                                 bool escape) {
    m_requestHeaders.push_back(HeaderEntry{name, value, escape});
}

vanto::String CHttpBase::getResponseHeader(const vanto::String& name) const {
    const vanto::String wanted = name.toLowerCase();
    for (const HeaderEntry& entry : m_responseHeaders) {
        if (entry.name.toLowerCase() == wanted) {
            return entry.value;
        }
    }
    return vanto::String(vanto::null);
}

void CHttpBase::checkResult(std::int32_t line, const char* unit, std::int32_t code) const {
    if (code != CURLE_OK) {
        throw CCurlError(vanto::String::fromUTF8Bytes(curlpp::transferErrorText(getHandle(), code) +
                                                      " in line " + std::to_string(line) + " of " +
                                                      unit));
    }
}

void CHttpBase::perform() {
    CURL* const handle = getHandle();
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const HeaderEntry& entry : m_requestHeaders) {
        const std::string line =
            entry.escape ? escaped(handle, entry.name) + ": " + escaped(handle, entry.value)
                         : codePageBytes(entry.name + ": " + entry.value);
        curl_slist* const list = curl_slist_append(headers.get(), line.c_str());
        if (list == nullptr) {
            throw CCurlError("out of memory");
        }
        (void)headers.release();
        headers.reset(list);
    }
    if (headers) {
        checkResult(__LINE__, "CHttpBase",
                    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get()));
    }
    checkResult(__LINE__, "CHttpBase", curl_easy_setopt(handle, CURLOPT_WRITEDATA, this));
    checkResult(__LINE__, "CHttpBase",
                curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CHttpBase::onBody));
    checkResult(__LINE__, "CHttpBase", curl_easy_setopt(handle, CURLOPT_HEADERDATA, this));
    checkResult(__LINE__, "CHttpBase",
                curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CHttpBase::onHeader));
    m_callbackError = nullptr;
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    if (m_callbackError) {
        std::rethrow_exception(std::exchange(m_callbackError, nullptr));
    }
    checkResult(__LINE__, "CHttpBase", code);
    long responseCode = 0;
    checkResult(__LINE__, "CHttpBase",
                curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &responseCode));
    m_responseCode = static_cast<std::int32_t>(responseCode);
}

std::size_t CHttpBase::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* const base = static_cast<CHttpBase*>(self);
    const std::size_t length = size * count;
    try {
        return base->onData(data, static_cast<std::int32_t>(length)) ? length : 0;
    } catch (...) {
        base->m_callbackError = std::current_exception();
        return 0;
    }
}

// One raw header line: "name: value" with the blanks after the colon and the line end dropped.
// A status line starts the headers of a further response (after a redirect): those of the
// earlier one are dropped, so lookups see the final response.
std::size_t CHttpBase::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* const base = static_cast<CHttpBase*>(self);
    const std::size_t length = size * count;
    try {
        const std::string_view line(data, length);
        if (line.starts_with("HTTP/")) {
            base->m_responseHeaders.clear();
            return length;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            return length;
        }
        std::size_t begin = colon + 1;
        while (begin < line.size() && isBlank(line[begin])) {
            ++begin;
        }
        std::size_t end = line.size();
        for (int i = 0; i < 2 && end > begin && (line[end - 1] == '\r' || line[end - 1] == '\n');
             ++i) {
            --end;
        }
        base->m_responseHeaders.push_back(HeaderEntry{
            vanto::String(data, static_cast<std::int32_t>(colon)),
            vanto::String(data + begin, static_cast<std::int32_t>(end - begin)), false});
        return length;
    } catch (...) {
        base->m_callbackError = std::current_exception();
        return 0;
    }
}

// libcurl calls this very often; testing the signal costs a system call, so it is looked at
// every few milliseconds only.
int CHttpBase::onTransferInfo(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    auto* const base = static_cast<CHttpBase*>(self);
    if (!base->m_cancel) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - base->m_lastCancelTest < std::chrono::milliseconds(10)) {
        return 0;
    }
    base->m_lastCancelTest = now;
    return base->m_cancel->isSet() ? 1 : 0;
}

}  // namespace curl
