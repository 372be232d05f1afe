#pragma once

#include <cstdint>

#include "vanto/core/CharEncoding.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/StringTypes.h"

namespace vanto {

// The interface behind every framework text. Every operation works on the Unicode code
// points that the text's encoding decodes from its stored bytes, so it behaves the same
// whatever the encodings of the string and of its arguments. Strings never change: an edit
// returns a new string (or this same one when nothing changes).
//
// Argument kinds: const char16_t* is zero-terminated UTF-16; const char* is zero-terminated
// Latin-1 (every byte one code point), except for collate, which reads it in the code page;
// an IString is read through its own data, byte length, length and encoding. Positions and
// indexes are not validated; an index of -1 stands for the end marker.
class IString : public IComparable {
public:
    // Positions and characters
    virtual StringPosition positionAt(std::int32_t index) const = 0;
    virtual StringPosition offsetPosition(StringPosition pos, std::int32_t count) const = 0;
    virtual bool canMoveBackward() const = 0;
    virtual std::uint32_t nextChar(StringPosition& pos) const = 0;
    virtual std::uint32_t previousChar(StringPosition& pos) const = 0;
    virtual std::uint32_t charAt(std::int32_t index) const = 0;
    virtual std::uint32_t charAt(StringPosition pos) const = 0;
    virtual std::uint32_t charAtChecked(std::int32_t index) const = 0;
    virtual std::uint32_t charAtChecked(StringPosition pos) const = 0;

    // Hash
    virtual std::int32_t hashCode() const = 0;

    // Ordinal comparison (code point by code point)
    virtual std::int32_t compare(const char16_t* text, StringPosition from,
                                 std::int32_t count) const = 0;
    virtual std::int32_t compare(const char16_t* text, std::int32_t from,
                                 std::int32_t count) const = 0;
    virtual std::int32_t compare(const char* text, StringPosition from,
                                 std::int32_t count) const = 0;
    virtual std::int32_t compare(const char* text, std::int32_t from, std::int32_t count) const = 0;
    virtual std::int32_t compare(const IString& text, StringPosition from,
                                 std::int32_t count) const = 0;
    virtual std::int32_t compare(const IString& text, std::int32_t from,
                                 std::int32_t count) const = 0;
    virtual std::int32_t compareIgnoreCase(const char16_t* text, StringPosition from,
                                           std::int32_t count) const = 0;
    virtual std::int32_t compareIgnoreCase(const char16_t* text, std::int32_t from,
                                           std::int32_t count) const = 0;
    virtual std::int32_t compareIgnoreCase(const char* text, StringPosition from,
                                           std::int32_t count) const = 0;
    virtual std::int32_t compareIgnoreCase(const char* text, std::int32_t from,
                                           std::int32_t count) const = 0;
    virtual std::int32_t compareIgnoreCase(const IString& text, StringPosition from,
                                           std::int32_t count) const = 0;
    virtual std::int32_t compareIgnoreCase(const IString& text, std::int32_t from,
                                           std::int32_t count) const = 0;

    // Collation through the C library
    virtual std::int32_t collate(const char16_t* text) const = 0;
    virtual std::int32_t collate(const char* text) const = 0;
    virtual std::int32_t collate(const IString& text) const = 0;
    virtual std::int32_t collateIgnoreCase(const char16_t* text) const = 0;
    virtual std::int32_t collateIgnoreCase(const char* text) const = 0;
    virtual std::int32_t collateIgnoreCase(const IString& text) const = 0;

    // Equality, prefixes and suffixes
    virtual bool equals(const char16_t* text, StringPosition from, std::int32_t count) const = 0;
    virtual bool equals(const char16_t* text, std::int32_t from, std::int32_t count) const = 0;
    virtual bool equals(const char* text, StringPosition from, std::int32_t count) const = 0;
    virtual bool equals(const char* text, std::int32_t from, std::int32_t count) const = 0;
    virtual bool equals(const IString& text, StringPosition from, std::int32_t count) const = 0;
    virtual bool equals(const IString& text, std::int32_t from, std::int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const char16_t* text, StringPosition from,
                                  std::int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const char16_t* text, std::int32_t from,
                                  std::int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const char* text, StringPosition from,
                                  std::int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const char* text, std::int32_t from,
                                  std::int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const IString& text, StringPosition from,
                                  std::int32_t count) const = 0;
    virtual bool equalsIgnoreCase(const IString& text, std::int32_t from,
                                  std::int32_t count) const = 0;
    virtual bool startsWith(const char16_t* text, StringPosition from) const = 0;
    virtual bool startsWith(const char16_t* text, std::int32_t from) const = 0;
    virtual bool startsWith(const char* text, StringPosition from) const = 0;
    virtual bool startsWith(const char* text, std::int32_t from) const = 0;
    virtual bool startsWith(const IString& text, StringPosition from) const = 0;
    virtual bool startsWith(const IString& text, std::int32_t from) const = 0;
    virtual bool startsWithIgnoreCase(const char16_t* text, StringPosition from) const = 0;
    virtual bool startsWithIgnoreCase(const char16_t* text, std::int32_t from) const = 0;
    virtual bool startsWithIgnoreCase(const char* text, StringPosition from) const = 0;
    virtual bool startsWithIgnoreCase(const char* text, std::int32_t from) const = 0;
    virtual bool startsWithIgnoreCase(const IString& text, StringPosition from) const = 0;
    virtual bool startsWithIgnoreCase(const IString& text, std::int32_t from) const = 0;
    virtual bool endsWith(const char16_t* text) const = 0;
    virtual bool endsWith(const char* text) const = 0;
    virtual bool endsWith(const IString& text) const = 0;
    virtual bool endsWithIgnoreCase(const char16_t* text) const = 0;
    virtual bool endsWithIgnoreCase(const char* text) const = 0;
    virtual bool endsWithIgnoreCase(const IString& text) const = 0;

    // Forward searches
    virtual StringPosition find(std::uint32_t c, StringPosition from) const = 0;
    virtual StringPosition find(std::uint32_t c, std::int32_t from) const = 0;
    virtual StringPosition find(const char16_t* text, StringPosition from) const = 0;
    virtual StringPosition find(const char16_t* text, std::int32_t from) const = 0;
    virtual StringPosition find(const char* text, StringPosition from) const = 0;
    virtual StringPosition find(const char* text, std::int32_t from) const = 0;
    virtual StringPosition find(const IString& text, StringPosition from) const = 0;
    virtual StringPosition find(const IString& text, std::int32_t from) const = 0;
    virtual StringPosition findIgnoreCase(std::uint32_t c, StringPosition from) const = 0;
    virtual StringPosition findIgnoreCase(std::uint32_t c, std::int32_t from) const = 0;
    virtual StringPosition findIgnoreCase(const char16_t* text, StringPosition from) const = 0;
    virtual StringPosition findIgnoreCase(const char16_t* text, std::int32_t from) const = 0;
    virtual StringPosition findIgnoreCase(const char* text, StringPosition from) const = 0;
    virtual StringPosition findIgnoreCase(const char* text, std::int32_t from) const = 0;
    virtual StringPosition findIgnoreCase(const IString& text, StringPosition from) const = 0;
    virtual StringPosition findIgnoreCase(const IString& text, std::int32_t from) const = 0;
    virtual StringPosition findFirstOfTexts(const TTextList<const char16_t*>& texts,
                                            StringPosition from, std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTexts(const TTextList<const char16_t*>& texts,
                                            std::int32_t from, std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTexts(const TTextList<const char*>& texts,
                                            StringPosition from, std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTexts(const TTextList<const char*>& texts, std::int32_t from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTexts(const TTextList<IString*>& texts, StringPosition from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTexts(const TTextList<IString*>& texts, std::int32_t from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfChars(const TCharList<char16_t>& chars, StringPosition from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfChars(const TCharList<char16_t>& chars, std::int32_t from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfChars(const TCharList<char>& chars, StringPosition from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfChars(const TCharList<char>& chars, std::int32_t from,
                                            std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfChars(const TCharList<std::uint32_t>& chars,
                                            StringPosition from, std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfChars(const TCharList<std::uint32_t>& chars,
                                            std::int32_t from, std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                      StringPosition from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                      std::int32_t from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                      StringPosition from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                      std::int32_t from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                      StringPosition from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                      std::int32_t from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                      StringPosition from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                      std::int32_t from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfCharsIgnoreCase(const TCharList<char>& chars,
                                                      StringPosition from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfCharsIgnoreCase(const TCharList<char>& chars,
                                                      std::int32_t from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                      StringPosition from,
                                                      std::int32_t* which) const = 0;
    virtual StringPosition findFirstOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                      std::int32_t from,
                                                      std::int32_t* which) const = 0;

    // Backward searches
    virtual StringPosition findLast(const char16_t* text, StringPosition from) const = 0;
    virtual StringPosition findLast(const char16_t* text, std::int32_t from) const = 0;
    virtual StringPosition findLast(const char* text, StringPosition from) const = 0;
    virtual StringPosition findLast(const char* text, std::int32_t from) const = 0;
    virtual StringPosition findLast(const IString& text, StringPosition from) const = 0;
    virtual StringPosition findLast(const IString& text, std::int32_t from) const = 0;
    virtual StringPosition findLast(std::uint32_t c, StringPosition from) const = 0;
    virtual StringPosition findLast(std::uint32_t c, std::int32_t from) const = 0;
    virtual StringPosition findLastIgnoreCase(const char16_t* text, StringPosition from) const = 0;
    virtual StringPosition findLastIgnoreCase(const char16_t* text, std::int32_t from) const = 0;
    virtual StringPosition findLastIgnoreCase(const char* text, StringPosition from) const = 0;
    virtual StringPosition findLastIgnoreCase(const char* text, std::int32_t from) const = 0;
    virtual StringPosition findLastIgnoreCase(const IString& text, StringPosition from) const = 0;
    virtual StringPosition findLastIgnoreCase(const IString& text, std::int32_t from) const = 0;
    virtual StringPosition findLastIgnoreCase(std::uint32_t c, StringPosition from) const = 0;
    virtual StringPosition findLastIgnoreCase(std::uint32_t c, std::int32_t from) const = 0;
    virtual StringPosition findLastOfTexts(const TTextList<const char16_t*>& texts,
                                           StringPosition from, std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTexts(const TTextList<const char16_t*>& texts,
                                           std::int32_t from, std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTexts(const TTextList<const char*>& texts, StringPosition from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTexts(const TTextList<const char*>& texts, std::int32_t from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTexts(const TTextList<IString*>& texts, StringPosition from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTexts(const TTextList<IString*>& texts, std::int32_t from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfChars(const TCharList<char16_t>& chars, StringPosition from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfChars(const TCharList<char16_t>& chars, std::int32_t from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfChars(const TCharList<char>& chars, StringPosition from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfChars(const TCharList<char>& chars, std::int32_t from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfChars(const TCharList<std::uint32_t>& chars,
                                           StringPosition from, std::int32_t* which) const = 0;
    virtual StringPosition findLastOfChars(const TCharList<std::uint32_t>& chars, std::int32_t from,
                                           std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                     StringPosition from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTextsIgnoreCase(const TTextList<const char16_t*>& texts,
                                                     std::int32_t from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                     StringPosition from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTextsIgnoreCase(const TTextList<const char*>& texts,
                                                     std::int32_t from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                     StringPosition from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfTextsIgnoreCase(const TTextList<IString*>& texts,
                                                     std::int32_t from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                     StringPosition from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfCharsIgnoreCase(const TCharList<char16_t>& chars,
                                                     std::int32_t from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfCharsIgnoreCase(const TCharList<char>& chars,
                                                     StringPosition from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfCharsIgnoreCase(const TCharList<char>& chars,
                                                     std::int32_t from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                     StringPosition from,
                                                     std::int32_t* which) const = 0;
    virtual StringPosition findLastOfCharsIgnoreCase(const TCharList<std::uint32_t>& chars,
                                                     std::int32_t from,
                                                     std::int32_t* which) const = 0;

    // Slices and edits
    virtual P<IString> slice(StringPosition start, StringPosition end) const = 0;
    virtual P<IString> slice(std::int32_t start, std::int32_t end) const = 0;
    virtual P<IString> append(const char16_t* text) const = 0;
    virtual P<IString> append(const char* text) const = 0;
    virtual P<IString> append(const IString& text) const = 0;
    virtual P<IString> prepend(const char16_t* text) const = 0;
    virtual P<IString> prepend(const char* text) const = 0;
    virtual P<IString> prepend(const IString& text) const = 0;
    virtual P<IString> replaceRange(StringPosition from, std::int32_t count,
                                    const char16_t* text) const = 0;
    virtual P<IString> replaceRange(std::int32_t from, std::int32_t count,
                                    const char16_t* text) const = 0;
    virtual P<IString> replaceRange(StringPosition from, std::int32_t count,
                                    const char* text) const = 0;
    virtual P<IString> replaceRange(std::int32_t from, std::int32_t count,
                                    const char* text) const = 0;
    virtual P<IString> replaceRange(StringPosition from, std::int32_t count,
                                    const IString& text) const = 0;
    virtual P<IString> replaceRange(std::int32_t from, std::int32_t count,
                                    const IString& text) const = 0;

    // Tokens
    virtual P<IString> nextToken(StringPosition& cursor, const char16_t* separator) const = 0;
    virtual P<IString> nextToken(StringPosition& cursor, const char* separator) const = 0;
    virtual P<IString> nextToken(StringPosition& cursor, const IString& separator) const = 0;
    virtual P<IString> nextToken(StringPosition& cursor, std::uint32_t separator) const = 0;
    virtual P<IString> nextTokenIgnoreCase(StringPosition& cursor,
                                           const char16_t* separator) const = 0;
    virtual P<IString> nextTokenIgnoreCase(StringPosition& cursor, const char* separator) const = 0;
    virtual P<IString> nextTokenIgnoreCase(StringPosition& cursor,
                                           const IString& separator) const = 0;
    virtual P<IString> nextTokenIgnoreCase(StringPosition& cursor,
                                           std::uint32_t separator) const = 0;
    virtual P<IString> nextTokenOfAny(StringPosition& cursor,
                                      const TTextList<const char16_t*>& texts,
                                      std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAny(StringPosition& cursor, const TTextList<const char*>& texts,
                                      std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAny(StringPosition& cursor, const TTextList<IString*>& texts,
                                      std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAny(StringPosition& cursor, const TCharList<char16_t>& chars,
                                      std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAny(StringPosition& cursor, const TCharList<char>& chars,
                                      std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAny(StringPosition& cursor, const TCharList<std::uint32_t>& chars,
                                      std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                                const TTextList<const char16_t*>& texts,
                                                std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                                const TTextList<const char*>& texts,
                                                std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                                const TTextList<IString*>& texts,
                                                std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                                const TCharList<char16_t>& chars,
                                                std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                                const TCharList<char>& chars,
                                                std::int32_t* which) const = 0;
    virtual P<IString> nextTokenOfAnyIgnoreCase(StringPosition& cursor,
                                                const TCharList<std::uint32_t>& chars,
                                                std::int32_t* which) const = 0;

    // Counting
    virtual std::int32_t count(const char16_t* text) const = 0;
    virtual std::int32_t count(const char* text) const = 0;
    virtual std::int32_t count(const IString& text) const = 0;
    virtual std::int32_t count(std::uint32_t c) const = 0;
    virtual std::int32_t countIgnoreCase(const char16_t* text) const = 0;
    virtual std::int32_t countIgnoreCase(const char* text) const = 0;
    virtual std::int32_t countIgnoreCase(const IString& text) const = 0;
    virtual std::int32_t countIgnoreCase(std::uint32_t c) const = 0;
    virtual std::int32_t countOfAny(const TTextList<const char16_t*>& texts) const = 0;
    virtual std::int32_t countOfAny(const TTextList<const char*>& texts) const = 0;
    virtual std::int32_t countOfAny(const TTextList<IString*>& texts) const = 0;
    virtual std::int32_t countOfAny(const TCharList<char16_t>& chars) const = 0;
    virtual std::int32_t countOfAny(const TCharList<char>& chars) const = 0;
    virtual std::int32_t countOfAny(const TCharList<std::uint32_t>& chars) const = 0;
    virtual std::int32_t countOfAnyIgnoreCase(const TTextList<const char16_t*>& texts) const = 0;
    virtual std::int32_t countOfAnyIgnoreCase(const TTextList<const char*>& texts) const = 0;
    virtual std::int32_t countOfAnyIgnoreCase(const TTextList<IString*>& texts) const = 0;
    virtual std::int32_t countOfAnyIgnoreCase(const TCharList<char16_t>& chars) const = 0;
    virtual std::int32_t countOfAnyIgnoreCase(const TCharList<char>& chars) const = 0;
    virtual std::int32_t countOfAnyIgnoreCase(const TCharList<std::uint32_t>& chars) const = 0;

    // Trimming (slices without the given characters at the ends)
    virtual P<IString> trim(std::uint32_t c) const = 0;
    virtual P<IString> trimIgnoreCase(std::uint32_t c) const = 0;
    virtual P<IString> trimStart(std::uint32_t c) const = 0;
    virtual P<IString> trimStartIgnoreCase(std::uint32_t c) const = 0;
    virtual P<IString> trimEnd(std::uint32_t c) const = 0;
    virtual P<IString> trimEndIgnoreCase(std::uint32_t c) const = 0;
    virtual P<IString> trim(const TCharList<char16_t>& chars) const = 0;
    virtual P<IString> trim(const TCharList<char>& chars) const = 0;
    virtual P<IString> trim(const TCharList<std::uint32_t>& chars) const = 0;
    virtual P<IString> trimIgnoreCase(const TCharList<char16_t>& chars) const = 0;
    virtual P<IString> trimIgnoreCase(const TCharList<char>& chars) const = 0;
    virtual P<IString> trimIgnoreCase(const TCharList<std::uint32_t>& chars) const = 0;
    virtual P<IString> trimStart(const TCharList<char16_t>& chars) const = 0;
    virtual P<IString> trimStart(const TCharList<char>& chars) const = 0;
    virtual P<IString> trimStart(const TCharList<std::uint32_t>& chars) const = 0;
    virtual P<IString> trimStartIgnoreCase(const TCharList<char16_t>& chars) const = 0;
    virtual P<IString> trimStartIgnoreCase(const TCharList<char>& chars) const = 0;
    virtual P<IString> trimStartIgnoreCase(const TCharList<std::uint32_t>& chars) const = 0;
    virtual P<IString> trimEnd(const TCharList<char16_t>& chars) const = 0;
    virtual P<IString> trimEnd(const TCharList<char>& chars) const = 0;
    virtual P<IString> trimEnd(const TCharList<std::uint32_t>& chars) const = 0;
    virtual P<IString> trimEndIgnoreCase(const TCharList<char16_t>& chars) const = 0;
    virtual P<IString> trimEndIgnoreCase(const TCharList<char>& chars) const = 0;
    virtual P<IString> trimEndIgnoreCase(const TCharList<std::uint32_t>& chars) const = 0;

    // Replacing
    virtual P<IString> replaceAll(const char16_t* pattern, const char16_t* replacement) const = 0;
    virtual P<IString> replaceAll(const char* pattern, const char* replacement) const = 0;
    virtual P<IString> replaceAll(const IString& pattern, const IString& replacement) const = 0;
    virtual P<IString> replaceAll(std::uint32_t pattern, std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAllIgnoreCase(const char16_t* pattern,
                                            const char16_t* replacement) const = 0;
    virtual P<IString> replaceAllIgnoreCase(const char* pattern, const char* replacement) const = 0;
    virtual P<IString> replaceAllIgnoreCase(const IString& pattern,
                                            const IString& replacement) const = 0;
    virtual P<IString> replaceAllIgnoreCase(std::uint32_t pattern,
                                            std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TTextList<const char16_t*>& texts,
                                    const char16_t* replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TTextList<const char*>& texts,
                                    const char* replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TTextList<IString*>& texts,
                                    const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TCharList<char16_t>& chars,
                                    const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TCharList<char>& chars,
                                    const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TCharList<std::uint32_t>& chars,
                                    const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TCharList<char16_t>& chars,
                                    std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TCharList<char>& chars,
                                    std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOf(const TCharList<std::uint32_t>& chars,
                                    std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TTextList<const char16_t*>& texts,
                                              const char16_t* replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TTextList<const char*>& texts,
                                              const char* replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TTextList<IString*>& texts,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TCharList<char>& chars,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TCharList<char16_t>& chars,
                                              std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TCharList<char>& chars,
                                              std::uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOfIgnoreCase(const TCharList<std::uint32_t>& chars,
                                              std::uint32_t replacement) const = 0;

    // Case, encoding and storage
    virtual P<IString> toLowerCase() const = 0;
    virtual P<IString> toUpperCase() const = 0;
    virtual bool isNull() const = 0;
    virtual std::uint32_t getEncodingTag() const = 0;
    virtual bool hasEncoding(std::uint32_t tag) const = 0;
    virtual P<ICharEncoding> getEncoding() const = 0;
    virtual std::int32_t getLength() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isNullTerminated() const = 0;
    virtual P<IString> toNullTerminated() const = 0;
    virtual const void* getData() const = 0;
    virtual std::int32_t getByteLength() const = 0;
};

}  // namespace vanto
