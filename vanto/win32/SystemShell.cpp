// What the system object takes from the shell namespace and the file types.

#include "vanto/core/Exception.h"
#include "vanto/win32/System.h"

namespace vanto::win32 {

P<IURI> CSystem::getAssociatedApplication(const IURI& /*uri*/) {
    throw CMethodNotImplementedError(String("CSystem::getAssociatedApplication"), this);
}

P<IURI> CSystem::getStandardFolderShellUri(std::int32_t /*kind*/) {
    throw CMethodNotImplementedError(String("CSystem::getStandardFolderShellUri"), this);
}

}  // namespace vanto::win32
