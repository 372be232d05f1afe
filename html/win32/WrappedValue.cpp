#include "html/win32/WrappedValue.h"

#include <exception>
#include <optional>

#include "html/win32/DispParamsArray.h"
#include "html/win32/DispatchUtils.h"

namespace html::win32 {

DISPID memberIdOf(const vanto::String& name) {
    return name->hashCode();
}

HRESULT JSWrappedValue::QueryInterface(const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDispatchEx ||
        iid == IID_JSWrappedValue) {
        *object = static_cast<IDispatchEx*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t JSWrappedValue::AddRef() {
    return ++m_count;
}

std::uint32_t JSWrappedValue::Release() {
    const std::uint32_t count = --m_count;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT JSWrappedValue::InvokeEx(DISPID id, LCID locale, std::uint16_t flags,
                                 DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                 IServiceProvider*) {
    return Invoke(id, IID_NULL, locale, flags, parameters, result, exception, nullptr);
}

HRESULT JSWrappedValue::GetTypeInfoCount(std::uint32_t*) {
    return E_NOTIMPL;
}

HRESULT JSWrappedValue::GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT JSWrappedValue::GetIDsOfNames(const IID&, BSTR*, std::uint32_t, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT JSWrappedValue::GetMemberProperties(DISPID, std::uint32_t, std::uint32_t*) {
    return E_NOTIMPL;
}

HRESULT JSWrappedValue::GetNameSpaceParent(IUnknown**) {
    return E_NOTIMPL;
}

JSWrappedObject::JSWrappedObject(const vanto::P<js::Object>& object) : JSWrappedValue(object) {}

js::Object* JSWrappedObject::object() const {
    return dynamic_cast<js::Object*>(getValue().get());
}

vanto::String JSWrappedObject::nameOf(DISPID id) const {
    const auto found = m_names.find(id);
    return found == m_names.end() ? vanto::String("") : found->second;
}

std::optional<vanto::String> JSWrappedObject::findName(DISPID id) const {
    const auto found = m_names.find(id);
    if (found != m_names.end()) {
        return found->second;
    }
    if (js::Object* const target = object()) {
        for (const vanto::String& name : target->getPropertyNames()) {
            if (memberIdOf(name) == id) {
                return name;
            }
        }
    }
    return std::nullopt;
}

HRESULT JSWrappedObject::GetDispID(BSTR name, std::uint32_t flags, DISPID* id) {
    if (!id) {
        return E_POINTER;
    }
    const vanto::String text = fromBSTR(name);
    js::Object* const target = object();
    const bool present = target != nullptr && target->hasProperty(text);
    if ((flags & fdexNameImplicit) != 0 && !present) {
        return DISP_E_UNKNOWNNAME;
    }
    const DISPID member = memberIdOf(text);
    if ((flags & fdexNameEnsure) == 0 && !present) {
        return DISP_E_UNKNOWNNAME;
    }
    m_names[member] = text;
    *id = member;
    return S_OK;
}

HRESULT JSWrappedObject::Invoke(DISPID id, const IID&, LCID, std::uint16_t flags,
                                DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                                std::uint32_t*) {
    // A fault of the program's own code goes back to the page as a failed call.
    try {
        js::Object* const target = object();
        if ((flags & DISPATCH_PROPERTYGET) != 0 && (flags & DISPATCH_METHOD) == 0) {
            if (id == DISPID_VALUE && result) {
                result->vt = VT_DISPATCH;
                result->pdispVal = this;
                AddRef();
                return S_OK;
            }
            const vanto::P<js::Value> value =
                target ? target->getProperty(nameOf(id)).getValue() : js::makeUndefined();
            if (result) {
                DispatchUtils::convertValueToVariant(value, *result);
            }
            return S_OK;
        }
        if ((flags & DISPATCH_METHOD) != 0) {
            return invokeMethod(id, CDISPPARAMSArray(parameters, true).getArguments(), result);
        }
        if ((flags & DISPATCH_PROPERTYPUT) != 0) {
            const js::Arguments arguments = CDISPPARAMSArray(parameters, true).getArguments();
            if (arguments.count() >= 2) {
                return DISP_E_BADPARAMCOUNT;
            }
            if (target) {
                target->setProperty(nameOf(id), arguments.count() == 1 ? arguments[0].getValue()
                                                                       : js::makeUndefined());
            }
            return S_OK;
        }
        if ((flags & DISPATCH_CONSTRUCT) == 0) {
            return DISP_E_PARAMNOTOPTIONAL;
        }
        return construct(id, parameters, result);
    } catch (const std::exception&) {
        return DISP_E_EXCEPTION;
    }
}

HRESULT JSWrappedObject::invokeMethod(DISPID id, const js::Arguments& arguments, VARIANT* result) {
    vanto::P<js::Function> function;
    if (id != DISPID_VALUE) {
        js::Object* const target = object();
        const vanto::String name = nameOf(id);
        if (!target || !target->hasProperty(name)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        function = js::castToFunction(target->getProperty(name).getValue());
    } else {
        function = js::castToFunction(getValue());
    }
    if (!function) {
        return DISP_E_EXCEPTION;
    }
    const js::Handler answer = function->call(arguments);
    if (result) {
        DispatchUtils::convertValueToVariant(answer.getValue(), *result);
    }
    return S_OK;
}

HRESULT JSWrappedObject::construct(DISPID id, DISPPARAMS* parameters, VARIANT* result) {
    if (id != DISPID_VALUE &&
        (!parameters || parameters->cNamedArgs != 1 || !parameters->rgdispidNamedArgs ||
         parameters->rgdispidNamedArgs[0] != DISPID_THIS)) {
        return DISP_E_PARAMNOTOPTIONAL;
    }
    const vanto::P<js::Class> type = js::castToClass(getValue());
    if (!type) {
        return DISP_E_EXCEPTION;
    }
    const vanto::P<js::Object> made =
        type->construct(CDISPPARAMSArray(parameters, true).getArguments());
    if (result) {
        DispatchUtils::convertValueToVariant(made, *result);
    }
    return S_OK;
}

HRESULT JSWrappedObject::DeleteMemberByName(BSTR name, std::uint32_t) {
    js::Object* const target = object();
    if (!target) {
        return S_FALSE;
    }
    const vanto::String text = fromBSTR(name);
    if (target->hasProperty(text)) {
        target->removeProperty(text);
    }
    return target->hasProperty(text) ? S_FALSE : S_OK;
}

HRESULT JSWrappedObject::DeleteMemberByDispID(DISPID id) {
    js::Object* const target = object();
    if (!target) {
        return S_FALSE;
    }
    const std::optional<vanto::String> name = findName(id);
    if (!name) {
        return S_FALSE;
    }
    target->removeProperty(*name);
    if (target->hasProperty(*name)) {
        return S_FALSE;
    }
    m_names.erase(id);
    return S_OK;
}

HRESULT JSWrappedObject::GetMemberName(DISPID id, BSTR* name) {
    if (!object()) {
        return DISP_E_UNKNOWNNAME;
    }
    const std::optional<vanto::String> found = findName(id);
    if (!found) {
        return DISP_E_UNKNOWNNAME;
    }
    m_names[id] = *found;
    if (name) {
        *name = toBSTR(*found);
    }
    return S_OK;
}

HRESULT JSWrappedObject::GetNextDispID(std::uint32_t, DISPID id, DISPID* next) {
    js::Object* const target = object();
    if (!target || dynamic_cast<js::Function*>(target) != nullptr || !next) {
        return S_FALSE;
    }
    bool after = id == DISPID_STARTENUM;
    for (const vanto::String& name : target->getPropertyNames()) {
        const DISPID member = memberIdOf(name);
        if (after) {
            m_names[member] = name;
            *next = member;
            return S_OK;
        }
        after = member == id;
    }
    return S_FALSE;
}

JSWrappedPrimitive::JSWrappedPrimitive(const vanto::P<js::Primitive>& primitive)
    : JSWrappedValue(primitive) {}

HRESULT JSWrappedPrimitive::Invoke(DISPID, const IID&, LCID, std::uint16_t flags, DISPPARAMS*,
                                   VARIANT* result, EXCEPINFO*, std::uint32_t*) {
    if ((flags & DISPATCH_PROPERTYGET) == 0) {
        return E_FAIL;
    }
    if (!result) {
        return DISP_E_PARAMNOTOPTIONAL;
    }
    DispatchUtils::convertValueToVariant(getValue(), *result);
    return S_OK;
}

HRESULT JSWrappedPrimitive::GetDispID(BSTR, std::uint32_t, DISPID*) {
    return E_NOTIMPL;
}

HRESULT JSWrappedPrimitive::DeleteMemberByName(BSTR, std::uint32_t) {
    return E_NOTIMPL;
}

HRESULT JSWrappedPrimitive::DeleteMemberByDispID(DISPID) {
    return E_NOTIMPL;
}

HRESULT JSWrappedPrimitive::GetMemberName(DISPID, BSTR*) {
    return E_NOTIMPL;
}

HRESULT JSWrappedPrimitive::GetNextDispID(std::uint32_t, DISPID, DISPID*) {
    return E_NOTIMPL;
}

}  // namespace html::win32
