/*
 * Tests the name resolvers end to end: host lookup through CDNSNameResolver, mail-exchanger lookup
 * through CMXNameResolver and CDnsQueryResolver, and the registration of the defaults. The mail
 * tests talk to a dnsmasq process that the suite starts once and stops at its end; they are
 * skipped where dnsmasq is not installed. The name server address is set for the resolver class as
 * a whole, so the suite sets it before its first test and replaces it before the process ends.
 * Several tests sleep on purpose, to let worker threads run at a chosen moment.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/net/NameResolver.h"
#include "vanto/net/win32/DNSNameResolver.h"
#include "vanto/net/win32/DefaultNameResolvers.h"
#include "vanto/net/win32/DnsQueryResolver.h"
#include "vanto/net/win32/SocketError.h"

extern char** environ;

using namespace vanto;
using namespace vanto::net;
using namespace vanto::net::win32;

namespace {

// An empty address becomes "(none)", so a failed lookup shows up as a text mismatch instead of a
// null access.
std::string textOf(const P<INetAddress>& address) {
    return address ? address->toString().toStdString() : "(none)";
}

TEST(DNSNameResolverTest, LocalhostAndUnknownNames) {
    EXPECT_EQ(textOf(resolve(CURI("dns:localhost"))), "127.0.0.1");
    CDNSNameResolver resolver;
    // With an authority the URI is not this resolver's.
    EXPECT_FALSE(resolver.tryResolveAsync(CURI("dns://localhost")));
    // The same URI through both forms: the try form reports a foreign URI by an empty result, the
    // other one by throwing.
    EXPECT_THROW(resolver.resolveAsync(CURI("dns://localhost")), CURIError);

    // The top-level domain "invalid" is reserved and has no hosts, so the lookup fails on whatever
    // network the test runs.
    const CURI unknown("dns:no-such-host.invalid");
    EXPECT_FALSE(resolver.tryResolve(unknown));
    try {
        resolver.resolve(unknown);
        FAIL() << "an unknown host resolved";
    } catch (const CSocketError& error) {
        EXPECT_EQ(error.getCode(), 11001);
        // 11001 has no text of its own in the error table, so the general one is expected.
        EXPECT_EQ(error.getMessage().toStdString(), "Network socket error (code=11001).");
    }
}

TEST(DNSNameResolverTest, TheAnswerArrivesAsAMessageOfTheStartingThread) {
    CDNSNameResolver resolver;
    const P<INetNameResolution> resolution = resolver.resolveAsync(CURI("dns:localhost"));
    // The worker may be done long before, but only the message finishes the resolution.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(resolution->isFinished());
    EXPECT_FALSE(resolution->getResult());
    // Waiting on the starting thread lets the message be handled; the checks after it show that
    // the same object has changed from unfinished to finished.
    resolution->wait();
    EXPECT_TRUE(resolution->isFinished());
    EXPECT_EQ(textOf(resolution->getResult()), "127.0.0.1");
}

// Lookups released before they end must leave nothing behind (this runs clean under ASan).
TEST(DNSNameResolverTest, ResolutionsReleasedEarlyAreSafe) {
    CDNSNameResolver resolver;
    for (int i = 0; i < 20; ++i) {
        P<INetNameResolution> resolution = resolver.resolveAsync(CURI("dns:localhost"));
        // Even rounds cancel first, which must finish the resolution at once; odd rounds just drop
        // it at the end of the scope with the lookup possibly still running.
        if (i % 2 == 0) {
            resolution->cancel();
            EXPECT_TRUE(resolution->isFinished());
        }
    }
    // A later lookup on the same thread is not confused by the dropped answers.
    EXPECT_EQ(textOf(resolver.resolve(CURI("dns:localhost"))), "127.0.0.1");
    // Gives leftover workers time to end inside this test, so that a late access to a released
    // object shows here.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// dnsmasq on a high loopback port, serving a few fixed records; killed at the end.
class LocalDnsServer {
public:
    LocalDnsServer() {
        for (int attempt = 0; attempt < 5 && m_pid <= 0; ++attempt) {
            // The port depends on the process id, so parallel runs seldom meet, and lies in 20000
            // to 39999. Process 1000 tries 27000 first, then 27131, 27262 and so on.
            m_port = 20000 + static_cast<int>((getpid() * 7 + attempt * 131) % 20000);
            start();
        }
    }
    ~LocalDnsServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Collects the killed child, which would otherwise stay behind as a zombie until the
            // test process ends.
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }

private:
    void start() {
        const std::vector<std::string> arguments{
            "/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
            "--no-hosts", "--listen-address=127.0.0.1", "--bind-interfaces",
            "--pid-file=", "--port=" + std::to_string(m_port),
            "--user=" + std::string(getuid() == 0 ? "root" : ""),
            // mail.test: one exchanger; alias.test: an exchanger known by an alias.
            "--mx-host=mail.test,mx.mail.test,10", "--host-record=mx.mail.test,127.0.0.20",
            "--mx-host=alias.test,mx.alias.test,10", "--cname=mx.alias.test,real.alias.test",
            "--host-record=real.alias.test,127.0.0.30", "--txt-record=mail.test,hello"};
        // argv points into the strings of arguments, so that vector must stay unchanged until the
        // spawn is done. The bare "--user=" that a non-root run produces is left out.
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            if (argument != "--user=") {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
        }
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns the error number itself instead of setting errno, and on failure the
        // pid it leaves is not to be relied on, hence the reset.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        // dnsmasq exits at once when the port is taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // With WNOHANG a result of 0 means that the child is still running. If it has exited, this
        // call also collects it, so the next attempt starts with nothing left over and m_pid still
        // 0.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            m_pid = pid;
        }
    }

    pid_t m_pid = 0;
    int m_port = 0;
};

class MXNameResolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_server = new LocalDnsServer;
        if (s_server->running()) {
            CDnsQueryResolver::setNameServer(0x7f000001,
                                             static_cast<std::uint16_t>(s_server->port()));
        }
    }
    static void TearDownTestSuite() {
        // Comes before the delete, so the resolver no longer points at this server when it stops.
        CDnsQueryResolver::setNameServer(0, 0);
        delete s_server;
    }
    void SetUp() override {
        // A missing program skips the test, but one that is installed and did not start fails it
        // in the assertion below.
        if (access("/usr/sbin/dnsmasq", X_OK) != 0) {
            GTEST_SKIP() << "dnsmasq is not installed";
        }
        ASSERT_TRUE(s_server->running());
    }
    static inline LocalDnsServer* s_server = nullptr;
};

TEST_F(MXNameResolverTest, MailExchangersResolveToTheirAddresses) {
    EXPECT_EQ(textOf(resolve(CURI("dns-mx:mail.test"))), "127.0.0.20");
    // The scheme is compared without regard to case; the exchanger's alias is followed.
    EXPECT_EQ(textOf(resolve(CURI("DNS-MX:alias.test"))), "127.0.0.30");
    // "dns-a" is used inside the resolver only.
    EXPECT_FALSE(tryResolve(CURI("dns-a:mx.mail.test")));
}

TEST_F(MXNameResolverTest, FailuresAndTheAsynchronousForm) {
    CMXNameResolver resolver;
    // The server has no record for nothing.test. The try form gives an empty result for that,
    // while resolve below throws with the URI in its text.
    EXPECT_FALSE(resolver.tryResolve(CURI("dns-mx:nothing.test")));
    try {
        resolver.resolve(CURI("dns-mx:nothing.test"));
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Could not resolve uri \"dns-mx:nothing.test\" in CDnsQueryResolver");
    }
    try {
        // The server does know mail.test, so the failure comes from the scheme: this resolver
        // refuses "dns".
        resolver.resolve(CURI("dns:mail.test"));
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "invalid uri for CDnsQueryResolver");
    }

    // A record type the resolver cannot turn into an address.
    CDnsQueryResolver text("dns-txt", 16);
    try {
        // mail.test has a txt record on the server, so the error is about the type and not about a
        // missing answer.
        text.resolve(CURI("dns-txt:mail.test"));
        FAIL() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "type is not implemented for CDnsQueryResolver");
    }

    const P<INetNameResolution> later = resolver.resolveAsync(CURI("dns-mx:mail.test"));
    // The lookup may already be over, so the early call is made just when it is not. Here
    // getResult throws before the end, whereas the resolution of CDNSNameResolver gives an empty
    // result.
    if (!later->isFinished()) {
        EXPECT_THROW(later->getResult(), CError);
    }
    later->wait();
    EXPECT_EQ(textOf(later->getResult()), "127.0.0.20");

    // Released while its worker still runs.
    for (int i = 0; i < 10; ++i) {
        // The returned resolution is not kept, so it is released at the end of this statement.
        resolver.resolveAsync(CURI("dns-mx:mail.test"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// The default resolvers join a registry in their order, behind what it already holds.
TEST(DefaultNameResolversTest, DnsThenMxAreRegistered) {
    // Records what is added, in order, and answers the remaining calls with empty results, which
    // is enough for registration.
    class CRecordingRegistry : public CObject, public INetNameResolverManager {
    public:
        void addNameResolver(INetNameResolver* resolver) override {
            added.push_back(P<INetNameResolver>(resolver));
        }
        bool removeNameResolver(INetNameResolver*) override { return false; }
        P<INetAddress> tryResolve(const IURI&) override { return {}; }
        P<INetAddress> resolve(const IURI&) override { return {}; }
        P<INetNameResolution> tryResolveAsync(const IURI&) override { return {}; }
        P<INetNameResolution> resolveAsync(const IURI&) override { return {}; }
        std::vector<P<INetNameResolver>> added;
    };
    const auto registry = newObject<CRecordingRegistry>();
    registerDefaultNameResolvers(*registry);
    // An assertion that stops the test, since the lines below index both elements.
    ASSERT_EQ(registry->added.size(), 2u);
    EXPECT_NE(dynamic_cast<CDNSNameResolver*>(registry->added[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CMXNameResolver*>(registry->added[1].get()), nullptr);
}

}  // namespace
