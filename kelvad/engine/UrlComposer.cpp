#include "kelvad/engine/UrlComposer.h"

#include <cstring>

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool isPathCharacter(unsigned char c) {
    return isUnreserved(c) || c == '/' || c == ':';
}

template <class Keep>
void appendEscaped(std::string& out, std::string_view text, Keep keep) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

std::string_view viewOf(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

std::string ComposeUrl(const UrlParts& parts) {
    std::string url;
    url.reserve(parts.scheme.size() + parts.user.size() + parts.password.size() +
                parts.host.size() + parts.port.size() + parts.path.size() + 16);
    if (!parts.scheme.empty()) {
        appendEscaped(url, parts.scheme, isUnreserved);
        url += "://";
    }
    appendEscaped(url, parts.user, isUnreserved);
    if (!parts.password.empty()) {
        url += ':';
        appendEscaped(url, parts.password, isUnreserved);
    }
    if (!parts.user.empty()) {
        url += '@';
    }
    appendEscaped(url, parts.host, isUnreserved);
    if (!parts.port.empty()) {
        url += ':';
        appendEscaped(url, parts.port, isUnreserved);
    }
    if (parts.path.empty() || parts.path.front() != '/') {
        url += '/';
    }
    appendEscaped(url, parts.path, isPathCharacter);
    return url;
}

size_t ComposeUrl(const char* scheme, const char* user, const char* password, const char* host,
                  const char* port, const char* path, char* out, size_t outSize) {
    const std::string url = ComposeUrl(
        {viewOf(scheme), viewOf(user), viewOf(password), viewOf(host), viewOf(port), viewOf(path)});
    const size_t needed = url.size() + 1;
    if (out && outSize >= needed) {
        std::memcpy(out, url.c_str(), needed);
    } else if (out && outSize > 0) {
        out[0] = '\0';
    }
    return needed;
}
