/*
 * Turns the two proxy texts of the environment into a host, a port and a bypass list, and decides
 * whether a server host goes past that proxy. The parser works on plain text views, so it can run
 * without an environment; reading the variables is a separate step in front of it. The bypass test
 * walks the list the parser filled and stops at the first entry that matches. Nothing is kept
 * between calls, and input that yields no proxy gives settings with an empty host and an empty
 * list.
 */
#include "freedb/FreeDBProxy.h"

#include <string>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/UnicodeTable.h"

namespace freedb {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

vanto::String textOf(std::u16string_view text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

char16_t folded(char16_t c) {
    return static_cast<char16_t>(vanto::unicodeTable.toLower(c));
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return false;
        }
    }
    return true;
}

// The decimal digits of the whole text; 0 when it has none, another character or is too big.
std::int32_t portOf(std::u16string_view text) {
    std::int32_t port = 0;
    if (text.empty()) {
        return 0;
    }
    for (const char16_t c : text) {
        // The limit is tested before the next digit is added, so port reaches at most 65535 * 10 +
        // 9 = 655359 and cannot overflow. "70000" passes the loop and becomes 0 at the final
        // check.
        if (c < u'0' || c > u'9' || port > 65535) {
            return 0;
        }
        port = port * 10 + (c - u'0');
    }
    return port > 65535 ? 0 : port;
}

// The value of an environment variable; empty when it is not set.
std::u16string environmentValue(const char16_t* name) {
    const vanto::String reference = vanto::String(u"%") + vanto::String(name) + vanto::String(u"%");
    const vanto::String value =
        vanto::globalObject<vanto::IPathes>()->expandEnvironmentStrings(reference);
    // Text that comes back unchanged is taken as a variable that is not set.
    if (value.toStdU16String() == reference.toStdU16String()) {
        return {};
    }
    return value.toStdU16String();
}

}  // namespace

SFreeDBProxySettings parseFreeDBProxySettings(std::u16string_view httpProxy,
                                              std::u16string_view noProxy) {
    SFreeDBProxySettings settings;
    std::u16string_view address = trimmed(httpProxy);
    const std::size_t schemeEnd = address.find(u"://");
    if (schemeEnd != std::u16string_view::npos) {
        if (!equalsIgnoringCase(address.substr(0, schemeEnd), u"http")) {
            return settings;
        }
        address.remove_prefix(schemeEnd + 3);
    }
    // Without a slash, find() gives npos and the whole text stays. The path goes before the search
    // for "@", so an "@" inside it cannot be taken for the end of the user part.
    address = address.substr(0, address.find(u'/'));
    // The last "@" counts, so a password with its own "@" is dropped whole: "u:p@q@proxy:3128"
    // leaves "proxy:3128".
    const std::size_t at = address.rfind(u'@');
    if (at != std::u16string_view::npos) {
        address.remove_prefix(at + 1);
    }
    const std::size_t colon = address.find(u':');
    const std::u16string_view host = address.substr(0, colon);
    if (host.empty()) {
        return settings;
    }
    settings.host = textOf(host);
    settings.port = colon == std::u16string_view::npos ? 0 : portOf(address.substr(colon + 1));
    if (settings.port == 0) {
        settings.port = 80;
    }
    std::size_t begin = 0;
    // Equality lets an empty rest run once more; such blank entries are dropped below. "a,,b" runs
    // with begin at 0, 2 and 3 and keeps "a" and "b"; the last round sets begin to size + 1, which
    // ends the loop.
    while (begin <= noProxy.size()) {
        std::size_t end = noProxy.find_first_of(u",;", begin);
        if (end == std::u16string_view::npos) {
            end = noProxy.size();
        }
        const std::u16string_view entry = trimmed(noProxy.substr(begin, end - begin));
        if (!entry.empty()) {
            settings.bypass.push_back(textOf(entry));
        }
        begin = end + 1;
    }
    return settings;
}

SFreeDBProxySettings readSystemProxySettings() {
    return parseFreeDBProxySettings(environmentValue(u"http_proxy"), environmentValue(u"no_proxy"));
}

bool matchesFreeDBBypassPattern(std::u16string_view pattern, std::u16string_view text) {
    // Greedy wildcard match with one back-track point: the last "*" seen.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t starText = 0;
    while (t < text.size()) {
        // The star is tested before the literal comparison, so a "*" in the pattern stays a
        // wildcard even where the text has a "*" too.
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            starText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || folded(pattern[p]) == folded(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::u16string_view::npos) {
            // On a mismatch the last star takes one more character and the pattern restarts behind
            // it. For "*.org" on "a.b.org" starText moves from 0 to 3, where ".org" fits.
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over may stand for nothing, any other rest means no match.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

bool isFreeDBProxyBypassed(const std::vector<vanto::String>& bypass, const vanto::String& host) {
    const std::u16string name = host.toStdU16String();
    for (const vanto::String& entryText : bypass) {
        const std::u16string entry = entryText.toStdU16String();
        if (entry == u"<local>") {
            if (name.find(u'.') == std::u16string::npos) {
                return true;
            }
            continue;
        }
        if (matchesFreeDBBypassPattern(entry, name)) {
            return true;
        }
        if (entry.find_first_of(u"*?") == std::u16string::npos) {
            // front() needs a non-empty entry, which the parser ensures by dropping blank ones.
            const std::u16string domain = entry.front() == u'.' ? entry.substr(1) : entry;
            if (!domain.empty() && (equalsIgnoringCase(name, domain) ||
                                    matchesFreeDBBypassPattern(u"*." + domain, name))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace freedb
