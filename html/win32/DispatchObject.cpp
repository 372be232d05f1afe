#include "html/win32/DispatchObject.h"

#include <algorithm>
#include <vector>

#include "html/ScriptCast.h"
#include "html/win32/DispatchUtils.h"

namespace html::win32 {

namespace {

constexpr std::int32_t kLeastVersion = 8;
constexpr std::int32_t kPutByReferenceVersion = 11;

std::uint16_t putFlag(std::int32_t version) {
    return version < kPutByReferenceVersion ? DISPATCH_PROPERTYPUT : DISPATCH_PROPERTYPUTREF;
}

[[noreturn]] void throwPutFailed(const vanto::String& name, DISPID id) {
    throw vanto::CException(vanto::String("Failed to put IDispatch '") + name + "' (" +
                                vanto::String::fromInt(id) + ")",
                            vanto::String());
}

// The single value of a put, as an object, with its one named argument.
struct PutParameters {
    explicit PutParameters(const vanto::P<js::Value>& value) {
        argument.get().vt = VT_DISPATCH;
        argument.get().pdispVal = DispatchUtils::convertValueToIDispatch(value).detach();
        block.rgvarg = argument.ptr();
        block.rgdispidNamedArgs = &named;
        block.cArgs = 1;
        block.cNamedArgs = 1;
    }
    CVariant argument;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS block;
};

// The arguments of a call, last first.
struct CallParameters {
    explicit CallParameters(const js::Arguments& arguments)
        : values(static_cast<std::size_t>(arguments.count())) {
        const std::int32_t count = arguments.count();
        for (std::int32_t i = 0; i < count; ++i) {
            DispatchUtils::convertValueToVariant(arguments[i].getValue(),
                                                 values[static_cast<std::size_t>(count - 1 - i)]);
        }
        block.rgvarg = values.empty() ? nullptr : values.data();
        block.cArgs = static_cast<std::uint32_t>(values.size());
    }
    ~CallParameters() { std::for_each(values.begin(), values.end(), variantClear); }
    CallParameters(const CallParameters&) = delete;
    CallParameters& operator=(const CallParameters&) = delete;
    std::vector<VARIANT> values;
    DISPPARAMS block;
};

js::Handler resultHandle(HRESULT result, const VARIANT& value) {
    return succeeded(result) ? js::Handler(DispatchUtils::convertVariantToValue(value))
                             : js::Handler();
}

}  // namespace

std::int32_t engineVersionOf(IDispatch* dispatch) {
    TComPtr<ITypeInfo> info;
    if (!dispatch || !succeeded(dispatch->GetTypeInfo(0, kUserDefaultLocale, info.out())) ||
        !info) {
        return kLeastVersion;
    }
    TYPEATTR* attributes = nullptr;
    if (!succeeded(info->GetTypeAttr(&attributes)) || !attributes) {
        return kLeastVersion;
    }
    const std::int32_t version = std::max<std::int32_t>(kLeastVersion, attributes->wMajorVerNum);
    info->ReleaseTypeAttr(attributes);
    return version;
}

JSDispatchObject::JSDispatchObject(IDispatch* dispatch)
    : m_version(engineVersionOf(dispatch)), m_dispatch(dispatch) {}

bool JSDispatchObject::equals(const js::Value* other) const {
    const auto* const object = dynamic_cast<const JSDispatchObject*>(other);
    return object != nullptr && object->m_dispatch.get() == m_dispatch.get();
}

DISPID JSDispatchObject::lookup(const vanto::String& name) const {
    if (!m_dispatch) {
        return DISPID_UNKNOWN;
    }
    DISPID id = DISPID_UNKNOWN;
    CBSTR lower(name.toLowerCase());
    BSTR names[] = {lower.get()};
    if (succeeded(m_dispatch->GetIDsOfNames(IID_NULL, names, 1, kUserDefaultLocale, &id)) &&
        id != DISPID_UNKNOWN) {
        return id;
    }
    CBSTR exact(name);
    names[0] = exact.get();
    id = DISPID_UNKNOWN;
    if (!succeeded(m_dispatch->GetIDsOfNames(IID_NULL, names, 1, kUserDefaultLocale, &id))) {
        return DISPID_UNKNOWN;
    }
    return id;
}

bool JSDispatchObject::hasProperty(const vanto::String& name) const {
    return lookup(name) != DISPID_UNKNOWN;
}

js::Handler JSDispatchObject::getProperty(const vanto::String& name) const {
    const DISPID id = lookup(name);
    if (id == DISPID_UNKNOWN) {
        return js::Handler();
    }
    DISPPARAMS none;
    CVariant result;
    if (!succeeded(m_dispatch->Invoke(id, IID_NULL, kUserDefaultLocale, DISPATCH_PROPERTYGET, &none,
                                      result.ptr(), nullptr, nullptr)) ||
        result.get().vt != VT_DISPATCH || !result.get().pdispVal) {
        return js::Handler();
    }
    IDispatch* const object = result.get().pdispVal;
    const TComPtr<IDispatchEx> extended = queryInterface<IDispatchEx>(object, IID_IDispatchEx);
    return js::Handler(DispatchUtils::convertIDispatchToObject(extended.get(), object));
}

std::vector<vanto::String> JSDispatchObject::getPropertyNames() const {
    return {};
}

void JSDispatchObject::setProperty(const vanto::String& name, const vanto::P<js::Value>& value) {
    const DISPID id = lookup(name);
    if (id == DISPID_UNKNOWN) {
        return;
    }
    PutParameters parameters(value);
    if (!succeeded(m_dispatch->Invoke(id, IID_NULL, kUserDefaultLocale, putFlag(m_version),
                                      &parameters.block, nullptr, nullptr, nullptr))) {
        throwPutFailed(name, id);
    }
}

void JSDispatchObject::removeProperty(const vanto::String& name) {
    setProperty(name, js::makeUndefined());
}

JSDispatchExObject::JSDispatchExObject(IDispatchEx* dispatch)
    : m_version(engineVersionOf(dispatch)), m_dispatch(dispatch) {}

bool JSDispatchExObject::equals(const js::Value* other) const {
    const auto* const object = dynamic_cast<const JSDispatchExObject*>(other);
    return object != nullptr && object->m_dispatch.get() == m_dispatch.get();
}

bool JSDispatchExObject::hasProperty(const vanto::String& name) const {
    DISPID id = DISPID_UNKNOWN;
    CBSTR text(name);
    return m_dispatch &&
           succeeded(
               m_dispatch->GetDispID(text.get(), fdexNameCaseSensitive | fdexNameImplicit, &id)) &&
           id != DISPID_UNKNOWN;
}

js::Handler JSDispatchExObject::getProperty(const vanto::String& name) const {
    DISPID id = DISPID_UNKNOWN;
    CBSTR text(name);
    if (!m_dispatch || !succeeded(m_dispatch->GetDispID(
                           text.get(), fdexNameCaseSensitive | fdexNameImplicit, &id))) {
        return js::Handler();
    }
    DISPPARAMS none;
    CVariant result;
    EXCEPINFO exception;
    return resultHandle(m_dispatch->InvokeEx(id, kUserDefaultLocale, DISPATCH_PROPERTYGET, &none,
                                             result.ptr(), &exception, nullptr),
                        result.get());
}

std::vector<vanto::String> JSDispatchExObject::getPropertyNames() const {
    std::vector<vanto::String> names;
    if (!m_dispatch) {
        return names;
    }
    DISPID id = DISPID_STARTENUM;
    while (m_dispatch->GetNextDispID(fdexEnumAll, id, &id) == S_OK) {
        CBSTR name;
        if (succeeded(m_dispatch->GetMemberName(id, name.out()))) {
            names.push_back(fromBSTR(name.get()));
        }
    }
    return names;
}

void JSDispatchExObject::setProperty(const vanto::String& name, const vanto::P<js::Value>& value) {
    DISPID id = DISPID_UNKNOWN;
    CBSTR text(name);
    if (!m_dispatch ||
        !succeeded(
            m_dispatch->GetDispID(text.get(), fdexNameCaseSensitive | fdexNameEnsure, &id)) ||
        id == DISPID_UNKNOWN) {
        throw vanto::CException(vanto::String("Failed to get/create DISPID for '") + name + "'",
                                vanto::String());
    }
    PutParameters parameters(value);
    const std::uint16_t flag = putFlag(m_version);
    if (succeeded(m_dispatch->InvokeEx(id, kUserDefaultLocale, flag, &parameters.block, nullptr,
                                       nullptr, nullptr))) {
        return;
    }
    if (!succeeded(m_dispatch->Invoke(id, IID_NULL, kUserDefaultLocale, flag, &parameters.block,
                                      nullptr, nullptr, nullptr))) {
        throwPutFailed(name, id);
    }
}

void JSDispatchExObject::removeProperty(const vanto::String& name) {
    if (m_dispatch) {
        CBSTR text(name);
        m_dispatch->DeleteMemberByName(text.get(), fdexNameCaseSensitive);
    }
}

bool JSDispatchFunction::equals(const js::Value* other) const {
    return JSDispatchObject::equals(other) &&
           dynamic_cast<const JSDispatchFunction*>(other) != nullptr;
}

js::Handler JSDispatchFunction::call(const js::Arguments& arguments) {
    if (!getDispatch()) {
        return js::Handler();
    }
    CallParameters parameters(arguments);
    CVariant result;
    return resultHandle(
        getDispatch()->Invoke(DISPID_VALUE, IID_NULL, kUserDefaultLocale, DISPATCH_METHOD,
                              &parameters.block, result.ptr(), nullptr, nullptr),
        result.get());
}

bool JSDispatchExFunction::equals(const js::Value* other) const {
    return JSDispatchExObject::equals(other) &&
           dynamic_cast<const JSDispatchExFunction*>(other) != nullptr;
}

js::Handler JSDispatchExFunction::call(const js::Arguments& arguments) {
    IDispatchEx* const dispatch = getDispatchEx();
    if (!dispatch) {
        return js::Handler();
    }
    CallParameters parameters(arguments);
    CVariant result;
    HRESULT status = dispatch->InvokeEx(DISPID_VALUE, kUserDefaultLocale, DISPATCH_METHOD,
                                        &parameters.block, result.ptr(), nullptr, nullptr);
    if (!succeeded(status)) {
        variantClear(result.get());
        status = dispatch->Invoke(DISPID_VALUE, IID_NULL, kUserDefaultLocale, DISPATCH_METHOD,
                                  &parameters.block, result.ptr(), nullptr, nullptr);
    }
    return resultHandle(status, result.get());
}

vanto::P<JSDispatchObject> castToJSDispatchObject(const vanto::P<js::Value>& value) {
    return js::castTo<JSDispatchObject>(value);
}

vanto::P<JSDispatchExObject> castToJSDispatchExObject(const vanto::P<js::Value>& value) {
    return js::castTo<JSDispatchExObject>(value);
}

vanto::P<JSDispatchFunction> castToJSDispatchFunction(const vanto::P<js::Value>& value) {
    return js::castTo<JSDispatchFunction>(value);
}

vanto::P<JSDispatchExFunction> castToJSDispatchExFunction(const vanto::P<js::Value>& value) {
    return js::castTo<JSDispatchExFunction>(value);
}

}  // namespace html::win32
