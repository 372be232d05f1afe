#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// An enumeration of constant objects. Every implementation keeps this contract: hasMore
// tells whether another element can be read, getCount gives the number of elements the
// enumeration yields in all from its start (-1 when it does not know), nextConst gives the
// next element and raises CEndOfEnumError when there is none (leaving the enumeration as it
// was), and reset goes back to the first element.
class IConstEnum : public virtual IBase {
public:
    virtual bool hasMore() const = 0;
    virtual std::int32_t getCount() const = 0;
    virtual PC<IBase> nextConst() = 0;
    virtual void reset() = 0;
};

// An enumeration of objects: next gives the same element as nextConst would, with the same
// error at the end.
class IEnum : public IConstEnum {
public:
    virtual P<IBase> next() = 0;
};

// Raised by an enumeration that is read past its end; the enumeration is the object of the
// error.
class CEndOfEnumError : public CInvalidObjectStateError {
public:
    explicit CEndOfEnumError(const IBase* enumeration);
};

}  // namespace vanto
