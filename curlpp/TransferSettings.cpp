/*
 * Holds one process-wide set of transfer settings behind a mutex and turns it into libcurl options
 * on an easy handle. applyTransferSafety works on a copy of the settings, so a change made
 * meanwhile affects later calls only. After a failure, transferErrorText builds the message from
 * the code and the handle, which must therefore still exist.
 */
#include "curlpp/TransferSettings.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "curlpp/CurlException.h"

namespace curlpp {

namespace {

constexpr long kReceiveBufferSize = 512 * 1024;

// A function-local static is created on first use, so other static initialisers may call in here
// too.
std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared object, so callers must hold settingsMutex while they use
// it.
TransferSettings& storedSettings() {
    static TransferSettings settings;
    return settings;
}

// curl_easy_setopt is variadic and does not convert its argument: numeric options must arrive as
// long, hence the 1L literals and the casts below.
template <class Value>
void setOption(CURL* handle, CURLoption option, Value value) {
    checkCurlCode(curl_easy_setopt(handle, option, value));
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// The host of the URL that the handle works on, or the empty text.
std::string hostOf(CURL* handle) {
    char* effective = nullptr;
    // The text belongs to the handle and must not be freed here.
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK ||
        effective == nullptr) {
        return {};
    }
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, effective, 0) != CURLUE_OK) {
        return {};
    }
    char* host = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        return {};
    }
    // libcurl allocated the host text. The owner frees it after the return value has been copied
    // from it.
    const std::unique_ptr<char, CurlTextDeleter> hold(host);
    return host;
}

}  // namespace

TransferSettings getTransferSettings() {
    const std::lock_guard lock(settingsMutex());
    return storedSettings();
}

void setTransferSettings(const TransferSettings& settings) {
    const std::lock_guard lock(settingsMutex());
    storedSettings() = settings;
}

void applyTransferSafety(CURL* handle) {
    const TransferSettings settings = getTransferSettings();
    setOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) {
        // libcurl copies the string, so the local settings may go out of scope afterwards.
        setOption(handle, CURLOPT_CAINFO, settings.caFile.c_str());
    }
    setOption(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    // Larger receive pieces than libcurl's 16 KiB: fewer calls per byte on fast links.
    setOption(handle, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    // The stall watch: fewer than 1 byte per second over the whole period ends the transfer.
    setOption(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2. Zero would switch the watch off,
    // so 0 ms becomes 1 second.
    setOption(handle, CURLOPT_LOW_SPEED_TIME,
              static_cast<long>(std::max(1, (settings.stallTimeoutMs + 999) / 1000)));
}

std::string transferErrorText(CURL* handle, std::int32_t curlCode) {
    std::string text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    // Other codes keep libcurl's plain text, and so do these two when no host can be found.
    if (curlCode == CURLE_OPERATION_TIMEDOUT || curlCode == CURLE_COULDNT_CONNECT) {
        const std::string host = hostOf(handle);
        if (!host.empty()) {
            text += " (host " + host + ")";
        }
    }
    return text;
}

}  // namespace curlpp
