#pragma once

#include "vanto/core/IBase.h"

namespace vanto {

// A piece of work handed to another thread, which runs it once.
class IAction : public virtual IBase {
public:
    virtual void execute() = 0;
};

}  // namespace vanto
