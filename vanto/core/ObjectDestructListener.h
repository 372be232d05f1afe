#pragma once

#include "vanto/core/IBase.h"

namespace vanto {

// Told when an object it watches is being destroyed. The object is still whole during the
// call; the listener must not keep it.
class IObjectDestructListener : public virtual IBase {
public:
    virtual void onObjectDestruct(IBase* object) = 0;
};

}  // namespace vanto
