#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The error of the remote-call layer: a message and an empty title. A type of its own so that
// callers can tell a failed remote call from other errors.
class CRemoteException : public CException {
public:
    explicit CRemoteException(const String& message);

    P<CException> clone() const override;
};

}  // namespace vanto
