#pragma once

#include <utility>

#include "html/win32/Dispatch.h"
#include "vanto/core/String.h"

namespace html::win32 {

// One value of the dispatch layer: its type and, by the type, one of the fields. A VARIANT that
// holds a text or an object owns it; variantClear frees the text or releases the object.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        std::int32_t lVal;
        VARIANT_BOOL boolVal;
        double dblVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
        VARIANT* pvarVal;
    };
    VARIANT() : pvarVal(nullptr) {}
};

void variantInit(VARIANT& variant);
// Frees what the value owns and leaves it empty.
void variantClear(VARIANT& variant);
// Clears the target, then makes it a copy of the source (a new text, a new reference).
void variantCopy(VARIANT& target, const VARIANT& source);

// A new text of the given units; null for a null source. E_OUTOFMEMORY is thrown as
// std::bad_alloc.
BSTR sysAllocStringLen(const char16_t* units, std::uint32_t length);
std::uint32_t sysStringLen(BSTR text);
void sysFreeString(BSTR text);
// A new text with the UTF-16 form of the text; the caller frees it.
BSTR toBSTR(const vanto::String& text);
// Exactly sysStringLen units; null gives the empty text.
vanto::String fromBSTR(BSTR text);

// A BSTR freed when it goes.
class CBSTR {
public:
    CBSTR() = default;
    explicit CBSTR(const vanto::String& text) : m_text(toBSTR(text)) {}
    CBSTR(const CBSTR&) = delete;
    CBSTR& operator=(const CBSTR&) = delete;
    ~CBSTR() { sysFreeString(m_text); }

    BSTR get() const { return m_text; }
    BSTR* out() {
        sysFreeString(std::exchange(m_text, nullptr));
        return &m_text;
    }

private:
    BSTR m_text = nullptr;
};

// A VARIANT cleared when it goes.
class CVariant {
public:
    CVariant() = default;
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    ~CVariant() { variantClear(m_value); }

    VARIANT& get() { return m_value; }
    const VARIANT& get() const { return m_value; }
    VARIANT* ptr() { return &m_value; }

private:
    VARIANT m_value;
};

// A counted reference on an interface of the dispatch layer.
template <class T>
class TComPtr {
public:
    TComPtr() = default;
    // Adds a reference.
    explicit TComPtr(T* object) : m_p(object) {
        if (m_p) {
            m_p->AddRef();
        }
    }
    TComPtr(const TComPtr& other) : TComPtr(other.m_p) {}
    TComPtr(TComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~TComPtr() { reset(); }

    // Takes over the caller's reference.
    static TComPtr adopt(T* object) {
        TComPtr result;
        result.m_p = object;
        return result;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() {
        if (T* const old = std::exchange(m_p, nullptr)) {
            old->Release();
        }
    }
    // Gives the reference to the caller.
    T* detach() { return std::exchange(m_p, nullptr); }
    // For out-parameters: the old object is released first.
    T** out() {
        reset();
        return &m_p;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }

private:
    T* m_p = nullptr;
};

// The interface of an object, or empty when the object is null or refuses it.
template <class T>
TComPtr<T> queryInterface(IUnknown* object, const IID& iid) {
    TComPtr<T> result;
    if (object && !succeeded(object->QueryInterface(iid, result.outVoid()))) {
        result.reset();
    }
    return result;
}

}  // namespace html::win32
