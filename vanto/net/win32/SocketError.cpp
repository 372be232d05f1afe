/*
 * Maps system error numbers and getaddrinfo results to Windows Sockets codes, and turns such a
 * code into the message of the exception that carries it. The two mapping functions keep no state;
 * a lookup failure that getaddrinfo blames on the system goes on through the socket mapping. Their
 * result fits the CSocketError constructor, which builds its message from the table of texts. For
 * example ETIMEDOUT becomes 10060, whose text says that the connection timed out.
 */
#include "vanto/net/win32/SocketError.h"

#include <netdb.h>

#include <cerrno>
#include <string>

#include "vanto/core/StringLocalizer.h"

namespace vanto::net::win32 {

namespace {

struct SocketErrorText {
    std::int32_t code;
    const char* keyWord;
    const char* text;
};

constexpr SocketErrorText kTexts[] = {
    {10052, "ConnectionFailure",
     "The connection was closed due to a network failure (code=%CODE%)."},
    {10053, "ConnectionAborted",
     "The connection was closed due to a timeout or protocol failure (code=%CODE%)."},
    {10054, "RemoteConnectionClose", "The connection was closed by the remote host (code=%CODE%)."},
    {10060, "ConnectionTimeOut", "The connection timed out (code=%CODE%)."},
    {10061, "ConnectionRefused", "Connection refused by the remote side (code=%CODE%)."},
    {10064, "RemoteHostDown", "The remote host is not available (code=%CODE%)."},
    {10065, "NoRouteToHost", "No route to remote host (code=%CODE%)."},
};

String socketErrorText(std::int32_t code) {
    const char* keyWord = "General";
    const char* text = "Network socket error (code=%CODE%).";
    // The search runs on to the end of the table, so the last match would win; keep one row per
    // code.
    for (const SocketErrorText& entry : kTexts) {
        if (entry.code == code) {
            keyWord = entry.keyWord;
            text = entry.text;
        }
    }
    const String localized =
        lookupText(String::fromUTF8Bytes(std::string("vanto.net.win32.CSocketError.") + keyWord),
                   String::fromUTF8Bytes(text));
    // The number goes in after the lookup, so one localized text can serve many codes: 10093 has
    // no row and gives "Network socket error (code=10093)."
    return localized.replaceAll("%CODE%", std::to_string(code).c_str());
}

}  // namespace

CSocketError::CSocketError(std::int32_t code) : CError(socketErrorText(code)), m_code(code) {}

std::int32_t socketErrorCodeOf(int error) {
    switch (error) {
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
            return 10024;
        // EWOULDBLOCK has the same value as EAGAIN on Linux, so a case of its own would be a
        // duplicate label.
        case EAGAIN:
            return 10035;
        case EINPROGRESS:
            return 10036;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EMSGSIZE:
            return 10040;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return 10048;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return 10053;
        // A write after the peer reset the connection.
        case EPIPE:
        case ECONNRESET:
            return 10054;
        case ENOBUFS:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return 10057;
        case ESHUTDOWN:
            return 10058;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        default:
            // The offset keeps the result clear of the 10000 range and lets the number be
            // recovered by subtraction: ENOENT (2) gives 0x20000002.
            return 0x20000000 + error;
    }
}

std::int32_t lookupErrorCodeOf(int result, int error) {
    switch (result) {
        case EAI_NONAME:
        case EAI_NODATA:
        case EAI_ADDRFAMILY:
            return 11001;
        case EAI_AGAIN:
            return 11002;
        case EAI_FAIL:
            return 11003;
        case EAI_MEMORY:
            return 10055;
        // EAI_SYSTEM means that the reason is in errno, so this is the one case that uses error.
        case EAI_SYSTEM:
            return socketErrorCodeOf(error);
        default:
            return 11003;
    }
}

}  // namespace vanto::net::win32
