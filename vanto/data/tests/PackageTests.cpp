#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/Package.h"
#include "vanto/data/PackageManager.h"

namespace vanto {
namespace {

using Log = std::vector<std::string>;

// A package that writes its hooks into a log; its hooks can be made to fail or to call back.
class CLoggingPackage : public CPackageBase {
public:
    CLoggingPackage(const char* name, Log& log) : CPackageBase(String(name)), m_log(log) {}

    std::function<void()> duringLoad;
    bool failLoad = false;
    bool failWithStdError = false;
    std::set<std::string> acceptedNames;

protected:
    void onLoad() override {
        m_log.push_back("load " + getName().toStdString());
        if (duringLoad) {
            duringLoad();
        }
        if (failWithStdError) {
            throw std::runtime_error("load failed");
        }
        if (failLoad) {
            throw CError(String("load failed"));
        }
    }
    void onUnload() override { m_log.push_back("unload " + getName().toStdString()); }
    bool onAddName(const String& name) override {
        m_log.push_back("add " + name.toStdString() + " to " + getName().toStdString());
        return acceptedNames.count(name.toStdString()) > 0;
    }
    bool onRemoveName(const String& name) override {
        m_log.push_back("remove " + name.toStdString() + " from " + getName().toStdString());
        return true;
    }

private:
    Log& m_log;
};

class CLoggingListener : public CObject, public IPackageListener {
public:
    CLoggingListener(const char* name, Log& log) : m_name(name), m_log(log) {}

    std::function<void(IPackage*)> onLoaded;

    void onPackageLoaded(IPackage* package) override {
        m_log.push_back(m_name + " heard loaded " + package->getName().toStdString());
        if (onLoaded) {
            onLoaded(package);
        }
    }
    void onPackageUnloaded(IPackage* package) override {
        m_log.push_back(m_name + " heard unloaded " + package->getName().toStdString());
    }

private:
    std::string m_name;
    Log& m_log;
};

TEST(Package, LoadsOnceAndTellsTheNewestListenerFirst) {
    Log log;
    const P<CLoggingPackage> package = newObject<CLoggingPackage>("p", log);
    const P<CLoggingListener> a = newObject<CLoggingListener>("A", log);
    const P<CLoggingListener> b = newObject<CLoggingListener>("B", log);
    package->addListener(a.get());
    package->addListener(b.get());
    // A listener that loads again from inside the notification causes no second one.
    b->onLoaded = [](IPackage* loaded) { loaded->load(); };

    package->load();
    package->load();
    EXPECT_TRUE(package->isLoaded());
    EXPECT_EQ(log, (Log{"load p", "B heard loaded p", "A heard loaded p"}));

    log.clear();
    package->unload();
    EXPECT_FALSE(package->isLoaded());
    EXPECT_EQ(log, (Log{"unload p", "B heard unloaded p", "A heard unloaded p"}));

    EXPECT_TRUE(package->removeListener(a.get()));
    EXPECT_FALSE(package->removeListener(a.get()));
    EXPECT_TRUE(package->removeListener(b.get()));
}

TEST(Package, UnloadingAPackageNeverLoadedStillTellsTheListeners) {
    Log log;
    const P<CLoggingPackage> package = newObject<CLoggingPackage>("p", log);
    const P<CLoggingListener> a = newObject<CLoggingListener>("A", log);
    package->addListener(a.get());
    package->unload();
    EXPECT_EQ(log, (Log{"unload p", "A heard unloaded p"}));
    package->removeListener(a.get());
}

TEST(Package, AFailedLoadLeavesItUnloadedAndMayBeTriedAgain) {
    for (const bool stdError : {false, true}) {
        SCOPED_TRACE(stdError ? "standard exception" : "framework error");
        Log log;
        const P<CLoggingPackage> package = newObject<CLoggingPackage>("p", log);
        const P<CLoggingListener> a = newObject<CLoggingListener>("A", log);
        package->addListener(a.get());
        package->failLoad = !stdError;
        package->failWithStdError = stdError;
        EXPECT_ANY_THROW(package->load());
        EXPECT_FALSE(package->isLoaded());
        package->failLoad = package->failWithStdError = false;
        package->load();
        EXPECT_TRUE(package->isLoaded());
        EXPECT_EQ(log, (Log{"load p", "load p", "A heard loaded p"}));
        package->removeListener(a.get());
    }
}

TEST(Package, OwnedListenersAreHeldAndFrailOnesAreNot) {
    Log log;
    const P<CLoggingPackage> package = newObject<CLoggingPackage>("p", log);
    const P<CLoggingListener> frail = newObject<CLoggingListener>("F", log);
    const P<CLoggingListener> owned = newObject<CLoggingListener>("O", log);
    package->addListener(frail.get());
    package->addOwnedListener(owned.get());
    EXPECT_EQ(frail->getRefCount(), 1);
    EXPECT_EQ(owned->getRefCount(), 2);
    EXPECT_TRUE(package->removeListener(owned.get()));
    EXPECT_EQ(owned->getRefCount(), 1);
    package->removeListener(frail.get());
}

TEST(Package, TakesOnTheNamesItsHookAccepts) {
    Log log;
    const P<CPackageBase> plain = newObject<CPackageBase>(String("base"));
    EXPECT_FALSE(plain->addName(String("x")));
    EXPECT_FALSE(plain->removeName(String("x")));

    const P<CLoggingPackage> package = newObject<CLoggingPackage>("p", log);
    package->acceptedNames = {"x", "y"};
    EXPECT_TRUE(package->addName(String("x")));
    EXPECT_TRUE(package->addName(String("y")));
    EXPECT_TRUE(package->addName(String("x")));
    EXPECT_FALSE(package->addName(String("z")));
    EXPECT_EQ(package->getNames().size(), 3u);
    // Names compare case-sensitively; an absent name is not offered to the hook.
    log.clear();
    EXPECT_FALSE(package->removeName(String("X")));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(package->removeName(String("x")));
    ASSERT_EQ(package->getNames().size(), 2u);
    EXPECT_EQ(package->getNames()[0].toStdString(), "y");
    EXPECT_EQ(package->getNames()[1].toStdString(), "x");
}

// A manager with packages a, b and c registered in this order, each held by the test too.
class PackageManagerTest : public ::testing::Test {
protected:
    PackageManagerTest() {
        for (const char* name : {"a", "b", "c"}) {
            packages.push_back(newObject<CLoggingPackage>(name, log));
            manager->addPackage(packages.back().get());
        }
    }

    Log log;
    P<CPackageManager> manager = newObject<CPackageManager>();
    std::vector<P<CLoggingPackage>> packages;
};

TEST_F(PackageManagerTest, FindsPackagesByName) {
    EXPECT_EQ(manager->getPackage(String("b")).get(), static_cast<IPackage*>(packages[1].get()));
    EXPECT_EQ(manager->getPackage(String("B")), nullptr);
    EXPECT_EQ(manager->getPackage(String("d")), nullptr);
    EXPECT_FALSE(manager->loadPackage(String("d")));
    EXPECT_FALSE(manager->unloadPackage(String("d")));
    EXPECT_TRUE(log.empty());
}

TEST_F(PackageManagerTest, LoadsTheFrameworkPackageFirstThenTheRestInOrder) {
    const P<CLoggingPackage> framework = newObject<CLoggingPackage>("vanto", log);
    manager->addPackage(framework.get());
    // A package registered while loading is loaded too.
    const P<CLoggingPackage> late = newObject<CLoggingPackage>("late", log);
    packages[1]->duringLoad = [this, &late] { manager->addPackage(late.get()); };
    manager->loadAll();
    EXPECT_EQ(log, (Log{"load vanto", "load a", "load b", "load c", "load late"}));

    log.clear();
    manager->unloadAll();
    EXPECT_EQ(log, (Log{"unload late", "unload c", "unload b", "unload a", "unload vanto"}));
    log.clear();
    manager->unloadAll();
    EXPECT_TRUE(log.empty()) << "nothing is loaded any more";
}

TEST_F(PackageManagerTest, ANestedLoadOfAPackageBeingLoadedDoesNotLoadItAgain) {
    bool nested = false;
    packages[0]->duringLoad = [this, &nested] { nested = manager->loadPackage(String("a")); };
    EXPECT_TRUE(manager->loadPackage(String("a")));
    EXPECT_TRUE(nested);
    EXPECT_EQ(log, (Log{"load a"}));
    EXPECT_TRUE(packages[0]->isLoaded());
}

TEST_F(PackageManagerTest, AFailingLoadStopsLoadAllAndIsNotCountedAsLoaded) {
    packages[1]->failLoad = true;
    EXPECT_THROW(manager->loadAll(), CError);
    EXPECT_EQ(log, (Log{"load a", "load b"}));
    // b may be loaded again once its load succeeds.
    packages[1]->failLoad = false;
    log.clear();
    manager->loadAll();
    EXPECT_EQ(log, (Log{"load b", "load c"}));
}

TEST_F(PackageManagerTest, FollowsPackagesLoadedAndUnloadedDirectly) {
    packages[2]->load();
    log.clear();
    manager->unloadAll();
    EXPECT_EQ(log, (Log{"unload c"}));

    manager->loadAll();
    packages[0]->unload();
    log.clear();
    manager->unloadAll();
    EXPECT_EQ(log, (Log{"unload c", "unload b"}));
}

TEST_F(PackageManagerTest, ARemovedPackageIsNoLongerFollowed) {
    manager->removePackage(packages[1].get());
    EXPECT_EQ(manager->getPackage(String("b")), nullptr);
    packages[1]->load();
    log.clear();
    manager->unloadAll();
    EXPECT_TRUE(log.empty());
    manager->loadAll();
    EXPECT_EQ(log, (Log{"load a", "load c"}));
}

TEST_F(PackageManagerTest, OffersNamesToTheNewestPackageFirstAndCountsThem) {
    packages[0]->acceptedNames = {"n"};
    packages[2]->acceptedNames = {"n"};
    EXPECT_TRUE(manager->acquireName(String("n")));
    EXPECT_EQ(log, (Log{"add n to c"}));
    EXPECT_TRUE(manager->acquireName(String("n")));
    EXPECT_EQ(manager->getNameCount(String("n")), 2);
    EXPECT_EQ(log.size(), 1u) << "a counted name is not offered again";

    log.clear();
    EXPECT_TRUE(manager->releaseName(String("n")));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(manager->releaseName(String("n")));
    EXPECT_EQ(log, (Log{"remove n from c"}));
    EXPECT_EQ(manager->getNameCount(String("n")), 0);

    // After the last release the packages are asked again.
    log.clear();
    packages[2]->acceptedNames.clear();
    EXPECT_TRUE(manager->acquireName(String("n")));
    EXPECT_EQ(log, (Log{"add n to c", "add n to b", "add n to a"}));

    log.clear();
    EXPECT_FALSE(manager->acquireName(String("nobody")));
    EXPECT_EQ(manager->getNameCount(String("nobody")), 0);
}

// A package that only records who listens to it.
class CListenedPackage : public CObject, public IPackage {
public:
    String getName() override { return String("listened"); }
    void load() override {}
    void unload() override {}
    bool isLoaded() override { return false; }
    bool addName(const String&) override { return false; }
    bool removeName(const String&) override { return false; }
    void addListener(IPackageListener* listener) override { listeners.insert(listener); }
    void addOwnedListener(IPackageListener* listener) override { listeners.insert(listener); }
    bool removeListener(IPackageListener* listener) override {
        return listeners.erase(listener) > 0;
    }

    std::set<IPackageListener*> listeners;
};

TEST(PackageManager, StopsListeningToPackagesThatOutliveIt) {
    const P<CListenedPackage> package = newObject<CListenedPackage>();
    {
        const P<CPackageManager> manager = newObject<CPackageManager>();
        manager->addPackage(package.get());
        EXPECT_EQ(package->listeners.size(), 1u);
    }
    EXPECT_TRUE(package->listeners.empty());
}

TEST(PackageManager, TheProcessWideManagerIsOne) {
    const P<IPackageManager> manager = globalObject<IPackageManager>();
    EXPECT_NE(dynamic_cast<CPackageManager*>(manager.get()), nullptr);
    EXPECT_EQ(manager.get(), globalObject<IPackageManager>().get());
}

}  // namespace
}  // namespace vanto
