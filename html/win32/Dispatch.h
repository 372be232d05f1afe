#pragma once

#include <algorithm>
#include <cstdint>

namespace html::win32 {

// The dispatch layer through which the program and the page's script engine reach each
// other's objects: reference-counted interfaces with member ids, invoke flags and result
// codes, and VARIANT values. It has the shape of the automation interfaces the page layer was
// written against; nothing here talks to an operating system.

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using LCID = std::uint32_t;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
// A text: UTF-16 units after a 32-bit byte length, zero-terminated; null is the empty text.
using BSTR = char16_t*;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F);

constexpr bool succeeded(HRESULT result) {
    return result >= 0;
}

// The user default locale, passed in every dispatch call.
constexpr LCID kUserDefaultLocale = 1024;

constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_STARTENUM = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_THIS = -613;

constexpr std::uint16_t DISPATCH_METHOD = 0x1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 0x8;
constexpr std::uint16_t DISPATCH_CONSTRUCT = 0x4000;

constexpr std::uint32_t fdexNameCaseSensitive = 0x1;
constexpr std::uint32_t fdexNameEnsure = 0x2;
constexpr std::uint32_t fdexNameImplicit = 0x4;
constexpr std::uint32_t fdexEnumAll = 0x2;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_BYREF = 0x4000;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// An interface identifier.
struct IID {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
    friend bool operator==(const IID& left, const IID& right) {
        return left.data1 == right.data1 && left.data2 == right.data2 &&
               left.data3 == right.data3 && std::equal(left.data4, left.data4 + 8, right.data4);
    }
};

// The identifiers of this layer's interfaces; IID_NULL asks for none.
inline constexpr IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown = {0x7d3a1c00, 0x5b1e, 0x4c1a, {0x9a, 0, 0, 0, 0, 0, 0, 1}};
inline constexpr IID IID_IDispatch = {0x7d3a1c00, 0x5b1e, 0x4c1a, {0x9a, 0, 0, 0, 0, 0, 0, 2}};
inline constexpr IID IID_IDispatchEx = {0x7d3a1c00, 0x5b1e, 0x4c1a, {0x9a, 0, 0, 0, 0, 0, 0, 3}};
inline constexpr IID IID_ITypeInfo = {0x7d3a1c00, 0x5b1e, 0x4c1a, {0x9a, 0, 0, 0, 0, 0, 0, 4}};

struct VARIANT;

struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;  // the arguments, last first
    DISPID* rgdispidNamedArgs = nullptr;
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

struct EXCEPINFO {
    std::uint16_t wCode = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    HRESULT scode = S_OK;
};

struct TYPEATTR {
    std::uint16_t wMajorVerNum = 0;
    std::uint16_t wMinorVerNum = 0;
};

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// The type information of a dispatch object; only its version is read.
class ITypeInfo : public IUnknown {
public:
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;

protected:
    ~ITypeInfo() = default;
};

class IServiceProvider;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID locale, ITypeInfo** info) = 0;
    // Member ids of names; names and ids are arrays of count entries.
    virtual HRESULT GetIDsOfNames(const IID& iid, BSTR* names, std::uint32_t count, LCID locale,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const IID& iid, LCID locale, std::uint16_t flags,
                           DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                           std::uint32_t* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

// A dispatch object whose members can be created, enumerated and deleted by name.
class IDispatchEx : public IDispatch {
public:
    virtual HRESULT GetDispID(BSTR name, std::uint32_t flags, DISPID* id) = 0;
    virtual HRESULT InvokeEx(DISPID id, LCID locale, std::uint16_t flags, DISPPARAMS* parameters,
                             VARIANT* result, EXCEPINFO* exception, IServiceProvider* caller) = 0;
    virtual HRESULT DeleteMemberByName(BSTR name, std::uint32_t flags) = 0;
    virtual HRESULT DeleteMemberByDispID(DISPID id) = 0;
    virtual HRESULT GetMemberProperties(DISPID id, std::uint32_t fetch,
                                        std::uint32_t* properties) = 0;
    virtual HRESULT GetMemberName(DISPID id, BSTR* name) = 0;
    virtual HRESULT GetNextDispID(std::uint32_t flags, DISPID id, DISPID* next) = 0;
    virtual HRESULT GetNameSpaceParent(IUnknown** parent) = 0;

protected:
    ~IDispatchEx() = default;
};

}  // namespace html::win32
