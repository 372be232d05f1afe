#include "vanto/core/Enum.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto {

CEndOfEnumError::CEndOfEnumError(const IBase* enumeration)
    : CInvalidObjectStateError(
          lookupText("vanto.CEndOfEnumError.desc", "end of enumeration already reached"),
          enumeration) {}

}  // namespace vanto
