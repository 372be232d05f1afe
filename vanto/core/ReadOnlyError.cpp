/*
 * Fills the description into the looked-up message text before the base error is constructed, so
 * the base receives finished text.
 */
#include "vanto/core/ReadOnlyError.h"

#include "vanto/core/StringLocalizer.h"

namespace vanto {

CReadOnlyError::CReadOnlyError(const String& description)
    : CError(lookupText(String("vanto.readOnlyErrorObjectDesc"),
                        String("The object (%DESC%) is read-only and cannot be changed."))
                 .replaceAll(String("%DESC%"), description)) {}

}  // namespace vanto
