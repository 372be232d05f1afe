#pragma once

#include <cstdint>
#include <type_traits>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Variant.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {

// New variants, each handed out with the creator's reference.
P<CVariantMap> newVariantMap();
// A deep copy of the source map.
P<CVariantMap> copyVariantMap(const CVariantMap& source);
P<CVariantArray> newVariantArray();
P<CVariantString> newVariantString(const String& value);
// A copy of the zero-terminated UTF-16 text (null: the null text).
P<CVariantString> newVariantString(const char16_t* value);
P<CVariantBoolean> newVariantBoolean(bool value);
P<CVariantDouble> newVariantDouble(double value);
P<CVariantInt32> newVariantInt32(std::int32_t value);
P<CVariantInt64> newVariantInt64(std::int64_t value);
P<CVariantNull> newVariantNull();

// The same into a reference holder, which releases what it held. The holder may be of the
// created class or of any base of it (P<IVariant>, P<IBase>).
template <class H>
requires std::is_convertible_v<CVariantMap*, H*>
void newVariantMap(P<H>& holder) {
    holder = newVariantMap();
}
template <class H>
requires std::is_convertible_v<CVariantMap*, H*>
void newVariantMap(P<H>& holder, const CVariantMap& source) {
    holder = copyVariantMap(source);
}
template <class H>
requires std::is_convertible_v<CVariantBoolean*, H*>
void newVariantBoolean(P<H>& holder, bool value) {
    holder = newVariantBoolean(value);
}
template <class H>
requires std::is_convertible_v<CVariantDouble*, H*>
void newVariantDouble(P<H>& holder, double value) {
    holder = newVariantDouble(value);
}
template <class H>
requires std::is_convertible_v<CVariantInt32*, H*>
void newVariantInt32(P<H>& holder, std::int32_t value) {
    holder = newVariantInt32(value);
}
template <class H>
requires std::is_convertible_v<CVariantInt64*, H*>
void newVariantInt64(P<H>& holder, std::int64_t value) {
    holder = newVariantInt64(value);
}
template <class H>
requires std::is_convertible_v<CVariantNull*, H*>
void newVariantNull(P<H>& holder) {
    holder = newVariantNull();
}

}  // namespace vanto
