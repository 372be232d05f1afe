#include "vanto/data/Variant.h"

#include <charconv>

namespace vanto {

namespace {

template <class T>
String decimalText(T value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return String::fromLatin1(digits, static_cast<std::int32_t>(end - digits));
}

}  // namespace

String CVariantBoolean::toText() const {
    return value() ? String("true") : String("false");
}

P<IVariant> CVariantBoolean::clone() const {
    return newObject<CVariantBoolean>(value());
}

String CVariantInt32::toText() const {
    return String::fromInt(value());
}

P<IVariant> CVariantInt32::clone() const {
    return newObject<CVariantInt32>(value());
}

String CVariantInt64::toText() const {
    return String::fromInt64(value());
}

P<IVariant> CVariantInt64::clone() const {
    return newObject<CVariantInt64>(value());
}

String CVariantUInt64::toText() const {
    return decimalText(value());
}

P<IVariant> CVariantUInt64::clone() const {
    return newObject<CVariantUInt64>(value());
}

String CVariantDouble::toText() const {
    return String::fromDouble(value());
}

P<IVariant> CVariantDouble::clone() const {
    return newObject<CVariantDouble>(value());
}

String CVariantString::toText() const {
    return value();
}

P<IVariant> CVariantString::clone() const {
    return newObject<CVariantString>(value());
}

String CVariantNull::toText() const {
    return String("null");
}

P<IVariant> CVariantNull::clone() const {
    return newObject<CVariantNull>();
}

String variantText(const IVariant* value) {
    return value ? value->toText() : String("null");
}

}  // namespace vanto
