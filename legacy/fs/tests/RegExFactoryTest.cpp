/*
 * Checks that the factory turns a UTF-16 pattern and option bits into a working expression, and
 * that it throws when the pattern can't be compiled. A table pairs patterns and options with
 * subjects and outcomes, and the other tests cover the error object and the separate lifetimes of
 * two expressions.
 */
#include "legacy/fs/RegExFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using regex::pcre::CPatternError;
using regex::pcre::createRegEx;

TEST(RegExFactoryTest, CompilesThePatternWithTheGivenOptions) {
    struct Case {
        const char* what;
        std::u16string pattern;
        int32_t options;
        std::u16string subject;
        bool matches;
    };
    // Matching searches inside the subject: "\.tmp$" is found at the end of "backup/file.tmp". The
    // one-dot cases therefore need both anchors, or a character split into several units would
    // match too. The one outside the BMP takes two UTF-16 units and still counts as one dot.
    const Case cases[] = {
        {"a plain pattern", u"\\.tmp$", 0, u"backup/file.tmp", true},
        {"a plain pattern that does not match", u"\\.tmp$", 0, u"backup/file.txt", false},
        {"case matters without options", u"^readme", 0, u"README", false},
        {"ignore case", u"^readme", 0x1, u"README", true},
        {"UTF-8 mode: one dot is one character", u"^.$", 0, u"\u00e9", true},
        {"UTF-8 mode: a character outside the BMP", u"^.$", 0, u"\U0001F600", true},
        {"Unicode properties for \\w", u"^\\w+$", 0, u"\u00fcber", true},
        {"an empty pattern matches everything", u"", 0, u"anything", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<regex::IRegEx> expression = createRegEx(c.pattern, c.options);
        ASSERT_NE(expression, nullptr);
        EXPECT_EQ(expression->getErrorCode(), 0);
        EXPECT_EQ(expression->match(c.subject), c.matches);
    }
}

TEST(RegExFactoryTest, ARefusedPatternIsAnErrorTheCallerSees) {
    // These fail for different reasons: an open group, a reversed range and a quantifier with
    // nothing to repeat.
    for (const std::u16string pattern : {u"(unclosed", u"[z-a]", u"*"}) {
        try {
            createRegEx(pattern, 0);
            ADD_FAILURE() << "no error for a bad pattern";
        } catch (const CPatternError& e) {
            EXPECT_NE(e.getErrorCode(), 0);
            const std::u16string message = e.getMessage().toStdU16String();
            // The message must quote the pattern, so that a user can tell which one was refused.
            EXPECT_NE(message.find(pattern), std::u16string::npos);
        }
    }
    // Option bits the engine does not know are refused the same way.
    EXPECT_THROW(createRegEx(u"a", 0x40000000), CPatternError);
    // The error is a regular-expression error for callers that catch those.
    EXPECT_THROW(createRegEx(u"(", 0), regex::CRegExError);
}

TEST(RegExFactoryTest, EveryCallMakesAnIndependentExpression) {
    auto first = createRegEx(u"b+", 0);
    auto second = createRegEx(u"b+", 0);
    ASSERT_NE(first.get(), second.get());
    ASSERT_TRUE(first->match(u"abbbc"));
    // Releasing the first before using the second shows that they share no compiled state that
    // dies with one of them.
    first.reset();
    EXPECT_TRUE(second->match(u"xbx"));
    EXPECT_FALSE(second->match(u"xyz"));
}

}  // namespace
