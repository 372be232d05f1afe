#pragma once

#include <atomic>
#include <map>
#include <optional>

#include "html/ScriptObject.h"
#include "html/win32/Variant.h"

namespace html::win32 {

// The identifier by which a dispatch object tells that it is one of the program's wrappers.
inline constexpr IID IID_JSWrappedValue = {
    0x3f6c2b91, 0x8d40, 0x4e27, {0xa5, 0x1c, 0x6e, 0x90, 0x2d, 0x47, 0xb3, 0x18}};

// A program value seen by the page's scripts as a dispatch object. It keeps the value alive
// while the page holds it. Faults of the page's calls become result codes, never exceptions.
// Reference counts are atomic; everything else runs on the GUI thread.
class JSWrappedValue : public IDispatchEx {
public:
    JSWrappedValue(const JSWrappedValue&) = delete;
    JSWrappedValue& operator=(const JSWrappedValue&) = delete;
    virtual ~JSWrappedValue() = default;

    const vanto::P<js::Value>& getValue() const { return m_value; }

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT InvokeEx(DISPID id, LCID locale, std::uint16_t flags, DISPPARAMS* parameters,
                     VARIANT* result, EXCEPINFO* exception, IServiceProvider* caller) override;
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& iid, BSTR* names, std::uint32_t count, LCID locale,
                          DISPID* ids) override;
    HRESULT GetMemberProperties(DISPID id, std::uint32_t fetch, std::uint32_t* properties) override;
    HRESULT GetNameSpaceParent(IUnknown** parent) override;

protected:
    explicit JSWrappedValue(const vanto::P<js::Value>& value) : m_value(value) {}

private:
    vanto::P<js::Value> m_value;
    std::atomic<std::uint32_t> m_count{1};
};

// A program object (or function) for the page: member ids are the hashes of the names, put
// members are set on the object, calls run its functions, a member is deleted by name or id.
class JSWrappedObject : public JSWrappedValue {
public:
    // With the one reference that the creator owns.
    explicit JSWrappedObject(const vanto::P<js::Object>& object);

    HRESULT Invoke(DISPID id, const IID& iid, LCID locale, std::uint16_t flags,
                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                   std::uint32_t* argumentError) override;
    HRESULT GetDispID(BSTR name, std::uint32_t flags, DISPID* id) override;
    HRESULT DeleteMemberByName(BSTR name, std::uint32_t flags) override;
    HRESULT DeleteMemberByDispID(DISPID id) override;
    HRESULT GetMemberName(DISPID id, BSTR* name) override;
    HRESULT GetNextDispID(std::uint32_t flags, DISPID id, DISPID* next) override;

private:
    js::Object* object() const;
    vanto::String nameOf(DISPID id) const;
    // The table's name, else the first property name with that hash; empty when none.
    std::optional<vanto::String> findName(DISPID id) const;
    HRESULT invokeMethod(DISPID id, const js::Arguments& arguments, VARIANT* result);
    HRESULT construct(DISPID id, DISPPARAMS* parameters, VARIANT* result);

    std::map<DISPID, vanto::String> m_names;
};

// A program primitive for the page: it can only be read.
class JSWrappedPrimitive : public JSWrappedValue {
public:
    explicit JSWrappedPrimitive(const vanto::P<js::Primitive>& primitive);

    HRESULT Invoke(DISPID id, const IID& iid, LCID locale, std::uint16_t flags,
                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                   std::uint32_t* argumentError) override;
    HRESULT GetDispID(BSTR name, std::uint32_t flags, DISPID* id) override;
    HRESULT DeleteMemberByName(BSTR name, std::uint32_t flags) override;
    HRESULT DeleteMemberByDispID(DISPID id) override;
    HRESULT GetMemberName(DISPID id, BSTR* name) override;
    HRESULT GetNextDispID(std::uint32_t flags, DISPID id, DISPID* next) override;
};

// The member id of a name: its text hash.
DISPID memberIdOf(const vanto::String& name);

}  // namespace html::win32
