/*
 * Provides the global ITemporaryFiles object by forwarding each call to the system object. It
 * holds no state of its own, so creating, testing and deleting all rely on what the system object
 * keeps.
 */
#include "vanto/win32/TemporaryFiles.h"

#include "vanto/core/System.h"

namespace vanto {

void TGlobalObjectCreator<ITemporaryFiles>::create(P<ITemporaryFiles>& out) {
    out = newObject<win32::CSystemTemporaryFiles>();
}

}  // namespace vanto

namespace vanto::win32 {

P<IURI> CSystemTemporaryFiles::createTempFile(const String& prefix, const String& suffix) {
    return getSystem()->createTempFile(prefix, suffix);
}

bool CSystemTemporaryFiles::fileExists(const IURI& uri) {
    return getSystem()->fileExists(uri);
}

bool CSystemTemporaryFiles::deleteFile(const IURI& uri) {
    return getSystem()->deleteFile(uri);
}

}  // namespace vanto::win32
