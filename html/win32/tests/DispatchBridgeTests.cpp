#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "html/ScriptElementValue.h"
#include "html/tests/TestElement.h"
#include "html/win32/DispParamsArray.h"
#include "html/win32/DispatchObject.h"
#include "html/win32/DispatchUtils.h"
#include "html/win32/WrappedValue.h"
#include "html/win32/tests/TestPageObject.h"

using namespace html::win32;
using html::win32::testing::TestPageObject;
using vanto::P;
using vanto::String;
namespace js = html::js;

namespace {

using html::testing::TestElement;

// A program class page scripts can instantiate: its objects carry the first argument as "a".
class TestClass : public js::BasicObject, public js::Class {
public:
    TestClass() : js::BasicObject(String("Maker")) {}
    P<js::Object> construct(const js::Arguments& arguments) override {
        const P<js::Object> made = js::makeObject(String());
        made->setProperty(String("a"), arguments[0].getValue());
        return made;
    }
};

TComPtr<IDispatchEx> wrap(const P<js::Object>& object) {
    return TComPtr<IDispatchEx>::adopt(new JSWrappedObject(object));
}

HRESULT invoke(IDispatchEx* target, DISPID id, std::uint16_t flags, std::vector<VARIANT>& arguments,
               VARIANT* result, std::vector<DISPID> named = {}) {
    DISPPARAMS parameters;
    parameters.rgvarg = arguments.empty() ? nullptr : arguments.data();
    parameters.cArgs = static_cast<std::uint32_t>(arguments.size());
    parameters.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
    parameters.cNamedArgs = static_cast<std::uint32_t>(named.size());
    return target->InvokeEx(id, kUserDefaultLocale, flags, &parameters, result, nullptr, nullptr);
}

VARIANT number(std::int32_t value) {
    VARIANT variant;
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

DISPID dispId(IDispatchEx* target, const char* name, std::uint32_t flags) {
    CBSTR text{String(name)};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = target->GetDispID(text.get(), flags, &id);
    return succeeded(result) ? id : result;
}

TEST(DispatchConversion, VariantsBecomeScriptValues) {
    CVariant byReference;
    byReference.get() = number(7);
    struct Case {
        const char* what;
        VARIANT variant;
        std::string text;  // "" for an empty reference
    };
    std::vector<Case> cases = {
        {"32-bit number", number(-12), "-12"},
        {"empty", VARIANT(), "undefined"},
        {"null", VARIANT(), ""},
        {"unknown object", VARIANT(), ""},
        {"null object", VARIANT(), "null"},
        {"true", VARIANT(), "true"},
        {"one as a boolean", VARIANT(), "false"},
        {"null text", VARIANT(), "<text>"},
        {"by reference", VARIANT(), "7"},
    };
    cases[2].variant.vt = VT_NULL;
    cases[3].variant.vt = VT_UNKNOWN;
    cases[4].variant.vt = VT_DISPATCH;
    cases[5].variant.vt = VT_BOOL;
    cases[5].variant.boolVal = VARIANT_TRUE;
    cases[6].variant.vt = VT_BOOL;
    cases[6].variant.boolVal = 1;
    cases[7].variant.vt = VT_BSTR;
    cases[7].variant.bstrVal = nullptr;
    cases[8].variant.vt = VT_BYREF | VT_VARIANT;
    cases[8].variant.pvarVal = byReference.ptr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const P<js::Value> value = DispatchUtils::convertVariantToValue(c.variant);
        if (c.text.empty()) {
            EXPECT_FALSE(value);
        } else if (c.text == "<text>") {
            ASSERT_TRUE(js::castToString(value));
            EXPECT_TRUE(value->toString().isEmpty());
        } else {
            ASSERT_TRUE(value);
            EXPECT_EQ(value->toString().toStdString(), c.text);
        }
    }
    EXPECT_TRUE(js::castToNull(DispatchUtils::convertVariantToValue(cases[4].variant)));
}

TEST(DispatchConversion, AFractionalNumberOfThePageKeepsItsValue) {
    VARIANT fraction;
    fraction.vt = VT_R8;
    fraction.dblVal = 2.5;
    const P<js::Number> value = js::castToNumber(DispatchUtils::convertVariantToValue(fraction));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->getValue(), 2.5);
}

TEST(DispatchConversion, ScriptValuesBecomeVariants) {
    struct Case {
        const char* what;
        P<js::Value> value;
        VARTYPE type;
    };
    const Case cases[] = {
        {"null", js::makeNull(), VT_NULL},
        {"text", js::makeString(String::fromUTF8("Grüße")), VT_BSTR},
        {"true", js::makeBoolean(true), VT_BOOL},
        {"number", js::makeNumber(-2.75), VT_I4},
        {"undefined", js::makeUndefined(), VT_DISPATCH},
        {"object", js::makeObject(String()), VT_DISPATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVariant variant;
        DispatchUtils::convertValueToVariant(c.value, variant.get());
        EXPECT_EQ(variant.get().vt, c.type);
    }
    CVariant text;
    DispatchUtils::convertValueToVariant(js::makeString(String::fromUTF8("Grüße")), text.get());
    EXPECT_EQ(fromBSTR(text.get().bstrVal), String::fromUTF8("Grüße"));
    EXPECT_EQ(sysStringLen(text.get().bstrVal), 5u);
    CVariant truncated;
    DispatchUtils::convertValueToVariant(js::makeNumber(-2.75), truncated.get());
    EXPECT_EQ(truncated.get().lVal, -2);
    CVariant yes;
    DispatchUtils::convertValueToVariant(js::makeBoolean(true), yes.get());
    EXPECT_EQ(yes.get().boolVal, VARIANT_TRUE);
}

TEST(DispatchConversion, ValuesTheBridgeCannotHandOverRaiseInvalidArgument) {
    struct Case {
        const char* what;
        P<js::Value> value;
        std::string message;
    };
    const Case cases[] = {
        {"element", js::makeDomElement(vanto::newObject<TestElement>()),
         "value is of unknown type in 'DispatchUtils::convertValueToIDispatch'"},
        {"nothing", P<js::Value>(),
         "value cant't be nullptr in 'DispatchUtils::convertValueToIDispatch'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CVariant variant;
            DispatchUtils::convertValueToVariant(c.value, variant.get());
            ADD_FAILURE() << "no error";
        } catch (const js::EInvalidArgument& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
        }
    }
    try {
        DispatchUtils::convertIDispatchToObject(nullptr, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const js::EInvalidArgument& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Missing IDispatch in 'tils::convertIDispatchToObject'");
    }
}

TEST(DispatchConversion, ParameterBlocksGiveTheSourceOrderWhenReversed) {
    CVariant text;
    text.get().vt = VT_BSTR;
    text.get().bstrVal = toBSTR(String("a"));
    // A call f(3, "a") stores "a" first.
    VARIANT stored[2] = {text.get(), number(3)};
    DISPPARAMS block;
    block.rgvarg = stored;
    block.cArgs = 2;
    const js::Arguments reversed = CDISPPARAMSArray(&block, true).getArguments();
    ASSERT_EQ(reversed.count(), 2);
    EXPECT_EQ(reversed[0].toInt(), 3);
    EXPECT_EQ(reversed[1].toString().toStdString(), "a");
    const js::Arguments asStored = CDISPPARAMSArray(&block, false).getArguments();
    EXPECT_EQ(asStored[0].toString().toStdString(), "a");
    EXPECT_EQ(CDISPPARAMSArray(nullptr, true).getArguments().count(), 0);
}

TEST(DispatchBridge, AProgramObjectComesBackUnwrappedAndAPrimitiveAsAPageObject) {
    const P<js::Object> object = js::makeObject(String());
    const TComPtr<IDispatch> dispatch = DispatchUtils::convertValueToIDispatch(object);
    const TComPtr<IDispatchEx> extended =
        queryInterface<IDispatchEx>(dispatch.get(), IID_IDispatchEx);
    const P<js::Object> back =
        DispatchUtils::convertIDispatchToObject(extended.get(), dispatch.get());
    EXPECT_EQ(back.get(), object.get());

    const TComPtr<IDispatch> primitive = DispatchUtils::convertValueToIDispatch(js::makeNumber(4));
    const TComPtr<IDispatchEx> primitiveEx =
        queryInterface<IDispatchEx>(primitive.get(), IID_IDispatchEx);
    const P<js::Object> wrapped =
        DispatchUtils::convertIDispatchToObject(primitiveEx.get(), primitive.get());
    EXPECT_TRUE(castToJSDispatchExObject(wrapped));
    // Handed to the page again, the wrapper gives its own dispatch object.
    EXPECT_EQ(DispatchUtils::convertValueToIDispatch(wrapped).get(), primitive.get());
}

TEST(DispatchBridge, PageFunctionsAndObjectsGetTheirWrappers) {
    const auto function = TestPageObject::make();
    function->makeCallable();
    const auto plain = TestPageObject::make();
    const auto plainFunction = TestPageObject::make(0, true);
    plainFunction->makeCallable();
    EXPECT_TRUE(castToJSDispatchExFunction(
        DispatchUtils::convertIDispatchToObject(function.get(), function.get())));
    const P<js::Object> object = DispatchUtils::convertIDispatchToObject(plain.get(), nullptr);
    EXPECT_TRUE(castToJSDispatchExObject(object));
    EXPECT_FALSE(js::castToFunction(object));
    EXPECT_TRUE(castToJSDispatchFunction(
        DispatchUtils::convertIDispatchToObject(nullptr, plainFunction.get())));
    // Two wrappers of one page object are equal; a function wrapper is no plain object's equal.
    EXPECT_TRUE(
        object->equals(DispatchUtils::convertIDispatchToObject(plain.get(), nullptr).get()));
    const P<js::Object> asObject = vanto::newObject<JSDispatchExObject>(function.get());
    const P<js::Object> asFunction =
        DispatchUtils::convertIDispatchToObject(function.get(), nullptr);
    EXPECT_TRUE(asFunction->equals(asFunction.get()));
    EXPECT_FALSE(asFunction->equals(asObject.get()));
}

TEST(DispatchBridge, PlainAndExtendedPageObjectsDifferAsStated) {
    const auto page = TestPageObject::make(0, true);
    page->setNumber("width", 640);
    const auto inner = TestPageObject::make();
    page->setObject("inner", inner.get());
    const P<js::Object> plain = vanto::newObject<JSDispatchObject>(page.get());
    const P<js::Object> extended = vanto::newObject<JSDispatchExObject>(page.get());

    EXPECT_TRUE(plain->hasProperty(String("Width")));
    // The lower-case name is asked first.
    EXPECT_EQ(page->lookedUpNames.front(), "width");
    EXPECT_TRUE(plain->getProperty(String("width")).isUndefined());
    EXPECT_EQ(extended->getProperty(String("width")).toInt(), 640);
    EXPECT_TRUE(castToJSDispatchExObject(plain->getProperty(String("inner")).getValue()));
    EXPECT_TRUE(plain->getPropertyNames().empty());
    EXPECT_EQ(extended->getPropertyNames().size(), 2u);

    plain->setProperty(String("missing"), js::makeNumber(1));
    EXPECT_EQ(page->find("missing"), nullptr);
    extended->setProperty(String("made"), js::makeNumber(1));
    ASSERT_NE(page->find("made"), nullptr);
    // A number put onto a page object arrives as a dispatch object.
    EXPECT_EQ(page->find("made")->value.get().vt, VT_DISPATCH);
    extended->removeProperty(String("made"));
    EXPECT_EQ(page->find("made"), nullptr);
}

TEST(DispatchBridge, PutsChooseTheFlagByTheEngineVersion) {
    struct Case {
        std::uint16_t version;
        std::int32_t engine;
        std::uint16_t flag;
    };
    const Case cases[] = {
        {0, 8, DISPATCH_PROPERTYPUT},
        {5, 8, DISPATCH_PROPERTYPUT},
        {10, 10, DISPATCH_PROPERTYPUT},
        {11, 11, DISPATCH_PROPERTYPUTREF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const auto page = TestPageObject::make(c.version);
        page->setNumber("a", 0);
        const P<JSDispatchObject> plain = vanto::newObject<JSDispatchObject>(page.get());
        EXPECT_EQ(plain->getEngineVersion(), c.engine);
        plain->setProperty(String("a"), js::makeNumber(1));
        EXPECT_EQ(page->lastFlags(), c.flag);
        const P<JSDispatchExObject> extended = vanto::newObject<JSDispatchExObject>(page.get());
        extended->setProperty(String("a"), js::makeNumber(1));
        EXPECT_EQ(page->lastFlags(), c.flag);
    }
}

TEST(DispatchBridge, CallsPassArgumentsLastFirstAsPlainValues) {
    const auto page = TestPageObject::make();
    page->makeCallable();
    const P<js::Object> function = DispatchUtils::convertIDispatchToObject(page.get(), nullptr);
    js::Arguments arguments;
    arguments.append(js::makeNumber(1));
    arguments.append(js::makeNumber(2));
    arguments.append(js::makeObject(String()));
    const js::Handler result = js::Handler(function).call(arguments);
    EXPECT_EQ(result.toInt(), 3);
    EXPECT_EQ(page->lastArgumentTypes(), (std::vector<VARTYPE>{VT_DISPATCH, VT_I4, VT_I4}));
    EXPECT_EQ(page->lastArgumentNumbers()[1], 2);
    EXPECT_EQ(page->lastArgumentNumbers()[2], 1);
    EXPECT_EQ(page->invokeExCalls(), 1);
}

TEST(DispatchBridge, ProgramObjectsAnswerThePageWithTheseResultCodes) {
    const P<js::Object> object = js::makeObject(String());
    object->setProperty(String("width"), js::makeNumber(640));
    object->setProperty(String("fail"), js::makeFunction([](const js::Arguments&) -> js::Handler {
                            throw std::runtime_error("broken");
                        }));
    const TComPtr<IDispatchEx> wrapper = wrap(object);
    const TComPtr<IDispatchEx> function = wrap(js::makeFunction(nullptr));
    const TComPtr<IDispatchEx> primitive =
        TComPtr<IDispatchEx>::adopt(new JSWrappedPrimitive(js::castToPrimitive(js::makeNull())));
    const DISPID width = dispId(wrapper.get(), "width", 0);
    const DISPID fail = dispId(wrapper.get(), "fail", 0);
    std::vector<VARIANT> none;
    std::vector<VARIANT> one = {number(1)};
    std::vector<VARIANT> two = {number(1), number(2)};
    CVariant result;
    struct Case {
        const char* what;
        HRESULT expected;
        HRESULT actual;
    };
    const Case cases[] = {
        {"id of a missing name", DISP_E_UNKNOWNNAME, dispId(wrapper.get(), "missing", 0)},
        {"implicit id of a missing name", DISP_E_UNKNOWNNAME,
         dispId(wrapper.get(), "missing", fdexNameImplicit | fdexNameEnsure)},
        {"id of a name to be made", memberIdOf(String("made")),
         dispId(wrapper.get(), "made", fdexNameEnsure)},
        {"get", S_OK, invoke(wrapper.get(), width, DISPATCH_PROPERTYGET, none, result.ptr())},
        {"put of two values", DISP_E_BADPARAMCOUNT,
         invoke(wrapper.get(), width, DISPATCH_PROPERTYPUT, two, nullptr)},
        {"put by reference alone", DISP_E_PARAMNOTOPTIONAL,
         invoke(wrapper.get(), width, DISPATCH_PROPERTYPUTREF, one, nullptr)},
        {"call of a missing member", DISP_E_MEMBERNOTFOUND,
         invoke(wrapper.get(), 12345, DISPATCH_METHOD, none, nullptr)},
        {"call of a number", DISP_E_EXCEPTION,
         invoke(wrapper.get(), width, DISPATCH_METHOD, none, nullptr)},
        {"call of a plain object", DISP_E_EXCEPTION,
         invoke(wrapper.get(), DISPID_VALUE, DISPATCH_METHOD, none, nullptr)},
        {"a program function that fails", DISP_E_EXCEPTION,
         invoke(wrapper.get(), fail, DISPATCH_METHOD, none, nullptr)},
        {"new of a plain object", DISP_E_EXCEPTION,
         invoke(wrapper.get(), DISPID_VALUE, DISPATCH_CONSTRUCT, none, nullptr)},
        {"new of a member without this", DISP_E_PARAMNOTOPTIONAL,
         invoke(wrapper.get(), width, DISPATCH_CONSTRUCT, none, nullptr)},
        {"next id of a function", S_FALSE,
         [&] {
             DISPID next = 0;
             return function->GetNextDispID(fdexEnumAll, DISPID_STARTENUM, &next);
         }()},
        {"name of an unknown id", DISP_E_UNKNOWNNAME,
         [&] {
             CBSTR name;
             return wrapper->GetMemberName(12345, name.out());
         }()},
        {"type information", E_NOTIMPL,
         [&] {
             std::uint32_t count = 0;
             return wrapper->GetTypeInfoCount(&count);
         }()},
        {"other interface", E_NOINTERFACE,
         [&] {
             void* other = nullptr;
             return wrapper->QueryInterface(IID_ITypeInfo, &other);
         }()},
        {"primitive put", E_FAIL,
         invoke(primitive.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT, one, nullptr)},
        {"primitive get without a result", DISP_E_PARAMNOTOPTIONAL,
         invoke(primitive.get(), DISPID_VALUE, DISPATCH_PROPERTYGET, none, nullptr)},
        {"primitive member id", E_NOTIMPL, dispId(primitive.get(), "a", fdexNameEnsure)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(result.get().vt, VT_I4);
    EXPECT_EQ(result.get().lVal, 640);
}

TEST(DispatchBridge, ThePageSetsCallsConstructsAndDeletesProgramMembers) {
    const P<js::Object> object = js::makeObject(String());
    object->setProperty(
        String("add"), js::makeFunction([](const js::Arguments& arguments) {
            return js::Handler(js::makeNumber(arguments[0].toInt() * 10 + arguments[1].toInt()));
        }));
    const TComPtr<IDispatchEx> wrapper = wrap(object);

    const DISPID made = dispId(wrapper.get(), "made", fdexNameEnsure);
    std::vector<VARIANT> one = {number(5)};
    EXPECT_EQ(
        invoke(wrapper.get(), made, DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF, one, nullptr),
        S_OK);
    EXPECT_EQ(object->getProperty(String("made")).toInt(), 5);
    std::vector<VARIANT> none;
    EXPECT_EQ(invoke(wrapper.get(), made, DISPATCH_PROPERTYPUT, none, nullptr), S_OK);
    EXPECT_TRUE(object->getProperty(String("made")).isUndefined());

    // add(1, 2): the block holds 2 first.
    std::vector<VARIANT> arguments = {number(2), number(1)};
    CVariant sum;
    EXPECT_EQ(invoke(wrapper.get(), dispId(wrapper.get(), "add", 0), DISPATCH_METHOD, arguments,
                     sum.ptr()),
              S_OK);
    EXPECT_EQ(sum.get().lVal, 12);

    const P<js::Value> maker = vanto::newObject<TestClass>();
    const TComPtr<IDispatchEx> makerWrapper = wrap(js::castToObject(maker));
    CVariant instance;
    std::vector<VARIANT> argument = {number(9)};
    EXPECT_EQ(
        invoke(makerWrapper.get(), DISPID_VALUE, DISPATCH_CONSTRUCT, argument, instance.ptr()),
        S_OK);
    ASSERT_EQ(instance.get().vt, VT_DISPATCH);
    const P<js::Object> made2 = DispatchUtils::convertIDispatchToObject(
        queryInterface<IDispatchEx>(instance.get().pdispVal, IID_IDispatchEx).get(), nullptr);
    EXPECT_EQ(made2->getProperty(String("a")).toInt(), 9);

    std::vector<std::string> names;
    DISPID id = DISPID_STARTENUM;
    while (wrapper->GetNextDispID(fdexEnumAll, id, &id) == S_OK) {
        CBSTR name;
        ASSERT_EQ(wrapper->GetMemberName(id, name.out()), S_OK);
        names.push_back(fromBSTR(name.get()).toStdString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"add", "made", "toString"}));

    CBSTR addName{String("add")};
    EXPECT_EQ(wrapper->DeleteMemberByName(addName.get(), 0), S_OK);
    EXPECT_FALSE(object->hasProperty(String("add")));
    EXPECT_EQ(wrapper->DeleteMemberByDispID(memberIdOf(String("made"))), S_OK);
    EXPECT_FALSE(object->hasProperty(String("made")));
    EXPECT_EQ(wrapper->DeleteMemberByDispID(12345), S_FALSE);
}

TEST(DispatchBridge, NamesWithOneHashShareTheirMemberId) {
    // "aay" and "aba" have the same text hash.
    const P<js::Object> object = js::makeObject(String());
    object->setProperty(String("aay"), js::makeNumber(1));
    object->setProperty(String("aba"), js::makeNumber(2));
    const TComPtr<IDispatchEx> wrapper = wrap(object);
    const DISPID first = dispId(wrapper.get(), "aay", 0);
    EXPECT_EQ(dispId(wrapper.get(), "aba", 0), first);
    CVariant value;
    std::vector<VARIANT> none;
    invoke(wrapper.get(), first, DISPATCH_PROPERTYGET, none, value.ptr());
    EXPECT_EQ(value.get().lVal, 2);
    dispId(wrapper.get(), "aay", 0);
    invoke(wrapper.get(), first, DISPATCH_PROPERTYGET, none, value.ptr());
    EXPECT_EQ(value.get().lVal, 1);
}

TEST(DispatchBridge, WrappersKeepTheirValuesAndPageObjectsAlive) {
    const auto page = TestPageObject::make();
    {
        const P<js::Object> object = DispatchUtils::convertIDispatchToObject(page.get(), nullptr);
        EXPECT_EQ(page->refCount(), 2u);
    }
    EXPECT_EQ(page->refCount(), 1u);
    P<js::Object> object = js::makeObject(String());
    IDispatchEx* const wrapper = new JSWrappedObject(object);
    js::Object* const raw = object.get();
    object = nullptr;
    // The wrapper holds the only reference now.
    EXPECT_TRUE(raw->hasProperty(String("toString")));
    wrapper->Release();
}

}  // namespace
