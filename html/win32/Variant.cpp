#include "html/win32/Variant.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace html::win32 {

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

}  // namespace

void variantInit(VARIANT& variant) {
    variant.vt = VT_EMPTY;
    variant.pvarVal = nullptr;
}

void variantClear(VARIANT& variant) {
    switch (variant.vt) {
        case VT_BSTR:
            sysFreeString(variant.bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (variant.punkVal) {
                variant.punkVal->Release();
            }
            break;
        default:
            break;
    }
    variantInit(variant);
}

void variantCopy(VARIANT& target, const VARIANT& source) {
    if (&target == &source) {
        return;
    }
    variantClear(target);
    if (source.vt == VT_BSTR) {
        target.bstrVal = sysAllocStringLen(source.bstrVal, sysStringLen(source.bstrVal));
    } else {
        target = source;
        if ((source.vt == VT_DISPATCH || source.vt == VT_UNKNOWN) && source.punkVal) {
            source.punkVal->AddRef();
        }
    }
    target.vt = source.vt;
}

BSTR sysAllocStringLen(const char16_t* units, std::uint32_t length) {
    if (!units) {
        return nullptr;
    }
    auto* const block = static_cast<unsigned char*>(
        std::malloc(kPrefix + (static_cast<std::size_t>(length) + 1) * sizeof(char16_t)));
    if (!block) {
        throw std::bad_alloc();
    }
    const std::uint32_t bytes = length * sizeof(char16_t);
    std::memcpy(block, &bytes, kPrefix);
    auto* const text = reinterpret_cast<char16_t*>(block + kPrefix);
    std::memcpy(text, units, bytes);
    text[length] = 0;
    return text;
}

std::uint32_t sysStringLen(BSTR text) {
    if (!text) {
        return 0;
    }
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - kPrefix, kPrefix);
    return bytes / sizeof(char16_t);
}

void sysFreeString(BSTR text) {
    if (text) {
        std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
    }
}

BSTR toBSTR(const vanto::String& text) {
    const std::u16string units = text.toStdU16String();
    return sysAllocStringLen(units.c_str(), static_cast<std::uint32_t>(units.size()));
}

vanto::String fromBSTR(BSTR text) {
    const std::uint32_t length = sysStringLen(text);
    if (length == 0) {
        return vanto::String("");
    }
    return vanto::String(text, static_cast<std::int32_t>(length));
}

}  // namespace html::win32
