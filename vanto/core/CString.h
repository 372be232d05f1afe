/*
 * Declares the string objects: encoded bytes together with the encoding that reads them and a
 * character count that may be filled in late. CString carries the whole interface and the state;
 * the classes derived from it fix an encoding and translate their constructor arguments,
 * TNullString changes the answer of isNull, and CStringSlice adds a hold on the string whose bytes
 * it views. Texts are not edited in place: operations that yield a text return a string, and a
 * search returns a StringPosition, the pair of byte offset and character index from which a slice
 * is cut. StorageMode decides at construction who frees the bytes.
 */
#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/CharEncoding.h"
#include "vanto/core/IString.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// How a string object holds the bytes it is given.
enum class StorageMode : std::int32_t {
    // Disregards the caller's nullTerminated flag, since the new buffer gets a terminator; the
    // other two modes keep the flag as given.
    copy = 0,       // a new buffer of its own, terminated
    adopt = 1,      // takes over a buffer allocated with new[] and frees it
    // The bytes must outlive the string and stay unchanged, because the character count is cached.
    // CStringSlice ensures the first by holding its source, the shared empty string by using a
    // static array.
    reference = 2,  // points at the caller's bytes and never frees them
};

// The one implementation of IString: a run of encoded bytes, the encoding that reads them
// and the character count. Immutable after construction.
class CString : public CObject, public IString {
public:
    using Byte = ICharEncoding::Byte;

    // The common initialiser: a byte length of -1 measures up to the terminator; a character
    // count of -1 counts the characters.
    CString(const void* data, std::int32_t byteLength, std::int32_t charLength, bool nullTerminated,
            const P<ICharEncoding>& encoding, StorageMode mode);
    // The text of any string re-encoded into the encoding; code points it cannot hold are
    // dropped (Latin-1 writes "?").
    CString(const IString& source, const P<ICharEncoding>& encoding);
    // A terminated copy of another string's bytes in the same encoding.
    struct CopyOf {};
    // The tag sets this apart from the deleted copy constructor, so bytes are duplicated only
    // where a caller asks for it. toNullTerminated uses it to give unterminated text, such as a
    // slice, a buffer of its own.
    CString(CopyOf, const CString& other);
    ~CString() override;

    // A memberwise copy would give two objects the same m_data with m_ownsData set, and both
    // destructors would free it. Share a string through P instead.
    CString(const CString&) = delete;
    CString& operator=(const CString&) = delete;

    // The array sort reaches an element's own order through IComparable and deals with null
    // elements beforehand. For descending order it negates the result, so a compareTo used there
    // must not return INT32_MIN, which has no positive counterpart.
    std::int32_t compareTo(const IBase* other) const override;

    // Positions and characters
    StringPosition positionAt(std::int32_t index) const override;
    // A StringPosition holds a byte offset and a character index, and both must mean the same
    // place in this string: in the UTF-8 text "éa" the a is at byte 2, character 1. Do not carry a
    // position over to a string in another encoding, where the byte offset can differ.
    StringPosition offsetPosition(StringPosition pos, std::int32_t count) const override;
    bool canMoveBackward() const override;
    // pos is a non-const reference, so the caller passes a variable that the call can move; a
    // temporary position does not compile.
    std::uint32_t nextChar(StringPosition& pos) const override;
    std::uint32_t previousChar(StringPosition& pos) const override;
    std::uint32_t charAt(std::int32_t index) const override;
    std::uint32_t charAt(StringPosition pos) const override;
    std::uint32_t charAtChecked(std::int32_t index) const override;
    std::uint32_t charAtChecked(StringPosition pos) const override;

    // Hash
    std::int32_t hashCode() const override;

    // Ordinal comparison (code point by code point)
    std::int32_t compare(const char16_t* text, StringPosition from,
                         std::int32_t count) const override;
    // The int32_t forms take a character index where the others take a full position. Inside a
    // body with a parameter named count, that parameter hides the member function count, which
    // then needs this->.
    std::int32_t compare(const char16_t* text, std::int32_t from,
                         std::int32_t count) const override;
    std::int32_t compare(const char* text, StringPosition from, std::int32_t count) const override;
    std::int32_t compare(const char* text, std::int32_t from, std::int32_t count) const override;
    // Code point order differs from the order of UTF-16 units: U+FF5E comes before U+1F600,
    // although the latter starts with the smaller unit D83D. Comparing raw units would therefore
    // break the order for characters above U+FFFF.
    std::int32_t compare(const IString& text, StringPosition from,
                         std::int32_t count) const override;
    std::int32_t compare(const IString& text, std::int32_t from, std::int32_t count) const override;
    std::int32_t compareIgnoreCase(const char16_t* text, StringPosition from,
                                   std::int32_t count) const override;
    std::int32_t compareIgnoreCase(const char16_t* text, std::int32_t from,
                                   std::int32_t count) const override;
    std::int32_t compareIgnoreCase(const char* text, StringPosition from,
                                   std::int32_t count) const override;
    std::int32_t compareIgnoreCase(const char* text, std::int32_t from,
                                   std::int32_t count) const override;
    std::int32_t compareIgnoreCase(const IString& text, StringPosition from,
                                   std::int32_t count) const override;
    std::int32_t compareIgnoreCase(const IString& text, std::int32_t from,
                                   std::int32_t count) const override;

    // Collation through the C library
    std::int32_t collate(const char16_t* text) const override;
    // Collation in the C library follows the current locale, so an order made with it holds only
    // while that locale stays set. Use compare for an order that must not depend on settings.
    // There is no start or count here, so part of a text has to be sliced first.
    std::int32_t collate(const char* text) const override;
    std::int32_t collate(const IString& text) const override;
    std::int32_t collateIgnoreCase(const char16_t* text) const override;
    std::int32_t collateIgnoreCase(const char* text) const override;
    std::int32_t collateIgnoreCase(const IString& text) const override;

    // Equality, prefixes and suffixes
    bool equals(const char16_t* text, StringPosition from, std::int32_t count) const override;
    bool equals(const char16_t* text, std::int32_t from, std::int32_t count) const override;
    bool equals(const char* text, StringPosition from, std::int32_t count) const override;
    bool equals(const char* text, std::int32_t from, std::int32_t count) const override;
    bool equals(const IString& text, StringPosition from, std::int32_t count) const override;
    bool equals(const IString& text, std::int32_t from, std::int32_t count) const override;
    bool equalsIgnoreCase(const char16_t* text, StringPosition from,
                          std::int32_t count) const override;
    bool equalsIgnoreCase(const char16_t* text, std::int32_t from,
                          std::int32_t count) const override;
    bool equalsIgnoreCase(const char* text, StringPosition from, std::int32_t count) const override;
    bool equalsIgnoreCase(const char* text, std::int32_t from, std::int32_t count) const override;
    bool equalsIgnoreCase(const IString& text, StringPosition from,
                          std::int32_t count) const override;
    bool equalsIgnoreCase(const IString& text, std::int32_t from,
                          std::int32_t count) const override;
    // Takes a start but no count, unlike equals: the given text is the prefix as a whole.
    bool startsWith(const char16_t* text, StringPosition from) const override;
    bool startsWith(const char16_t* text, std::int32_t from) const override;
    bool startsWith(const char* text, StringPosition from) const override;
    bool startsWith(const char* text, std::int32_t from) const override;
    bool startsWith(const IString& text, StringPosition from) const override;
    bool startsWith(const IString& text, std::int32_t from) const override;
    bool startsWithIgnoreCase(const char16_t* text, StringPosition from) const override;
    bool startsWithIgnoreCase(const char16_t* text, std::int32_t from) const override;
    bool startsWithIgnoreCase(const char* text, StringPosition from) const override;
    bool startsWithIgnoreCase(const char* text, std::int32_t from) const override;
    bool startsWithIgnoreCase(const IString& text, StringPosition from) const override;
    bool startsWithIgnoreCase(const IString& text, std::int32_t from) const override;
    bool endsWith(const char16_t* text) const override;
    bool endsWith(const char* text) const override;
    bool endsWith(const IString& text) const override;
    bool endsWithIgnoreCase(const char16_t* text) const override;
    bool endsWithIgnoreCase(const char* text) const override;
    bool endsWithIgnoreCase(const IString& text) const override;

    // Forward searches
    StringPosition find(std::uint32_t c, StringPosition from) const override;
    // A plain char passed as c is converted to uint32_t. Where char is signed, the byte E9 becomes
    // FFFFFFE9, not the code point E9, so convert through unsigned char first.
    StringPosition find(std::uint32_t c, std::int32_t from) const override;
    StringPosition find(const char16_t* text, StringPosition from) const override;
    StringPosition find(const char16_t* text, std::int32_t from) const override;
    StringPosition find(const char* text, StringPosition from) const override;
    StringPosition find(const char* text, std::int32_t from) const override;
    StringPosition find(const IString& text, StringPosition from) const override;
    StringPosition find(const IString& text, std::int32_t from) const override;
    StringPosition findIgnoreCase(std::uint32_t c, StringPosition from) const override;
    StringPosition findIgnoreCase(std::uint32_t c, std::int32_t from) const override;
    StringPosition findIgnoreCase(const char16_t* text, StringPosition from) const override;
    StringPosition findIgnoreCase(const char16_t* text, std::int32_t from) const override;
    StringPosition findIgnoreCase(const char* text, StringPosition from) const override;
    StringPosition findIgnoreCase(const char* text, std::int32_t from) const override;
    StringPosition findIgnoreCase(const IString& text, StringPosition from) const override;
    StringPosition findIgnoreCase(const IString& text, std::int32_t from) const override;
    // The lists exist for both pointer types and for string objects, but one list cannot mix them.
    // Besides the returned position, a call can report through which, an int32_t that belongs to
    // the caller.
    StringPosition findFirstOfTexts(const TTextList<const char16_t*>& texts, StringPosition from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfTexts(const TTextList<const char16_t*>& texts, std::int32_t from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfTexts(const TTextList<const char*>& texts, StringPosition from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfTexts(const TTextList<const char*>& texts, std::int32_t from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfTexts(const TTextList<IString*>& texts, StringPosition from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfTexts(const TTextList<IString*>& texts, std::int32_t from,
                                    std::int32_t* which) const override;
    // An entry of this list is a single UTF-16 unit. A character above U+FFFF, such as U+1F600,
    // takes two units and needs the uint32_t list.
    StringPosition findFirstOfChars(const TCharList<char16_t>& chars, StringPosition from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfChars(const TCharList<char16_t>& chars, std::int32_t from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfChars(const TCharList<char>& chars, StringPosition from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfChars(const TCharList<char>& chars, std::int32_t from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfChars(const TCharList<std::uint32_t>& chars, StringPosition from,
                                    std::int32_t* which) const override;
    StringPosition findFirstOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from,
                                    std::int32_t* which) const override;
    // The IgnoreCase searches repeat the parameter lists of the exact ones, so a caller changes
    // the name and nothing else.
    StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                              StringPosition from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                              std::int32_t from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                              StringPosition from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                              std::int32_t from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts, StringPosition from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts, std::int32_t from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars, StringPosition from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars, std::int32_t from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfCharsIgnoreCase(const TCharList<char>& chars, StringPosition from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfCharsIgnoreCase(const TCharList<char>& chars, std::int32_t from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                              StringPosition from,
                                              std::int32_t* which) const override;
    StringPosition findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                              std::int32_t from,
                                              std::int32_t* which) const override;

    // Backward searches
    StringPosition findLast(const char16_t* text, StringPosition from) const override;
    // Backward searches return a StringPosition like the forward ones, so the result can serve as
    // a bound for slice or as a new start without turning a character index into a byte offset
    // again.
    StringPosition findLast(const char16_t* text, std::int32_t from) const override;
    StringPosition findLast(const char* text, StringPosition from) const override;
    StringPosition findLast(const char* text, std::int32_t from) const override;
    StringPosition findLast(const IString& text, StringPosition from) const override;
    StringPosition findLast(const IString& text, std::int32_t from) const override;
    StringPosition findLast(std::uint32_t c, StringPosition from) const override;
    StringPosition findLast(std::uint32_t c, std::int32_t from) const override;
    StringPosition findLastIgnoreCase(const char16_t* text, StringPosition from) const override;
    StringPosition findLastIgnoreCase(const char16_t* text, std::int32_t from) const override;
    StringPosition findLastIgnoreCase(const char* text, StringPosition from) const override;
    StringPosition findLastIgnoreCase(const char* text, std::int32_t from) const override;
    StringPosition findLastIgnoreCase(const IString& text, StringPosition from) const override;
    StringPosition findLastIgnoreCase(const IString& text, std::int32_t from) const override;
    StringPosition findLastIgnoreCase(std::uint32_t c, StringPosition from) const override;
    StringPosition findLastIgnoreCase(std::uint32_t c, std::int32_t from) const override;
    StringPosition findLastOfTexts(const TTextList<const char16_t*>& texts, StringPosition from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfTexts(const TTextList<const char16_t*>& texts, std::int32_t from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfTexts(const TTextList<const char*>& texts, StringPosition from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfTexts(const TTextList<const char*>& texts, std::int32_t from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfTexts(const TTextList<IString*>& texts, StringPosition from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfTexts(const TTextList<IString*>& texts, std::int32_t from,
                                   std::int32_t* which) const override;
    // The three character lists match those of the forward search, so one list can be used in both
    // directions.
    StringPosition findLastOfChars(const TCharList<char16_t>& chars, StringPosition from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfChars(const TCharList<char16_t>& chars, std::int32_t from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfChars(const TCharList<char>& chars, StringPosition from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfChars(const TCharList<char>& chars, std::int32_t from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfChars(const TCharList<std::uint32_t>& chars, StringPosition from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from,
                                   std::int32_t* which) const override;
    StringPosition findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                             StringPosition from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                             std::int32_t from, std::int32_t* which) const override;
    StringPosition findLastOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                             StringPosition from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfTextsIgnoreCase(const TTextList<const char*>& texts, std::int32_t from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfTextsIgnoreCase(const TTextList<IString*>& texts, StringPosition from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfTextsIgnoreCase(const TTextList<IString*>& texts, std::int32_t from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars, StringPosition from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars, std::int32_t from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfCharsIgnoreCase(const TCharList<char>& chars, StringPosition from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfCharsIgnoreCase(const TCharList<char>& chars, std::int32_t from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                             StringPosition from,
                                             std::int32_t* which) const override;
    StringPosition findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                             std::int32_t from, std::int32_t* which) const override;

    // Slices and edits
    P<IString> slice(StringPosition start, StringPosition end) const override;
    // The bounds are two positions or two indexes; the forms cannot be mixed in one call.
    P<IString> slice(std::int32_t start, std::int32_t end) const override;
    // The method is const and the text fixed, so the joined text exists only in the returned
    // string. A call whose result is dropped leaves nothing behind.
    P<IString> append(const char16_t* text) const override;
    P<IString> append(const char* text) const override;
    P<IString> append(const IString& text) const override;
    P<IString> prepend(const char16_t* text) const override;
    P<IString> prepend(const char* text) const override;
    P<IString> prepend(const IString& text) const override;
    // The range is a start and a count, whereas slice takes a start and an end. Take care when
    // passing the bounds of one to the other.
    P<IString> replaceRange(StringPosition from, std::int32_t count,
                            const char16_t* text) const override;
    P<IString> replaceRange(std::int32_t from, std::int32_t count,
                            const char16_t* text) const override;
    P<IString> replaceRange(StringPosition from, std::int32_t count,
                            const char* text) const override;
    P<IString> replaceRange(std::int32_t from, std::int32_t count, const char* text) const override;
    P<IString> replaceRange(StringPosition from, std::int32_t count,
                            const IString& text) const override;
    P<IString> replaceRange(std::int32_t from, std::int32_t count,
                            const IString& text) const override;

    // Tokens
    P<IString> nextToken(StringPosition& cursor, const char16_t* separator) const override;
    // cursor is a non-const reference, so a caller keeps one variable and passes it to call after
    // call. That is also why no form takes an int32_t index. A cursor belongs to the string it was
    // made for.
    P<IString> nextToken(StringPosition& cursor, const char* separator) const override;
    P<IString> nextToken(StringPosition& cursor, const IString& separator) const override;
    P<IString> nextToken(StringPosition& cursor, std::uint32_t separator) const override;
    P<IString> nextTokenIgnoreCase(StringPosition& cursor,
                                   const char16_t* separator) const override;
    P<IString> nextTokenIgnoreCase(StringPosition& cursor, const char* separator) const override;
    P<IString> nextTokenIgnoreCase(StringPosition& cursor, const IString& separator) const override;
    P<IString> nextTokenIgnoreCase(StringPosition& cursor, std::uint32_t separator) const override;
    // which stands beside the cursor as a second output, useful when the separators in the list
    // have different meanings.
    P<IString> nextTokenOfAny(StringPosition& cursor, const TTextList<const char16_t*>& texts,
                              std::int32_t* which) const override;
    P<IString> nextTokenOfAny(StringPosition& cursor, const TTextList<const char*>& texts,
                              std::int32_t* which) const override;
    P<IString> nextTokenOfAny(StringPosition& cursor, const TTextList<IString*>& texts,
                              std::int32_t* which) const override;
    P<IString> nextTokenOfAny(StringPosition& cursor, const TCharList<char16_t>& chars,
                              std::int32_t* which) const override;
    P<IString> nextTokenOfAny(StringPosition& cursor, const TCharList<char>& chars,
                              std::int32_t* which) const override;
    P<IString> nextTokenOfAny(StringPosition& cursor, const TCharList<std::uint32_t>& chars,
                              std::int32_t* which) const override;
    P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                        const TTextList<const char16_t*>& texts,
                                        std::int32_t* which) const override;
    P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TTextList<const char*>& texts,
                                        std::int32_t* which) const override;
    P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TTextList<IString*>& texts,
                                        std::int32_t* which) const override;
    P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TCharList<char16_t>& chars,
                                        std::int32_t* which) const override;
    P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor, const TCharList<char>& chars,
                                        std::int32_t* which) const override;
    P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                        const TCharList<std::uint32_t>& chars,
                                        std::int32_t* which) const override;

    // Counting
    std::int32_t count(const char16_t* text) const override;
    std::int32_t count(const char* text) const override;
    std::int32_t count(const IString& text) const override;
    // A literal 0 as argument does not compile: it converts equally well to the code point and to
    // either pointer type. Write std::uint32_t{0} to mean the character.
    std::int32_t count(std::uint32_t c) const override;
    std::int32_t countIgnoreCase(const char16_t* text) const override;
    std::int32_t countIgnoreCase(const char* text) const override;
    std::int32_t countIgnoreCase(const IString& text) const override;
    std::int32_t countIgnoreCase(std::uint32_t c) const override;
    // Gives a single total for the list; unlike the searches it has no which to tell the entries
    // apart.
    std::int32_t countOfAny(const TTextList<const char16_t*>& texts) const override;
    std::int32_t countOfAny(const TTextList<const char*>& texts) const override;
    std::int32_t countOfAny(const TTextList<IString*>& texts) const override;
    std::int32_t countOfAny(const TCharList<char16_t>& chars) const override;
    std::int32_t countOfAny(const TCharList<char>& chars) const override;
    std::int32_t countOfAny(const TCharList<std::uint32_t>& chars) const override;
    std::int32_t countOfAnyIgnoreCase(const TTextList<const char16_t*>& texts) const override;
    std::int32_t countOfAnyIgnoreCase(const TTextList<const char*>& texts) const override;
    std::int32_t countOfAnyIgnoreCase(const TTextList<IString*>& texts) const override;
    std::int32_t countOfAnyIgnoreCase(const TCharList<char16_t>& chars) const override;
    std::int32_t countOfAnyIgnoreCase(const TCharList<char>& chars) const override;
    std::int32_t countOfAnyIgnoreCase(const TCharList<std::uint32_t>& chars) const override;

    // Trimming (slices without the given characters at the ends)
    P<IString> trim(std::uint32_t c) const override;
    // A result held as a CStringSlice keeps its whole source alive, so a few trimmed characters
    // can pin a large buffer, and it has no terminator of its own. toNullTerminated turns such a
    // piece into an independent copy.
    P<IString> trimIgnoreCase(std::uint32_t c) const override;
    P<IString> trimStart(std::uint32_t c) const override;
    P<IString> trimStartIgnoreCase(std::uint32_t c) const override;
    P<IString> trimEnd(std::uint32_t c) const override;
    P<IString> trimEndIgnoreCase(std::uint32_t c) const override;
    P<IString> trim(const TCharList<char16_t>& chars) const override;
    P<IString> trim(const TCharList<char>& chars) const override;
    P<IString> trim(const TCharList<std::uint32_t>& chars) const override;
    P<IString> trimIgnoreCase(const TCharList<char16_t>& chars) const override;
    P<IString> trimIgnoreCase(const TCharList<char>& chars) const override;
    P<IString> trimIgnoreCase(const TCharList<std::uint32_t>& chars) const override;
    P<IString> trimStart(const TCharList<char16_t>& chars) const override;
    P<IString> trimStart(const TCharList<char>& chars) const override;
    P<IString> trimStart(const TCharList<std::uint32_t>& chars) const override;
    P<IString> trimStartIgnoreCase(const TCharList<char16_t>& chars) const override;
    P<IString> trimStartIgnoreCase(const TCharList<char>& chars) const override;
    P<IString> trimStartIgnoreCase(const TCharList<std::uint32_t>& chars) const override;
    P<IString> trimEnd(const TCharList<char16_t>& chars) const override;
    P<IString> trimEnd(const TCharList<char>& chars) const override;
    P<IString> trimEnd(const TCharList<std::uint32_t>& chars) const override;
    P<IString> trimEndIgnoreCase(const TCharList<char16_t>& chars) const override;
    P<IString> trimEndIgnoreCase(const TCharList<char>& chars) const override;
    P<IString> trimEndIgnoreCase(const TCharList<std::uint32_t>& chars) const override;

    // Replacing
    P<IString> replaceAll(const char16_t* pattern, const char16_t* replacement) const override;
    // Pattern and replacement have the same type in each overload. To combine a literal with a
    // string object, wrap the literal in a storage class such as CUTF8String first.
    P<IString> replaceAll(const char* pattern, const char* replacement) const override;
    P<IString> replaceAll(const IString& pattern, const IString& replacement) const override;
    P<IString> replaceAll(std::uint32_t pattern, std::uint32_t replacement) const override;
    P<IString> replaceAllIgnoreCase(const char16_t* pattern,
                                    const char16_t* replacement) const override;
    P<IString> replaceAllIgnoreCase(const char* pattern, const char* replacement) const override;
    P<IString> replaceAllIgnoreCase(const IString& pattern,
                                    const IString& replacement) const override;
    P<IString> replaceAllIgnoreCase(std::uint32_t pattern,
                                    std::uint32_t replacement) const override;
    // With a list of texts, the replacement has the type of the list's entries.
    P<IString> replaceAnyOf(const TTextList<const char16_t*>& texts,
                            const char16_t* replacement) const override;
    P<IString> replaceAnyOf(const TTextList<const char*>& texts,
                            const char* replacement) const override;
    P<IString> replaceAnyOf(const TTextList<IString*>& texts,
                            const IString& replacement) const override;
    // With a list of characters, the replacement is a string object or a code point; a raw text
    // pointer matches neither.
    P<IString> replaceAnyOf(const TCharList<char16_t>& chars,
                            const IString& replacement) const override;
    P<IString> replaceAnyOf(const TCharList<char>& chars,
                            const IString& replacement) const override;
    P<IString> replaceAnyOf(const TCharList<std::uint32_t>& chars,
                            const IString& replacement) const override;
    P<IString> replaceAnyOf(const TCharList<char16_t>& chars,
                            std::uint32_t replacement) const override;
    P<IString> replaceAnyOf(const TCharList<char>& chars, std::uint32_t replacement) const override;
    P<IString> replaceAnyOf(const TCharList<std::uint32_t>& chars,
                            std::uint32_t replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TTextList<const char16_t*>& texts,
                                      const char16_t* replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TTextList<const char*>& texts,
                                      const char* replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TTextList<IString*>& texts,
                                      const IString& replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars,
                                      const IString& replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TCharList<char>& chars,
                                      const IString& replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars,
                                      const IString& replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars,
                                      std::uint32_t replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TCharList<char>& chars,
                                      std::uint32_t replacement) const override;
    P<IString> replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars,
                                      std::uint32_t replacement) const override;

    // Case, encoding and storage
    P<IString> toLowerCase() const override;
    P<IString> toUpperCase() const override;
    // Answered by the class of the object, not by its bytes: false here, true in TNullString. An
    // ordinary empty text is therefore empty but not null.
    bool isNull() const override;
    std::uint32_t getEncodingTag() const override;
    // Compares tags, not encoding objects, so two objects with one tag count as the same encoding.
    bool hasEncoding(std::uint32_t tag) const override;
    P<ICharEncoding> getEncoding() const override;
    // Counts characters, while getByteLength counts bytes: "é" in UTF-8 has length 1 and byte
    // length 2. The first call may have to pass over the whole text, later ones read the stored
    // count.
    std::int32_t getLength() const override;
    // Means that no character decodes, not that there are no bytes: a text made up of undecodable
    // bytes is empty although getByteLength is above 0.
    bool isEmpty() const override;
    bool isNullTerminated() const override;
    // Returns this very object when it is terminated already, otherwise a copy. Keep the returned
    // P while using its getData, because a copy is freed along with its last holder.
    P<IString> toNullTerminated() const override;
    // The pointer is good for as long as the string lives. Check isNullTerminated before giving it
    // to a C function: behind the last byte of a slice, the text of its source goes on.
    const void* getData() const override;
    std::int32_t getByteLength() const override;

protected:
    // Lets derived classes read the bytes without a virtual call; getByteLength bounds them.
    const Byte* data() const { return m_data; }
    // The number of characters, counted on first use.
    std::int32_t charLength() const;

private:
    // Returns true with the storage fields filled, or false without having written to them, so the
    // converting constructor can go on from the defaults.
    bool convertBetweenUnicodeForms(const IString& source, const P<ICharEncoding>& encoding);
    // Meant for one call per object, from a constructor: it overwrites m_data without freeing what
    // was there. Its charLength parameter hides the member function of that name.
    void initialise(const void* data, std::int32_t byteLength, std::int32_t charLength,
                    bool nullTerminated, const P<ICharEncoding>& encoding, StorageMode mode);

    // Freed with delete[] when m_ownsData is set. Derived classes see it as read-only, which the
    // cached count relies on.
    const Byte* m_data = nullptr;
    // Excludes the terminator, even when the buffer has one.
    std::int32_t m_byteLength = 0;
    // True when a terminator is known to follow the bytes. False means not known: a referenced
    // text given with its length may still have one.
    bool m_nullTerminated = false;
    bool m_ownsData = false;
    // Held through P, so the encoding stays available for late counting as long as the string
    // exists.
    P<ICharEncoding> m_encoding;
    // The number of characters; -1 until first asked when it was not known at construction
    // (counting a long text costs a pass over it that many users of it never need).
    mutable std::atomic<std::int32_t> m_charLength{-1};
};

// The storage classes: CString with a fixed encoding and typed constructors.
class CUTF8String : public CString {
public:
    // With the defaults the data is measured up to its terminator and copied. A caller who knows
    // the character count can pass it and save the later pass over the text; it is stored
    // unchecked, so a wrong one is what getLength will report.
    CUTF8String(const char* data, std::int32_t byteLength = -1, std::int32_t charLength = -1,
                StorageMode mode = StorageMode::copy);
    // Takes a string in whatever encoding and converts it. An argument of type CUTF8String itself
    // selects the deleted copy constructor instead and does not compile; refer to it as const
    // IString& to get a re-encoded copy.
    explicit CUTF8String(const IString& source);
};

// UTF-16 text in char16_t units.
class CWCharString : public CString {
public:
    // byteLength is in bytes although data points at char16_t: "ab" is 4, not 2. charLength counts
    // characters, so one surrogate pair is 4 bytes and 1 character.
    CWCharString(const char16_t* data, std::int32_t byteLength = -1, std::int32_t charLength = -1,
                 StorageMode mode = StorageMode::copy);
    // A UTF-8 source takes the direct conversion, which leaves the character count open until it
    // is asked for.
    explicit CWCharString(const IString& source);
};

// UTF-16 text in a byte buffer (little-endian units).
class CUTF16String : public CString {
public:
    // A const void* accepts any object pointer, even one to a string object, whose memory would
    // then be read as text. Dereference a string pointer to reach the converting constructor
    // below.
    CUTF16String(const void* data, std::int32_t byteLength = -1, std::int32_t charLength = -1,
                 StorageMode mode = StorageMode::copy);
    explicit CUTF16String(const IString& source);
};

// UTF-32 text; the character count is the unit count, the values are not checked.
class CUTF32String : public CString {
public:
    // Takes units, unlike the byte lengths of the other Unicode classes; the constructor
    // multiplies by 4. A negative count measures up to the terminator.
    CUTF32String(const std::uint32_t* data, std::int32_t unitCount = -1,
                 StorageMode mode = StorageMode::copy);
    explicit CUTF32String(const IString& source);
};

// Code-page (Windows-1252) text.
class CCPString : public CString {
public:
    // Bytes are not code points throughout: in Windows-1252 the byte 80 is the euro sign, U+20AC.
    // The two lengths are separate here, while CLatin1String derives both from one.
    CCPString(const char* data, std::int32_t byteLength = -1, std::int32_t charLength = -1,
              StorageMode mode = StorageMode::copy);
    explicit CCPString(const IString& source);
};

// Latin-1 text: one byte, one character.
class CLatin1String : public CString {
public:
    // length serves as byte and character count alike, so a given length leaves nothing to count
    // later.
    CLatin1String(const char* data, std::int32_t length = -1, StorageMode mode = StorageMode::copy);
    // Because unsupported characters become "?" instead of being dropped, "a€" turns into "a?" and
    // keeps its length of 2.
    explicit CLatin1String(const IString& source);
};

// A null string of a storage class: the empty terminated text, answering isNull.
template <class Unit, class Base>
class TNullString : public Base {
public:
    // Passes only the pointer, so Base measures the text and copies it; the object owns a buffer
    // of its own and does not refer to kEmpty. Base must have a constructor that can be called
    // with one pointer.
    TNullString() : Base(emptyText()) {}
    bool isNull() const override { return true; }

private:
    // Static because it runs while the arguments for Base are being made, before there is an
    // object to call a member on. The return type is deduced, as it depends on Unit.
    static const auto* emptyText() {
        static constexpr Unit kEmpty[4] = {};  // room for any terminator
        if constexpr (std::is_same_v<Unit, unsigned char>) {
            // CUTF8String and CCPString take const char*, so an unsigned char array has to be
            // cast. CUTF16String accepts the same pointer as const void*. Other units pass through
            // with their own type.
            return reinterpret_cast<const char*>(kEmpty);
        } else {
            return kEmpty;
        }
    }
};

// A string that views part of another string's bytes and keeps that string alive.
class CStringSlice : public CString {
public:
    // Both lengths are end minus start, so end lies just behind the last character and must not
    // come before start. In the UTF-8 text "aéb", from byte 1, character 1 to byte 3, character 2
    // gives "é" with 2 bytes and 1 character. The positions must come from source itself, on
    // character boundaries.
    CStringSlice(const IString& source, StringPosition start, StringPosition end);
    ~CStringSlice() override;

private:
    // Keeps the viewed bytes allocated, which the base class does not do in reference mode. A
    // slice of a slice holds the inner slice, which in turn holds its own source.
    P<const IString> m_source;
};

// The shared empty string and the null strings of each storage encoding.
P<IString>& getEmptyString();
// The reference leads to the shared holder itself, so assigning to it would replace the string for
// later callers. Copy it into a P of your own before changing where it points. The same holds for
// the other getters.
P<IString>& getNullString();
P<IString>& getNullCPString();
P<IString>& getNullUTF16String();
// Differs from getNullUTF16String in class, not in encoding: this one is a CUTF16String over
// bytes, the other a CWCharString over char16_t units.
P<IString>& getNullUTF16ByteString();
P<IString>& getNullUTF32String();
P<IString>& getNullLatin1String();

}  // namespace vanto
