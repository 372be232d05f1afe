/*
 * Tests the parsing and printing of key combinations and the triggers built on them. A combination
 * is a list of key codes read from ids joined by "+"; a trigger cuts its text at commas into
 * several combinations and keeps a linked list of callbacks. The parsing tests compare codes and
 * whole error messages, so they also show which check rejected a text. The trigger tests watch
 * reference counts to see which holders a callback entry keeps alive and when it lets go of them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/KeyCombination.h"
#include "vanto/core/KeyTrigger.h"
#include "vanto/core/Object.h"

namespace vanto {
namespace {

// These codes are negative, so they cannot equal the code point of a character key.
constexpr std::int32_t kControl = -2;
constexpr std::int32_t kShift = -3;
constexpr std::int32_t kF10 = -40;

using Keys = std::vector<std::int32_t>;

Keys keysOf(const IKeyCombination& combination) {
    Keys keys;
    for (std::int32_t i = 0; i < combination.getKeyCount(); ++i) {
        keys.push_back(combination.getKey(i));
    }
    return keys;
}

// The message of the parse error that the text raises, or "" when it parses.
std::string parseErrorOf(const String& text) {
    try {
        // Built only for the exception it may throw; errors of another type pass through to the
        // test.
        CKeyCombination combination(text);
        return "";
    } catch (const CParseError& error) {
        return error.getMessage().toStdString();
    }
}

const char* const kEmptyId = "Error parsing key combination: empty key id.";
const char* const kBadEscape = "Error parsing key combination: invalid escape sequence.";
const char* const kUnknownId = "Error parsing key combination: invalid key id.";

TEST(KeyCombinationTest, ParsesKeyIdsJoinedByPlus) {
    struct Case {
        const char16_t* text;
        Keys keys;
    };
    // Names ignore case, but a single character keeps it, so "s" and "S" are different keys. Ids
    // are trimmed before escapes are resolved, which lets "&#32;" stand for a blank, and names are
    // looked up afterwards, which lets "&#67;ontrol" mean Control. Outside an escape, ";" and "#"
    // are ordinary characters.
    const Case cases[] = {
        {u"Control+S", {kControl, 'S'}},
        {u" Control +  S ", {kControl, 'S'}},
        {u"control+SHIFT+f10", {kControl, kShift, kF10}},
        {u"Control+s", {kControl, 's'}},
        {u"Control+&#43;", {kControl, '+'}},
        {u"&#38;", {'&'}},
        {u"&#32;", {' '}},
        {u"&#67;ontrol", {kControl}},
        {u"&#128512;", {0x1F600}},
        {u"\u00e9", {0xE9}},
        {u";+#", {';', '#'}},
        {u"Space+Enter+Escape", {' ', -1, 27}},
    };
    for (const Case& c : cases) {
        const String text(c.text);
        SCOPED_TRACE(text.toStdString());
        P<IKeyCombination> combination;
        newKeyCombination(combination, text);
        ASSERT_TRUE(combination);
        EXPECT_EQ(keysOf(*combination), c.keys);
    }
}

TEST(KeyCombinationTest, RejectsEmptyIdsBadEscapesAndUnknownIds) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 1114112 is 0x110000, one past the last code point, and 55296 is 0xD800, the first surrogate.
    // The number of twenty nines does not fit into 64 bits, so overflow must be caught as well.
    // "&#0;" is a well-formed escape and fails only as a key.
    const Case cases[] = {
        {"", kEmptyId},
        {"Control++", kEmptyId},
        {"+S", kEmptyId},
        {"Control+ ", kEmptyId},
        {"&#65", kBadEscape},
        {"&x;", kBadEscape},
        {"&;", kBadEscape},
        {"&", kBadEscape},
        {"&#;", kBadEscape},
        {"&#6x;", kBadEscape},
        {"&# 65;", kBadEscape},
        {"Control+&#43", kBadEscape},
        {"&#1114112;", kBadEscape},
        {"&#99999999999999999999;", kBadEscape},
        {"&#55296;", kBadEscape},
        {"Control+Frobnicate", kUnknownId},
        {"Ctrl+S", kUnknownId},
        {"&#0;", kUnknownId},
        // An escape's result is not read again: this is the id "&#65;".
        {"&#38;#65;", kUnknownId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseErrorOf(String(c.text)), c.message);
    }
}

TEST(KeyCombinationTest, PrintsIdsWithPlusAndAmpersandEscapedAndParsesThemBack) {
    struct Case {
        const char16_t* text;
        const char* printed;
    };
    // "+" and "&" have to be escaped because they would be read as syntax. A blank is printed by
    // its name, since a bare one would be trimmed away and leave an empty id.
    const Case cases[] = {
        {u"control + shift + f10", "Control+Shift+F10"},
        {u"Control+&#43;", "Control+&#43;"},
        {u"&#38;+&#43;", "&#38;+&#43;"},
        {u"Alt+S", "Alt+S"},
        {u"&#32;", "Space"},
        {u"#+;", "#+;"},
        {u"F24+\u00e9", "F24+\u00e9"},
    };
    for (const Case& c : cases) {
        const String text(c.text);
        SCOPED_TRACE(text.toStdString());
        const CKeyCombination combination(text);
        const String printed = combination.toString();
        EXPECT_EQ(printed, String::fromUTF8Bytes(c.printed));
        // Parsing the printed text must give the same codes, so printing loses nothing.
        EXPECT_EQ(keysOf(CKeyCombination(printed)), keysOf(combination));
    }
}

// Logs the triggers that call it, as "<name>:<trigger id>".
class CTarget : public CObject {
public:
    explicit CTarget(std::string name = "", std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log) {}

    void onFired(IKeyTrigger& trigger) {
        // Needs a log; a target made without one must not be called.
        m_log->push_back(m_name + ":" + trigger.getId().toStdString());
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

TEST(KeyTriggerTest, CutsItsTextIntoCombinationsAtEveryComma) {
    // The blank after the comma is trimmed along with the key id.
    const CKeyTrigger chord(String("copy"), String("Control+K, Control+C"));
    EXPECT_EQ(chord.getId().toStdString(), "copy");
    ASSERT_EQ(chord.getCombinationCount(), 2);
    EXPECT_EQ(keysOf(*chord.getCombination(0)), (Keys{kControl, 'K'}));
    EXPECT_EQ(keysOf(*chord.getCombination(1)), (Keys{kControl, 'C'}));
    EXPECT_TRUE(chord.isEnabled());
    EXPECT_EQ(chord.getTimeout(), 2500);
    EXPECT_EQ(chord.getCallbacks(), nullptr);

    // Empty or null text means no combinations and is no error, although an empty part between
    // commas is one.
    for (const String& empty : {String(""), String(null)}) {
        EXPECT_EQ(CKeyTrigger(String("none"), empty).getCombinationCount(), 0);
    }
    // The text is cut before escapes are resolved, so an escaped comma stays a key.
    EXPECT_EQ(CKeyTrigger(String("comma"), String("Control+&#44;")).getCombinationCount(), 1);

    CKeyTrigger toggled(String("t"), String("F5"));
    toggled.setEnabled(false);
    EXPECT_FALSE(toggled.isEnabled());
}

TEST(KeyTriggerTest, IsNotMadeWhenOneCombinationIsBad) {
    const P<CTarget> holder = newObject<CTarget>();
    // The trailing comma in the first text leaves an empty second combination, and a lone comma
    // leaves nothing but empty ones.
    for (const char* text : {"Control+K,", "Control+K,Control+Frobnicate", ","}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(newObject<CKeyTrigger>(String("bad"), String(text), holder.get(), true,
                                            &CTarget::onFired, holder.get()),
                     CParseError);
        // The failed construction must leave no reference to the holder behind.
        EXPECT_EQ(holder->getRefCount(), 1);
    }
}

TEST(KeyTriggerTest, FiringCallsEveryCallbackNewestFirstOnItsObject) {
    std::vector<std::string> calls;
    const P<CTarget> first = newObject<CTarget>("first", &calls);
    // This target lives on the stack, so nothing may take ownership of it; its count has to stay
    // at 1.
    CTarget second("second", &calls);
    {
        const P<CKeyTrigger> trigger = newObject<CKeyTrigger>(
            String("save"), String("Control+S"), first.get(), true, &CTarget::onFired, first.get());
        EXPECT_EQ(first->getRefCount(), 2) << "an owned holder is held";
        // A pushed entry becomes the head of the list, in front of the one made by the
        // constructor.
        KeyTriggerCallback& newer = trigger->pushCallback();
        newer.method = bindKeyTriggerMethod(&CTarget::onFired);
        newer.object = &second;
        // An entry that only holds an object, without a method, is passed over.
        trigger->pushCallback().holder = PFrail<IBase>(&second, false);
        EXPECT_EQ(second.getRefCount(), 1) << "a holder that is not owned is not referenced";

        fireKeyTrigger(*trigger);
        fireKeyTrigger(*trigger);
        // From the head, the list is now the entry with only a holder, the one that calls the
        // second target, and the constructor's entry with its owned holder.
        EXPECT_TRUE(trigger->getCallbacks()->holder.get() == &second);
        EXPECT_FALSE(trigger->getCallbacks()->next->isHolderOwned());
        EXPECT_TRUE(trigger->getCallbacks()->next->next->isHolderOwned());

        trigger->freeCallbacks();
        EXPECT_EQ(first->getRefCount(), 1);
        EXPECT_EQ(trigger->getCallbacks(), nullptr);
        // With the list empty, firing does nothing, so the log keeps just the four calls of the
        // two earlier firings.
        fireKeyTrigger(*trigger);
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"second:save", "first:save", "second:save", "first:save"}));
}

TEST(KeyTriggerTest, ReleasesAnOwnedHolderWhenDestroyed) {
    std::vector<std::string> calls;
    const P<CTarget> holder = newObject<CTarget>("holder", &calls);
    {
        // A holder without a method still makes an entry, which keeps the object alive but is not
        // called.
        const P<CKeyTrigger> trigger =
            newObject<CKeyTrigger>(String("t"), String("F1"), holder.get(), true);
        ASSERT_NE(trigger->getCallbacks(), nullptr);
        EXPECT_EQ(holder->getRefCount(), 2);
        fireKeyTrigger(*trigger);
    }
    EXPECT_EQ(holder->getRefCount(), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace vanto
