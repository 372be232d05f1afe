#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace freedb {

// What the host of a lookup is told: an error that ended a step, with the place it happened.
class IFreeDBHandler : public virtual vanto::IBase {
public:
    virtual void reportError(const vanto::CException& error, const vanto::String& context) = 0;
};

}  // namespace freedb
