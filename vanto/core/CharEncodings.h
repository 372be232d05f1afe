/*
 * Declares the encodings that turn bytes into code points and back behind the common ICharEncoding
 * interface. Positions are byte offsets: a forward read returns the offset to pass to the next
 * call, a backward read takes the end of a character and returns its start, and a negative result
 * ends the walk. UTF-8, UTF-16 and UTF-32 implement the interface directly, while the two
 * single-byte encodings inherit their size arithmetic from a shared base. Support for reading
 * backward differs, so generic code asks canReadBackward() before it walks from the end.
 */
#pragma once

#include <cstdint>

#include "vanto/core/CharEncoding.h"
#include "vanto/core/Object.h"

namespace vanto {

// The five encoding objects. They hold no data and are used from any thread at once; reach
// them through getUTF8CharEncoding() and the other accessors rather than creating them.

// UTF-8, one to four bytes per character. A 0xC0 lead and values above 0x10FFFF are
// malformed; 0xC1, longer overlong forms and encoded surrogate values are accepted.
class CUTF8CharEncoding : public CObject, public ICharEncoding {
public:
    std::uint32_t getTag() const override;
    const char* getName() const override;
    // An upper bound for sizing buffers: 10 characters need at most 40 bytes. getEncodedSize gives
    // the size for one code point.
    std::int32_t getMaxCharSize() const override;
    std::int32_t encode(std::int32_t codePoint, Byte* buffer, std::int32_t bufferSize,
                        std::int32_t position) const override;
    std::int32_t getEncodedSize(std::int32_t codePoint) const override;
    // Returns the bytes taken by the character at position, or -1 when none decodes there.
    std::int32_t getCharSize(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    // Counts from position to the end of the data, not from the start. The result is a number of
    // characters, so it cannot be used as an offset; getOffsetOfChar converts.
    std::int32_t countChars(const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    // For text of unknown length: the result is in bytes, leaves out the terminator, and can be
    // passed as byteLength to the other methods. Null gives 0.
    std::int32_t getTerminatedLength(const Byte* data) const override;
    // Characters differ in width, so this walks from the start of the data; calling it for each
    // index in turn repeats that walk. Stepping with readNext avoids it.
    std::int32_t getOffsetOfChar(const Byte* data, std::int32_t byteLength,
                                 std::int32_t n) const override;
    // Returns where the character that readNext would read begins, or -1 if there is none.
    std::int32_t syncForward(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    // Decodes the character at exactly this position. It uses a different routine from readNext,
    // so the two are not interchangeable on malformed data.
    std::int32_t decodeNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    std::int32_t readNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                          std::int32_t position) const override;
    bool canReadBackward() const override;
    // Returns the start of the character that readPrevious would read before position.
    std::int32_t syncBackward(const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t decodePrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                                std::int32_t position) const override;
    std::int32_t readPrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    // Steps with the same reader as readNext, so a caller can mix bulk and single reads over one
    // text.
    std::int32_t readChars(std::int32_t* codePoints, std::int32_t maximum, std::int32_t& count,
                           const Byte* data, std::int32_t byteLength, std::int32_t position,
                           std::int32_t* positions) const override;
    std::int32_t readCharsBackward(std::int32_t* codePoints, std::int32_t maximum,
                                   std::int32_t& count, const Byte* data, std::int32_t byteLength,
                                   std::int32_t position, std::int32_t* positions) const override;
};

// UTF-16 in little-endian 16-bit units (char16_t text). A surrogate pair is one character;
// lone surrogates are malformed.
class CUTF16CharEncoding : public CObject, public ICharEncoding {
public:
    std::uint32_t getTag() const override;
    const char* getName() const override;
    // Four bytes are a surrogate pair: U+1F600 is stored as the units D83D DE00. Characters up to
    // U+FFFF take two.
    std::int32_t getMaxCharSize() const override;
    std::int32_t encode(std::int32_t codePoint, Byte* buffer, std::int32_t bufferSize,
                        std::int32_t position) const override;
    std::int32_t getEncodedSize(std::int32_t codePoint) const override;
    // The size is in bytes, not in 16-bit units, as are all positions and lengths here.
    std::int32_t getCharSize(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    std::int32_t countChars(const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    // The data must be readable up to and including a two-byte zero unit; the byte length returned
    // excludes it.
    std::int32_t getTerminatedLength(const Byte* data) const override;
    // Walks from the start, because a pair takes twice the bytes of other characters and n * 2
    // would be wrong after the first one.
    std::int32_t getOffsetOfChar(const Byte* data, std::int32_t byteLength,
                                 std::int32_t n) const override;
    std::int32_t syncForward(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    // Exact decoding at position, and the basis of getCharSize: both fail at the same places.
    std::int32_t decodeNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    std::int32_t readNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                          std::int32_t position) const override;
    bool canReadBackward() const override;
    std::int32_t syncBackward(const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t decodePrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                                std::int32_t position) const override;
    std::int32_t readPrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t readChars(std::int32_t* codePoints, std::int32_t maximum, std::int32_t& count,
                           const Byte* data, std::int32_t byteLength, std::int32_t position,
                           std::int32_t* positions) const override;
    // Built on the same step as readPrevious, so both visit the same characters.
    std::int32_t readCharsBackward(std::int32_t* codePoints, std::int32_t maximum,
                                   std::int32_t& count, const Byte* data, std::int32_t byteLength,
                                   std::int32_t position, std::int32_t* positions) const override;
};

// UTF-32 in little-endian 32-bit units. Every unit is a character; no value is checked.
class CUTF32CharEncoding : public CObject, public ICharEncoding {
public:
    std::uint32_t getTag() const override;
    const char* getName() const override;
    // Also the exact size of every character, unlike in the other two Unicode encodings.
    std::int32_t getMaxCharSize() const override;
    // Stores the value as given, even one that is no valid code point. The position comes back
    // unchanged when fewer than four bytes are free.
    std::int32_t encode(std::int32_t codePoint, Byte* buffer, std::int32_t bufferSize,
                        std::int32_t position) const override;
    std::int32_t getEncodedSize(std::int32_t codePoint) const override;
    std::int32_t getCharSize(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    std::int32_t countChars(const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    std::int32_t getTerminatedLength(const Byte* data) const override;
    // Computed as 4 * n without reading the data, so indexing costs the same anywhere in the text.
    // For 12 bytes, n = 3 gives the end position 12 and n = 4 gives -1.
    std::int32_t getOffsetOfChar(const Byte* data, std::int32_t byteLength,
                                 std::int32_t n) const override;
    // Returns position itself if a whole unit fits there, otherwise -1. It does not move to a
    // multiple of four, so a position inside a unit stays there.
    std::int32_t syncForward(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    std::int32_t decodeNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    // No unit counts as malformed, so this does the same as decodeNext; readPrevious and
    // decodePrevious match in the same way.
    std::int32_t readNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                          std::int32_t position) const override;
    bool canReadBackward() const override;
    // Steps back four bytes without reading them; a position below 4 gives -1.
    std::int32_t syncBackward(const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t decodePrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                                std::int32_t position) const override;
    std::int32_t readPrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t readChars(std::int32_t* codePoints, std::int32_t maximum, std::int32_t& count,
                           const Byte* data, std::int32_t byteLength, std::int32_t position,
                           std::int32_t* positions) const override;
    std::int32_t readCharsBackward(std::int32_t* codePoints, std::int32_t maximum,
                                   std::int32_t& count, const Byte* data, std::int32_t byteLength,
                                   std::int32_t position, std::int32_t* positions) const override;
};

// Shared by the encodings that store one byte per character: sizes, counts, offsets and the
// forward sync are the same for all of them.
class CSingleByteCharEncoding : public CObject, public ICharEncoding {
public:
    // Sizes are fixed, so this base needs no knowledge of the character set. Derived classes
    // supply the tag, the name and the operations that encode, decode or move backward.
    std::int32_t getMaxCharSize() const override;
    std::int32_t getCharSize(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
    // A position outside the data counts 0 here, whereas getCharSize returns -1 for it.
    std::int32_t countChars(const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    // Stops at the first zero byte, so text that holds zero bytes needs its length passed in
    // explicitly.
    std::int32_t getTerminatedLength(const Byte* data) const override;
    std::int32_t getOffsetOfChar(const Byte* data, std::int32_t byteLength,
                                 std::int32_t n) const override;
    // Every byte starts a character, so a position inside the data is returned as it is. The end
    // position gives -1 here, although getOffsetOfChar can return it.
    std::int32_t syncForward(const Byte* data, std::int32_t byteLength,
                             std::int32_t position) const override;
};

// The code page of narrow system text, Windows-1252 in both directions. Every byte is one
// character (the five bytes the code page leaves unassigned are the C1 controls of the same
// value); code points outside the code page cannot be encoded. It cannot read backwards:
// those operations throw CMethodNotImplementedError.
class CCPCharEncoding : public CSingleByteCharEncoding {
public:
    std::uint32_t getTag() const override;
    const char* getName() const override;
    // Writes nothing and returns position unchanged for a character outside the code page, so a
    // loop over text must compare positions to notice a loss. U+20AC is stored as the byte 0x80.
    std::int32_t encode(std::int32_t codePoint, Byte* buffer, std::int32_t bufferSize,
                        std::int32_t position) const override;
    // Gives 0 for a character that cannot be encoded, which tells that case apart from a full
    // buffer when encode makes no progress.
    std::int32_t getEncodedSize(std::int32_t codePoint) const override;
    std::int32_t decodeNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    std::int32_t readNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                          std::int32_t position) const override;
    // Returns false; the four backward operations below throw whatever their arguments are.
    bool canReadBackward() const override;
    std::int32_t syncBackward(const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t decodePrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                                std::int32_t position) const override;
    std::int32_t readPrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t readChars(std::int32_t* codePoints, std::int32_t maximum, std::int32_t& count,
                           const Byte* data, std::int32_t byteLength, std::int32_t position,
                           std::int32_t* positions) const override;
    // Sets count to 0 and then throws; the two output arrays are not touched.
    std::int32_t readCharsBackward(std::int32_t* codePoints, std::int32_t maximum,
                                   std::int32_t& count, const Byte* data, std::int32_t byteLength,
                                   std::int32_t position, std::int32_t* positions) const override;
};

// Latin-1. Every byte is the code point of the same value; code points it cannot hold are
// written as "?".
class CLatin1CharEncoding : public CSingleByteCharEncoding {
public:
    std::uint32_t getTag() const override;
    const char* getName() const override;
    // An unchanged position means that it lies outside the buffer, never that the character was
    // refused. The substitution is silent: a caller that must keep the text intact checks for code
    // points above 0xFF beforehand.
    std::int32_t encode(std::int32_t codePoint, Byte* buffer, std::int32_t bufferSize,
                        std::int32_t position) const override;
    std::int32_t getEncodedSize(std::int32_t codePoint) const override;
    std::int32_t decodeNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                            std::int32_t position) const override;
    std::int32_t readNext(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                          std::int32_t position) const override;
    // Returns true, unlike the other single-byte encoding, so the shared base does not decide
    // this.
    bool canReadBackward() const override;
    std::int32_t syncBackward(const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    // Takes the position after the wanted byte. A walk over the whole text starts at byteLength
    // and feeds each result back in until it gets -1.
    std::int32_t decodePrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                                std::int32_t position) const override;
    std::int32_t readPrevious(std::int32_t& codePoint, const Byte* data, std::int32_t byteLength,
                              std::int32_t position) const override;
    std::int32_t readChars(std::int32_t* codePoints, std::int32_t maximum, std::int32_t& count,
                           const Byte* data, std::int32_t byteLength, std::int32_t position,
                           std::int32_t* positions) const override;
    // Uses the same step as readPrevious and decodePrevious, with the same bounds at both ends of
    // the data.
    std::int32_t readCharsBackward(std::int32_t* codePoints, std::int32_t maximum,
                                   std::int32_t& count, const Byte* data, std::int32_t byteLength,
                                   std::int32_t position, std::int32_t* positions) const override;
};

}  // namespace vanto
