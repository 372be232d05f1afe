#include "webbrowser/NavigationRequest.h"

#include <cstdio>

namespace webbrowser {

namespace {

bool staysPlain(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

std::string encoded(const vanto::String& text) {
    std::string result;
    char escape[4];
    for (const char byte : text.toStdString()) {
        const auto unit = static_cast<unsigned char>(byte);
        if (staysPlain(unit)) {
            result += byte;
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", unit);
            result += escape;
        }
    }
    return result;
}

}  // namespace

std::string formBody(const std::map<vanto::String, vanto::String>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) {
            body += '&';
        }
        body += encoded(name) + "=" + encoded(value);
    }
    return body;
}

THeaders requestHeaders(const vanto::String& userAgent, bool posts, const THeaders& extra) {
    THeaders headers;
    headers[vanto::String("User-Agent")] = userAgent;
    if (posts) {
        headers[vanto::String("Content-Type")] = vanto::String("application/x-www-form-urlencoded");
    }
    for (const auto& [name, value] : extra) {
        headers[name] = value;
    }
    return headers;
}

std::string headerBlock(const THeaders& headers) {
    std::string block;
    for (const auto& [name, value] : headers) {
        block += name.toStdString() + ": " + value.toStdString() + "\r\n";
    }
    return block;
}

}  // namespace webbrowser
