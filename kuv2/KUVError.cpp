/*
 * Builds the error on vanto::CError; clone returns a copy made by the copy constructor.
 */
#include "kuv2/KUVError.h"

namespace kuv2::common {

CKUVError::CKUVError(const vanto::String& message) : vanto::CError(message, u"CKUVError") {}

vanto::P<vanto::CException> CKUVError::clone() const {
    return vanto::newObject<CKUVError>(*this);
}

}  // namespace kuv2::common
