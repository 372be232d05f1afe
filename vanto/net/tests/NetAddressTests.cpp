/*
 * Checks the parsing, printing and comparing of addresses, then name resolution through the
 * process-wide registry. The registry tests add two fake "dns" resolvers with fixed answers on top
 * of those already registered; as the last added is asked first, the fakes answer the "dns"
 * lookups. The URIs they record show who was asked and for what.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/net/NameResolver.h"
#include "vanto/net/NetAddress.h"

using namespace vanto;
using namespace vanto::net;

namespace {

std::string textOf(const IBase& object) {
    return object.toString().toStdString();
}

// The message of the error the call raises, or "" when it raises none.
template <class Error, class Call>
std::string errorOf(Call call) {
    // Only the named error type is caught; another one leaves the function and fails the test.
    try {
        call();
    } catch (const Error& error) {
        return error.getMessage().toStdString();
    }
    return "";
}

TEST(NetAddressTest, DottedQuadTextParsesOrFailsWithItsMessage) {
    struct Case {
        const char* text;
        std::uint32_t value;
        const char* error;
    };
    // Leading zeros do not mean octal: "010" is 10. An octet without digits has a message of its
    // own, which the empty text also gets, as its first octet is missing.
    const Case cases[] = {
        {"10.0.0.1", (10u << 24) + 1, ""},
        {"010.000.000.001", (10u << 24) + 1, ""},
        {"255.255.255.255", 0xffffffffu, ""},
        {"10.0.0.256", 0, "Error parsing IP address."},
        {"10.0.0", 0, "Error parsing IP address."},
        {"10.0.0.1.5", 0, "Error parsing IP address."},
        {"10.0.0.1 ", 0, "Error parsing IP address."},
        {"10..0.1", 0, "Error parsing integer."},
        {"", 0, "Error parsing integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CIPAddress address;
        const std::string error = errorOf<CParseError>([&] { address.setAddress(String(c.text)); });
        EXPECT_EQ(error, c.error);
        if (error.empty()) {
            EXPECT_EQ(address.getAddress(), c.value);
        }
    }
}

TEST(NetAddressTest, TextsEqualityAndClones) {
    // 0xC0 is 192 and 0xA8 is 168, so the value reads 192.168.0.1.
    const CIPAddress ip(0xC0A80001);
    const CTCPAddress tcp(0xC0A80001, 80);
    const CTCPAddress noPort(0xC0A80001, -1);
    EXPECT_EQ(textOf(ip), "192.168.0.1");
    EXPECT_EQ(textOf(tcp), "192.168.0.1:80");
    EXPECT_EQ(textOf(noPort), "192.168.0.1");
    // A TCP address is an IP address, not the other way round.
    EXPECT_TRUE(ip.equals(&tcp));
    EXPECT_FALSE(tcp.equals(&ip));
    EXPECT_FALSE(tcp.equals(&noPort));
    EXPECT_FALSE(ip.equals(nullptr));
    const P<INetAddress> copy = tcp.clone();
    // The copy's own equals needs a TCP address of the same port, so this also shows that clone
    // kept the port.
    EXPECT_TRUE(copy->equals(&tcp));
    EXPECT_EQ(textOf(*copy), "192.168.0.1:80");
}

// Answers "dns" URIs with a fixed address and records what it was asked.
class CFixedResolver : public CObject, public INetNameResolver {
public:
    CFixedResolver(const char* scheme, std::uint32_t address)
        : m_scheme(scheme), m_address(address) {}
    P<INetAddress> tryResolve(const IURI& uri) override {
        // Null tells the registry to go on to the next resolver.
        if (!uri.isScheme(m_scheme)) {
            return nullptr;
        }
        // Recorded after the scheme test, so the list holds only the URIs this resolver answered.
        asked.push_back(uri.toString().toStdString());
        return newObject<CIPAddress>(m_address);
    }
    P<INetAddress> resolve(const IURI& uri) override { return tryResolve(uri); }
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override {
        // Tested before the resolution is built: a CDone around a null result would look like a
        // URI that was taken.
        if (!uri.isScheme(m_scheme)) {
            return nullptr;
        }
        // The answer is worked out at once, so the resolution is finished from the start and wait
        // has nothing to do.
        return newObject<CDone>(uri, tryResolve(uri));
    }
    P<INetNameResolution> resolveAsync(const IURI& uri) override { return tryResolveAsync(uri); }

    class CDone : public CObject, public INetNameResolution {
    public:
        // The URI is cloned because the caller's may be a temporary that is gone when getURI is
        // called.
        CDone(const IURI& uri, P<INetAddress> result) : m_uri(uri.clone()), m_result(result) {}
        P<IURI> getURI() override { return m_uri; }
        bool isFinished() override { return true; }
        void wait() override {}
        P<INetAddress> getResult() override { return m_result; }
        void cancel() override {}

    private:
        P<IURI> m_uri;
        P<INetAddress> m_result;
    };

    std::vector<std::string> asked;

private:
    String m_scheme;
    std::uint32_t m_address;
};

// The process-wide registry with two fixed "dns" resolvers added for one test.
class ResolverRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: m_second is added last and therefore asked first.
        getNetNameResolverManager()->addNameResolver(m_first.get());
        getNetNameResolverManager()->addNameResolver(m_second.get());
    }
    void TearDown() override {
        // The registry outlives the test, so both resolvers must go, or later tests would get
        // their answers. Removing one that the test already removed just gives false.
        getNetNameResolverManager()->removeNameResolver(m_second.get());
        getNetNameResolverManager()->removeNameResolver(m_first.get());
    }
    P<CFixedResolver> m_first = newObject<CFixedResolver>("dns", 0x0a000001);
    P<CFixedResolver> m_second = newObject<CFixedResolver>("dns", 0x0a000002);
};

TEST_F(ResolverRegistryTest, TheResolverAddedLastAnswersFirst) {
    const P<INetAddress> address = resolve(CURI("dns:example.test"));
    EXPECT_EQ(textOf(*address), "10.0.0.2");
    EXPECT_TRUE(m_first->asked.empty());
    EXPECT_TRUE(getNetNameResolverManager()->removeNameResolver(m_second.get()));
    // It was added once, so a second removal finds nothing.
    EXPECT_FALSE(getNetNameResolverManager()->removeNameResolver(m_second.get()));
    EXPECT_EQ(textOf(*resolve(CURI("dns:example.test"))), "10.0.0.1");
}

TEST_F(ResolverRegistryTest, TcpUrisResolveThroughTheirHostsDnsUri) {
    // The port takes no part in the lookup: the fake sees only "dns:example.test", and ":80" is
    // joined to its answer afterwards.
    EXPECT_EQ(textOf(*resolve(CURI("tcp://example.test:80"))), "10.0.0.2:80");
    EXPECT_EQ(m_second->asked.back(), "dns:example.test");
    const P<INetAddress> noPort = resolve(CURI("tcp://example.test"));
    EXPECT_EQ(strictCast<ITCPAddress>(noPort)->getPort(), -1);
    EXPECT_EQ(textOf(*noPort), "10.0.0.2");

    const P<INetNameResolution> later = resolveAsync(CURI("tcp://example.test:8080"));
    later->wait();
    // The resolution reports the "tcp" URI it was asked for, not the "dns" URI looked up inside.
    EXPECT_EQ(later->getURI()->toString().toStdString(), "tcp://example.test:8080");
    EXPECT_EQ(textOf(*later->getResult()), "10.0.0.2:8080");
}

TEST_F(ResolverRegistryTest, UdpIsLookedUpButGivesNoAddress) {
    const CURI udp("udp://example.test:53");
    EXPECT_FALSE(tryResolve(udp));
    // The host is looked up all the same; only the result is dropped.
    EXPECT_EQ(m_second->asked.back(), "dns:example.test");
    // The registry takes the null result for no answer and raises its own error.
    EXPECT_EQ(errorOf<CURIError>([&] { resolve(udp); }),
              "Error resolving the network name 'udp://example.test:53'.");
    const P<INetNameResolution> later = resolveAsync(udp);
    // The asynchronous form does not raise, because a resolver did take the URI; only the result
    // is empty.
    EXPECT_FALSE(later->getResult());
}

TEST_F(ResolverRegistryTest, SchemesNoResolverTakesFailWithTheirOwnTexts) {
    const CURI http("http://example.test/");
    EXPECT_FALSE(tryResolve(http));
    EXPECT_EQ(errorOf<CURIError>([&] { resolve(http); }),
              "Error resolving the network name 'http://example.test/'.");
    // Without a resolution no resolver took the scheme, so this text can say so. The synchronous
    // text above stays general, as it also covers a scheme that is known but gave no address.
    EXPECT_EQ(errorOf<CURIError>([&] { resolveAsync(http); }),
              "Error resolving the network name 'http://example.test/'. The naming scheme is "
              "not supported.");
    // Asked directly, without the registry, the resolver raises its own error type for a foreign
    // scheme.
    CTCPUDPNameResolver tcpUdp;
    EXPECT_FALSE(tcpUdp.tryResolve(http));
    EXPECT_THROW(tcpUdp.resolve(http), CURITypeNotSupportedError);
    EXPECT_THROW(tcpUdp.resolveAsync(http), CURITypeNotSupportedError);
}

}  // namespace
