#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// The enumeration of a collection that has nothing to give: it never has more, counts 0, and
// raises CEndOfEnumError (with itself as the object) when asked for an element.
class CEmptyEnum : public CObject, public IEnum {
public:
    bool hasMore() const override { return false; }
    std::int32_t getCount() const override { return 0; }
    PC<IBase> nextConst() override { throw CEndOfEnumError(this); }
    P<IBase> next() override { throw CEndOfEnumError(this); }
    void reset() override {}
};

}  // namespace vanto
