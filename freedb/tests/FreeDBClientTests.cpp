// The cover editor's CD-database client without a network: the disc's identity, the proxy of
// the environment and its bypass rules, and what a command puts on the wire.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "freedb/FreeDBDiscInfo.h"
#include "freedb/FreeDBInfoRetriever.h"
#include "freedb/FreeDBProxy.h"
#include "freedb/FreeDBQueryCommand.h"
#include "freedb/FreeDBReadCommand.h"
#include "freedb/FreeDBServerSettings.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/JsonValueStore.h"

using namespace freedb;
using vanto::String;

namespace {

std::string text(const String& value) {
    return value.toStdString();
}

// Two tracks starting at frames 0 and 18450, pregap 150, the last 45000 frames long.
vanto::P<CFreeDBDiscInfo> twoTrackDisc() {
    auto disc = vanto::newObject<CFreeDBDiscInfo>();
    disc->addTrack(0, 150, 18450);
    disc->addTrack(18450, 0, 45000);
    disc->computeIdentity();
    return disc;
}

TEST(FreeDBDiscInfoTest, IdentityOffsetsAndTotalOfTheCoverEditor) {
    const auto disc = twoTrackDisc();
    EXPECT_EQ(disc->getIdentity(), 0x10034e02);
    EXPECT_EQ(disc->getOffsets(), (std::vector<std::int32_t>{150, 18600}));
    EXPECT_EQ(disc->getTotalSeconds(), 846);

    CFreeDBDiscInfo copy;
    copy.assign(*disc);
    EXPECT_EQ(copy.getIdentity(), 0x10034e02);
    // A track added after the computation makes the identity unknown until the next one.
    copy.addTrack(63450, 0, 750);
    EXPECT_EQ(copy.getIdentity(), -1);
    EXPECT_FALSE(copy.isComputed());
    copy.computeIdentity();
    EXPECT_TRUE(copy.isComputed());
    EXPECT_NE(copy.getIdentity(), 0x10034e02);
}

TEST(FreeDBDiscInfoTest, ADiscWithoutTracksOrWithBadFramesIsAnErrorNotAnIdentity) {
    CFreeDBDiscInfo empty;
    try {
        empty.computeIdentity();
        FAIL() << "an empty disc got an identity";
    } catch (const vanto::CError& error) {
        EXPECT_EQ(text(error.getMessage()), "The disc has no tracks to look up.");
    }
    EXPECT_EQ(empty.getIdentity(), -1);

    CFreeDBDiscInfo negative;
    negative.addTrack(-5, 150, 100);
    EXPECT_THROW(negative.computeIdentity(), vanto::CError);
    EXPECT_FALSE(negative.isComputed());

    // Nothing can be looked up for a disc that has not been computed.
    CFreeDBDiscInfo uncomputed;
    uncomputed.addTrack(0, 150, 100);
    EXPECT_THROW(CFreeDBInfoRetriever(uncomputed, String("n"), String("v"), nullptr, {}, {}),
                 vanto::CInvalidArgError);
}

struct SProxyCase {
    const char16_t* httpProxy;
    const char16_t* noProxy;
    const char* host;
    std::int32_t port;
    std::size_t bypassCount;
};

TEST(FreeDBProxyTest, TheProxyOfTheEnvironment) {
    const SProxyCase cases[] = {
        {u"", u"", "", 0, 0},
        {u"http://proxy.example.org:8080/", u"", "proxy.example.org", 8080, 0},
        {u"proxy.example.org", u"", "proxy.example.org", 80, 0},
        {u"http://user:secret@cache:3128", u"", "cache", 3128, 0},
        {u"HTTP://cache:notaport", u"", "cache", 80, 0},
        {u"https://cache:443", u"", "", 0, 0},
        {u"socks5://cache:1080", u"", "", 0, 0},
        {u"http://cache:3128", u" localhost, .example.org ;*.lan,,", "cache", 3128, 3},
    };
    for (const SProxyCase& c : cases) {
        const SFreeDBProxySettings settings = parseFreeDBProxySettings(c.httpProxy, c.noProxy);
        SCOPED_TRACE(String(c.httpProxy).toStdString());
        EXPECT_EQ(text(settings.host), c.host);
        if (!settings.host.isEmpty()) {
            EXPECT_EQ(settings.port, c.port);
        }
        EXPECT_EQ(settings.bypass.size(), c.bypassCount);
    }

    ::setenv("http_proxy", "http://envproxy:8123", 1);
    ::setenv("no_proxy", "cddb.lan", 1);
    const SFreeDBProxySettings fromEnvironment = readSystemProxySettings();
    ::unsetenv("http_proxy");
    ::unsetenv("no_proxy");
    EXPECT_EQ(text(fromEnvironment.host), "envproxy");
    EXPECT_EQ(fromEnvironment.port, 8123);
    ASSERT_EQ(fromEnvironment.bypass.size(), 1u);
    EXPECT_EQ(text(fromEnvironment.bypass[0]), "cddb.lan");
    EXPECT_TRUE(readSystemProxySettings().host.isEmpty());
}

TEST(FreeDBProxyTest, BypassRules) {
    struct SCase {
        std::vector<const char16_t*> bypass;
        const char16_t* host;
        bool bypassed;
    };
    const SCase cases[] = {
        {{u"<local>"}, u"cddbserver", true},
        {{u"<local>"}, u"cddb.example.org", false},
        {{u"*.EXAMPLE.org"}, u"cddb.example.ORG", true},
        {{u"*.example.org"}, u"example.org", false},
        {{u"cddb?.example.org"}, u"cddb2.example.org", true},
        {{u"cddb?.example.org"}, u"cddb.example.org", false},
        {{u"example.org"}, u"www.example.org", true},
        {{u".example.org"}, u"example.org", true},
        {{u"example.org"}, u"badexample.org", false},
        {{u"*"}, u"anything.at.all", true},
        {{u"10.0.*", u"127.0.0.*"}, u"127.0.0.1", true},
        {{}, u"127.0.0.1", false},
    };
    for (const SCase& c : cases) {
        std::vector<String> bypass;
        for (const char16_t* entry : c.bypass) {
            bypass.emplace_back(entry);
        }
        EXPECT_EQ(isFreeDBProxyBypassed(bypass, String(c.host)), c.bypassed)
            << String(c.host).toStdString();
    }
}

TEST(FreeDBCommandTest, WhatGoesOnTheWireDirectlyAndThroughAProxy) {
    const auto disc = twoTrackDisc();
    const vanto::CURI server(String("http://cddb.example.org/"));
    const CFreeDBQueryCommand direct(*disc, String("QuilmontCover-Editor"), String("2.1.0"),
                                     nullptr, &server, {});
    EXPECT_FALSE(direct.usesProxy());
    EXPECT_EQ(text(direct.getConnectHost()), "cddb.example.org");
    EXPECT_EQ(direct.getConnectPort(), 80);
    EXPECT_EQ(text(direct.getRequestTarget()), "/~cddb/cddb.cgi");
    EXPECT_EQ(std::string(direct.getBody().begin(), direct.getBody().end()),
              "cmd=cddb+query+10034e02+2+150+18600+846&hello=anon+anon+QuilmontCover-Editor+2.1.0"
              "&proto=6");

    const SFreeDBProxySettings proxy{String("cache.example.org"), 8080, {String("*.lan")}};
    const CFreeDBQueryCommand proxied(*disc, String("QuilmontCover-Editor"), String("2.1.0"),
                                      nullptr, &server, proxy);
    EXPECT_TRUE(proxied.usesProxy());
    EXPECT_EQ(text(proxied.getConnectHost()), "cache.example.org");
    EXPECT_EQ(proxied.getConnectPort(), 8080);
    EXPECT_EQ(text(proxied.getRequestTarget()), "http://cddb.example.org:80/~cddb/cddb.cgi");

    const vanto::CURI lanServer(String("http://cddb.lan:8880/"));
    const CFreeDBQueryCommand bypassed(*disc, String("n"), String("v"), nullptr, &lanServer, proxy);
    EXPECT_FALSE(bypassed.usesProxy());
    EXPECT_EQ(bypassed.getConnectPort(), 8880);

    // The category comes from the server: it cannot add fields or blanks to the read's form.
    const CFreeDBDiscDesc match(String("rock&proto=1 x"), 0x10034e02, String("A / B"));
    const CFreeDBReadCommand read(match, String("n"), String("v"), nullptr, &server, {});
    EXPECT_EQ(std::string(read.getBody().begin(), read.getBody().end()),
              "cmd=cddb+read+rock%26proto%3D1%20x+10034e02&hello=anon+anon+n+v&proto=6");
}

TEST(FreeDBServerSettingTest, AnEmptyHostMeansNoServer) {
    vanto::CJsonValueStore store(vanto::newObject<vanto::CVariantMap>(),
                                 vanto::kValueStoreReadWrite);
    SFreeDBServerSetting setting = readFreeDBServerSetting(store);
    EXPECT_TRUE(setting.host.isEmpty());
    EXPECT_EQ(setting.port, 80);
    store.setString(String("Host"), String("cddb.example.org"));
    store.setInt(String("Port"), 70000);
    setting = readFreeDBServerSetting(store);
    EXPECT_EQ(text(setting.host), "cddb.example.org");
    EXPECT_EQ(setting.port, 80);

    EXPECT_TRUE(freedbServerList(SFreeDBServerSetting{}).empty());
    const auto servers = freedbServerList(SFreeDBServerSetting{String("cddb.example.org"), 8880});
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(text(servers[0]->getHost()), "cddb.example.org");
    EXPECT_EQ(servers[0]->getPort(), 8880);

    // Without a server the lookup ends at once: nothing sent, no result, no failure.
    CFreeDBInfoRetriever retriever(*twoTrackDisc(), String("n"), String("v"), nullptr, {}, {});
    EXPECT_TRUE(retriever.step());
    EXPECT_FALSE(retriever.getResult());
    EXPECT_FALSE(retriever.hasFailed());
    EXPECT_EQ(retriever.getQueryAttempts(), 0);
}

}  // namespace
