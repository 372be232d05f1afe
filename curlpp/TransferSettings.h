#pragma once

#include <cstdint>
#include <string>

typedef void CURL;

namespace curlpp {

// The settings every libcurl transfer of the suite obeys, process-wide:
// - connectTimeoutMs: a connection that is not made within it fails (default 30 s);
// - stallTimeoutMs: a transfer that moves no byte for this long ends with a time-out error
//   that names the host (default 60 s; libcurl measures it in whole seconds, at least 1);
// - caFile: the certificate authorities to trust for HTTPS; empty for the system's bundle.
// Reading and writing are safe from any thread; a transfer takes the values when it starts.
struct TransferSettings {
    std::int32_t connectTimeoutMs = 30000;
    std::int32_t stallTimeoutMs = 60000;
    std::string caFile;
};

TransferSettings getTransferSettings();
void setTransferSettings(const TransferSettings& settings);

// Sets on an easy handle what no transfer may go without: HTTP and HTTPS only, also for
// redirects; the server's certificate and host name verified (against caFile when set); the
// connect and stall time-outs; and a receive buffer of 512 KiB. Throws CURLException when libcurl
// refuses an option.
void applyTransferSafety(CURL* handle);

// The message of a failed transfer: libcurl's text for the code; for a time-out or a failed
// connection the host is named (never the rest of the URL, which may carry secrets).
std::string transferErrorText(CURL* handle, std::int32_t curlCode);

}  // namespace curlpp
