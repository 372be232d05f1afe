#include "html/win32/PageDispatch.h"

#include <cstdio>
#include <vector>

#include <cmath>
#include <limits>

#include "html/win32/WrappedValue.h"

namespace html::win32 {

namespace {

// The page's own object gives member ids from here on.
constexpr DISPID kFirstMember = 1;

}  // namespace

void pageValueToVariant(const CPageHandle& page, const SPageValue& value, VARIANT& variant) {
    variantInit(variant);
    switch (value.kind) {
        case SPageValue::Kind::Null:
            variant.vt = VT_NULL;
            break;
        case SPageValue::Kind::Boolean:
            variant.vt = VT_BOOL;
            variant.boolVal = value.boolean ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case SPageValue::Kind::Number:
            if (std::trunc(value.number) == value.number &&
                value.number >= std::numeric_limits<std::int32_t>::min() &&
                value.number <= std::numeric_limits<std::int32_t>::max() &&
                !(value.number == 0 && std::signbit(value.number))) {
                variant.vt = VT_I4;
                variant.lVal = static_cast<std::int32_t>(value.number);
            } else {
                variant.vt = VT_R8;
                variant.dblVal = value.number;
            }
            break;
        case SPageValue::Kind::Text:
            variant.bstrVal = toBSTR(value.text);
            variant.vt = VT_BSTR;
            break;
        case SPageValue::Kind::Object:
            variant.pdispVal = new CPageDispatch(page.handleOf(value), value);
            variant.vt = VT_DISPATCH;
            break;
        default:
            break;
    }
}

std::optional<SPageArgument> variantToPageArgument(const VARIANT& variant,
                                                   const CPageHandle* owner) {
    switch (variant.vt) {
        case VT_EMPTY:
            return SPageArgument::undefinedValue();
        case VT_NULL:
            return SPageArgument::null();
        case VT_I4:
            return SPageArgument::number(variant.lVal);
        case VT_R8:
            return SPageArgument::number(variant.dblVal);
        case VT_BOOL:
            return SPageArgument::boolean(variant.boolVal == VARIANT_TRUE);
        case VT_BSTR:
            return SPageArgument::text(fromBSTR(variant.bstrVal));
        case VT_BYREF | VT_VARIANT:
            return variant.pvarVal ? variantToPageArgument(*variant.pvarVal, owner) : std::nullopt;
        case VT_DISPATCH:
            break;
        default:
            return std::nullopt;
    }
    if (!variant.pdispVal) {
        return SPageArgument::null();
    }
    CPageDispatch* page = nullptr;
    if (succeeded(
            variant.pdispVal->QueryInterface(IID_IPageObject, reinterpret_cast<void**>(&page)))) {
        const SPageArgument argument = SPageArgument::object(page->getHandle());
        page->Release();
        return argument;
    }
    // A wrapped program primitive goes as its value.
    JSWrappedValue* wrapped = nullptr;
    if (succeeded(variant.pdispVal->QueryInterface(IID_JSWrappedValue,
                                                   reinterpret_cast<void**>(&wrapped)))) {
        wrapped->Release();
        if (dynamic_cast<JSWrappedPrimitive*>(wrapped) != nullptr) {
            CVariant value;
            DISPPARAMS none;
            if (succeeded(wrapped->Invoke(DISPID_VALUE, IID_NULL, kUserDefaultLocale,
                                          DISPATCH_PROPERTYGET, &none, value.ptr(), nullptr,
                                          nullptr)) &&
                value.get().vt != VT_DISPATCH) {
                return variantToPageArgument(value.get());
            }
            return SPageArgument::undefinedValue();
        }
        const vanto::P<js::Object> object = js::castTo<js::Object>(wrapped->getValue());
        if (object && owner != nullptr && owner->getChannel()) {
            return SPageArgument::program(
                owner->getChannel()->addProgramObject(object, owner->getDocument()),
                js::isCallable(object));
        }
    }
    return std::nullopt;
}

namespace {

vanto::String resultCodeText(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return vanto::String(text);
}

}  // namespace

void answerProgramCall(const vanto::P<IPageChannel>& channel, const SProgramCall& call) {
    const vanto::P<js::Object> object =
        channel ? channel->getProgramObject(call.object, call.document) : nullptr;
    if (!object) {
        settleProgramCall(channel, call, false,
                          SPageArgument::text(vanto::String("The program object is gone.")));
        return;
    }
    const CPageHandle page(channel, call.document, 0);
    const TComPtr<JSWrappedObject> wrapper =
        TComPtr<JSWrappedObject>::adopt(new JSWrappedObject(object));
    const CBSTR name(call.member);
    HRESULT outcome = S_OK;
    CVariant answer;
    if (call.kind == SProgramCall::Kind::Remove) {
        outcome = wrapper->DeleteMemberByName(name.get(), fdexNameCaseSensitive);
        outcome = outcome == S_FALSE ? E_FAIL : outcome;
    } else {
        DISPID id = DISPID_VALUE;
        if (!call.member.isEmpty()) {
            outcome = wrapper->GetDispID(
                name.get(), call.kind == SProgramCall::Kind::Put ? fdexNameEnsure : 0, &id);
        }
        // The arguments last first, as the block keeps them.
        std::vector<CVariant> values(call.arguments.size());
        for (std::size_t i = 0; i < call.arguments.size(); ++i) {
            pageValueToVariant(page, call.arguments[call.arguments.size() - 1 - i],
                               values[i].get());
        }
        std::vector<VARIANT> block;
        for (CVariant& value : values) {
            block.push_back(value.get());
        }
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS parameters;
        parameters.rgvarg = block.empty() ? nullptr : block.data();
        parameters.cArgs = static_cast<std::uint32_t>(block.size());
        if (call.kind == SProgramCall::Kind::Put) {
            parameters.rgdispidNamedArgs = &putId;
            parameters.cNamedArgs = 1;
        }
        if (succeeded(outcome)) {
            outcome = wrapper->InvokeEx(
                id, kUserDefaultLocale,
                call.kind == SProgramCall::Kind::Put ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD,
                &parameters, answer.ptr(), nullptr, nullptr);
        }
    }
    if (!succeeded(outcome)) {
        settleProgramCall(channel, call, false,
                          SPageArgument::text(vanto::String("The program refused the call (") +
                                              resultCodeText(outcome) + ")."));
        return;
    }
    const std::optional<SPageArgument> value = variantToPageArgument(answer.get(), &page);
    settleProgramCall(channel, call, true, value ? *value : SPageArgument::undefinedValue());
}

CPageDispatch::CPageDispatch(CPageHandle handle, SPageValue description)
    : m_handle(std::move(handle)), m_description(std::move(description)) {}

HRESULT CPageDispatch::QueryInterface(const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDispatchEx ||
        iid == IID_IPageObject) {
        *object = static_cast<IDispatchEx*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t CPageDispatch::AddRef() {
    return ++m_count;
}

std::uint32_t CPageDispatch::Release() {
    const std::uint32_t count = --m_count;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT CPageDispatch::GetTypeInfoCount(std::uint32_t* count) {
    if (count) {
        *count = 0;
    }
    return S_OK;
}

HRESULT CPageDispatch::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) {
    if (info) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

DISPID CPageDispatch::idOf(const vanto::String& name) {
    for (const auto& [id, known] : m_names) {
        if (known == name) {
            return id;
        }
    }
    const DISPID id = kFirstMember + static_cast<DISPID>(m_names.size());
    m_names[id] = name;
    return id;
}

const vanto::String* CPageDispatch::nameOf(DISPID id) const {
    const auto found = m_names.find(id);
    return found == m_names.end() ? nullptr : &found->second;
}

HRESULT CPageDispatch::GetIDsOfNames(const IID&, BSTR* names, std::uint32_t count, LCID,
                                     DISPID* ids) {
    if (!names || !ids || count == 0) {
        return E_POINTER;
    }
    HRESULT result = S_OK;
    for (std::uint32_t i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (GetDispID(names[i], fdexNameCaseSensitive, &ids[i]) != S_OK) {
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT CPageDispatch::GetDispID(BSTR name, std::uint32_t flags, DISPID* id) {
    if (!id) {
        return E_POINTER;
    }
    const vanto::String text = fromBSTR(name);
    const std::optional<SPageValue> present = m_handle.request("has", {SPageArgument::text(text)});
    if (!present) {
        return E_FAIL;
    }
    if (!present->boolean && (flags & fdexNameEnsure) == 0) {
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    *id = idOf(text);
    return S_OK;
}

HRESULT CPageDispatch::Invoke(DISPID id, const IID&, LCID locale, std::uint16_t flags,
                              DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                              std::uint32_t*) {
    return InvokeEx(id, locale, flags, parameters, result, exception, nullptr);
}

HRESULT CPageDispatch::InvokeEx(DISPID id, LCID, std::uint16_t flags, DISPPARAMS* parameters,
                                VARIANT* result, EXCEPINFO*, IServiceProvider*) {
    const vanto::String* const name = id == DISPID_VALUE ? nullptr : nameOf(id);
    if (id != DISPID_VALUE && !name) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // The positional arguments in source order (the block stores them last first).
    std::vector<SPageArgument> arguments;
    const std::uint32_t named = parameters ? parameters->cNamedArgs : 0;
    for (std::uint32_t i = parameters ? parameters->cArgs : 0; i > named; --i) {
        const std::optional<SPageArgument> argument =
            variantToPageArgument(parameters->rgvarg[i - 1], &m_handle);
        if (!argument) {
            return E_NOTIMPL;
        }
        arguments.push_back(*argument);
    }
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
        if (!name || parameters == nullptr || parameters->cArgs != 1) {
            return DISP_E_BADPARAMCOUNT;
        }
        const std::optional<SPageArgument> value =
            variantToPageArgument(parameters->rgvarg[0], &m_handle);
        if (!value) {
            return E_NOTIMPL;
        }
        return m_handle.request("set", {SPageArgument::text(*name), *value}) ? S_OK : E_FAIL;
    }
    std::optional<SPageValue> answer;
    if ((flags & DISPATCH_METHOD) != 0) {
        if (name) {
            arguments.insert(arguments.begin(), SPageArgument::text(*name));
            answer = m_handle.request("call", arguments);
        } else {
            answer = m_handle.request("apply", arguments);
        }
    } else if ((flags & DISPATCH_PROPERTYGET) != 0) {
        if (!name) {
            if (result) {
                result->vt = VT_DISPATCH;
                result->pdispVal = this;
                AddRef();
            }
            return S_OK;
        }
        answer = m_handle.get(name->toStdString().c_str());
    } else {
        return DISP_E_PARAMNOTOPTIONAL;
    }
    if (!answer) {
        return DISP_E_EXCEPTION;
    }
    if (result) {
        pageValueToVariant(m_handle, *answer, *result);
    }
    return S_OK;
}

HRESULT CPageDispatch::DeleteMemberByName(BSTR name, std::uint32_t) {
    const std::optional<SPageValue> removed =
        m_handle.request("remove", {SPageArgument::text(fromBSTR(name))});
    return removed && removed->boolean ? S_OK : S_FALSE;
}

HRESULT CPageDispatch::DeleteMemberByDispID(DISPID id) {
    const vanto::String* const name = nameOf(id);
    if (!name) {
        return S_FALSE;
    }
    CBSTR text(*name);
    return DeleteMemberByName(text.get(), 0);
}

HRESULT CPageDispatch::GetMemberProperties(DISPID, std::uint32_t, std::uint32_t*) {
    return E_NOTIMPL;
}

HRESULT CPageDispatch::GetMemberName(DISPID id, BSTR* name) {
    const vanto::String* const known = nameOf(id);
    if (!known || !name) {
        return DISP_E_UNKNOWNNAME;
    }
    *name = toBSTR(*known);
    return S_OK;
}

HRESULT CPageDispatch::GetNextDispID(std::uint32_t, DISPID id, DISPID* next) {
    if (!next) {
        return E_POINTER;
    }
    const std::optional<SPageValue> keys = m_handle.request("keys");
    if (!keys || keys->kind != SPageValue::Kind::List) {
        return S_FALSE;
    }
    bool after = id == DISPID_STARTENUM;
    for (const SPageValue& key : keys->items) {
        const DISPID member = idOf(key.text);
        if (after) {
            *next = member;
            return S_OK;
        }
        after = member == id;
    }
    return S_FALSE;
}

HRESULT CPageDispatch::GetNameSpaceParent(IUnknown** parent) {
    if (parent) {
        *parent = nullptr;
    }
    return E_NOTIMPL;
}

}  // namespace html::win32
