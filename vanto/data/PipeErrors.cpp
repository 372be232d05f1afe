#include "vanto/data/PipeErrors.h"

namespace vanto {

CAbortedError::CAbortedError(const String& message) : CError(message) {}

P<CException> CAbortedError::clone() const {
    return newObject<CAbortedError>(*this);
}

CFinishedError::CFinishedError(const String& message) : CError(message) {}

P<CException> CFinishedError::clone() const {
    return newObject<CFinishedError>(*this);
}

}  // namespace vanto
