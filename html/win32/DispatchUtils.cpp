#include "html/win32/DispatchUtils.h"

#include "html/ScriptElementValue.h"
#include "html/win32/DispatchObject.h"
#include "html/win32/HtmlElement.h"
#include "html/win32/MouseEvent.h"
#include "html/win32/PageDispatch.h"
#include "html/win32/WrappedValue.h"

namespace html::win32::DispatchUtils {

namespace {

constexpr const char* kToIDispatch = "DispatchUtils::convertValueToIDispatch";

vanto::P<js::Value> convertObject(IDispatch* object) {
    if (!object) {
        return js::makeNull();
    }
    const TComPtr<IDispatch> dispatch = queryInterface<IDispatch>(object, IID_IDispatch);
    if (!dispatch) {
        return js::makeNull();
    }
    // Elements and mouse events of the page become their own values.
    if (const TComPtr<CPageDispatch> page =
            queryInterface<CPageDispatch>(object, IID_IPageObject)) {
        const SPageValue& description = page->getDescription();
        if (vanto::P<IHtmlElement> element = CHtmlElement::create(page->getHandle(), description)) {
            return js::makeDomElement(element);
        }
        if (description.mouseEvent) {
            return js::makeHtmlMouseEvent(vanto::newObject<CDOMMouseEvent>(page->getHandle()));
        }
    }
    const TComPtr<IDispatchEx> extended = queryInterface<IDispatchEx>(object, IID_IDispatchEx);
    return convertIDispatchToObject(extended.get(), dispatch.get());
}

}  // namespace

vanto::P<js::Value> convertVariantToValue(const VARIANT& variant) {
    switch (variant.vt) {
        case VT_BSTR:
            return js::makeString(fromBSTR(variant.bstrVal));
        case VT_I4:
            return js::makeNumber(static_cast<double>(variant.lVal));
        case VT_R8:
            // A fractional number of the page keeps its value.
            return js::makeNumber(variant.dblVal);
        case VT_BOOL:
            return js::makeBoolean(variant.boolVal == VARIANT_TRUE);
        case VT_DISPATCH:
            return convertObject(variant.pdispVal);
        case VT_NULL:
        case VT_UNKNOWN:
            return vanto::P<js::Value>();
        case VT_BYREF | VT_VARIANT:
            return variant.pvarVal ? convertVariantToValue(*variant.pvarVal) : js::makeUndefined();
        default:
            return js::makeUndefined();
    }
}

void convertValueToVariant(const vanto::P<js::Value>& value, VARIANT& variant) {
    variantInit(variant);
    if (js::castToNull(value)) {
        variant.vt = VT_NULL;
    } else if (const auto text = js::castToString(value)) {
        variant.bstrVal = toBSTR(text->getText());
        variant.vt = VT_BSTR;
    } else if (const auto boolean = js::castToBoolean(value)) {
        variant.vt = VT_BOOL;
        variant.boolVal = boolean->getValue() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (const auto number = js::castToNumber(value)) {
        variant.vt = VT_I4;
        variant.lVal = number->toInt();
    } else {
        variant.pdispVal = convertValueToIDispatch(value).detach();
        variant.vt = VT_DISPATCH;
    }
}

vanto::P<js::Object> convertIDispatchToObject(IDispatchEx* dispatchEx, IDispatch* dispatch) {
    if (dispatchEx) {
        JSWrappedValue* wrapper = nullptr;
        if (succeeded(dispatchEx->QueryInterface(IID_JSWrappedValue,
                                                 reinterpret_cast<void**>(&wrapper))) &&
            wrapper) {
            const vanto::P<js::Object> own = js::castToObject(wrapper->getValue());
            wrapper->Release();
            if (own) {
                return own;
            }
        }
    }
    vanto::P<js::Object> object;
    if (dispatchEx) {
        object = vanto::newObject<JSDispatchExObject>(dispatchEx);
    } else if (dispatch) {
        object = vanto::newObject<JSDispatchObject>(dispatch);
    } else {
        throw js::EInvalidArgument("Missing IDispatch", "tils::convertIDispatchToObject");
    }
    if (js::isCallable(object)) {
        if (dispatchEx) {
            return vanto::newObject<JSDispatchExFunction>(dispatchEx);
        }
        return vanto::newObject<JSDispatchFunction>(dispatch);
    }
    return object;
}

TComPtr<IDispatch> convertValueToIDispatch(const vanto::P<js::Value>& value) {
    if (!value) {
        throw js::EInvalidArgument("value cant't be nullptr", kToIDispatch);
    }
    if (const auto extended = castToJSDispatchExObject(value)) {
        if (!extended->getDispatchEx()) {
            throw vanto::CException(vanto::String("Failed"), vanto::String());
        }
        return TComPtr<IDispatch>(extended->getDispatchEx());
    }
    if (const auto plain = castToJSDispatchObject(value)) {
        return TComPtr<IDispatch>(plain->getDispatch());
    }
    if (const auto primitive = js::castToPrimitive(value)) {
        return TComPtr<IDispatch>::adopt(new JSWrappedPrimitive(primitive));
    }
    if (const auto object = js::castToObject(value)) {
        return TComPtr<IDispatch>::adopt(new JSWrappedObject(object));
    }
    throw js::EInvalidArgument("value is of unknown type", kToIDispatch);
}

}  // namespace html::win32::DispatchUtils
