/*
 * Checks how the manager finds a store: it asks its factories in the order they were added and
 * returns the first store one of them gives, or null if none does. Fake factories stand in for
 * real ones in the tests of order and errors, each keeping the access modes it was asked with. The
 * last test uses the global manager instead, to see which store class a file name leads to.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"
#include "vanto/data/JsonValueStore.h"
#include "vanto/data/ValueStoreManager.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/data/tests/ValueStoreTestSupport.h"

namespace vanto {
namespace {

// A factory that records its calls and answers with a given store, or raises.
class CFakeFactory : public CObject, public IValueStoreFactory {
public:
    explicit CFakeFactory(P<IValueStore> answer = nullptr, bool raise = false)
        : m_answer(std::move(answer)), m_raise(raise) {}
    P<IValueStore> createValueStore(const P<IURI>&, std::int32_t accessMode) override {
        // Recorded before the raise, so a call that ends in an error is listed as well.
        modes.push_back(accessMode);
        if (m_raise) {
            throw CParseError("cannot parse");
        }
        return m_answer;
    }
    std::vector<std::int32_t> modes;

private:
    P<IValueStore> m_answer;
    bool m_raise;
};

// The fakes ignore the URI, so a dummy such as "x:y" serves wherever only the order or the errors
// matter.
P<IURI> uriOf(const char* text) {
    return newObject<CURI>(String(text));
}

TEST(ValueStoreManager, AsksTheFactoriesInRegistrationOrder) {
    const P<CValueStoreManager> manager = newObject<CValueStoreManager>();
    const P<IValueStore> store = newObject<CXmlValueStore>();
    // A factory without a store answers null, which tells the manager to go on to the next one.
    const P<CFakeFactory> none = newObject<CFakeFactory>();
    const P<CFakeFactory> first = newObject<CFakeFactory>(store);
    const P<CFakeFactory> second = newObject<CFakeFactory>(newObject<CXmlValueStore>());
    manager->addValueStoreFactory(none);
    manager->addValueStoreFactory(first);
    manager->addValueStoreFactory(second);
    EXPECT_EQ(manager->createValueStore(uriOf("x:y"), 3).get(), store.get());
    // A list of exactly one 3 shows both that the factory was asked once and that the access mode
    // reached it unchanged.
    EXPECT_EQ(none->modes, std::vector<std::int32_t>{3});
    EXPECT_EQ(first->modes, std::vector<std::int32_t>{3});
    EXPECT_TRUE(second->modes.empty());

    manager->removeValueStoreFactory(newObject<CFakeFactory>());  // never added: no change
    manager->removeValueStoreFactory(first);
    // With the first factory gone the second one answers, and its store is a different object.
    EXPECT_NE(manager->createValueStore(uriOf("x:y"), 1).get(), store.get());
    manager->removeValueStoreFactory(second);
    EXPECT_FALSE(manager->createValueStore(uriOf("x:y"), 1));
}

TEST(ValueStoreManager, AnErrorOfAFactoryReachesTheCallerAndFreesTheLock) {
    const P<CValueStoreManager> manager = newObject<CValueStoreManager>();
    manager->addValueStoreFactory(newObject<CFakeFactory>(nullptr, true));
    EXPECT_THROW(manager->createValueStore(uriOf("x:y"), 1), CParseError);
    // Another thread gets the lock.
    auto other = std::async(std::launch::async, [&] {
        manager->addValueStoreFactory(newObject<CFakeFactory>());
        return true;
    });
    // Waits with a limit before get, which by itself would wait for as long as the lock is held.
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(other.get());
}

TEST(ValueStoreManager, FileFactoriesChooseByExtension) {
    test::TemporaryFolder folder;
    const P<IValueStoreManager>& manager = globalObject<IValueStoreManager>();
    const struct {
        const char* name;
        const char* kind;  // "xml", "json" or "none"
    } cases[] = {
        {"settings.XML", "xml"}, {"settings.xml", "xml"}, {"data.json", "json"},
        {"data.JSON", "json"},   {"notes.txt", "none"},   {"xml", "none"},
    };
    for (const auto& c : cases) {
        // The test writes none of these files beforehand, so the name alone decides. Case does not
        // matter, and a bare "xml" without a dot is no extension.
        const P<IValueStore> store = manager->createValueStore(folder.uri(c.name), 3);
        // A store of neither class becomes "other", which matches no row and so fails the test
        // instead of passing as "none".
        const std::string kind = interfaceCast<CXmlValueStore>(store.get()) != nullptr    ? "xml"
                                 : interfaceCast<CJsonValueStore>(store.get()) != nullptr ? "json"
                                 : store                                                  ? "other"
                                                                                          : "none";
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    // The .xml ending is not enough: for an http URI no factory answers.
    EXPECT_FALSE(manager->createValueStore(uriOf("http://host/settings.xml"), 3));
}

}  // namespace
}  // namespace vanto
