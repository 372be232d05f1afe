#pragma once

#include "vanto/data/Package.h"

namespace vanto::win32 {

// The package of the framework's system layer, named "vanto::win32". Everything a package
// does (listeners, loading, unloading) is CPackageBase's. Shells that register it do so right
// after the framework's own package.
class CPackage : public CPackageBase {
public:
    CPackage();
};

}  // namespace vanto::win32
