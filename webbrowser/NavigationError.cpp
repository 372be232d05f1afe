#include "webbrowser/NavigationError.h"

namespace webbrowser {

namespace {

constexpr std::int32_t code(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

constexpr std::int32_t kInvalidUrl = code(0x800C0002);
constexpr std::int32_t kCannotConnect = code(0x800C0004);
constexpr std::int32_t kResourceNotFound = code(0x800C0005);
constexpr std::int32_t kDownloadFailure = code(0x800C0008);
constexpr std::int32_t kConnectionTimeout = code(0x800C000B);
constexpr std::int32_t kInvalidRequest = code(0x800C000C);
constexpr std::int32_t kUnknownProtocol = code(0x800C000D);
constexpr std::int32_t kInvalidCertificate = code(0x800C0019);
constexpr std::int32_t kSecurityProblem = code(0x800C000E);
constexpr std::int32_t kRedirectFailed = code(0x800C0014);

struct SEngineError {
    const char* domain;
    std::int32_t code;
    std::optional<std::int32_t> status;
};

// Error domains and codes of the engine and the I/O and resolver layers below it.
const SEngineError kEngineErrors[] = {
    {"WebKitNetworkError", 302, std::nullopt},  // cancelled
    {"WebKitPolicyError", 102, std::nullopt},   // interrupted by a policy change
    {"WebKitNetworkError", 301, kUnknownProtocol},
    {"WebKitNetworkError", 303, kResourceNotFound},
    {"WebKitPolicyError", 101, kInvalidUrl},
    {"WebKitPolicyError", 103, kInvalidRequest},
    {"g-io-error-quark", 39, kCannotConnect},  // connection refused
    {"g-io-error-quark", 42, kCannotConnect},  // host unreachable
    {"g-io-error-quark", 41, kCannotConnect},  // network unreachable
    {"g-io-error-quark", 24, kConnectionTimeout},
    {"g-resolver-error-quark", 0, kResourceNotFound},
    {"g-resolver-error-quark", 1, kResourceNotFound},
    {"g-tls-error-quark", 3, kInvalidCertificate},
    // The HTTP library's transport statuses.
    {"soup-http-error-quark", 1, std::nullopt},       // cancelled
    {"soup-http-error-quark", 2, kResourceNotFound},  // host name not resolved
    {"soup-http-error-quark", 4, kCannotConnect},
    {"soup-http-error-quark", 6, kSecurityProblem},  // TLS failed
    {"soup-http-error-quark", 7, kDownloadFailure},
    {"soup-http-error-quark", 10, kRedirectFailed},
};

}  // namespace

const std::map<std::int32_t, const char*>& inetErrorNames() {
    static const std::map<std::int32_t, const char*> names = {
        {kInvalidUrl, "INET_E_INVALID_URL"},
        {kCannotConnect, "INET_E_CANNOT_CONNECT"},
        {kResourceNotFound, "INET_E_RESOURCE_NOT_FOUND"},
        {code(0x800C0007), "INET_E_DATA_NOT_AVAILABLE"},
        {kDownloadFailure, "INET_E_DOWNLOAD_FAILURE"},
        {code(0x800C0009), "INET_E_AUTHENTICATION_REQUIRED"},
        {kConnectionTimeout, "INET_E_CONNECTION_TIMEOUT"},
        {kInvalidRequest, "INET_E_INVALID_REQUEST"},
        {kUnknownProtocol, "INET_E_UNKNOWN_PROTOCOL"},
        {kSecurityProblem, "INET_E_SECURITY_PROBLEM"},
        {kRedirectFailed, "INET_E_REDIRECT_FAILED"},
        {kInvalidCertificate, "INET_E_INVALID_CERTIFICATE"},
    };
    return names;
}

vanto::String navigationErrorMessage(std::int32_t status) {
    const auto found = inetErrorNames().find(status);
    if (found != inetErrorNames().end()) {
        return vanto::String(found->second);
    }
    return vanto::String("Status = ") + vanto::String::fromInt(status);
}

std::optional<std::int32_t> inetErrorOf(const vanto::String& domain, std::int32_t errorCode) {
    for (const SEngineError& error : kEngineErrors) {
        if (domain == error.domain && errorCode == error.code) {
            return error.status;
        }
    }
    return kDownloadFailure;
}

std::int32_t inetCertificateError() {
    return kInvalidCertificate;
}

}  // namespace webbrowser
