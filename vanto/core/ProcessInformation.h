#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace vanto {

// One entry of a list of the running processes.
class IProcessInformation : public virtual IBase {
public:
    virtual std::int32_t getProcessId() const = 0;
    // 0 for a process without a parent.
    virtual std::int32_t getParentProcessId() const = 0;
    // The file name of the process's program, without its folder.
    virtual String getFileName() const = 0;
};

}  // namespace vanto
