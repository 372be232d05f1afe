#pragma once

#include "vanto/core/IBase.h"
#include "vanto/data/Package.h"

namespace vanto {

// The framework's own package, named "vanto".
class CPackage : public CPackageBase {
public:
    CPackage();
};

// Makes a new CPackage and adds it to the process-wide package manager; the applications call
// it when they start.
void registerFrameworkPackage();

// The object as a package: null for a null object, CCastError for an object that is no
// package.
IPackage* castToPackage(const IBase* object);

}  // namespace vanto
