#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vanto/core/String.h"

namespace freedb {

// The proxy a command connects through; an empty host means a direct connection.
struct SFreeDBProxySettings {
    vanto::String host;
    std::int32_t port = 0;
    std::vector<vanto::String> bypass;
};

// The proxy of the environment's values of http_proxy and no_proxy (each may be empty).
// http_proxy is "[http://][user:password@]host[:port][/...]": the scheme, the user part and
// any path are dropped (the client sends no proxy login), a missing or unreadable port is 80,
// another scheme than http gives no proxy. no_proxy is a list separated by "," (or ";");
// each entry is a bypass pattern.
SFreeDBProxySettings parseFreeDBProxySettings(std::u16string_view httpProxy,
                                              std::u16string_view noProxy);

// The settings above from the process environment, read through the framework's path
// service.
SFreeDBProxySettings readSystemProxySettings();

// Whether the server host goes past the proxy: an entry "<local>" bypasses hosts without a
// "."; "*" bypasses every host; any other entry is a pattern ("*" any run of characters, also
// none, "?" one character, letters in any case) matched against the whole host, and an entry
// without wildcards also bypasses the hosts below it as a domain ("example.org" and
// ".example.org" both bypass "www.example.org"), as no_proxy means it.
bool isFreeDBProxyBypassed(const std::vector<vanto::String>& bypass, const vanto::String& host);

// The whole text matches the pattern: "*" any run of characters, "?" one, others in any case.
bool matchesFreeDBBypassPattern(std::u16string_view pattern, std::u16string_view text);

}  // namespace freedb
