/*
 * Checks the helpers for UTF-16 text: comparing and searching, bounded copying and appending,
 * splitting paths, printf-like formatting and conversion to and from narrow text. Buffer tests
 * place marker units behind the stated capacity to show that nothing is written there. Narrow text
 * depends on the C locale, so the tests that use it first set one for their own duration.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "kelvad/engine/WideText.h"

namespace {

// Sets a C locale for the test's lifetime and restores the previous one.
class ScopedLocale {
public:
    // The current name is copied before the second setlocale call, which may overwrite the storage
    // the first one returned. If the wanted locale is missing, the old one stays in force, so
    // callers must check ok().
    explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

TEST(WideText, CompareLengthAndSearch) {
    EXPECT_EQ(WideCompare(u"abc", u"abc"), 0);
    EXPECT_EQ(WideCompare(u"abc", u"abd"), -1);
    // The result is the difference of the first unequal units, not merely a sign: here the
    // terminating 0 meets 'c', giving -99.
    EXPECT_EQ(WideCompare(u"ab", u"abc"), -u'c');
    // Units compare unsigned: U+E000 sorts after 'a'.
    EXPECT_EQ(WideCompare(u"\uE000", u"a"), 0xE000 - u'a');
    EXPECT_EQ(WideLength(u""), 0u);
    // Lengths count UTF-16 units, so the emoji adds two as a surrogate pair: 1 + 1 + 2 = 4.
    EXPECT_EQ(WideLength(u"a\u00E4\U0001F600"), 4u);

    const char16_t* path = u"C:\\dir/sub\\name.ext";
    // The separators stand at 2, 6 and 10. Either character of the set matches, and the result is
    // null when nothing does.
    EXPECT_EQ(WideFindFirstOf(path, u"\\/"), path + 2);
    EXPECT_EQ(WideFindLastOf(path, u"\\/"), path + 10);
    EXPECT_EQ(WideFindFirstOf(path, u"?*"), nullptr);
    EXPECT_EQ(WideFindLastOf(path, u""), nullptr);
    EXPECT_EQ(WideFindLastOf(u"", u"a"), nullptr);
}

// The buffer of each case has guard units behind the capacity that must stay untouched.
TEST(WideText, CopyAndAppendStayInsideTheBuffer) {
    constexpr char16_t kGuard = u'#';
    struct Case {
        const char* what;
        std::u16string before;  // dest's text before the call
        size_t capacity;
        int op;  // 0 copy, 1 copy n, 2 append, 3 append n
        const char16_t* source;
        size_t count;
        bool ok;
        std::u16string after;  // the capacity units after the call
    };
    using namespace std::string_literals;
    // The s suffix keeps the embedded zeros in the expected length. A failed copy clears only the
    // first unit, so "xy" becomes 0, 'y', while a failed append leaves the old text alone. The
    // counted forms may fill the buffer to its last unit without a 0, and appending to such a full
    // buffer fails even for an empty source.
    const Case cases[] = {
        {"copy", u"", 4, 0, u"abc", 0, true, u"abc\0"s},
        {"copy one too long", u"xy", 4, 0, u"abcd", 0, false, u"\0y\0\0"s},
        {"copy n pads with 0", u"", 4, 1, u"ab", 4, true, u"ab\0\0"s},
        {"copy n writes no 0 after n", u"", 4, 1, u"abcdef", 3, true, u"abc\0"s},
        {"copy n beyond the buffer", u"", 4, 1, u"ab", 5, false, u"\0\0\0\0"s},
        {"append", u"ab", 5, 2, u"cd", 0, true, u"abcd\0"s},
        {"append one too long", u"ab", 4, 2, u"cd", 0, false, u"ab\0\0"s},
        {"append to a full buffer", u"abcd", 4, 2, u"", 0, false, u"abcd"},
        {"append n pads with 0", u"a", 4, 3, u"b", 3, true, u"ab\0\0"s},
        {"append n writes exactly n", u"a", 3, 3, u"bcd", 2, true, u"abc"},
        {"append n beyond the buffer", u"a", 3, 3, u"bcd", 3, false, u"a\0\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string buffer(c.capacity + 4, kGuard);
        // The capacity starts as zeros and just the units behind it keep the guard, so before may
        // be as long as the capacity but no longer.
        std::fill(buffer.begin(), buffer.begin() + c.capacity, u'\0');
        std::copy(c.before.begin(), c.before.end(), buffer.begin());
        char16_t* dest = buffer.data();
        bool ok = false;
        switch (c.op) {
            case 0:
                ok = WideCopy(dest, c.capacity, c.source);
                break;
            case 1:
                ok = WideCopyN(dest, c.capacity, c.source, c.count);
                break;
            case 2:
                ok = WideAppend(dest, c.capacity, c.source);
                break;
            default:
                ok = WideAppendN(dest, c.capacity, c.source, c.count);
                break;
        }
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(buffer.substr(0, c.capacity), c.after);
        EXPECT_EQ(buffer.substr(c.capacity), std::u16string(4, kGuard));
    }
}

TEST(WideText, SplitPathStringsAndExtension) {
    std::u16string folder, name, extension;
    // Only a dot behind the last separator starts an extension, so the one in data.old does not
    // count. The folder keeps its trailing separator.
    SplitPathStrings(u"C:\\data.old\\file", &folder, &name, &extension);
    EXPECT_EQ(folder, u"C:\\data.old\\");
    EXPECT_EQ(name, u"file");
    EXPECT_EQ(extension, u"");
    SplitPathStrings(u"/music/a.b/track.01.wav", &folder, &name, nullptr);
    EXPECT_EQ(folder, u"/music/a.b/");
    EXPECT_EQ(name, u"track.01");
    EXPECT_EQ(GetExtension(u"/music/track.01.wav"), u".wav");
    EXPECT_EQ(GetExtension(u"dir.x/noext"), u"");

    // Each part is cut to its limit.
    const std::u16string longName(kMaxPathPartLength + 10, u'n');
    // The name is cut after the split, so the extension behind the overlong part is still found.
    SplitPathStrings(u"/d/" + longName + u".e", &folder, &name, &extension);
    EXPECT_EQ(name, longName.substr(0, kMaxPathPartLength));
    EXPECT_EQ(extension, u".e");
}

TEST(WideText, FormatConversions) {
    ScopedLocale locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    struct Case {
        const char* what;
        std::u16string expected;
        std::u16string got;
    };
    char16_t b[64];
    // Each result is copied out of b at once, because the next call overwrites it. A negative
    // return becomes the marker "<fail>", which the failing cases expect.
    const auto f = [&b](auto... args) {
        const int n = formatWideString(b, 64, args...);
        return n < 0 ? std::u16string(u"<fail>") : std::u16string(b, n);
    };
    // Arguments are narrowed as the size prefix says: 65535 as a short is -1, and 511 as an
    // unsigned char is 255. With width 5 and precision 2, "abc" is cut to "ab" and padded with
    // three blanks. In the last case 0xC3 opens a two-byte UTF-8 character, but '(' cannot
    // continue it.
    const Case cases[] = {
        {"plain", u"100% sure", f(u"100%% sure")},
        {"integers", u"-7 42 ff 0X1F 017", f(u"%d %u %x %#X %#o", -7, 42u, 255, 31, 15)},
        {"width and flags", u"[  5][5  ][005][+5]", f(u"[%3d][%-3d][%03d][%+d]", 5, 5, 5, 5)},
        {"star width and precision", u"[   ab][ab   ]",
         f(u"[%*.*s][%-*s]", 5, 2, u"abc", 5, u"ab")},
        {"negative star width aligns left", u"[x  ]", f(u"[%*s]", -3, u"x")},
        {"long sizes", u"-9000000000 9000000000 4294967296",
         f(u"%lld %I64d %zu", -9000000000LL, int64_t{9000000000}, size_t{4294967296})},
        {"short sizes", u"-1 255", f(u"%hd %hhu", 65535, 511)},
        {"floating", u"3.14 1.5e+00 2", f(u"%.2f %.1e %g", 3.14159, 1.5, 2.0)},
        {"wide text", u"\u00E4\U0001F600!", f(u"%s%ls", u"\u00E4\U0001F600", u"!")},
        {"narrow text in the locale", u"\u00E4\u20AC", f(u"%S%hs", "\xC3\xA4", "\xE2\x82\xAC")},
        {"characters", u"\u00E4 x", f(u"%c %C", u'\u00E4', 'x')},
        {"null text", u"(null)", f(u"%s", static_cast<const char16_t*>(nullptr))},
        {"pointer through the C library", u"0x10", f(u"%p", reinterpret_cast<void*>(16))},
        {"writing through %n is refused", u"<fail>", f(u"a%n", static_cast<int*>(nullptr))},
        {"unknown conversion", u"<fail>", f(u"%y", 1)},
        {"format ends inside a conversion", u"<fail>", f(u"%-5")},
        {"invalid narrow text", u"<fail>", f(u"%S", "\xC3(")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(WideText, FormatIsBoundedByTheBuffer) {
    char16_t b[8];
    std::fill(std::begin(b), std::end(b), u'#');
    // Exactly fits: 5 units and the 0.
    EXPECT_EQ(formatWideString(b, 6, u"%s%d", u"abc", 12), 5);
    EXPECT_EQ(std::u16string(b), u"abc12");
    // One unit more than fits: -1, the cut text with its 0, nothing written behind.
    std::fill(std::begin(b), std::end(b), u'#');
    // "abcd12" needs 6 units and a 0, one more than the 6 given, so the last digit is dropped to
    // make room for the 0.
    EXPECT_EQ(formatWideString(b, 6, u"%s%d", u"abcd", 12), -1);
    EXPECT_EQ(std::u16string(b), u"abcd1");
    EXPECT_EQ(b[6], u'#');
    EXPECT_EQ(b[7], u'#');
    // A number longer than the internal scratch text.
    char16_t wide[400];
    // The width gives 299 blanks and the digit at index 299; the bar follows, for 301 units in
    // all.
    EXPECT_EQ(formatWideString(wide, 400, u"%300d|", 1), 301);
    EXPECT_EQ(wide[299], u'1');
    EXPECT_EQ(wide[300], u'|');
}

TEST(WideText, NarrowAndWideInTheCurrentLocale) {
    ScopedLocale locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    const char* narrow = "a\xC3\xA4\xF0\x9F\x98\x80";  // a, a-umlaut, an emoji
    const std::u16string wide = u"a\u00E4\U0001F600";
    EXPECT_EQ(NarrowToWide(nullptr, 0, narrow), 4u);
    char16_t w[8];
    EXPECT_EQ(NarrowToWide(w, 8, narrow), 4u);
    EXPECT_EQ(std::u16string(w), wide);
    // The return value is the full length without the 0, even when the text is cut. A capacity of
    // 3 holds two units and the 0, so the caller must compare the result with the capacity to
    // notice.
    EXPECT_EQ(NarrowToWide(w, 3, narrow), 4u);  // cut
    EXPECT_EQ(std::u16string(w), u"a\u00E4");
    EXPECT_EQ(NarrowToWide(w, 8, "a\xC3("), kConversionFailed);

    // One byte for the letter, two for the umlaut and four for the emoji make 7, so the buffer of
    // 8 below just holds them and the 0.
    EXPECT_EQ(WideToNarrow(nullptr, 0, wide.c_str()), 7u);
    char n[8];
    EXPECT_EQ(WideToNarrow(n, 8, wide.c_str()), 7u);
    EXPECT_EQ(std::string(n), narrow);
    // A cut keeps whole characters only: the emoji's four bytes do not fit in 5.
    EXPECT_EQ(WideToNarrow(n, 5, wide.c_str()), 7u);
    EXPECT_EQ(std::string(n), "a\xC3\xA4");
    // 0xD800 is the first half of a surrogate pair and 'b' cannot be the second, so the whole
    // conversion fails.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(WideToNarrow(n, 8, lone), kConversionFailed);

    // The plain C locale converts ASCII only.
    ScopedLocale plain("C");
    EXPECT_EQ(NarrowToWide(w, 8, "abc"), 3u);
    EXPECT_EQ(WideToNarrow(n, 8, u"\u00E4"), kConversionFailed);
}

}  // namespace
