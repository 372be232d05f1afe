/*
 * Checks what a portal inherits from CPortalBase: the parameter store, the list of transfer
 * listeners with its two kinds of ownership, and the stream factory for web addresses. A bare
 * subclass stands in for a real portal, and listeners write what they hear into a vector owned by
 * the test, so order and content are compared in one go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curlpp/tests/support/TestHttpServer.h"
#include "portal/PortalBase.h"
#include "portal/PortalOAuth.h"
#include "vanto/core/URI.h"
#include "vanto/data/Stream.h"

namespace {

// Supplies just what is needed to create an object, so login, isAvailable and createFileSystem are
// answered by the base class.
class CPlainPortal : public portal::CPortalBase {
public:
    vanto::String getName() const override { return u"plain"; }
    vanto::P<vanto::IURI> getUri() const override { return vanto::newObject<vanto::CURI>(); }
    vanto::P<vanto::IGUID> getId() const override { return nullptr; }
};

// Records the transfers it hears of and answers as it was told; counts the live listeners.
class CListener : public vanto::CObject, public portal::IPortalListener {
public:
    CListener(std::vector<std::string>& heard, const char* name, bool answer)
        : m_heard(heard), m_name(name), m_answer(answer) {
        ++alive;
    }
    ~CListener() override { --alive; }
    bool onProgress(portal::ICallbackData& data) override {
        // One entry reads name:kind:transfer:done/total@speed, for example
        // "first:2:a.jpg:40/100@7".
        m_heard.push_back(m_name + ":" + std::to_string(data.getKind()) + ":" +
                          data.getName().toStdString() + ":" + std::to_string(data.getDone()) +
                          "/" + std::to_string(data.getTotal()) + "@" +
                          std::to_string(data.getSpeed()));
        return m_answer;
    }
    // Shared by the whole process, so a test compares it with the value it read at its start
    // rather than with zero.
    static inline int alive = 0;

private:
    // A reference: the vector must outlive the listener, which is why tests declare it first.
    std::vector<std::string>& m_heard;
    std::string m_name;
    bool m_answer;
};

TEST(PortalBase, ParametersKeepTheLastValueAndAnswerTheDefaultOtherwise) {
    const auto portal = vanto::newObject<CPlainPortal>();
    EXPECT_EQ(portal->getParam(10, u"none").toStdString(), "none");
    portal->setParam(10, u"first");
    portal->setParam(10, u"second");
    // An empty string is a stored value; getParam must return it and not the default.
    portal->setParam(11, u"");
    EXPECT_EQ(portal->getParam(10, u"none").toStdString(), "second");
    EXPECT_EQ(portal->getParam(11, u"none").toStdString(), "");
    EXPECT_EQ(portal->getParam(100, u"none").toStdString(), "none");
    // A portal without a login of its own answers as one.
    EXPECT_TRUE(portal->login(nullptr));
    EXPECT_TRUE(portal->isAvailable());
    EXPECT_EQ(portal->createFileSystem(), nullptr);
}

TEST(PortalBase, ListenersHearTransfersInOrderUntilOneRefuses) {
    // A listener that the portal does not hold outlives it.
    std::vector<std::string> heard;
    const auto first = vanto::newObject<CListener>(heard, "first", true);
    const auto refusing = vanto::newObject<CListener>(heard, "refusing", false);
    const auto last = vanto::newObject<CListener>(heard, "last", true);
    const auto portal = vanto::newObject<CPlainPortal>();
    // Without listeners a transfer goes on.
    EXPECT_TRUE(portal->notifyTransfer(u"a.jpg", 0, 10, 5, 1));

    // Registering the same listener twice makes it hear a transfer twice.
    portal->addListener(first.get());
    portal->addListener(first.get());
    portal->addListener(refusing.get());
    portal->addListener(last.get());
    // The arguments after the name are kind, total, done and speed. A kind of 1 reaches listeners
    // as 2, and 0 as 1. The refusing listener is still told, then the round stops, so "last" hears
    // nothing and the result is false.
    EXPECT_FALSE(portal->notifyTransfer(u"a.jpg", 1, 100, 40, 7));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:2:a.jpg:40/100@7", "first:2:a.jpg:40/100@7",
                                               "refusing:2:a.jpg:40/100@7"}));
    heard.clear();
    portal->removeListener(refusing.get());
    // Takes away one of the two registrations, so "first" is heard once more below.
    portal->removeListener(first.get());
    EXPECT_TRUE(portal->notifyTransfer(u"", 0, 3, 3, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1::3/3@0", "last:1::3/3@0"}));
}

TEST(PortalBase, RemovingAllListenersReleasesExactlyTheOwnedOnes) {
    std::vector<std::string> heard;
    const int before = CListener::alive;
    const auto kept = vanto::newObject<CListener>(heard, "kept", true);
    const auto portal = vanto::newObject<CPlainPortal>();
    portal->addListener(kept.get());
    // The test's own reference ends with this statement, so from here only the portal keeps the
    // listener alive.
    portal->addOwnedListener(vanto::newObject<CListener>(heard, "owned1", true).get());
    portal->addOwnedListener(vanto::newObject<CListener>(heard, "owned2", true).get());
    EXPECT_EQ(CListener::alive, before + 3);
    portal->removeAllListeners();
    // Only "kept" remains, held by the test. The two owned listeners had no other holder and are
    // destroyed with their registration.
    EXPECT_EQ(CListener::alive, before + 1);
    EXPECT_TRUE(portal->notifyTransfer(u"x", 0, 1, 1, 1));
    EXPECT_TRUE(heard.empty());
}

TEST(PortalBase, TheStreamFactoryOpensWebAddressesOnly) {
    const auto factory = vanto::newObject<portal::CStreamFactoryBaseOAuth>();
    const vanto::CURI file(vanto::String(u"file:///etc/hostname"));
    // For the same URI the try variant answers null and createInStream throws, naming the scheme.
    EXPECT_EQ(factory->tryCreateInStream(file, vanto::kShareRead), nullptr);
    try {
        factory->createInStream(file, vanto::kShareRead);
        ADD_FAILURE() << "a file URI was opened";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Unknown Uri Scheme: file");
    }
    EXPECT_EQ(factory->tryCreateOutStream(file, vanto::kShareRead, vanto::kCreateAnew, false),
              nullptr);

    // Without a portal an address is fetched as it stands.
    tw_test::TestHttpServer server;
    const vanto::P<vanto::IInStream> in = factory->tryCreateInStream(
        vanto::CURI(vanto::String::fromUTF8Bytes(server.url("/hello"))), vanto::kShareRead);
    ASSERT_NE(in, nullptr);
    // "hello, world" is exactly 12 bytes, the amount readFully is asked for.
    std::string body(12, '\0');
    in->readFully(body.data(), 12);
    EXPECT_EQ(body, "hello, world");
}

}  // namespace
