#pragma once

#include "vanto/data/Package.h"

namespace vanto::net {

// The network layer's package, named "vanto::net"; an application creates it when it starts
// and registers it with the package manager.
class CPackage : public CPackageBase {
public:
    CPackage() : CPackageBase("vanto::net") {}
};

}  // namespace vanto::net
