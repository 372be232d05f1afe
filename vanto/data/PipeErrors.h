#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A pipe read that was cancelled ("Read was aborted").
class CAbortedError : public CError {
public:
    explicit CAbortedError(const String& message);

    // A copy of the same class.
    P<CException> clone() const override;
};

// The peer closed its end of the pipe ("Pipe was closed"): the normal end of a conversation.
class CFinishedError : public CError {
public:
    explicit CFinishedError(const String& message);

    // A copy of the same class.
    P<CException> clone() const override;
};

}  // namespace vanto
