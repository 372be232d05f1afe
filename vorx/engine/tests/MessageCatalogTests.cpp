/*
 * Checks the message catalogue from tables of rows: the class of a message id, the text of an id
 * filled with values, and the placeholder formatter called directly. The values of a row are plain
 * structs that a helper turns into the property bag the catalogue reads. Each failed row prints
 * its id or its text, so one run shows which rows are wrong.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/PropertyBag.h"
#include "vorx/engine/MessageCatalog.h"

using namespace vorx;
using namespace vorx::engine;

namespace {

// One property for the bag. The type decides which field counts: the text for an interface value,
// the number for the others, where a float is given in quarters.
struct Value {
    const char* name;
    int type;
    int64_t number;
    const char16_t* text;
};

Ref<IProperties> bag(const std::vector<Value>& values) {
    Ref<IProperties> properties = Ref<IProperties>::adopt(CreatePropertyBag());
    for (const Value& value : values) {
        if (value.type == kPropertyInterface) {
            // This reference ends with the branch, so the text can be read later only if the bag
            // holds a reference of its own.
            Ref<IString> string = Ref<IString>::adopt(new CString_Impl(value.text, -1));
            // The pointer travels as an integer, so it is cast to IInterface first: the reader
            // gets back that address, which need not be the address of the whole object.
            properties->Set(value.name,
                            reinterpret_cast<uintptr_t>(static_cast<IInterface*>(string.get())),
                            kPropertyInterface);
        } else if (value.type == kPropertyFloat) {
            // Quarters let an integer field describe a fraction exactly: 10 becomes 2.5.
            properties->SetFloat(value.name, static_cast<float>(value.number) / 4.0f);
        } else {
            // Going through 32 unsigned bits keeps a negative number from being sign-extended in a
            // 64-bit integer: -1 is stored as ffffffff.
            properties->Set(value.name, static_cast<uintptr_t>(static_cast<uint32_t>(value.number)),
                            value.type);
        }
    }
    return properties;
}

// The rows sit close to the ids where the class changes. Negative ids are errors down to -121,
// zero counts as debug, and -122 and 82 have no class.
TEST(MessageCatalog, ClassesFollowTheLevelsAndTheSign) {
    struct Row {
        int32_t id;
        MessageClass expected;
    };
    const Row rows[] = {
        {-122, MessageClass::none}, {-121, MessageClass::error}, {-102, MessageClass::error},
        {-64, MessageClass::error}, {-56, MessageClass::error},  {-1, MessageClass::error},
        {0, MessageClass::debug},   {10, MessageClass::debug},   {34, MessageClass::debug},
        {37, MessageClass::info},   {42, MessageClass::info},    {46, MessageClass::info},
        {53, MessageClass::debug},  {67, MessageClass::debug},   {79, MessageClass::info},
        {81, MessageClass::debug},  {82, MessageClass::none},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(messageClass(row.id), row.expected) << row.id;
        // The three predicates must agree with the class, so for an id without a class all of them
        // are false.
        EXPECT_EQ(isErrorMessage(row.id), row.expected == MessageClass::error) << row.id;
        EXPECT_EQ(isInfoMessage(row.id), row.expected == MessageClass::info) << row.id;
        EXPECT_EQ(isDebugMessage(row.id), row.expected == MessageClass::debug) << row.id;
    }
}

// The conversion inside a message decides how a stored number reads: -1 shows as ffffffff for a
// track and as -1 for a session. Track 10 becomes 0a and block 150 becomes 0000150, while
// ALTLENGTH is not given and keeps its placeholder. An id without a text, such as 200, gives an
// empty string even with values.
TEST(MessageCatalog, TextsAreFilledFromEitherSpellingOfTheValueName) {
    struct Row {
        int32_t id;
        std::vector<Value> values;
        std::u16string expected;
    };
    const std::vector<Row> rows = {
        {-56, {}, u"User aborted process."},
        {200, {{"%_DT%", 1, 3, nullptr}}, u""},
        // No values: placeholders stay.
        {7, {}, u"CD/DVD detected. (DT:%d_DT%)"},
        {7, {{"%_DT%", kPropertyUInt32, 3, nullptr}}, u"CD/DVD detected. (DT:3)"},
        {7, {{"DT", kPropertyInt32, 12, nullptr}}, u"CD/DVD detected. (DT:12)"},
        // The drive layer's spelling wins over the plain one.
        {7,
         {{"DT", kPropertyInt32, 12, nullptr}, {"%_DT%", kPropertyUInt32, 4, nullptr}},
         u"CD/DVD detected. (DT:4)"},
        {-93, {{"%_DT%", kPropertyUInt32, 9, nullptr}}, u"The disc (DT: 9) is lost."},
        // Text messages are their text.
        {59,
         {{"MESSAGE", kPropertyInterface, 0, u"Writes 3/Tries 1 %d_DT%"}},
         u"Writes 3/Tries 1 %d_DT%"},
        {67, {}, u"high frequency plain message"},
        {17,
         {{"%_TRACK%", 1, 10, nullptr},
          {"%_SESSION%", 1, 2, nullptr},
          {"%_LBA%", 1, 150, nullptr},
          {"%_CONTROL%", 1, 4, nullptr},
          {"%_HASPMA%", 1, 0, nullptr},
          {"%_LENGTH%", 1, 300, nullptr}},
         u"Track 0ah: found in session 02 (LBA: 0000150 Control:4 PMA:0 Length:300 alt. "
         u"Length:%d_ALTLENGTH%)"},
        // Signed numbers travel in unsigned values.
        {-6, {{"%_TRACK%", 1, -1, nullptr}}, u"Track ffffffffh: with illegal session number found"},
        {-11,
         {{"%_SESSION%", 1, -1, nullptr}},
         u"CreateTrack: Failed, session -1 is read-only (written to CD)"},
        {-91,
         {{"%_SENSEKEY%", 1, 2, nullptr},
          {"%_ASC%", 1, 0x3a, nullptr},
          {"%_ASCQ%", 1, 1, nullptr},
          {"%_MESSAGE%", kPropertyInterface, 0, u"Medium not present - tray closed"}},
         u"DiscInDrive: Error. (KEY: 2 ASC:3a ASCQ:1 - Medium not present - tray closed)"},
    };
    for (const Row& row : rows) {
        // A row without values passes a null bag rather than an empty one, so these rows also
        // cover the null case.
        const Ref<IProperties> values = row.values.empty() ? nullptr : bag(row.values);
        EXPECT_EQ(messageText(row.id, values.get()), row.expected) << row.id;
    }
}

TEST(MessageCatalog, FormattingNeverTakesTheTextAsAFormat) {
    // N is stored under the marked spelling, NAME and F under the plain one, and the placeholders
    // find all three. N is 42, so %05X gives 0002A, and F holds 10 quarters, that is 2.5.
    const Ref<IProperties> values = bag({{"%_N%", 1, 42, nullptr},
                                         {"NAME", kPropertyInterface, 0, u"%s%n%d_N%"},
                                         {"F", kPropertyFloat, 10, nullptr}});
    struct Row {
        std::u16string text;
        std::u16string expected;
    };
    const Row rows[] = {
        {u"%d_N%", u"42"},
        {u"%5d_N%|%-4d_N%|%05X_N%", u"   42|42  |0002A"},
        {u"%_N% and %s_N%", u"42 and 42"},
        // A text value shows as it is, whatever the conversion; it is not filled again.
        {u"[%d_NAME%]", u"[%s%n%d_N%]"},
        {u"%.2f_F% %_F%", u"2.50 2.5"},
        // Application placeholders, lone percent signs and unknown names stay.
        {u"%MEDIUMTYPE% at 100% %d_NONE% %d_N", u"%MEDIUMTYPE% at 100% %d_NONE% %d_N"},
        // Field widths beyond three digits are no conversion.
        {u"%9999d_N%", u"%9999d_N%"},
        {u"%n_N% %p_N%", u"%n_N% %p_N%"},
        {u"%hhd_N%|%lx_N%", u"42|2a"},
    };
    for (const Row& row : rows) {
        // Narrowing character by character is enough here, as the texts of the table are ASCII and
        // the copy is only for the failure output.
        EXPECT_EQ(formatMessageText(row.text, values.get()), row.expected)
            << std::string(row.text.begin(), row.text.end());
    }
    EXPECT_EQ(formatMessageText(u"%d_N%", nullptr), u"%d_N%");
}

}  // namespace
