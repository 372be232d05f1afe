/*
 * Hands the fixed package name to CPackageBase, which does the rest.
 */
#include "vanto/win32/Package.h"

namespace vanto::win32 {

CPackage::CPackage() : CPackageBase(String("vanto::win32")) {}

}  // namespace vanto::win32
