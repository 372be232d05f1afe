#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace vanto {

// A registry of objects has no entry for what was asked. A null message reads the localised
// "No such object." (key "vanto.CNoSuchObjectError.desc"); the title is "Error".
class CNoSuchObjectError : public CError {
public:
    explicit CNoSuchObjectError(const String& message = String(null));

    // A copy of the same class.
    P<CException> clone() const override;
};

// A buffer for a system query could not be allocated. Not a CError: handlers of ordinary
// errors let it pass. Title "OutOfMemory"; a null message reads "Unspecified error". The
// requested size is accepted for the caller's record and not kept.
class COutOfmemoryException : public CException {
public:
    explicit COutOfmemoryException(const String& message = String(null),
                                   std::int64_t requestedBytes = 0);

    // A copy of the same class.
    P<CException> clone() const override;
};

}  // namespace vanto
