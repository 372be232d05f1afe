#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// The interface through which all code sees a URI. Its text form is toString of IBase.
// Only what the errors need is declared so far: the URI work adds the parts, resolution and
// the remaining operations.
class IURI : public virtual IBase {
public:
    // A new URI with the same content.
    virtual P<IURI> clone() const = 0;
};

}  // namespace vanto
