#pragma once
// The curl tool beside the suite's own client in the portal tests: a page's redirect target as
// a login browser follows it, and a page's text, both over the test CA.

#include <cstdio>
#include <string>

#include "curlpp/TransferSettings.h"

namespace portal_test {

// The suite's transfers trust the CA file while the object lives.
class CTrustedCa {
public:
    explicit CTrustedCa(const std::string& caFile) {
        curlpp::TransferSettings settings = curlpp::getTransferSettings();
        m_saved = settings.caFile;
        settings.caFile = caFile;
        curlpp::setTransferSettings(settings);
    }
    ~CTrustedCa() {
        curlpp::TransferSettings settings = curlpp::getTransferSettings();
        settings.caFile = m_saved;
        curlpp::setTransferSettings(settings);
    }
    CTrustedCa(const CTrustedCa&) = delete;
    CTrustedCa& operator=(const CTrustedCa&) = delete;

private:
    std::string m_saved;
};

inline std::string curlOutput(const std::string& arguments) {
    const std::string command = "curl -s " + arguments;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[1024];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    if (pipe != nullptr) {
        ::pclose(pipe);
    }
    return out;
}

// The address the page sends the browser to, not followed.
inline std::string redirectOf(const std::string& caFile, const std::string& url) {
    return curlOutput("-o /dev/null -w '%{redirect_url}' --cacert '" + caFile + "' '" + url + "'");
}

inline std::string pageText(const std::string& caFile, const std::string& url) {
    return curlOutput("--cacert '" + caFile + "' '" + url + "'");
}

// How often the server's "/counts" JSON says the path was asked for.
inline int requestCount(const std::string& caFile, const std::string& countsUrl,
                        const std::string& path) {
    const std::string text = pageText(caFile, countsUrl);
    const auto at = text.find("\"" + path + "\": ");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + path.size() + 4);
}

}  // namespace portal_test
