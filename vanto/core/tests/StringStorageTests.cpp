/*
 * Checks the string objects behind the handles: the shared null strings, the storage modes,
 * character counting, the converting constructors and slices. Pointer comparisons show whether
 * data was copied, referenced or adopted, and the terminator checks show which objects may be
 * passed on as C strings. Length counts characters and byte length counts storage, so the two
 * differ for text outside ASCII.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vanto/core/CString.h"
#include "vanto/core/String.h"

namespace vanto {
namespace {

struct NullCase {
    const char* name;
    P<IString>& (*getter)();
    std::uint32_t tag;
    // Size of the zero terminator in bytes, which is one unit of the encoding.
    int terminatorSize;
};

TEST(StringStorage, NullStringsAreEmptyTerminatedAndNull) {
    const NullCase cases[] = {
        {"UTF-8", &getNullString, kTagUTF8, 1},
        {"code page", &getNullCPString, kTagCodePage, 1},
        {"UTF-16", &getNullUTF16String, kTagUTF16, 2},
        {"UTF-16 bytes", &getNullUTF16ByteString, kTagUTF16, 2},
        {"UTF-32", &getNullUTF32String, kTagUTF32, 4},
        {"Latin-1", &getNullLatin1String, kTagLatin1, 1},
    };
    for (const NullCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<IString> s = c.getter();
        EXPECT_TRUE(s->isNull());
        EXPECT_EQ(s->getLength(), 0);
        EXPECT_TRUE(s->isEmpty());
        EXPECT_TRUE(s->isNullTerminated());
        EXPECT_TRUE(s->hasEncoding(c.tag));
        const auto* bytes = static_cast<const unsigned char*>(s->getData());
        // The whole terminator must be zero: a reader of UTF-32 looks at four bytes, not one.
        for (int i = 0; i < c.terminatorSize; ++i) {
            EXPECT_EQ(bytes[i], 0);
        }
        EXPECT_EQ(c.getter().get(), s.get()) << "one object for the process";
    }
    // The empty string has the same length and terminator as the null strings but must not report
    // itself as null.
    const P<IString> empty = getEmptyString();
    EXPECT_FALSE(empty->isNull());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->isNullTerminated());
}

TEST(StringStorage, StorageModesDecideCopyingAndTermination) {
    const char16_t units[] = u"abcdef";
    // Reference mode with a given unit count: not terminated, not copied.
    const P<CString> piece = newObject<CWCharString>(units, 6, -1, StorageMode::reference);
    EXPECT_EQ(piece->getData(), units);
    EXPECT_FALSE(piece->isNullTerminated());
    // The 6 was taken as bytes: three UTF-16 units, a, b and c.
    EXPECT_EQ(piece->getLength(), 3);
    const P<IString> terminated = piece->toNullTerminated();
    EXPECT_NE(terminated.get(), piece.get());
    EXPECT_TRUE(terminated->isNullTerminated());
    // Index 3 holds d in the source array, so the zero here can come only from a copy.
    EXPECT_EQ(static_cast<const char16_t*>(terminated->getData())[3], u'\0');
    // Text that is already terminated is returned as the same object.
    EXPECT_EQ(terminated->toNullTerminated().get(), terminated.get());

    // Copy mode terminates a buffer that had no terminator.
    const char raw[3] = {'x', 'y', 'z'};
    const P<CString> copy = newObject<CUTF8String>(raw, 2, -1, StorageMode::copy);
    EXPECT_NE(copy->getData(), raw);
    EXPECT_TRUE(copy->isNullTerminated());
    EXPECT_STREQ(static_cast<const char*>(copy->getData()), "xy");

    // Adopt mode takes over the buffer.
    char* owned = new char[4]{'a', 'b', 'c', '\0'};
    const P<CString> adopted = newObject<CUTF8String>(owned, -1, -1, StorageMode::adopt);
    EXPECT_EQ(adopted->getData(), owned);
    EXPECT_TRUE(adopted->isNullTerminated());
}

TEST(StringStorage, LengthsCountValidCharactersOnly) {
    const char malformed[] =
        "a\x80"
        "b\xC0\x80"
        "c";
    // The stray 0x80 and the pair C0 80 do not decode, so 6 bytes hold the three characters a, b
    // and c.
    const P<CString> utf8 = newObject<CUTF8String>(malformed);
    EXPECT_EQ(utf8->getByteLength(), 6);
    EXPECT_EQ(utf8->getLength(), 3);

    // Emptiness is told before the characters are counted, also for texts that start (or
    // consist) of bytes that do not decode.
    const std::string undecodable(20, '\x80');
    for (const std::string& text : {undecodable, undecodable + "z", std::string("z"),
                                    std::string("\xC3\xA4") + undecodable}) {
        // Two equal objects are needed because asking for the length may change what an object
        // knows. One is asked for emptiness first, the other for its length first, and both must
        // agree.
        const P<CString> fresh = newObject<CUTF8String>(text.c_str());
        const P<CString> counted = newObject<CUTF8String>(text.c_str());
        const std::int32_t length = counted->getLength();
        EXPECT_EQ(fresh->isEmpty(), length == 0) << text;
        EXPECT_EQ(counted->isEmpty(), length == 0) << text;
        EXPECT_EQ(fresh->getLength(), length) << text;
    }
    EXPECT_TRUE(newObject<CUTF8String>(undecodable.c_str())->isEmpty());

    // A lone surrogate, a value above U+10FFFF and A: each unit counts as a character.
    const std::uint32_t units[] = {0xD800, 0x110000, 0x41};
    const P<CString> utf32 = newObject<CUTF32String>(units, 3);
    EXPECT_EQ(utf32->getLength(), 3) << "UTF-32 checks no values";
}

// Latin-1 replaces a character it lacks with a question mark, so the length stays 3. The code page
// drops it, so "ab" is left. The euro sign exists in the code page, as the single byte 0x80.
TEST(StringStorage, ConvertingConstructorDropsOrReplacesWhatTheTargetLacks) {
    const String euro(u"a\u20ACb");
    const P<CString> latin1 = newObject<CLatin1String>(*euro);
    EXPECT_EQ(latin1->getLength(), 3);
    EXPECT_STREQ(static_cast<const char*>(latin1->getData()), "a?b");

    const P<CString> codePage = newObject<CCPString>(*euro);
    EXPECT_STREQ(static_cast<const char*>(codePage->getData()),
                 "a\x80"
                 "b");
    const String ideograph(u"a\u4E00b");
    const P<CString> dropped = newObject<CCPString>(*ideograph);
    EXPECT_EQ(dropped->getLength(), 2);
    EXPECT_STREQ(static_cast<const char*>(dropped->getData()), "ab");

    const String astral(u"x\U0001F600");
    const P<CString> utf8 = newObject<CUTF8String>(*astral);
    EXPECT_EQ(utf8->getLength(), 2);
    // One byte for x and four for the emoji.
    EXPECT_EQ(utf8->getByteLength(), 5);
}

TEST(StringStorage, SlicesViewTheirSourceAndKeepItAlive) {
    P<IString> owner = newObject<CUTF8String>("hello world");
    const P<IString> slice =
        newObject<CStringSlice>(*owner, owner->positionAt(6), owner->positionAt(11));
    // Positions count from the start of the slice, not of the owner: 1 to 4 of "world" is "orl".
    const P<IString> inner =
        newObject<CStringSlice>(*slice, slice->positionAt(1), slice->positionAt(4));
    // The test gives up its own reference, so the checks below read text that only the slices keep
    // alive.
    owner = nullptr;
    // The slice ends where the owner's text ends, yet it does not claim the terminator behind it.
    EXPECT_FALSE(slice->isNullTerminated());
    EXPECT_FALSE(slice->isNull());
    EXPECT_EQ(slice->getLength(), 5);
    EXPECT_EQ(String(inner).toStdString(), "orl");
    EXPECT_EQ(String(slice->toNullTerminated()).toStdString(), "world");
}

}  // namespace
}  // namespace vanto
