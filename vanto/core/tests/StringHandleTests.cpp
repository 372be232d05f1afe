/*
 * Checks the String handle from the caller's side: how handles are built from pointers, literals
 * and buffers, how they convert between encodings, and what their operators return. Most checks
 * compare text through toStdString, which gives UTF-8. Where sharing, referencing or adopting
 * matters, they compare object or data pointers instead, because equal text would not show whether
 * a copy was made. Lengths are in characters, so a surrogate pair counts once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vanto/core/CString.h"
#include "vanto/core/String.h"
#include "vanto/core/tests/StringTestSupport.h"

namespace vanto {
namespace {

// Null and empty both have length 0 and differ in isNull alone. The two decoding functions,
// fromUTF8 and fromUTF16, turn a null pointer into an empty UTF-16 text, while the copying and
// referencing ones keep it null.
TEST(StringHandle, NullAndEmptyAreDifferentValues) {
    const struct {
        const char* name;
        String text;
        bool isNull;
        std::uint32_t tag;
    } cases[] = {
        {"default", String(), false, kTagUTF8},
        {"null tag", String(null), true, kTagUTF8},
        {"null code-page literal", String(static_cast<const char*>(nullptr)), true, kTagUTF8},
        {"null UTF-16 literal", String(static_cast<const char16_t*>(nullptr)), true, kTagUTF16},
        {"null code-page copy", String::copyOf(static_cast<const char*>(nullptr)), true,
         kTagCodePage},
        {"null sized copy", String(static_cast<const char*>(nullptr), 3), true, kTagCodePage},
        {"null UTF-32 copy", String::fromUTF32(nullptr), true, kTagUTF32},
        {"null Latin-1 copy", String::fromLatin1(nullptr), true, kTagLatin1},
        {"null UTF-16 bytes", String::fromUTF16Bytes(nullptr), true, kTagUTF16},
        {"fromUTF8 of null", String::fromUTF8(nullptr), false, kTagUTF16},
        {"fromUTF16 of null", String::fromUTF16(nullptr), false, kTagUTF16},
        {"empty pointer", String(P<IString>()), true, kTagUTF8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.isNull(), c.isNull);
        EXPECT_EQ(c.text.getLength(), 0);
        EXPECT_TRUE(c.text.isEmpty());
        // The arrow is used on the null rows too, so a handle made from an empty P must still
        // point to an object that can answer.
        EXPECT_TRUE(c.text->hasEncoding(c.tag));
    }
}

TEST(StringHandle, ConversionsShareWhatIsAlreadyInForm) {
    const String literal(u"abc");
    EXPECT_EQ(literal.toUTF16().get(), literal.get()) << "terminated UTF-16 literal is shared";
    EXPECT_EQ(literal.toUTF16Bytes().get(), literal.get());

    // The end position is exclusive: characters 1 to 3 of "abc" give "bc".
    const P<IString> slice =
        newObject<CStringSlice>(*literal, literal->positionAt(1), literal->positionAt(3));
    const String piece(slice);
    EXPECT_NE(piece.toUTF16().get(), piece.get()) << "a slice is not terminated";
    EXPECT_TRUE(piece.toUTF16()->isNullTerminated());
    // asUTF16 asks for the encoding but not for a terminator, so it can return the slice itself
    // where toUTF16 has to build a new object.
    EXPECT_EQ(piece.asUTF16().get(), piece.get());

    EXPECT_EQ(String(static_cast<const char16_t*>(nullptr)).toUTF8().get(), getNullString().get());
    const String nullUtf16 = String(null).toUTF16();
    EXPECT_TRUE(nullUtf16.isNull());
    EXPECT_TRUE(nullUtf16->hasEncoding(kTagUTF16));

    // Latin-1 puts a question mark for a character it lacks, while the code page drops it, which
    // leaves 2 of the 3 characters.
    EXPECT_EQ(String(u"a\u0101").toLatin1().toStdString(), "a?");
    EXPECT_EQ(String(u"a\u4E00b").toCodePage().getLength(), 2);
    EXPECT_EQ(String(u"\u00E9\U0001F600").toStdString(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(String::fromUTF8Bytes("\xC3\xA9").toStdU16String(), u"\u00E9");
}

TEST(StringHandle, StdStringIsTheUTF8OfTheTextInEveryEncoding) {
    const struct {
        std::u32string text;
        std::string utf8;
    } cases[] = {
        {U"", ""},
        {U"file:///music/a b.mp3", "file:///music/a b.mp3"},
        {std::u32string(U"a\0b", 3), std::string("a\0b", 3)},
        {U"Gr\u00FC\u00DFe",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {U"a\u4E00\U0001F600", "a\xE4\xB8\x80\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        for (const auto& [encoding, text] : testing::storedInEveryEncoding(c.text)) {
            SCOPED_TRACE(std::string(encoding) + ": " + c.utf8);
            EXPECT_EQ(text.toStdString(), c.utf8);
        }
    }
    // A slice gives its own part only.
    const String whole(u"[dir/\u00E9.txt]");
    // Positions 1 to 5 skip the bracket and stop before the accented letter.
    const String inner(
        P<IString>(newObject<CStringSlice>(*whole, whole->positionAt(1), whole->positionAt(5))));
    EXPECT_EQ(inner.toStdString(), "dir/");
    const String accented(
        P<IString>(newObject<CStringSlice>(*whole, whole->positionAt(5), whole->positionAt(6))));
    EXPECT_EQ(accented.toStdString(), "\xC3\xA9");
}

TEST(StringHandle, LiteralsAreReferencedAndCopiesOwnTheirText) {
    static const char kText[] = "caf\xE9";  // code page: e with acute accent
    const String referenced(kText);
    EXPECT_EQ(referenced->getData(), kText);
    EXPECT_EQ(referenced.toStdString(), "caf\xC3\xA9");
    const String copied = String::copyOf(kText);
    EXPECT_NE(copied->getData(), kText);
    EXPECT_EQ(copied.getLength(), 4);
    // The size limits the text to "ca", although the array goes on.
    EXPECT_EQ(String(kText, 2).getLength(), 2);

    // The pair takes two UTF-16 units but is one character, so the length is 3.
    const String wide(L"w\u00FC\U0001F600");
    EXPECT_TRUE(wide->hasEncoding(kTagUTF16));
    EXPECT_EQ(wide.getLength(), 3);

    // The handle takes over the buffer, so the test must not delete it.
    char* buffer = new char[3]{'o', 'k', '\0'};
    const String adopted = String::adoptUTF8(buffer);
    EXPECT_EQ(adopted->getData(), buffer);
    EXPECT_EQ(adopted.toStdString(), "ok");
}

TEST(StringHandle, RefUTF16CountsSurrogatePairsOnce) {
    const char16_t units[] = u"a\U0001F600bc";
    const String piece = String::refUTF16(units, 4);  // a, the pair, b
    EXPECT_EQ(piece.getLength(), 3);
    EXPECT_EQ(piece->getData(), units);
    // The unit after the piece is c, not zero, so the text must not be passed on as terminated.
    EXPECT_FALSE(piece->isNullTerminated());
}

TEST(StringHandle, DecodingConstructorsStopAtTheFirstZeroUnit) {
    const char16_t withZero[] = {u'a', u'b', 0, u'c'};
    // The 8 is the size in bytes of the four units, zero included.
    const String decoded = String::fromUTF16(withZero, 8);
    EXPECT_EQ(decoded.toStdU16String(), u"ab");
    EXPECT_EQ(String::fromUTF8("x\0y", 3).toStdU16String(), u"x");
}

TEST(StringHandle, OperatorsBuildNewTexts) {
    String s("ab");
    // Both operands are the same handle, so the old text must be read before it is replaced.
    s += s;
    EXPECT_EQ(s.toStdString(), "abab");
    EXPECT_EQ((String("x") + u"\u00E9" + "!").toStdString(), "x\xC3\xA9!");
    EXPECT_EQ(("<" + String("y")).toStdString(), "<y");
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_TRUE(String("abc") < String("abd"));
    EXPECT_EQ(String("a%X%b").replaceAll("%X%", "-").toStdString(), "a-b");
    // The second argument is an end index, not a count: 1 to 3 gives "el".
    EXPECT_EQ(String("hello").substring(1, 3).toStdString(), "el");
    EXPECT_EQ(String("MiXed").toLowerCase().toStdString(), "mixed");
}

}  // namespace
}  // namespace vanto
