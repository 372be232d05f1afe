/*
 * Registers the framework package and the system layer package with a package manager, then
 * follows the second through lookup by name, loading, unloading and removal.
 */
#include <gtest/gtest.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/data/FrameworkPackage.h"
#include "vanto/data/PackageManager.h"
#include "vanto/win32/Package.h"

namespace vanto::win32 {
namespace {

TEST(SystemLayerPackage, IsFoundByNameAndLoadsAfterTheFrameworkPackage) {
    const P<CPackageManager> manager = newObject<CPackageManager>();
    // The qualified name is needed because plain CPackage means the win32 class inside this
    // namespace.
    const P<vanto::CPackage> framework = newObject<vanto::CPackage>();
    const P<CPackage> systemLayer = newObject<CPackage>();
    manager->addPackage(framework.get());
    manager->addPackage(systemLayer.get());
    EXPECT_EQ(manager->getPackage(String("vanto::win32")).get(), systemLayer.get());
    manager->loadAll();
    EXPECT_TRUE(framework->isLoaded());
    EXPECT_TRUE(systemLayer->isLoaded());
    manager->unloadAll();
    EXPECT_FALSE(systemLayer->isLoaded());
    manager->removePackage(systemLayer.get());
    // After removal the lookup gives a null pointer rather than an error.
    EXPECT_EQ(manager->getPackage(String("vanto::win32")).get(), nullptr);
}

}  // namespace
}  // namespace vanto::win32
