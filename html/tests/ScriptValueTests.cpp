#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "html/ScriptCall.h"

using namespace html::js;
using vanto::P;

namespace {

TEST(ScriptValue, NumbersTruncateTowardZeroInTextAndIntegers) {
    struct Case {
        double value;
        const char* text;
        std::int32_t asInt;
        std::int64_t asInt64;
    };
    const Case cases[] = {
        {2.75, "2", 2, 2},
        {-2.75, "-2", -2, -2},
        {-1.9, "-1", -1, -1},
        {0.0, "0", 0, 0},
        {std::nan(""), "0", 0, 0},
        {1e12, "2147483647", std::numeric_limits<std::int32_t>::max(), 1000000000000},
        {-1e30, "-2147483648", std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int64_t>::min()},
        {1e30, "2147483647", std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Handler handle(makeNumber(c.value));
        EXPECT_EQ(handle.toString().toStdString(), c.text);
        EXPECT_EQ(handle.toInt(), c.asInt);
        EXPECT_EQ(handle.toInt64(), c.asInt64);
    }
}

TEST(ScriptValue, EqualityFollowsTheKinds) {
    const P<Value> one = makeNumber(1);
    const P<Value> undefinedValue = makeUndefined();
    EXPECT_TRUE(one->equals(makeNumber(1.0).get()));
    EXPECT_FALSE(one->equals(makeString(vanto::String("1")).get()));
    EXPECT_TRUE(makeNumber(0.0)->equals(makeNumber(-0.0).get()));
    const P<Value> nan = makeNumber(std::nan(""));
    EXPECT_FALSE(nan->equals(nan.get()));
    EXPECT_TRUE(makeString(vanto::String("a"))->equals(makeString(vanto::String("a")).get()));
    EXPECT_FALSE(makeString(vanto::String("a"))->equals(makeString(vanto::String("A")).get()));
    EXPECT_TRUE(makeBoolean(true)->equals(makeBoolean(true).get()));
    EXPECT_FALSE(makeBoolean(true)->equals(makeBoolean(false).get()));
    EXPECT_TRUE(makeNull()->equals(makeNull().get()));
    EXPECT_FALSE(makeNull()->equals(undefinedValue.get()));
    EXPECT_TRUE(undefinedValue->equals(makeUndefined().get()));
    EXPECT_FALSE(undefinedValue->equals(nullptr));
}

TEST(ScriptValue, ToIntOfANonNumberRaisesTheTypeMismatch) {
    const Handler text(makeString(vanto::String("800")));
    try {
        text.toInt();
        FAIL() << "no error";
    } catch (const ETypeMismatch& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Type 'Number' expected in 'html::js::Handler::toInt()'");
        EXPECT_TRUE(error.getTitle().isEmpty());
    }
    EXPECT_THROW(text.toInt64(), ETypeMismatch);
    // A page's missing value is no number either.
    EXPECT_THROW(Handler(P<Value>()).toInt(), ETypeMismatch);
    EXPECT_EQ(Handler(P<Value>()).toString().toStdString(), "undefined");
}

TEST(ScriptValue, AHandleMadeEmptyHoldsUndefinedAndArgumentsKeepTheirOrder) {
    EXPECT_TRUE(Handler().isUndefined());
    Arguments arguments;
    arguments.append(makeNumber(800));
    arguments.append(makeString(vanto::String("x")));
    const Arguments copy(arguments);
    arguments.append(makeNull());
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(arguments.count(), 3);
    EXPECT_EQ(copy[0].toInt(), 800);
    EXPECT_TRUE(copy[1].isString());
    // Beyond the end: the undefined value.
    EXPECT_TRUE(copy[2].isUndefined());
    EXPECT_TRUE(copy[-1].isUndefined());
}

}  // namespace
