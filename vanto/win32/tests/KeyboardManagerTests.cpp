#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/win32/KeyboardManager.h"

namespace vanto::win32 {
namespace {

TEST(KeyboardManagerTest, NamesTheNamedAndFunctionKeysAndGivesOtherCharactersAsThemselves) {
    const CKeyboardManager keyboard;
    struct Case {
        std::int32_t code;
        const char16_t* name;
    };
    const Case cases[] = {
        {-1, u"Enter"},
        {-2, u"Control"},
        {-3, u"Shift"},
        {-4, u"Alt"},
        {8, u"Backspace"},
        {9, u"Tab"},
        {27, u"Escape"},
        {32, u"Space"},
        {-16, u"Applications"},
        {-18, u"Add"},
        {-20, u"NumpadAdd"},
        {-21, u"NumpadSubtract"},
        {-31, u"F1"},
        {-40, u"F10"},
        {-54, u"F24"},
        {-77, u"LaunchApp2"},
        {97, u"a"},
        {65, u"A"},
        {48, u"0"},
        {43, u"+"},
        {0xE9, u"\u00e9"},
        {0x1F600, u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const String name = keyboard.getKeyName(c.code);
        EXPECT_EQ(name, String(c.name));
        EXPECT_EQ(keyboard.getKeyCode(name), c.code) << "the name leads back to the code";
    }

    const String none = keyboard.getKeyName(0);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());
    for (const std::int32_t unknown : {-99, -30, -55, -22}) {
        SCOPED_TRACE(unknown);
        EXPECT_TRUE(keyboard.getKeyName(unknown).isNull());
    }
}

TEST(KeyboardManagerTest, FindsNamesIgnoringCaseAndSingleCharactersAsWritten) {
    const CKeyboardManager keyboard;
    struct Case {
        const char* name;
        std::int32_t code;
    };
    const Case cases[] = {
        {"ENTER", -1}, {"enter", -1}, {"f10", -40}, {"F1", -31}, {"pagedown", -6},
        {"a", 97},     {"A", 65},     {"7", 55},    {"+", 43},   {"Frobnicate", 0},
        {"", 0},       {"Ctrl", 0},   {"F25", 0},   {"F0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyboard.getKeyCode(String(c.name)), c.code);
    }
    EXPECT_EQ(keyboard.getKeyCode(String(null)), 0);
}

TEST(KeyboardManagerTest, IsTheRegistrysKeyboardManager) {
    const P<IKeyboardManager> keyboard = globalObject<IKeyboardManager>();
    ASSERT_TRUE(keyboard);
    EXPECT_NE(interfaceCast<CKeyboardManager>(keyboard), nullptr);
    EXPECT_EQ(globalObject<IKeyboardManager>().get(), keyboard.get());
}

}  // namespace
}  // namespace vanto::win32
