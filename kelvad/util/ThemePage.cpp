/*
 * Turns a configured server name into an https address, but only after the text passes a test of
 * its form, so that characters such as "/", "@", "?" or "#" cannot change what the finished
 * address means. A failed check yields a default-built URI, not an error. The page texts come from
 * one key table and stay in a function-local static after the first call, while the parameter map
 * is built anew for each caller.
 */
#include "kelvad/util/ThemePage.h"

#include "kelvad/support/AppServices.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/StringLocalizer.h"

namespace {

struct STextKey {
    const char* key;
    const char* english;
};

constexpr STextKey kTexts[] = {
    {"techtwskin.pleaseSelectTheme", "Please select your theme"},
    {"techtwskin.sort.caption", "Sort by"},
    {"techtwskin.sort.name", "Name"},
    {"techtwskin.sort.latest", "Latest"},
    {"techtwskin.sort.downloads", "Downloads"},
    {"techtwskin.alreadydownloaded", "Already installed"},
    {"techtwskin.download", "Download"},
};

bool isHostCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'-';
}

bool isPort(const std::u16string& text) {
    // At most five digits keep the sum below 100000, so the int cannot overflow. The range test
    // then refuses 0 and 65536 to 99999, while leading zeros pass: "00080" counts as 80.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = value * 10 + (c - u'0');
    }
    return value > 0 && value <= 65535;
}

}  // namespace

bool isValidServerName(const std::u16string& server) {
    std::u16string host = server;
    std::u16string port;
    if (!host.empty() && host.front() == u'[') {
        const std::size_t close = host.find(u']');
        // A closing bracket at index 3 or later leaves at least two characters inside, as in
        // "[::]"; "[:]" has it at index 2 and is refused.
        if (close == std::u16string::npos || close < 3) {
            return false;
        }
        for (std::size_t i = 1; i < close; ++i) {
            const char16_t c = host[i];
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') ||
                  (c >= u'A' && c <= u'F') || c == u':')) {
                return false;
            }
        }
        const std::u16string rest = host.substr(close + 1);
        // "[::1]:8080" leaves ":8080" here and passes; "[::1]x" and "[::1]:" do not.
        return rest.empty() || (rest.front() == u':' && isPort(rest.substr(1)));
    }
    // The first colon splits the text, so an unbracketed "::1" leaves ":1" as its port and fails
    // in isPort.
    if (const std::size_t colon = host.find(u':'); colon != std::u16string::npos) {
        port = host.substr(colon + 1);
        host.resize(colon);
        if (!isPort(port)) {
            return false;
        }
    }
    // Also catches ":80", whose host is empty once the port is cut off.
    if (host.empty() || host.front() == u'.' || host.front() == u'-') {
        return false;
    }
    for (const char16_t c : host) {
        if (!isHostCharacter(c)) {
            return false;
        }
    }
    return true;
}

vanto::P<vanto::CURI> themesPageUri() {
    IUtilHost* host = getUtilHost();
    IAppServices* app = getAppServices();
    // The null tests come first because the feature question goes through host.
    if (host == nullptr || app == nullptr || !host->IsFeatureEnabled(kFeatureThemeDownloadPage)) {
        return vanto::newObject<vanto::CURI>();
    }
    const std::u16string server =
        app->GetProfileString(kThemeServerSection, kThemeServerSetting, u"");
    if (!isValidServerName(server)) {
        return vanto::newObject<vanto::CURI>();
    }
    const std::u16string address = u"https://" + server + u"/themes/";
    return vanto::newObject<vanto::CURI>(vanto::String::copyOf(address.c_str()));
}

std::map<vanto::String, vanto::String> themePageTexts() {
    static std::map<vanto::String, vanto::String> texts;
    // An empty map marks the first call. Nothing locks the static, which is why the calls must
    // stay on one thread; callers get a copy they may change.
    if (texts.empty()) {
        for (const STextKey& text : kTexts) {
            texts[vanto::String(text.key)] =
                vanto::lookupText(vanto::String(text.key), vanto::String(text.english));
        }
    }
    return texts;
}

vanto::P<vanto::CVariantMap> themePageParameters(const vanto::String& name,
                                                 const vanto::String& version,
                                                 const vanto::String& productCode,
                                                 const vanto::String& edition,
                                                 const vanto::String& language) {
    const vanto::P<vanto::CVariantMap> parameters = vanto::newObject<vanto::CVariantMap>();
    parameters->setString(vanto::String("name"), name);
    parameters->setString(vanto::String("version"), version);
    parameters->setString(vanto::String("productcode"), productCode);
    parameters->setString(vanto::String("edition"), edition);
    parameters->setString(vanto::String("language"), language);
    return parameters;
}
