#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// Reading a boxed value (IBool, IInt, IInt64, IFloat, IDouble) as the type the caller wants.
// The object, which may be null, is asked for the value interfaces in a fixed order through
// interfaceCast (delegates are followed); the first one it offers supplies the value:
//
//   toBool    IBool only (numbers are not booleans)
//   toInt     IInt; IInt64 (low 32 bits); IDouble, IFloat (truncated toward zero)
//   toInt64   IInt64; IDouble (truncated); IInt; IFloat (truncated)
//   toFloat   IFloat; IDouble (rounded to float); IInt64; IInt
//   toDouble  IDouble; IFloat; IInt64; IInt
//
// A floating-point value outside the integer range gives the nearest limit, NaN gives 0.
// The try forms store the value, or the default when the object has none of the
// interfaces, and return whether a value was found. Nothing here throws.

bool tryToBool(bool& out, const IBase* object, bool defaultValue);
bool tryToInt(std::int32_t& out, const IBase* object, std::int32_t defaultValue);
bool tryToInt64(std::int64_t& out, const IBase* object, std::int64_t defaultValue);
bool tryToFloat(float& out, const IBase* object, float defaultValue);
bool tryToDouble(double& out, const IBase* object, double defaultValue);

bool toBool(const IBase* object, bool defaultValue);
std::int32_t toInt(const IBase* object, std::int32_t defaultValue);
std::int64_t toInt64(const IBase* object, std::int64_t defaultValue);
float toFloat(const IBase* object, float defaultValue);
double toDouble(const IBase* object, double defaultValue);

template <class T>
bool toBool(const P<T>& object, bool defaultValue) {
    return toBool(static_cast<const IBase*>(object.get()), defaultValue);
}
template <class T>
std::int32_t toInt(const P<T>& object, std::int32_t defaultValue) {
    return toInt(static_cast<const IBase*>(object.get()), defaultValue);
}
template <class T>
std::int64_t toInt64(const P<T>& object, std::int64_t defaultValue) {
    return toInt64(static_cast<const IBase*>(object.get()), defaultValue);
}
template <class T>
float toFloat(const P<T>& object, float defaultValue) {
    return toFloat(static_cast<const IBase*>(object.get()), defaultValue);
}
template <class T>
double toDouble(const P<T>& object, double defaultValue) {
    return toDouble(static_cast<const IBase*>(object.get()), defaultValue);
}

}  // namespace vanto
