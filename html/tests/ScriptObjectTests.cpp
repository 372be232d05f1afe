#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "html/ScriptElementValue.h"
#include "html/ScriptObject.h"
#include "html/tests/TestElement.h"

using namespace html::js;
using vanto::P;
using Text = vanto::String;

namespace {

using html::testing::TestElement;

class TestMouseEvent : public vanto::CObject, public html::IHtmlMouseEvent {
public:
    Text getType() const override { return Text("click"); }
    html::TPosition getScreenPosition() const override { return {0, 0}; }
    html::TPosition getClientPosition() const override { return {0, 0}; }
    std::int32_t getButton() const override { return kLeftButton; }
};

std::vector<std::string> names(const P<Object>& object) {
    std::vector<std::string> result;
    for (const Text& name : object->getPropertyNames()) {
        result.push_back(name.toStdString());
    }
    return result;
}

P<Value> text(const char* value) {
    return makeString(Text(value));
}

TEST(ScriptObject, TextsOfEveryKind) {
    const P<Value> prototype = makeObject(Text())->getProperty(Text("toString")).getValue();
    struct Case {
        const char* kind;
        P<Value> value;
        std::string text;
    };
    const Case cases[] = {
        {"true", makeBoolean(true), "true"},
        {"false", makeBoolean(false), "false"},
        {"null", makeNull(), "null"},
        {"undefined", makeUndefined(), "undefined"},
        {"number", makeNumber(2.75), "2"},
        {"negative number", makeNumber(-1.9), "-1"},
        {"text", makeString(Text::fromUTF8("Grüße")), "Grüße"},
        {"object without class name", makeObject(Text()), "[object Object]"},
        {"object", makeObject(Text("Layout")), "[object Layout]"},
        {"function", makeFunction(nullptr), ""},
        {"prototype function", prototype, "class html::js::PrototypeFunction object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Handler(c.value).toString().toStdString(), c.text);
    }
}

TEST(ScriptObject, EqualityOfEveryKind) {
    const P<Object> object = makeObject(Text());
    const P<Function> function = makeFunction(nullptr);
    const P<Value> prototype = object->getProperty(Text("toString")).getValue();
    const P<html::IHtmlElement> element = vanto::newObject<TestElement>();
    const P<html::IHtmlMouseEvent> event = vanto::newObject<TestMouseEvent>();
    struct Case {
        const char* what;
        P<Value> left;
        P<Value> right;
        bool equal;
    };
    const Case cases[] = {
        {"NaN and itself", makeNumber(std::nan("")), makeNumber(std::nan("")), false},
        {"0 and -0", makeNumber(0.0), makeNumber(-0.0), true},
        {"number and its text", makeNumber(1), text("1"), false},
        {"texts by case", text("a"), text("A"), false},
        {"null and undefined", makeNull(), makeUndefined(), false},
        {"object and itself", object, object, true},
        {"two new objects", makeObject(Text()), makeObject(Text()), false},
        {"function and itself", function, function, true},
        {"prototype function and itself", prototype, prototype, false},
        {"elements over one element", makeDomElement(element), makeDomElement(element), true},
        {"elements over two elements", makeDomElement(element),
         makeDomElement(vanto::newObject<TestElement>()), false},
        {"mouse events over one event", makeHtmlMouseEvent(event), makeHtmlMouseEvent(event), true},
        {"event and mouse event over one event", makeHtmlEvent(event), makeHtmlMouseEvent(event),
         true},
        {"mouse event and event over one event", makeHtmlMouseEvent(event), makeHtmlEvent(event),
         false},
        {"element and nothing", makeDomElement(element), P<Value>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left->equals(c.right.get()), c.equal);
    }
}

TEST(ScriptObject, PropertiesAreKeptInNameOrderAndMissingOnesAreUndefined) {
    const P<Object> object = makeObject(Text());
    EXPECT_EQ(names(object), std::vector<std::string>{"toString"});
    object->setProperty(Text("b"), makeNumber(2));
    object->setProperty(Text("a"), makeNumber(1));
    object->setProperty(Text("B"), P<Value>());
    EXPECT_EQ(names(object), (std::vector<std::string>{"B", "a", "b", "toString"}));
    EXPECT_TRUE(object->hasProperty(Text("B")));
    EXPECT_FALSE(object->getProperty(Text("B")).getValue());
    EXPECT_TRUE(object->getProperty(Text("missing")).isUndefined());
    object->removeProperty(Text("a"));
    object->removeProperty(Text("missing"));
    EXPECT_EQ(names(object), (std::vector<std::string>{"B", "b", "toString"}));
}

TEST(ScriptObject, ToStringPropertyAnswersTheObjectsTextAtCallTime) {
    const P<Object> object = makeObject(Text("Shop"));
    const Handler result = Handler(object)[Text("toString")].call(Arguments());
    EXPECT_TRUE(result.isString());
    EXPECT_EQ(result.toString().toStdString(), "[object Shop]");
    // The property of a function is its own, with the function's text.
    const P<Function> function = makeFunction(nullptr);
    EXPECT_EQ(Handler(function)[Text("toString")].call(Arguments()).toString().toStdString(), "");
}

TEST(ScriptObject, AssigningToABoundHandleSetsTheProperty) {
    const P<Object> object = makeObject(Text());
    object->setProperty(Text("a"), makeNumber(1));
    Handler property = Handler(object)[Text("a")];
    EXPECT_EQ(property.toInt(), 1);
    property = makeNumber(5);
    EXPECT_EQ(object->getProperty(Text("a")).toInt(), 5);
    // The handle keeps what it read.
    EXPECT_EQ(property.toInt(), 1);
    // Assigning a handle assigns its value through the binding as well.
    Handler{object}[Text("b")] = Handler(text("x"));
    EXPECT_EQ(object->getProperty(Text("b")).toString().toStdString(), "x");

    // Handles from getProperty, from arguments and from calls are unbound.
    Handler unbound = object->getProperty(Text("a"));
    unbound = makeNumber(9);
    EXPECT_EQ(unbound.toInt(), 9);
    Arguments arguments;
    arguments.append(makeNumber(3));
    Handler argument = arguments[0];
    argument = makeNumber(4);
    EXPECT_EQ(arguments[0].toInt(), 3);
    const P<Function> echo = makeFunction([](const Arguments& call) { return call[0]; });
    Handler answer = Handler(echo).call(arguments);
    answer = makeNumber(7);
    EXPECT_EQ(answer.toInt(), 7);
    EXPECT_EQ(object->getProperty(Text("a")).toInt(), 5);
}

TEST(ScriptObject, KindErrorsNameTheKindAndThePlace) {
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string message;
    };
    const Case cases[] = {
        {"call of a text", [] { Handler(text("f")).call(Arguments()); },
         "Type 'Funcion' expected in 'html::js::Handler::call'"},
        {"property of a number", [] { Handler(makeNumber(1))[Text("a")]; },
         "Type 'Object' expected in 'html::js::Handler::[]'"},
        {"property of a missing value", [] { Handler(P<Value>())[Text("a")]; },
         "Type 'Object' expected in 'html::js::Handler::[]'"},
        {"call of a plain object", [] { Handler(makeObject(Text())).call(Arguments()); },
         "Type 'Funcion' expected in 'html::js::Handler::call'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.operation();
            ADD_FAILURE() << "no error";
        } catch (const ETypeMismatch& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
            EXPECT_TRUE(error.getTitle().isEmpty());
        }
    }
    const EInvalidArgument invalid("Missing IDispatch", "tils::convertIDispatchToObject");
    EXPECT_EQ(invalid.getMessage().toStdString(),
              "Missing IDispatch in 'tils::convertIDispatchToObject'");
    EXPECT_THROW(Handler(makeFunction(nullptr)).call(Arguments()), std::bad_function_call);
}

TEST(ScriptObject, CallableObjectsNeedAllThreeFunctionProperties) {
    const P<Object> page = makeObject(Text());
    page->setProperty(Text("constructor"), makeUndefined());
    page->setProperty(Text("call"), makeUndefined());
    EXPECT_FALSE(isCallable(page));
    page->setProperty(Text("apply"), makeUndefined());
    EXPECT_TRUE(isCallable(page));
    EXPECT_TRUE(isCallable(makeFunction(nullptr)));
    EXPECT_FALSE(isCallable(makeObject(Text())));
    EXPECT_FALSE(isCallable(P<Object>()));
}

TEST(ScriptObject, CastsAndKindTests) {
    const P<Value> function = makeFunction(nullptr);
    const Handler handle(function);
    EXPECT_TRUE(handle.isFunction());
    EXPECT_TRUE(handle.isObject());
    EXPECT_TRUE(handle.toObject());
    EXPECT_TRUE(castToBasicObject(function));
    EXPECT_FALSE(castToPrimitive(function));
    EXPECT_FALSE(castToClass(function));
    EXPECT_TRUE(castToPrimitive(makeNull()));
    EXPECT_FALSE(castToObject(makeNull()));
    EXPECT_FALSE(Handler(makeNull()).isObject());
    EXPECT_FALSE(Handler(P<Value>()).isFunction());
    EXPECT_TRUE(isBoolean(makeBoolean(false)));
    EXPECT_TRUE(isNumber(makeNumber(1)));
    EXPECT_FALSE(isNumber(P<Value>()));
    const P<html::IHtmlMouseEvent> event = vanto::newObject<TestMouseEvent>();
    const P<Value> mouse = makeHtmlMouseEvent(event);
    EXPECT_TRUE(castToHtmlEvent(mouse));
    EXPECT_EQ(castToHtmlMouseEvent(mouse)->getMouseEvent()->getButton(), 1);
    EXPECT_FALSE(castToHtmlMouseEvent(makeHtmlEvent(event)));
    EXPECT_FALSE(castToDomElement(mouse));
}

}  // namespace
