#include "vanto/core/SystemErrors.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto {

CNoSuchObjectError::CNoSuchObjectError(const String& message)
    : CError(message.isNull()
                 ? lookupText(String("vanto.CNoSuchObjectError.desc"), String("No such object."))
                 : message) {}

P<CException> CNoSuchObjectError::clone() const {
    return newObject<CNoSuchObjectError>(*this);
}

COutOfmemoryException::COutOfmemoryException(const String& message, std::int64_t /*requestedBytes*/)
    : CException(message.isNull() ? String("Unspecified error") : message, String("OutOfMemory")) {}

P<CException> COutOfmemoryException::clone() const {
    return newObject<COutOfmemoryException>(*this);
}

}  // namespace vanto
