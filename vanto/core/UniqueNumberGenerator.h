#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// Draws 64-bit numbers that are unique for every practical purpose (random, not counted).
class IUniqueNumberGenerator : public virtual IBase {
public:
    virtual std::uint64_t nextNumber() = 0;
};

template <>
struct TGlobalObjectCreator<IUniqueNumberGenerator> {
    static void create(P<IUniqueNumberGenerator>& out);
};

// The process-wide generator; any thread may draw from it.
P<IUniqueNumberGenerator>& getUniqueNumberGenerator();

}  // namespace vanto
