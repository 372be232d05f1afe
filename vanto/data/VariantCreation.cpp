#include "vanto/data/VariantCreation.h"

namespace vanto {

P<CVariantMap> newVariantMap() {
    return newObject<CVariantMap>();
}

P<CVariantMap> copyVariantMap(const CVariantMap& source) {
    return newObject<CVariantMap>(source);
}

P<CVariantArray> newVariantArray() {
    return newObject<CVariantArray>();
}

P<CVariantString> newVariantString(const String& value) {
    return newObject<CVariantString>(value);
}

P<CVariantString> newVariantString(const char16_t* value) {
    return newObject<CVariantString>(value ? String::copyOf(value) : String(null));
}

P<CVariantBoolean> newVariantBoolean(bool value) {
    return newObject<CVariantBoolean>(value);
}

P<CVariantDouble> newVariantDouble(double value) {
    return newObject<CVariantDouble>(value);
}

P<CVariantInt32> newVariantInt32(std::int32_t value) {
    return newObject<CVariantInt32>(value);
}

P<CVariantInt64> newVariantInt64(std::int64_t value) {
    return newObject<CVariantInt64>(value);
}

P<CVariantNull> newVariantNull() {
    return newObject<CVariantNull>();
}

}  // namespace vanto
