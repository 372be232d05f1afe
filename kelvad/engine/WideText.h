#pragma once
// UTF-16 text helpers with the meaning of the C library's wide string functions, each bounded
// by the size of the caller's buffer, a formatted print into UTF-16, path splitting into
// texts, and conversion between narrow text in the current C locale and UTF-16.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Compares code unit by code unit (unsigned); the difference of the first differing units,
// 0 when both texts are equal.
int32_t WideCompare(const char16_t* a, const char16_t* b);
// Code units before the terminating 0.
size_t WideLength(const char16_t* text);

// The copy and append functions write into dest, which holds capacity code units. When the
// result would not fit they answer false: a copy leaves dest empty (when capacity allows the
// 0), an append leaves dest as it was.

// Copies source with its 0.
bool WideCopy(char16_t* dest, size_t capacity, const char16_t* source);
// Writes exactly count units: those of source, then 0s once it ends. No 0 follows when
// source has count units or more.
bool WideCopyN(char16_t* dest, size_t capacity, const char16_t* source, size_t count);
// Appends source with its 0.
bool WideAppend(char16_t* dest, size_t capacity, const char16_t* source);
// Appends exactly count units at dest's end: those of source, then 0s once it ends. No 0
// follows when source has count units or more.
bool WideAppendN(char16_t* dest, size_t capacity, const char16_t* source, size_t count);

// The first character of text that is in set, or none.
const char16_t* WideFindFirstOf(const char16_t* text, const char16_t* set);
// The last character of text that is in set, or none.
const char16_t* WideFindLastOf(const char16_t* text, const char16_t* set);

// Longest part SplitPathStrings gives: the callers' name and folder fields hold no more.
inline constexpr size_t kMaxPathPartLength = 1024;

// SplitPath into folder (drive and directory), name and extension (with its dot), each cut
// to kMaxPathPartLength units. Any output may be none.
void SplitPathStrings(std::u16string_view path, std::u16string* folder, std::u16string* name,
                      std::u16string* extension);
// The extension of SplitPathStrings, including its dot; empty without one.
std::u16string GetExtension(std::u16string_view path);

// printf into buffer (capacity code units). The conversions are the C library's with these
// meanings for texts: %s, %ls, %ws and %c, %lc take UTF-16 (const char16_t*, char16_t); %S,
// %hs and %C, %hc take narrow text in the current C locale. Integer sizes are this
// platform's (%ld takes a long; %I64d an int64_t). %n is refused. Answers the units written
// without the 0, or -1 when the result does not fit (buffer holds as much as fits and a 0),
// the format is invalid or a narrow argument cannot be converted.
int formatWideString(char16_t* buffer, size_t capacity, const char16_t* format, ...);
int formatWideStringV(char16_t* buffer, size_t capacity, const char16_t* format, va_list args);

// Result of a conversion that met a sequence the current C locale cannot convert.
inline constexpr size_t kConversionFailed = static_cast<size_t>(-1);

// Narrow text in the current C locale to UTF-16. Answers the units of the whole converted text
// without its 0 (out may be none to ask only for that) or kConversionFailed. out receives at
// most capacity - 1 units and a 0; a result >= capacity means it was cut.
size_t NarrowToWide(char16_t* out, size_t capacity, const char* text);
// UTF-16 to narrow text in the current C locale; as NarrowToWide, counted in bytes. A cut
// never splits a character.
size_t WideToNarrow(char* out, size_t capacity, const char16_t* text);
