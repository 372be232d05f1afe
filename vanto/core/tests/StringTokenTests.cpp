// Slices, tokens and trimming, across the storage encodings and argument kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/String.h"
#include "vanto/core/tests/StringEditTestSupport.h"

namespace vanto {
namespace {

using namespace edittest;

// A slice views its source's bytes: same encoding, not terminated, data inside the source.
void expectSliceOf(const IString& source, const IString& slice) {
    // The bounds are compared as byte addresses, so the same check works for every unit width. An
    // empty slice at the very end passes too, because its data may equal the end of the source.
    const auto* begin = static_cast<const char*>(source.getData());
    const auto* data = static_cast<const char*>(slice.getData());
    EXPECT_GE(data, begin);
    EXPECT_LE(data + slice.getByteLength(), begin + source.getByteLength());
    EXPECT_EQ(slice.getEncodingTag(), source.getEncodingTag());
    EXPECT_FALSE(slice.isNullTerminated());
    EXPECT_FALSE(slice.isNull());
    EXPECT_TRUE(countMatchesBytes(slice));
}

// ---- slice ----

struct SliceRow {
    const char* text;
    // Indexes count characters, not bytes or code units, and the range is half-open: in "aé€𝄞b"
    // the range 2 to 4 holds € and 𝄞.
    std::int32_t start;
    // -1 stands for the end of the string; the position form of the test turns it into
    // StringPosition::end().
    std::int32_t end;
    const char* expected;
};

const SliceRow kSliceRows[] = {
    {"abc", 1, -1, "bc"}, {"abc", 0, 0, ""},     {"abc", 0, -1, "abc"}, {"abc", 3, -1, ""},
    {"abc", 1, 2, "b"},   {"aé€𝄞b", 2, 4, "€𝄞"}, {"𝄞𝄞x", 1, -1, "𝄞x"},  {"", 0, -1, ""},
    {"abc", 2, 1, ""},     // an end before the start gives an empty slice
    {"abc", 1, 10, "bc"},  // an end past the string stops at its end
};

TEST(StringSlice, IndexAndPositionFormsAcrossEncodings) {
    for (const SliceRow& row : kSliceRows) {
        for (const Storage storage : kStorages) {
            // Latin-1 has no € or 𝄞, for example, so a row runs only in the storages that can hold
            // its text.
            if (!holds(storage, row.text)) {
                continue;
            }
            SCOPED_TRACE(std::string(row.text) + " [" + std::to_string(row.start) + ", " +
                         std::to_string(row.end) + ") in " + nameOf(storage));
            const P<IString> s = makeString(storage, row.text);
            const P<IString> byIndex = s->slice(row.start, row.end);
            EXPECT_EQ(textOf(*byIndex), row.expected);
            // The length is compared in code points: "€𝄞" must report 2, although it takes 7 bytes
            // in UTF-8.
            EXPECT_EQ(byIndex->getLength(),
                      static_cast<std::int32_t>(decodeUTF8(row.expected).size()));
            expectSliceOf(*s, *byIndex);

            // Only -1 is mapped to the end marker. The row that ends at 10 passes an index beyond
            // "abc" to positionAt, and the position form must still give "bc".
            const StringPosition end =
                row.end == -1 ? StringPosition::end() : s->positionAt(row.end);
            const P<IString> byPosition = s->slice(s->positionAt(row.start), end);
            EXPECT_EQ(textOf(*byPosition), row.expected);
            // Equal text is not enough: both forms must view the same address, which also pins
            // down where an empty slice points.
            EXPECT_EQ(byPosition->getData(), byIndex->getData());
        }
    }
}

TEST(StringSlice, SliceOfSliceOutlivesEveryOtherReference) {
    for (const Storage storage : kStorages) {
        SCOPED_TRACE(nameOf(storage));
        P<IString> inner;
        {
            P<IString> owner = makeString(storage, "  [key=value]  ");
            P<IString> outer = owner->trim(' ');
            // The trimmed text "[key=value]" has 11 characters, so the range 1 to 10 drops both
            // brackets and leaves "key=value".
            inner = outer->slice(1, outer->getLength() - 1);
            // The owner is gone: only the slices keep its bytes.
        }
        EXPECT_EQ(textOf(*inner), "key=value");
        P<IString> piece;
        {
            // A value-initialized cursor stands at the start of the string.
            StringPosition cursor{};
            P<IString> key = inner->nextToken(cursor, '=');
            // This call depends on the one before it, which left the cursor past '='. It yields
            // "value", and trimEnd makes a further slice, "valu", of that temporary piece.
            piece = inner->nextToken(cursor, '=')->trimEnd('e');
            EXPECT_EQ(textOf(*key), "key");
        }
        // With key already out of scope, piece is now the only reference left, so it alone must
        // keep the original bytes alive through the whole chain of slices.
        inner = nullptr;
        EXPECT_EQ(textOf(*piece), "valu");
        EXPECT_EQ(piece->getLength(), 4);
    }
}

TEST(StringSlice, NullTerminatedCopyOfASlice) {
    for (const Storage storage : kStorages) {
        SCOPED_TRACE(nameOf(storage));
        const P<IString> s = makeString(storage, "abcdef");
        // The slice "bcd" is followed by 'e' in the source bytes, not by a terminator, so a
        // terminated form needs bytes of its own.
        const P<IString> slice = s->slice(1, 4);
        ASSERT_FALSE(slice->isNullTerminated());
        const P<IString> copy = slice->toNullTerminated();
        EXPECT_NE(copy.get(), slice.get());
        EXPECT_NE(copy->getData(), slice->getData());
        EXPECT_TRUE(copy->isNullTerminated());
        EXPECT_TRUE(endsWithTerminator(*copy));
        EXPECT_EQ(copy->getEncodingTag(), s->getEncodingTag());
        EXPECT_EQ(textOf(*copy), "bcd");
        // A string that is already terminated returns itself, so asking again costs no second
        // copy.
        EXPECT_EQ(copy->toNullTerminated().get(), copy.get());
    }
}

TEST(StringSlice, SlicesOfNullAndEmptyStringsAreEmptyAndNotNull) {
    for (P<IString>* source : {&getNullString(), &getNullUTF16String(), &getEmptyString()}) {
        const P<IString> slice = (*source)->slice(0, -1);
        // Nullness does not carry over to a slice: a caller that tells null from empty has to test
        // the source before slicing it.
        EXPECT_FALSE(slice->isNull());
        EXPECT_TRUE(slice->isEmpty());
        EXPECT_EQ(slice->getByteLength(), 0);
    }
    EXPECT_TRUE(String(null).substring(0, -1).isEmpty());
    EXPECT_FALSE(String(null).substring(0, -1).isNull());
}

// ---- nextToken ----

struct TokenRow {
    const char* text;
    const char* separator;
    bool ignoreCase;
    std::vector<std::string> pieces;
};

// A text with n separators gives n + 1 pieces, empty ones included: "a::b::" has two and gives
// "a", "b" and "". By the same rule an empty text gives one empty piece, not none.
const TokenRow kTokenRows[] = {
    {"a,,b", ",", false, {"a", "", "b"}},
    {"a,", ",", false, {"a", ""}},
    {",a", ",", false, {"", "a"}},
    {"abc", ",", false, {"abc"}},
    {"", ",", false, {""}},
    {"a::b::", "::", false, {"a", "b", ""}},
    {"é€𝄞€x", "€", false, {"é", "𝄞", "x"}},
    {"aXbxc", "x", true, {"a", "b", "c"}},
    {"aXbxc", "x", false, {"aXb", "c"}},
    {"1AND2and3", "and", true, {"1", "2", "3"}},
};

// Runs the tokenizer to the end and collects the pieces; stops after a bounded number.
template <class Next>
std::vector<std::string> allTokens(Next next, StringPosition& cursor) {
    std::vector<std::string> pieces;
    // A cursor that stopped advancing would yield pieces for ever. The bound turns that into a
    // failed comparison, since no row expects more than three pieces; a longer row must stay below
    // 20.
    for (int guard = 0; guard < 20; ++guard) {
        const P<IString> piece = next(cursor);
        // Only an empty reference ends the run. An empty piece is a real object, so "a,,b" goes on
        // after its second piece.
        if (!piece) {
            break;
        }
        pieces.push_back(textOf(*piece));
    }
    return pieces;
}

TEST(StringNextToken, PiecesAcrossEncodingsAndSeparatorKinds) {
    for (const TokenRow& row : kTokenRows) {
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text)) {
                continue;
            }
            const P<IString> s = makeString(storage, row.text);
            for (const ArgKind kind : kArgKinds) {
                if (!TextArg::fits(kind, row.separator)) {
                    continue;
                }
                SCOPED_TRACE(std::string(row.text) + " by " + row.separator + " in " +
                             nameOf(storage) + ", separator " + nameOf(kind));
                const TextArg separator(kind, row.separator);
                StringPosition cursor{};
                const auto pieces = allTokens(
                    [&](StringPosition& c) {
                        // The generic lambda receives the separator in the static type of its
                        // kind, so overload resolution happens anew for each kind of argument.
                        return separator.visit([&](const auto& sep) {
                            return row.ignoreCase ? s->nextTokenIgnoreCase(c, sep)
                                                  : s->nextToken(c, sep);
                        });
                    },
                    cursor);
                EXPECT_EQ(pieces, row.pieces);
                EXPECT_TRUE(cursor.isEnd());
                // At the end marker the answer stays an empty reference.
                EXPECT_FALSE(s->nextToken(cursor, u","));
                EXPECT_TRUE(cursor.isEnd());
            }
            const std::u32string sep = decodeUTF8(row.separator);
            // The code point form can only express a separator of one character. The decoded size
            // decides, because "€" is three bytes in UTF-8 but one code point, while "::" and
            // "and" have no such form.
            if (sep.size() == 1) {
                SCOPED_TRACE(std::string(row.text) + " by code point in " + nameOf(storage));
                StringPosition cursor{};
                const auto pieces = allTokens(
                    [&](StringPosition& c) {
                        return row.ignoreCase ? s->nextTokenIgnoreCase(c, sep[0])
                                              : s->nextToken(c, sep[0]);
                    },
                    cursor);
                EXPECT_EQ(pieces, row.pieces);
            }
        }
    }
}

TEST(StringNextToken, PiecesAreSlicesAndTheCursorMovesPastTheSeparator) {
    const P<IString> s = makeString(Storage::UTF8, "ab€€cd");
    StringPosition cursor{};
    const P<IString> first = s->nextToken(cursor, u"€€");
    expectSliceOf(*s, *first);
    // The cursor passes the piece and the whole separator: two letters and two € characters lead
    // to index 4, which is byte 8 in UTF-8.
    EXPECT_EQ(cursor, s->positionAt(4));
    const P<IString> last = s->nextToken(cursor, u"€€");
    EXPECT_EQ(textOf(*last), "cd");
    // No separator follows "cd", so the call that returns this last piece also sets the end
    // marker.
    EXPECT_TRUE(cursor.isEnd());
}

TEST(StringNextToken, StartsAtAnyPositionOfTheString) {
    const P<IString> s = makeString(Storage::UTF16, "x;y;z");
    StringPosition cursor = s->positionAt(2);
    // The piece begins at the cursor, not at the start of the string. From index 2 it is "y", and
    // skipping the ';' at index 3 leaves the cursor on "z".
    EXPECT_EQ(textOf(*s->nextToken(cursor, ';')), "y");
    EXPECT_EQ(cursor, s->positionAt(4));
}

TEST(StringNextToken, EmptySeparatorGivesAnEmptyPieceAndKeepsTheCursor) {
    const P<IString> s = makeString(Storage::UTF8, "abc");
    StringPosition cursor = s->positionAt(1);
    // Since the cursor stays in place, a loop that waits for the empty reference would not end
    // with an empty separator; callers have to rule that case out themselves.
    const P<IString> piece = s->nextToken(cursor, "");
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->isEmpty());
    EXPECT_EQ(cursor, s->positionAt(1));
}

// ---- nextTokenOfAny ----

struct AnyTokenRow {
    const char* text;
    // The character rows use only the first entry, whose characters form the set.
    std::vector<std::string> separators;  // a list of texts
    bool ignoreCase;
    std::vector<std::string> pieces;
    // Index of the separator that ended the piece, in the list or in the set; -1 for the last
    // piece, which no separator ends.
    std::vector<std::int32_t> which;  // after each piece
};

// The earliest match in the text wins, and at the same place the earlier list entry. "€1€€2" first
// stops at the single € (index 1), then at "€€" (index 0). With ":" listed before "::", "a:b::c"
// splits at every colon and gives an empty piece.
const AnyTokenRow kAnyTextRows[] = {
    {"a::b:c", {"::", ":"}, false, {"a", "b", "c"}, {0, 1, -1}},
    {"a:b::c", {":", "::"}, false, {"a", "b", "", "c"}, {0, 0, 0, -1}},
    {"xANDyOrz", {"and", "or"}, true, {"x", "y", "z"}, {0, 1, -1}},
    {"abc", {";", ","}, false, {"abc"}, {-1}},
    {"€1€€2", {"€€", "€"}, false, {"", "1", "2"}, {1, 0, -1}},
};

// The index follows the order of the set, not of the text: swapping ";," to ",;" swaps 0 and 1 for
// the same pieces.
const AnyTokenRow kAnyCharRows[] = {
    {"a;b,c", {";,"}, false, {"a", "b", "c"}, {0, 1, -1}},
    {"a;b,c", {",;"}, false, {"a", "b", "c"}, {1, 0, -1}},
    {"aXbyc", {"xy"}, true, {"a", "b", "c"}, {0, 1, -1}},
    {"a;", {";"}, false, {"a", ""}, {0, -1}},
    {"a€b", {"x€"}, false, {"a", "b"}, {1, -1}},
};

template <class Next>
void expectAnyTokens(const AnyTokenRow& row, Next next) {
    std::vector<std::string> pieces;
    std::vector<std::int32_t> which;
    StringPosition cursor{};
    for (int guard = 0; guard < 20; ++guard) {
        // The preset is neither -1 nor a valid index, so a call that fails to write its result
        // shows up in the comparison.
        std::int32_t found = -7;
        const P<IString> piece = next(cursor, &found);
        if (!piece) {
            // The call that finds no more pieces must still write -1.
            EXPECT_EQ(found, -1);
            break;
        }
        pieces.push_back(textOf(*piece));
        which.push_back(found);
    }
    EXPECT_EQ(pieces, row.pieces);
    EXPECT_EQ(which, row.which);
    EXPECT_TRUE(cursor.isEnd());
}

TEST(StringNextTokenOfAny, ListsOfTextsAcrossEncodingsAndListKinds) {
    for (const AnyTokenRow& row : kAnyTextRows) {
        const TextListArg list(row.separators);
        // One text outside Latin-1 rules out the narrow list for the whole row, so the € row runs
        // only as UTF-16 and as objects.
        bool latin1 = true;
        for (const std::string& t : row.separators) {
            latin1 = latin1 && isLatin1(t);
        }
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text)) {
                continue;
            }
            SCOPED_TRACE(std::string(row.text) + " in " + nameOf(storage));
            const P<IString> s = makeString(storage, row.text);
            // Each list kind has its own type, hence the generic lambda. expectAnyTokens makes a
            // new cursor for each run, so no kind starts where another stopped.
            const auto run = [&](const auto& texts) {
                expectAnyTokens(row, [&](StringPosition& c, std::int32_t* which) {
                    return row.ignoreCase ? s->nextTokenOfAnyIgnoreCase(c, texts, which)
                                          : s->nextTokenOfAny(c, texts, which);
                });
            };
            if (latin1) {
                run(list.latin1());
            }
            run(list.utf16());
            run(list.objects());
        }
    }
}

TEST(StringNextTokenOfAny, SetsOfCharactersAcrossEncodingsAndSetKinds) {
    for (const AnyTokenRow& row : kAnyCharRows) {
        const CharSetArg set(row.separators[0]);
        for (const Storage storage : kStorages) {
            if (!holds(storage, row.text)) {
                continue;
            }
            SCOPED_TRACE(std::string(row.text) + " in " + nameOf(storage));
            const P<IString> s = makeString(storage, row.text);
            const auto run = [&](const auto& chars) {
                expectAnyTokens(row, [&](StringPosition& c, std::int32_t* which) {
                    return row.ignoreCase ? s->nextTokenOfAnyIgnoreCase(c, chars, which)
                                          : s->nextTokenOfAny(c, chars, which);
                });
            };
            if (isLatin1(row.separators[0])) {
                run(set.latin1());
            }
            run(set.utf16());
            run(set.codePoints());
        }
    }
}

TEST(StringNextTokenOfAny, WhichMayBeNull) {
    const P<IString> s = makeString(Storage::UTF8, "a;b");
    const CharSetArg set(";");
    StringPosition cursor{};
    // The index output is optional; without it the pieces and the final empty reference stay the
    // same.
    EXPECT_EQ(textOf(*s->nextTokenOfAny(cursor, set.latin1(), nullptr)), "a");
    EXPECT_EQ(textOf(*s->nextTokenOfAny(cursor, set.latin1(), nullptr)), "b");
    EXPECT_FALSE(s->nextTokenOfAny(cursor, set.latin1(), nullptr));
}

// ---- trimming ----

enum class Ends { Both, Start, End };

struct TrimRow {
    const char* text;
    const char* remove;  // one character, or the characters of a set
    Ends ends;
    bool ignoreCase;
    const char* expected;
};

// Only the ends are touched, so "a b" keeps its space, and a set removes its characters in any
// order and mix, as in "ab€x€ba". A text that is trimmed away entirely belongs in the next table:
// its result is not a view of the source, so expectSliceOf would fail.
const TrimRow kTrimRows[] = {
    {"  x ", " ", Ends::Both, false, "x"},         {"  x ", " ", Ends::Start, false, "x "},
    {"  x ", " ", Ends::End, false, "  x"},        {"x", " ", Ends::Both, false, "x"},
    {"a b", " ", Ends::Both, false, "a b"},        {"AaxA", "a", Ends::Both, true, "x"},
    {"AaxA", "a", Ends::Both, false, "AaxA"},      {"AaxA", "a", Ends::Start, true, "xA"},
    {"AaxA", "a", Ends::End, true, "Aax"},         {"ÉéxÉ", "é", Ends::Both, true, "x"},
    {"€€x€", "€", Ends::Both, false, "x"},         {"𝄞x𝄞𝄞", "𝄞", Ends::Both, false, "x"},
    {"\t x\t\t", " \t", Ends::Both, false, "x"},   {"\t x\t\t", " \t", Ends::Start, false, "x\t\t"},
    {"\t x\t\t", " \t", Ends::End, false, "\t x"}, {"abXyBA", "ab", Ends::Both, true, "Xy"},
    {"ab€x€ba", "ab€", Ends::Both, false, "x"},    {"yyy", "x", Ends::Both, false, "yyy"},
};

// Characters removed only: the result is the new empty string.
const TrimRow kTrimEverythingRows[] = {
    {"   ", " ", Ends::Both, false, ""},    {"   ", " ", Ends::Start, false, ""},
    {"   ", " ", Ends::End, false, ""},     {"aAa", "A", Ends::Both, true, ""},
    {"\t \t", " \t", Ends::End, false, ""}, {"", " ", Ends::Both, false, ""},
    {"", " ", Ends::Start, false, ""},      {"", " ", Ends::End, false, ""},
};

P<IString> trimChar(const IString& s, std::uint32_t c, Ends ends, bool ignoreCase) {
    switch (ends) {
        case Ends::Both:
            return ignoreCase ? s.trimIgnoreCase(c) : s.trim(c);
        case Ends::Start:
            return ignoreCase ? s.trimStartIgnoreCase(c) : s.trimStart(c);
        // The End case leaves the switch for the final return, so every path returns a value.
        case Ends::End:
            break;
    }
    return ignoreCase ? s.trimEndIgnoreCase(c) : s.trimEnd(c);
}

// A template, so that each kind of set reaches the trim overload for its own type.
template <class Set>
P<IString> trimSet(const IString& s, const Set& set, Ends ends, bool ignoreCase) {
    switch (ends) {
        case Ends::Both:
            return ignoreCase ? s.trimIgnoreCase(set) : s.trim(set);
        case Ends::Start:
            return ignoreCase ? s.trimStartIgnoreCase(set) : s.trimStart(set);
        case Ends::End:
            break;
    }
    return ignoreCase ? s.trimEndIgnoreCase(set) : s.trimEnd(set);
}

// Runs the row with the characters as a code point (when it is one) and in each set kind.
template <class Check>
void forEachTrim(const TrimRow& row, Check check) {
    for (const Storage storage : kStorages) {
        if (!holds(storage, row.text)) {
            continue;
        }
        SCOPED_TRACE(std::string("\"") + row.text + "\" without \"" + row.remove + "\" in " +
                     nameOf(storage));
        const P<IString> s = makeString(storage, row.text);
        const std::u32string remove = decodeUTF8(row.remove);
        if (remove.size() == 1) {
            SCOPED_TRACE("code point");
            check(*s, trimChar(*s, remove[0], row.ends, row.ignoreCase));
        }
        // A single character also runs as a set of one, so both forms are held to the same
        // expected result.
        const CharSetArg set(row.remove);
        if (isLatin1(row.remove)) {
            SCOPED_TRACE("set of char");
            check(*s, trimSet(*s, set.latin1(), row.ends, row.ignoreCase));
        }
        {
            // The block ends this message before the next kind runs; otherwise a later failure
            // would carry the names of both.
            SCOPED_TRACE("set of char16_t");
            check(*s, trimSet(*s, set.utf16(), row.ends, row.ignoreCase));
        }
        {
            SCOPED_TRACE("set of code points");
            check(*s, trimSet(*s, set.codePoints(), row.ends, row.ignoreCase));
        }
    }
}

TEST(StringTrim, SlicesWithoutTheCharactersAtTheEnds) {
    for (const TrimRow& row : kTrimRows) {
        forEachTrim(row, [&](const IString& s, const P<IString>& result) {
            // A failed ASSERT returns from the lambda only, so the remaining kinds and rows still
            // run.
            ASSERT_TRUE(result);
            EXPECT_EQ(textOf(*result), row.expected);
            EXPECT_NE(result.get(), &s);  // a new slice even when nothing is removed
            expectSliceOf(s, *result);
        });
    }
}

TEST(StringTrim, RemovingEverythingGivesANewEmptyLatin1String) {
    for (const TrimRow& row : kTrimEverythingRows) {
        forEachTrim(row, [&](const IString& s, const P<IString>& result) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->getLength(), 0);
            EXPECT_EQ(result->getByteLength(), 0);
            // The tag is Latin-1 whatever the source encoding, so code that trims must not assume
            // that the result keeps the encoding of its input.
            EXPECT_EQ(result->getEncodingTag(), kTagLatin1);
            EXPECT_FALSE(result->isNullTerminated());
            EXPECT_FALSE(result->isNull());
            EXPECT_NE(result.get(), &s);
            // The result is neither the source nor the shared empty string, even when the source
            // was empty to begin with.
            EXPECT_NE(result.get(), getEmptyString().get());
        });
    }
}

TEST(StringTrim, NullStringTrimsToTheEmptyStringNotToNull) {
    // Code that needs to tell null from empty has to test before trimming, because the trimmed
    // result no longer shows the difference.
    const P<IString> trimmed = getNullUTF16String()->trim(' ');
    EXPECT_FALSE(trimmed->isNull());
    EXPECT_TRUE(trimmed->isEmpty());
}

}  // namespace
}  // namespace vanto
