// Editing: range edits, replacing, case conversion and terminated copies, across the storage
// encodings and argument kinds, with the widening of texts that cannot hold a new character.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/String.h"
#include "vanto/core/tests/StringEditTestSupport.h"

namespace vanto {
namespace {

using namespace edittest;

// A new string of its own: terminated, counted correctly, with the expected encoding.
void expectNewString(const IString& source, const P<IString>& result, std::uint32_t tag) {
    ASSERT_TRUE(result);
    EXPECT_NE(result.get(), &source);
    EXPECT_EQ(result->getEncodingTag(), tag);
    EXPECT_TRUE(result->isNullTerminated());
    EXPECT_TRUE(endsWithTerminator(*result));
    EXPECT_TRUE(countMatchesBytes(*result));
    EXPECT_FALSE(result->isNull());
}

// ---- append, prepend, replaceRange ----

enum class RangeOp { Append, Prepend, Range };

struct RangeRow {
    const char* text;
    RangeOp op;
    std::int32_t from;
    std::int32_t count;
    const char* insert;
    const char* expected;
};

const RangeRow kRangeRows[] = {
    {"a", RangeOp::Append, 0, 0, "b", "ab"},
    {"a", RangeOp::Prepend, 0, 0, "b", "ba"},
    {"abc", RangeOp::Append, 0, 0, "", "abc"},
    {"abc", RangeOp::Prepend, 0, 0, "", "abc"},
    {"", RangeOp::Append, 0, 0, "", ""},
    {"", RangeOp::Prepend, 0, 0, "xy", "xy"},
    {"abcdef", RangeOp::Range, 2, 2, "X", "abXef"},
    {"abcdef", RangeOp::Range, 2, 0, "X", "abXcdef"},
    {"abcdef", RangeOp::Range, 2, -1, "X", "abX"},
    {"abcdef", RangeOp::Range, 0, 6, "", ""},
    {"abcdef", RangeOp::Range, 6, 0, "X", "abcdefX"},
    {"abcdef", RangeOp::Range, -1, 0, "X", "abcdefX"},  // index -1: the end
    {"abcdef", RangeOp::Range, 4, 9, "X", "abcdX"},     // a count past the end stops there
    {"é€𝄞x", RangeOp::Range, 1, 2, "ü", "éüx"},
    {"é€", RangeOp::Append, 0, 0, "𝄞ß", "é€𝄞ß"},
    {"éa", RangeOp::Prepend, 0, 0, "€", "€éa"},
};

template <class Text>
P<IString> applyRange(const IString& s, const RangeRow& row, const Text& text, bool byPosition) {
    switch (row.op) {
        case RangeOp::Append:
            return s.append(text);
        case RangeOp::Prepend:
            return s.prepend(text);
        case RangeOp::Range:
            break;
    }
    return byPosition ? s.replaceRange(s.positionAt(row.from), row.count, text)
                      : s.replaceRange(row.from, row.count, text);
}

TEST(StringRangeEdit, AcrossEncodingsAndTextKinds) {
    for (const RangeRow& row : kRangeRows) {
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text) || !holds(storage, row.insert)) {
                continue;
            }
            const P<IString> s = makeString(storage, row.text);
            for (const ArgKind kind : kArgKinds) {
                if (!TextArg::fits(kind, row.insert)) {
                    continue;
                }
                const TextArg insert(kind, row.insert);
                for (const bool byPosition : {false, true}) {
                    SCOPED_TRACE(std::string(row.text) + " with " + row.insert + " in " +
                                 nameOf(storage) + ", text " + nameOf(kind) +
                                 (byPosition ? ", position form" : ""));
                    const P<IString> result = insert.visit(
                        [&](const auto& text) { return applyRange(*s, row, text, byPosition); });
                    EXPECT_EQ(textOf(*result), row.expected);
                    expectNewString(*s, result, tagOf(storage));
                }
            }
        }
    }
}

TEST(StringRangeEdit, EditsOfNullAndEmptyStringsAreNotNull) {
    const P<IString> appended = getNullString()->append("a");
    EXPECT_FALSE(appended->isNull());
    EXPECT_EQ(textOf(*appended), "a");
    const P<IString> nothing = getNullUTF16String()->append(u"");
    EXPECT_FALSE(nothing->isNull());
    EXPECT_NE(nothing.get(), getNullUTF16String().get());
    EXPECT_TRUE(nothing->isEmpty());
    EXPECT_EQ(textOf(*getEmptyString()->prepend("x")), "x");
}

TEST(StringRangeEdit, EditsOfASliceCopyOnlyItsOwnBytes) {
    const P<IString> s = makeString(Storage::UTF16, "[abc]");
    const P<IString> slice = s->slice(1, 4);
    const P<IString> result = slice->replaceRange(1, 1, u"XY");
    EXPECT_EQ(textOf(*result), "aXYc");
    expectNewString(*slice, result, kTagUTF16);
}

// ---- widening ----

enum class WidenOp {
    Append,
    Prepend,
    RangeByPosition,
    ReplaceAllCodePoint,
    ReplaceAllText,
    ReplaceAllIgnoreCase
};

struct WidenRow {
    Storage storage;
    const char* text;
    WidenOp op;
    std::int32_t at;          // index of replaceRange
    std::u32string inserted;  // the inserted text (for the replacements: old is "a")
    std::u32string expected;
    std::uint32_t tag;
};

const WidenRow kWidenRows[] = {
    // Latin-1 never widens: it writes "?" for what it cannot hold.
    {Storage::Latin1, "a", WidenOp::Append, 0, U"\u20AC", U"a?", kTagLatin1},
    {Storage::Latin1, "a", WidenOp::Append, 0, {0x110000}, U"a?", kTagLatin1},
    {Storage::Latin1, "bab", WidenOp::ReplaceAllCodePoint, 0, U"\u20AC", U"b?b", kTagLatin1},
    // A character the code page lacks turns the result into UTF-8.
    {Storage::CodePage, "a", WidenOp::Append, 0, U"\u0101", U"a\u0101", kTagUTF8},
    {Storage::CodePage, "a", WidenOp::Prepend, 0, U"\u0101", U"\u0101a", kTagUTF8},
    {Storage::CodePage, "éb", WidenOp::RangeByPosition, 1, U"\u0101", U"é\u0101b", kTagUTF8},
    {Storage::CodePage, "bab", WidenOp::ReplaceAllCodePoint, 0, U"\u0101", U"b\u0101b", kTagUTF8},
    {Storage::CodePage, "bab", WidenOp::ReplaceAllText, 0, U"\u0101c", U"b\u0101cb", kTagUTF8},
    {Storage::CodePage, "bAb", WidenOp::ReplaceAllIgnoreCase, 0, U"\u0101", U"b\u0101b", kTagUTF8},
    {Storage::CodePage, "€", WidenOp::Append, 0, U"\u0101€", U"€\u0101€", kTagUTF8},
    // A surrogate value cannot be written in UTF-16 but can in UTF-8.
    {Storage::UTF16, "a", WidenOp::Append, 0, {0xD800}, {U'a', 0xD800}, kTagUTF8},
    {Storage::UTF16Bytes, "x", WidenOp::Prepend, 0, {0xDFFF}, {0xDFFF, U'x'}, kTagUTF8},
    {Storage::UTF16,
     "bab",
     WidenOp::ReplaceAllCodePoint,
     0,
     {0xD800},
     {U'b', 0xD800, U'b'},
     kTagUTF8},
    // Above U+10FFFF nothing but UTF-32 holds the value: it is dropped, nothing widens.
    {Storage::UTF16, "a", WidenOp::Append, 0, {0x110000}, U"a", kTagUTF16},
    {Storage::UTF16, "bab", WidenOp::ReplaceAllCodePoint, 0, {0x110000}, U"bb", kTagUTF16},
    {Storage::UTF8, "a", WidenOp::Append, 0, {0x110000, U'b'}, U"ab", kTagUTF8},
    {Storage::UTF8, "bab", WidenOp::ReplaceAllText, 0, {0x7FFFFFFF}, U"bb", kTagUTF8},
    {Storage::CodePage, "a", WidenOp::Append, 0, {0x110000}, U"a", kTagCodePage},
    {Storage::CodePage, "a", WidenOp::Append, 0, {0x110000, 0x101}, U"a\u0101", kTagUTF8},
    {Storage::UTF16, "a", WidenOp::Append, 0, {0x110000, 0xD800}, {U'a', 0xD800}, kTagUTF8},
    {Storage::UTF32, "a", WidenOp::Append, 0, {0x110000}, {U'a', 0x110000}, kTagUTF32},
};

P<IString> applyWiden(const IString& s, const WidenRow& row) {
    const P<IString> inserted = utf32String(row.inserted);
    const P<IString> a = utf32String(U"a");
    switch (row.op) {
        case WidenOp::Append:
            return s.append(*inserted);
        case WidenOp::Prepend:
            return s.prepend(*inserted);
        case WidenOp::RangeByPosition:
            return s.replaceRange(s.positionAt(row.at), 0, *inserted);
        case WidenOp::ReplaceAllCodePoint:
            return s.replaceAll(std::uint32_t{'a'}, static_cast<std::uint32_t>(row.inserted[0]));
        case WidenOp::ReplaceAllText:
            return s.replaceAll(*a, *inserted);
        case WidenOp::ReplaceAllIgnoreCase:
            break;
    }
    return s.replaceAllIgnoreCase(*a, *inserted);
}

TEST(StringWidening, CharactersTheEncodingCannotHold) {
    for (const WidenRow& row : kWidenRows) {
        SCOPED_TRACE(std::string(row.text) + " in " + nameOf(row.storage) + ", row " +
                     std::to_string(&row - kWidenRows));
        const P<IString> s = makeString(row.storage, row.text);
        ASSERT_EQ(textOf(*s), row.text);
        const P<IString> result = applyWiden(*s, row);
        EXPECT_EQ(codePointsOf(*result), row.expected);
        EXPECT_EQ(result->getLength(), static_cast<std::int32_t>(row.expected.size()));
        expectNewString(*s, result, row.tag);
    }
}

// ---- case conversion ----

struct CaseRow {
    std::optional<Storage> storage;  // none: every encoding that holds the text
    const char* text;
    bool upper;
    const char* expected;  // nullptr: this same string
};

const CaseRow kCaseRows[] = {
    {{}, "abc", true, "ABC"},
    {{}, "ABC", true, nullptr},
    {{}, "ABC", false, "abc"},
    {{}, "", true, nullptr},
    {{}, "", false, nullptr},
    {{}, "123 ?!", true, nullptr},
    {{}, "MiXeD 123", false, "mixed 123"},
    {{}, "äöü ÄÖÜ", true, "ÄÖÜ ÄÖÜ"},
    {{}, "ß", true, nullptr},           // no single-character upper case in the simple mappings
    {Storage::Latin1, "ÿ", true, "?"},  // U+0178 is not Latin-1
    {Storage::Latin1, "aµb", true, "A?B"},
    {Storage::CodePage, "ÿ", true, "Ÿ"},
    {Storage::UTF8, "ÿ", true, "Ÿ"},
    {Storage::UTF8, "İ", false, "i"},
    {Storage::UTF16, "\u2126", false, "ω"},
    {Storage::UTF16, "𐐀x", false, "𐐨x"},
    {Storage::UTF16Bytes, "𐐨", true, "𐐀"},
    {Storage::UTF32, "ǆ", true, "Ǆ"},
    {Storage::UTF8, "ǅ", false, "ǆ"},
    {Storage::UTF8, "ς", true, "Σ"},
    // Upper-case micro sign and f with hook are not in the code page: they are dropped.
    {Storage::CodePage, "aµb", true, "AB"},
    {Storage::CodePage, "ƒ", true, ""},
};

TEST(StringCase, MappedTextInTheSameEncoding) {
    for (const CaseRow& row : kCaseRows) {
        for (const Storage storage : kStorages) {
            if (row.storage ? *row.storage != storage : !holds(storage, row.text)) {
                continue;
            }
            SCOPED_TRACE(std::string(row.text) + (row.upper ? " upper" : " lower") + " in " +
                         nameOf(storage));
            const P<IString> s = makeString(storage, row.text);
            ASSERT_EQ(textOf(*s), row.text);
            const P<IString> result = row.upper ? s->toUpperCase() : s->toLowerCase();
            if (!row.expected) {
                EXPECT_EQ(result.get(), s.get());
                continue;
            }
            EXPECT_EQ(textOf(*result), row.expected);
            EXPECT_EQ(result->getLength(),
                      static_cast<std::int32_t>(decodeUTF8(row.expected).size()));
            expectNewString(*s, result, tagOf(storage));
        }
    }
}

TEST(StringCase, NullStringStaysTheSameObject) {
    EXPECT_EQ(getNullString()->toUpperCase().get(), getNullString().get());
    EXPECT_EQ(getNullLatin1String()->toLowerCase().get(), getNullLatin1String().get());
}

TEST(StringCase, SliceIsMappedIntoANewTerminatedString) {
    const P<IString> s = makeString(Storage::UTF8, "xabcx");
    const P<IString> upper = s->slice(1, 4)->toUpperCase();
    EXPECT_EQ(textOf(*upper), "ABC");
    EXPECT_TRUE(upper->isNullTerminated());
}

// ---- toNullTerminated ----

TEST(StringNullTerminated, TerminatedCopyOnlyWhenNeeded) {
    const char16_t units[] = u"abcdef";
    const P<IString> unterminated = newObject<CWCharString>(units, 6, -1, StorageMode::reference);
    ASSERT_FALSE(unterminated->isNullTerminated());
    const P<IString> copy = unterminated->toNullTerminated();
    EXPECT_EQ(textOf(*copy), "abc");
    EXPECT_NE(copy->getData(), static_cast<const void*>(units));
    expectNewString(*unterminated, copy, kTagUTF16);
    EXPECT_EQ(copy->toNullTerminated().get(), copy.get());
    for (P<IString>* shared : {&getNullString(), &getNullUTF32String(), &getEmptyString()}) {
        EXPECT_EQ((*shared)->toNullTerminated().get(), shared->get());
    }
}

// ---- replaceAll ----

struct ReplaceRow {
    const char* text;
    const char* old;
    const char* replacement;
    bool ignoreCase;
    const char* expected;  // nullptr: this same string
};

const ReplaceRow kReplaceRows[] = {
    {"aaaa", "aa", "b", false, "bb"},
    {"aaa", "aa", "b", false, "ba"},
    {"abc", "x", "y", false, nullptr},
    {"", "a", "b", false, nullptr},
    {"go %URI% now", "%uri%", "x", true, "go x now"},
    {"go %URI% now", "%uri%", "x", false, nullptr},
    {"a-b-c", "-", "::", false, "a::b::c"},
    {"a-b-c", "-", "", false, "abc"},
    {"-", "-", "", false, ""},
    {"aXa", "x", "yy", true, "ayya"},
    {"€x€", "€", "é", false, "éxé"},
    {"𝄞a𝄞", "𝄞", "b", false, "bab"},
    {"ab", "b", "𝄞€", false, "a𝄞€"},
    // An empty old text replaces nothing: this same string.
    {"abc", "", "x", false, nullptr},
    {"abc", "", "x", true, nullptr},
    {"", "", "x", false, nullptr},
};

TEST(StringReplaceAll, TextsAndCodePointsAcrossEncodings) {
    for (const ReplaceRow& row : kReplaceRows) {
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text) || !holds(storage, row.replacement)) {
                continue;
            }
            const P<IString> s = makeString(storage, row.text);
            const auto check = [&](const P<IString>& result) {
                if (!row.expected) {
                    EXPECT_EQ(result.get(), s.get());
                    return;
                }
                EXPECT_EQ(textOf(*result), row.expected);
                expectNewString(*s, result, tagOf(storage));
            };
            for (const ArgKind kind : kArgKinds) {
                if (!TextArg::fits(kind, row.old) || !TextArg::fits(kind, row.replacement)) {
                    continue;
                }
                SCOPED_TRACE(std::string(row.text) + ": " + row.old + " -> " + row.replacement +
                             " in " + nameOf(storage) + ", texts " + nameOf(kind));
                const TextArg old(kind, row.old);
                const TextArg replacement(kind, row.replacement);
                check(old.visit([&](const auto& o) {
                    return replacement.visit([&](const auto& r) -> P<IString> {
                        if constexpr (std::is_same_v<decltype(o), decltype(r)>) {
                            return row.ignoreCase ? s->replaceAllIgnoreCase(o, r)
                                                  : s->replaceAll(o, r);
                        } else {
                            return nullptr;  // both texts are always of one kind
                        }
                    });
                }));
            }
            const std::u32string old = decodeUTF8(row.old);
            const std::u32string replacement = decodeUTF8(row.replacement);
            if (old.size() == 1 && replacement.size() == 1) {
                SCOPED_TRACE(std::string(row.text) + ": code points in " + nameOf(storage));
                check(row.ignoreCase ? s->replaceAllIgnoreCase(old[0], replacement[0])
                                     : s->replaceAll(old[0], replacement[0]));
            }
        }
    }
}

TEST(StringReplaceAll, NullStringWithoutOccurrenceStaysNull) {
    const P<IString> result = getNullString()->replaceAll("a", "b");
    EXPECT_EQ(result.get(), getNullString().get());
    EXPECT_TRUE(result->isNull());
}

TEST(StringReplaceAll, HandleReplacesPlaceholders) {
    const String message = String(u"Cannot open %URI%: %URI% is locked");
    EXPECT_EQ(message.replaceAll("%URI%", "a.txt").toStdString(),
              "Cannot open a.txt: a.txt is locked");
    EXPECT_EQ(message.replaceAll("%FILE%", "x").get(), message.get());
}

// ---- replaceAnyOf ----

struct ReplaceListRow {
    const char* text;
    std::vector<std::string> list;
    const char* replacement;
    bool ignoreCase;
    const char* expected;  // nullptr: this same string
};

const ReplaceListRow kReplaceListRows[] = {
    {"aab", {"ab", "a"}, "X", false, "XX"},
    {"aab", {"a", "ab"}, "X", false, "XXb"},
    {"one two", {"two", "one"}, "#", false, "# #"},
    {"aAb", {"a"}, "X", true, "XXb"},
    {"aAb", {"a"}, "X", false, "XAb"},
    {"a€b€", {"€"}, "é", false, "aébé"},
    {"abc", {"x", "y"}, "X", false, nullptr},
    {"abc", {}, "X", false, nullptr},
    // An empty text of the list never matches; the others still do.
    {"abc", {"", "b"}, "X", false, "aXc"},
    {"abc", {"b", ""}, "X", true, "aXc"},
    {"abc", {""}, "X", false, nullptr},
};

TEST(StringReplaceAnyOf, ListsOfTextsAcrossEncodingsAndListKinds) {
    for (const ReplaceListRow& row : kReplaceListRows) {
        const TextListArg list(row.list);
        bool latin1 = isLatin1(row.replacement);
        for (const std::string& t : row.list) {
            latin1 = latin1 && isLatin1(t);
        }
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text) || !holds(storage, row.replacement)) {
                continue;
            }
            SCOPED_TRACE(std::string(row.text) + " in " + nameOf(storage));
            const P<IString> s = makeString(storage, row.text);
            const auto check = [&](const P<IString>& result) {
                if (!row.expected) {
                    EXPECT_EQ(result.get(), s.get());
                    return;
                }
                EXPECT_EQ(textOf(*result), row.expected);
                expectNewString(*s, result, tagOf(storage));
            };
            if (latin1) {
                SCOPED_TRACE("const char*");
                const std::string r = latin1Of(row.replacement);
                check(row.ignoreCase ? s->replaceAnyOfIgnoreCase(list.latin1(), r.c_str())
                                     : s->replaceAnyOf(list.latin1(), r.c_str()));
            }
            {
                SCOPED_TRACE("const char16_t*");
                const std::u16string r = utf16Of(row.replacement);
                check(row.ignoreCase ? s->replaceAnyOfIgnoreCase(list.utf16(), r.c_str())
                                     : s->replaceAnyOf(list.utf16(), r.c_str()));
            }
            {
                SCOPED_TRACE("objects");
                const P<IString> r = makeString(Storage::UTF32, row.replacement);
                check(row.ignoreCase ? s->replaceAnyOfIgnoreCase(list.objects(), *r)
                                     : s->replaceAnyOf(list.objects(), *r));
            }
        }
    }
}

struct ReplaceSetRow {
    const char* text;
    const char* set;
    const char* replacement;
    bool ignoreCase;
    const char* expected;  // nullptr: this same string
};

const ReplaceSetRow kReplaceSetRows[] = {
    {"abc", "ab", "-", false, "--c"},  {"a,b;c", ",;", "<>", false, "a<>b<>c"},
    {"a,b;c", ",;", "", false, "abc"}, {"aAb", "a", "-", true, "--b"},
    {"aAb", "a", "-", false, "-Ab"},   {"xyz", "ab", "-", false, nullptr},
    {"xyz", "", "-", false, nullptr},  {"a€b", "€", "e", false, "aeb"},
    {"𝄞a𝄞", "𝄞", "€", false, "€a€"},
};

TEST(StringReplaceAnyOf, SetsOfCharactersAcrossEncodingsAndSetKinds) {
    for (const ReplaceSetRow& row : kReplaceSetRows) {
        const CharSetArg set(row.set);
        const std::u32string replacement = decodeUTF8(row.replacement);
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text) || !holds(storage, row.replacement)) {
                continue;
            }
            SCOPED_TRACE(std::string(row.text) + " in " + nameOf(storage));
            const P<IString> s = makeString(storage, row.text);
            const P<IString> r = makeString(Storage::UTF16, row.replacement);
            const auto run = [&](const auto& chars) {
                std::vector<P<IString>> results;
                results.push_back(row.ignoreCase ? s->replaceAnyOfIgnoreCase(chars, *r)
                                                 : s->replaceAnyOf(chars, *r));
                if (replacement.size() == 1) {
                    const auto c = static_cast<std::uint32_t>(replacement[0]);
                    results.push_back(row.ignoreCase ? s->replaceAnyOfIgnoreCase(chars, c)
                                                     : s->replaceAnyOf(chars, c));
                }
                for (const P<IString>& result : results) {
                    if (!row.expected) {
                        EXPECT_EQ(result.get(), s.get());
                        continue;
                    }
                    EXPECT_EQ(textOf(*result), row.expected);
                    expectNewString(*s, result, tagOf(storage));
                }
            };
            if (isLatin1(row.set)) {
                run(set.latin1());
            }
            run(set.utf16());
            run(set.codePoints());
        }
    }
}

}  // namespace
}  // namespace vanto
