/*
 * Makes the framework's package known to the shared package manager and narrows objects to the
 * package interface.
 */
#include "vanto/data/FrameworkPackage.h"

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/data/PackageManager.h"

namespace vanto {

CPackage::CPackage() : CPackageBase(String("vanto")) {}

void registerFrameworkPackage() {
    const P<CPackage> package = newObject<CPackage>();
    // The local pointer holds the package while addPackage runs.
    globalObject<IPackageManager>()->addPackage(package.get());
}

IPackage* castToPackage(const IBase* object) {
    return strictCast<IPackage>(object);
}

}  // namespace vanto
