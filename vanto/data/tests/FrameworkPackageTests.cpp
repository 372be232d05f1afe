/*
 * Checks that CPackage is named vanto and passes through registration, loading, unloading and
 * removal in the process-wide manager, and that castToPackage keeps null, converts a package and
 * throws for another object.
 */
#include <gtest/gtest.h>

#include "vanto/core/Exception.h"
#include "vanto/data/FrameworkPackage.h"
#include "vanto/data/PackageManager.h"

namespace vanto {
namespace {

TEST(FrameworkPackage, IsNamedVantoAndRegistersWithTheProcessWideManager) {
    EXPECT_EQ(newObject<CPackage>()->getName().toStdString(), "vanto");

    const P<IPackageManager> manager = globalObject<IPackageManager>();
    EXPECT_FALSE(manager->getPackage(String("vanto")));
    registerFrameworkPackage();
    const P<IPackage> registered = manager->getPackage(String("vanto"));
    ASSERT_TRUE(registered);
    EXPECT_NE(dynamic_cast<CPackage*>(registered.get()), nullptr);
    manager->loadAll();
    EXPECT_TRUE(registered->isLoaded());
    // It takes on no names.
    EXPECT_FALSE(manager->acquireName(String("some.name")));
    manager->unloadAll();
    // The manager outlives this test, so a package left in it would break the check above that the
    // name is still free when the test is repeated in one process.
    manager->removePackage(registered.get());
}

TEST(FrameworkPackage, CastingAnObjectToAPackage) {
    const P<CPackage> package = newObject<CPackage>();
    EXPECT_EQ(castToPackage(package.get()), static_cast<IPackage*>(package.get()));
    EXPECT_EQ(castToPackage(nullptr), nullptr);
    const P<CObject> other = newObject<CObject>();
    EXPECT_THROW(castToPackage(other.get()), CCastError);
}

}  // namespace
}  // namespace vanto
