#include "kuv2/KUVError.h"

#include "vanto/win32/DebugOutput.h"

namespace kuv2::common {

CKUVError::CKUVError(const vanto::String& message) : vanto::CError(message, u"CKUVError") {
    vanto::win32::outputDebugString(message.toUTF16());
    vanto::win32::outputDebugString(u"\n");
}

vanto::P<vanto::CException> CKUVError::clone() const {
    return vanto::newObject<CKUVError>(*this);
}

}  // namespace kuv2::common
