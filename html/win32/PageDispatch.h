#pragma once

#include <map>

#include "html/win32/PageHandle.h"
#include "html/win32/Variant.h"

namespace html::win32 {

// The identifier by which a dispatch object tells that it stands for an object of the page.
inline constexpr IID IID_IPageObject = {
    0x5e8d17a4, 0x2c93, 0x4b6f, {0x8e, 0x41, 0x0d, 0x7a, 0x95, 0x3b, 0xc2, 0x60}};

// An object of the page as a dispatch object: each member access and call asks the page
// through the object's handle. Member ids are handed out in the order the names are asked
// for. Values the page returns become VARIANTs (numbers with a fraction as VT_R8); program
// values handed to the page must be primitives or page objects. GUI thread only.
class CPageDispatch : public IDispatchEx {
public:
    // With the one reference that the creator owns.
    explicit CPageDispatch(CPageHandle handle, SPageValue description = SPageValue());
    CPageDispatch(const CPageDispatch&) = delete;
    CPageDispatch& operator=(const CPageDispatch&) = delete;
    virtual ~CPageDispatch() = default;

    const CPageHandle& getHandle() const { return m_handle; }
    // What the page told about the object: its tag name when it is an element, whether it is
    // a (mouse) event or a function.
    const SPageValue& getDescription() const { return m_description; }

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& iid, BSTR* names, std::uint32_t count, LCID locale,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const IID& iid, LCID locale, std::uint16_t flags,
                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                   std::uint32_t* argumentError) override;
    HRESULT GetDispID(BSTR name, std::uint32_t flags, DISPID* id) override;
    HRESULT InvokeEx(DISPID id, LCID locale, std::uint16_t flags, DISPPARAMS* parameters,
                     VARIANT* result, EXCEPINFO* exception, IServiceProvider* caller) override;
    HRESULT DeleteMemberByName(BSTR name, std::uint32_t flags) override;
    HRESULT DeleteMemberByDispID(DISPID id) override;
    HRESULT GetMemberProperties(DISPID id, std::uint32_t fetch, std::uint32_t* properties) override;
    HRESULT GetMemberName(DISPID id, BSTR* name) override;
    HRESULT GetNextDispID(std::uint32_t flags, DISPID id, DISPID* next) override;
    HRESULT GetNameSpaceParent(IUnknown** parent) override;

private:
    DISPID idOf(const vanto::String& name);
    const vanto::String* nameOf(DISPID id) const;

    CPageHandle m_handle;
    SPageValue m_description;
    std::map<DISPID, vanto::String> m_names;
    std::uint32_t m_count = 1;
};

// A page value as a VARIANT the caller owns (objects as new CPageDispatch objects).
void pageValueToVariant(const CPageHandle& page, const SPageValue& value, VARIANT& variant);
// A VARIANT as an argument for the page. A program object (or function) is kept by the owner's
// channel for the owner's document and goes as the page's proxy of it; without an owner it
// gives empty, as anything the page cannot hold.
std::optional<SPageArgument> variantToPageArgument(const VARIANT& variant,
                                                   const CPageHandle* owner = nullptr);

// Runs the page's use of a program object handed to its document (a call through the object's
// dispatch wrapper, a put, a delete) and settles the call's Promise with the answer, or
// rejects it naming the failure. Calls of another document find nothing.
void answerProgramCall(const vanto::P<IPageChannel>& channel, const SProgramCall& call);

}  // namespace html::win32
