#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "vanto/core/URI.h"
#include "vanto/data/JsonValueStore.h"
#include "vanto/data/VariantContainers.h"
#include "webbrowser/BrowserFeatureSettings.h"
#include "webbrowser/HostOptions.h"
#include "webbrowser/NavigationError.h"
#include "webbrowser/NavigationRequest.h"

using vanto::P;
using vanto::String;

namespace {

// The text as Python's urllib.parse.quote(s, safe="-._~") writes it, read from Python itself.
std::string pythonQuote(const std::string& text) {
    std::string hex;
    char digits[3];
    for (const char byte : text) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
        hex += digits;
    }
    const std::string command =
        "python3 -c 'import sys, urllib.parse; "
        "sys.stdout.write(urllib.parse.quote(bytes.fromhex(\"" +
        hex + "\"), safe=\"-._~\"))'";
    std::string result;
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "<no python>";
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result += buffer;
    }
    pclose(pipe);
    return result;
}

String utf8(const char* text) {
    return String::fromUTF8(text);
}

TEST(NavigationRequest, FormBodiesEncodeAsPythonsQuote) {
    const char* const texts[] = {"x y",         "é",    "a&b=c",         "-._~", "100%",
                                 "Grüße, 日本", "+/?#", "line\r\nbreak", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string body = webbrowser::formBody({{String("k"), utf8(text)}});
        EXPECT_EQ(body, "k=" + pythonQuote(text));
    }
    // Map order, joined by "&".
    EXPECT_EQ(webbrowser::formBody({{String("b"), utf8("x y")}, {String("a"), utf8("é")}}),
              "a=%C3%A9&b=x%20y");
    EXPECT_EQ(webbrowser::formBody({}), "");
}

TEST(NavigationRequest, HeadersTakeTheCallersInNameOrder) {
    struct Case {
        const char* what;
        bool posts;
        webbrowser::THeaders extra;
        std::string block;
    };
    const Case cases[] = {
        {"plain", false, {}, "User-Agent: Agent/1\r\n"},
        {"form post",
         true,
         {},
         "Content-Type: application/x-www-form-urlencoded\r\nUser-Agent: Agent/1\r\n"},
        {"caller headers",
         false,
         {{String("X-Shop"), String("skins")}, {String("Accept"), String("text/html")}},
         "Accept: text/html\r\nUser-Agent: Agent/1\r\nX-Shop: skins\r\n"},
        {"caller's agent and type win",
         true,
         {{String("User-Agent"), String("Mine")}, {String("Content-Type"), String("text/plain")}},
         "Content-Type: text/plain\r\nUser-Agent: Mine\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(webbrowser::headerBlock(
                      webbrowser::requestHeaders(String("Agent/1"), c.posts, c.extra)),
                  c.block);
    }
}

// Registry stores kept in memory, by address; it can also give no store at all.
class CTestStores : public vanto::CObject, public vanto::IValueStoreFactory {
public:
    P<vanto::IValueStore> createValueStore(const P<vanto::IURI>& uri, std::int32_t mode) override {
        if (refuse) {
            return nullptr;
        }
        P<vanto::CVariantMap>& map = maps[uri->toString().toStdString()];
        if (!map) {
            map = vanto::newObject<vanto::CVariantMap>();
        }
        return vanto::newObject<vanto::CJsonValueStore>(map, mode);
    }
    P<vanto::IValueStore> store(const char* uri) {
        return createValueStore(P<vanto::IURI>(vanto::newObject<vanto::CURI>(String(uri)).get()),
                                vanto::kValueStoreReadWrite);
    }

    bool refuse = false;
    std::map<std::string, P<vanto::CVariantMap>> maps;
};

constexpr const char* kVersion = "registry:HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Internet Explorer";
constexpr const char* kFeatures =
    "registry:HKEY_CURRENT_USER/SOFTWARE/Microsoft/Internet Explorer/Main/FeatureControl";

TEST(BrowserFeatureSettings, TheVersionChoosesTheEmulationAndGpuRendering) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> versions;
        std::int32_t emulation;
        bool gpu;
    };
    const Case cases[] = {
        {"svcVersion 11",
         {{"Version", "9.11.9600"}, {"svcVersion", "11.0.9600.16428"}},
         11001,
         true},
        {"Version 10", {{"Version", "10.0.9200.16384"}}, 10001, true},
        {"Version 9 alone", {{"Version", "9.0.8112.16421"}}, 9999, true},
        {"Version 8", {{"Version", "8.0.7601.17514"}}, 8888, false},
        {"Version 7", {{"Version", "7.0"}}, 8888, false},
        {"an empty svcVersion", {{"Version", "9.0"}, {"svcVersion", ""}}, 9999, true},
        {"no key", {}, 8888, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const P<CTestStores> stores = vanto::newObject<CTestStores>();
        if (!c.versions.empty()) {
            const P<vanto::IValueStore> versions = stores->store(kVersion);
            for (const auto& [key, value] : c.versions) {
                versions->setString(String(key.c_str()), String(value.c_str()));
            }
        }
        webbrowser::win32::CBrowserFeatureSettings settings;
        settings.apply(*stores, String("tarnwellapp"));
        EXPECT_EQ(settings.getEmulation(), c.emulation);
        const P<vanto::IValueStore> features = stores->store(kFeatures);
        const auto value = [&features](const char* key) {
            const P<vanto::IValueStore> group =
                features->openGroup(String(key), vanto::kValueStoreRead);
            return group ? group->getInt(String("tarnwellapp"), -2) : -3;
        };
        EXPECT_EQ(value("FEATURE_BROWSER_EMULATION"), c.emulation);
        EXPECT_EQ(value("FEATURE_MAXCONNECTIONSPERSERVER"), 10);
        EXPECT_EQ(value("FEATURE_MAXCONNECTIONSPER1_0SERVER"), 10);
        EXPECT_EQ(value("FEATURE_CrossDomain_Fix_KB867801"), 1);
        EXPECT_EQ(value("FEATURE_Cross_Domain_Redirect_Mitigation"), 1);
        EXPECT_EQ(value("FEATURE_SCRIPTURL_MITIGATION"), 1);
        EXPECT_EQ(value("FEATURE_GPU_RENDERING"), c.gpu ? 1 : -3);
    }
}

TEST(BrowserFeatureSettings, WithoutAVersionStoreTheEmulationIsAskedAgain) {
    const P<CTestStores> stores = vanto::newObject<CTestStores>();
    stores->refuse = true;
    webbrowser::win32::CBrowserFeatureSettings settings;
    settings.apply(*stores, String("tarnwellapp"));
    EXPECT_EQ(settings.getEmulation(), -1);
    stores->refuse = false;
    stores->store(kVersion)->setString(String("Version"), String("11.0"));
    settings.apply(*stores, String(""));
    EXPECT_EQ(settings.getEmulation(), 11001);
    // Without an executable name nothing was written.
    EXPECT_EQ(stores->maps.count(kFeatures), 0u);
}

TEST(HostOptions, OptionBitsBecomeHostFlagsAndDownloadControl) {
    struct Case {
        std::uint32_t options;
        std::uint32_t flags;
        std::uint32_t download;
    };
    const Case cases[] = {
        {0x000, 0x00040000, 0x70},   {0x001, 0x00040008, 0x70},   {0x002, 0x00040080, 0x70},
        {0x004, 0x00040004, 0x70},   {0x010, 0x40040000, 0x70},   {0x080, 0x00040001, 0x70},
        {0x100, 0x00040000, 0x4070}, {0x200, 0x00040000, 0x2070}, {0x300, 0x00040000, 0x6070},
        {0x3ff, 0x4004008d, 0x6070},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(webbrowser::hostFlags(c.options), c.flags);
        EXPECT_EQ(webbrowser::downloadControl(c.options), c.download);
    }
}

TEST(HostOptions, TextFieldsKeepTheirContextMenuInAnyCase) {
    constexpr std::uint32_t kNoMenu = 0x08;
    EXPECT_TRUE(webbrowser::showsContextMenu(kNoMenu, String("INPUT")));
    EXPECT_TRUE(webbrowser::showsContextMenu(kNoMenu, String("TextArea")));
    EXPECT_FALSE(webbrowser::showsContextMenu(kNoMenu, String("DIV")));
    EXPECT_TRUE(webbrowser::showsContextMenu(0, String("DIV")));
}

}  // namespace

namespace {

TEST(NavigationError, EngineErrorsMapToResultCodesWithTheirNames) {
    struct Case {
        const char* domain;
        std::int32_t code;
        std::optional<std::uint32_t> status;
        const char* message;
    };
    const Case cases[] = {
        {"soup-http-error-quark", 4, 0x800C0004, "INET_E_CANNOT_CONNECT"},
        {"soup-http-error-quark", 2, 0x800C0005, "INET_E_RESOURCE_NOT_FOUND"},
        {"g-io-error-quark", 39, 0x800C0004, "INET_E_CANNOT_CONNECT"},
        {"g-io-error-quark", 24, 0x800C000B, "INET_E_CONNECTION_TIMEOUT"},
        {"WebKitNetworkError", 301, 0x800C000D, "INET_E_UNKNOWN_PROTOCOL"},
        {"WebKitPolicyError", 101, 0x800C0002, "INET_E_INVALID_URL"},
        {"soup-http-error-quark", 10, 0x800C0014, "INET_E_REDIRECT_FAILED"},
        {"some-other-quark", 5, 0x800C0008, "INET_E_DOWNLOAD_FAILURE"},
        {"WebKitNetworkError", 302, std::nullopt, ""},
        {"soup-http-error-quark", 1, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.domain) + " " + std::to_string(c.code));
        const std::optional<std::int32_t> status =
            webbrowser::inetErrorOf(String(c.domain), c.code);
        ASSERT_EQ(status.has_value(), c.status.has_value());
        if (status) {
            EXPECT_EQ(static_cast<std::uint32_t>(*status), *c.status);
            EXPECT_EQ(webbrowser::navigationErrorMessage(*status).toStdString(), c.message);
        }
    }
    EXPECT_EQ(webbrowser::inetErrorNames().size(), 12u);
    EXPECT_EQ(webbrowser::navigationErrorMessage(404).toStdString(), "Status = 404");
    EXPECT_EQ(webbrowser::navigationErrorMessage(-1).toStdString(), "Status = -1");
}

}  // namespace
