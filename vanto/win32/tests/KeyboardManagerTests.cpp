/*
 * Checks how the keyboard manager translates between key codes, key names and virtual keys, and
 * how it answers key-state queries. The translation tests run tables of cases through a bare
 * manager and probe values just outside the known ranges. State queries depend on a source that
 * has to be installed first, so their test plugs in a fake one and takes it out again. The last
 * test reaches the manager through the global registry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/win32/KeyboardManager.h"

namespace vanto::win32 {
namespace {

TEST(KeyboardManagerTest, NamesTheNamedAndFunctionKeysAndGivesOtherCharactersAsThemselves) {
    const CKeyboardManager keyboard;
    struct Case {
        std::int32_t code;
        const char16_t* name;
    };
    // Function key n has the code -30 - n: F1 is -31, F10 is -40 and F24 is -54. Each row is read
    // in both directions, so a name may stand for one code only; "Add", "NumpadAdd" and "+" are
    // therefore three different keys.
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

    // Code 0 means no key and gives an empty string, while an unknown code gives null, so a caller
    // can tell the two apart.
    const String none = keyboard.getKeyName(0);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());
    // -30 and -55 lie just outside the function keys, which run from -31 to -54.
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
    // Only longer names ignore case: "ENTER" and "enter" are both -1, but "a" is 97 and "A" is 65.
    // An unknown name gives 0, as do F0 and F25 on either side of the valid range.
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

TEST(KeyboardManagerTest, TranslatesBetweenKeyCodesAndVirtualKeys) {
    const CKeyboardManager keyboard;
    struct Case {
        std::int32_t code;
        std::int32_t virtualKey;
    };
    // Lower-case letters map to the upper-case character's number, 122 - 32 = 90 for "z", and
    // digits map to themselves. For function keys the virtual key is 81 minus the code: 81 + 31 =
    // 112 for F1 and 81 + 54 = 135 for F24.
    const Case cases[] = {
        {8, 8},     {9, 9},     {27, 27},   {32, 32},   {-1, 13},   {-2, 17},
        {-3, 16},   {-4, 18},   {-6, 34},   {-7, 33},   {-10, 37},  {-11, 39},
        {-12, 38},  {-13, 40},  {-15, 46},  {-16, 93},  {-17, 95},  {-18, 187},
        {-19, 189}, {-20, 107}, {-21, 109}, {-31, 112}, {-40, 121}, {-54, 135},
        {-60, 166}, {-77, 183}, {48, 48},   {57, 57},   {97, 65},   {122, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(keyboard.getVirtualKey(c.code), c.virtualKey);
        EXPECT_EQ(keyboard.getKeyCodeOfVirtualKey(c.virtualKey), c.code);
    }
    // The upper-case code 65 has no virtual key, although 65 is itself the virtual key of "a".
    // Virtual key 65 leads back to code 97, so the mapping stays one to one.
    for (const std::int32_t unknown : {0, -99, -22, 65, 43}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(keyboard.getVirtualKey(unknown), 0);
    }
    EXPECT_EQ(keyboard.getKeyCodeOfVirtualKey(0), 0);
    EXPECT_EQ(keyboard.getKeyCodeOfVirtualKey(255), 0);
}

// Key states as a test sets them, by virtual key; the async state is kept apart.
class FakeKeyStateSource : public CObject, public IKeyStateSource {
public:
    bool isVirtualKeyDown(std::int32_t virtualKey) override { return down.count(virtualKey) != 0; }
    bool isVirtualKeyDownAsync(std::int32_t virtualKey) override {
        return downAsync.count(virtualKey) != 0;
    }
    std::set<std::int32_t> down;
    std::set<std::int32_t> downAsync;
};

TEST(KeyboardManagerTest, KeyStatesComeFromTheInstalledSourceAndAreUnavailableWithoutOne) {
    CKeyboardManager keyboard;
    EXPECT_FALSE(keyboard.isAvailable());
    EXPECT_FALSE(keyboard.isKeyDown(-2));
    EXPECT_FALSE(keyboard.isKeyDownAsync(-2));

    const auto source = newObject<FakeKeyStateSource>();
    // The two sets share no key, so a query answered from the wrong one fails: 16 is down only in
    // the async state, 17 and 83 only in the other.
    source->down = {17, 83};
    source->downAsync = {16};
    keyboard.setKeyStateSource(source.get());
    EXPECT_TRUE(keyboard.isAvailable());
    EXPECT_TRUE(keyboard.isKeyDown(-2)) << "Control by virtual key 17";
    // The character code of 's' is 115, and 115 - 32 gives virtual key 83.
    EXPECT_TRUE(keyboard.isKeyDown('s')) << "s by virtual key 83";
    EXPECT_FALSE(keyboard.isKeyDown(-3));
    EXPECT_TRUE(keyboard.isKeyDownAsync(-3));
    EXPECT_FALSE(keyboard.isKeyDownAsync(-2));
    EXPECT_FALSE(keyboard.isKeyDown(-99)) << "an unknown code is never down";

    // Taking the source out must bring back the state before it was installed, even though the
    // fake still holds 17 as down.
    keyboard.setKeyStateSource(nullptr);
    EXPECT_FALSE(keyboard.isAvailable());
    EXPECT_FALSE(keyboard.isKeyDown(-2));
}

TEST(KeyboardManagerTest, IsTheRegistrysKeyboardManager) {
    const P<IKeyboardManager> keyboard = globalObject<IKeyboardManager>();
    ASSERT_TRUE(keyboard);
    EXPECT_NE(interfaceCast<CKeyboardManager>(keyboard), nullptr);
    // A second lookup must give the same object, since an installed key state source would
    // otherwise be missing for other users of the manager.
    EXPECT_EQ(globalObject<IKeyboardManager>().get(), keyboard.get());
}

}  // namespace
}  // namespace vanto::win32
