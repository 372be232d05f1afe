/*
 * Reads a boxed value as a plain bool, integer or floating-point number, asking the object for one
 * value interface after another until one answers. The try functions hold the order of the
 * interfaces and the conversions; the plain forms call them and hand back what they stored. No
 * state is kept between calls, and the object is only read.
 */
#include "vanto/core/BoxedValueConversions.h"

#include "vanto/core/BoxedValues.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Numeric.h"

namespace vanto {

bool tryToBool(bool& out, const IBase* object, bool defaultValue) {
    if (const IBool* value = interfaceCast<IBool>(object)) {
        out = value->getValue();
        return true;
    }
    out = defaultValue;
    return false;
}

bool tryToInt(std::int32_t& out, const IBase* object, std::int32_t defaultValue) {
    if (const IInt* value = interfaceCast<IInt>(object)) {
        out = value->getValue();
    } else if (const IInt64* value64 = interfaceCast<IInt64>(object)) {
        // The cast keeps the low 32 bits, unlike the floating-point branches, which stop at the
        // limits: a stored 4294967301 (2^32 + 5) gives 5.
        out = static_cast<std::int32_t>(value64->getValue());
    } else if (const IDouble* valueD = interfaceCast<IDouble>(object)) {
        out = truncateToInt32(valueD->getValue());
    } else if (const IFloat* valueF = interfaceCast<IFloat>(object)) {
        out = truncateToInt32(valueF->getValue());
    } else {
        out = defaultValue;
        return false;
    }
    return true;
}

bool tryToInt64(std::int64_t& out, const IBase* object, std::int64_t defaultValue) {
    if (const IInt64* value64 = interfaceCast<IInt64>(object)) {
        out = value64->getValue();
    } else if (const IDouble* valueD = interfaceCast<IDouble>(object)) {
        // IDouble is asked before IInt here, the reverse of tryToInt: an object that offers both,
        // holding 2.9 and 5, gives 2 here and 5 there.
        out = truncateToInt64(valueD->getValue());
    } else if (const IInt* value = interfaceCast<IInt>(object)) {
        out = value->getValue();
    } else if (const IFloat* valueF = interfaceCast<IFloat>(object)) {
        out = truncateToInt64(valueF->getValue());
    } else {
        out = defaultValue;
        return false;
    }
    return true;
}

bool tryToFloat(float& out, const IBase* object, float defaultValue) {
    if (const IFloat* valueF = interfaceCast<IFloat>(object)) {
        out = valueF->getValue();
    } else if (const IDouble* valueD = interfaceCast<IDouble>(object)) {
        out = static_cast<float>(valueD->getValue());
    } else if (const IInt64* value64 = interfaceCast<IInt64>(object)) {
        // A float has 24 bits of precision, so larger integers are rounded: 16777217 becomes
        // 16777216.
        out = static_cast<float>(value64->getValue());
    } else if (const IInt* value = interfaceCast<IInt>(object)) {
        out = static_cast<float>(value->getValue());
    } else {
        out = defaultValue;
        return false;
    }
    return true;
}

bool tryToDouble(double& out, const IBase* object, double defaultValue) {
    if (const IDouble* valueD = interfaceCast<IDouble>(object)) {
        out = valueD->getValue();
    } else if (const IFloat* valueF = interfaceCast<IFloat>(object)) {
        out = valueF->getValue();
    } else if (const IInt64* value64 = interfaceCast<IInt64>(object)) {
        // Exact up to 2^53 in magnitude; beyond that the nearest double is taken.
        out = static_cast<double>(value64->getValue());
    } else if (const IInt* value = interfaceCast<IInt>(object)) {
        out = value->getValue();
    } else {
        out = defaultValue;
        return false;
    }
    return true;
}

bool toBool(const IBase* object, bool defaultValue) {
    // Can start uninitialised because the try form assigns it on both paths. Its result is
    // dropped, since the default is already in out when no value was found; the other plain forms
    // work alike.
    bool out;
    tryToBool(out, object, defaultValue);
    return out;
}

std::int32_t toInt(const IBase* object, std::int32_t defaultValue) {
    std::int32_t out;
    tryToInt(out, object, defaultValue);
    return out;
}

std::int64_t toInt64(const IBase* object, std::int64_t defaultValue) {
    std::int64_t out;
    tryToInt64(out, object, defaultValue);
    return out;
}

float toFloat(const IBase* object, float defaultValue) {
    float out;
    tryToFloat(out, object, defaultValue);
    return out;
}

double toDouble(const IBase* object, double defaultValue) {
    double out;
    tryToDouble(out, object, defaultValue);
    return out;
}

}  // namespace vanto
