#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// Four-letter tags of the encodings, their letters in memory order.
inline constexpr std::uint32_t kTagUTF8 = 0x38465455;      // "UTF8"
inline constexpr std::uint32_t kTagUTF16 = 0x36314655;     // "UF16"
inline constexpr std::uint32_t kTagUTF32 = 0x32334655;     // "UF32"
inline constexpr std::uint32_t kTagCodePage = 0x47504443;  // "CDPG"
inline constexpr std::uint32_t kTagLatin1 = 0x3154414C;    // "LAT1"

// Reads and writes code points in one byte encoding. Text is a byte buffer with a length in
// bytes; positions are byte offsets; -1 means none (no character, no room, end of text).
// Strict operations fail on malformed input (-1); lenient ones skip malformed units.
// Nothing here throws on bad input.
class ICharEncoding : public virtual IBase {
public:
    using Byte = unsigned char;

    virtual std::uint32_t getTag() const = 0;
    virtual const char* getName() const = 0;
    virtual std::int32_t getMaxCharSize() const = 0;

    // Writes the code point at the position; returns the position after it, or the position
    // unchanged when it cannot be encoded or does not fit.
    virtual std::int32_t encode(std::int32_t codePoint, Byte* buffer, std::int32_t bufferSize,
                                std::int32_t position) const = 0;
    // Bytes the code point takes; 0 when it cannot be encoded.
    virtual std::int32_t getEncodedSize(std::int32_t codePoint) const = 0;
    // Bytes of the valid character at the position; -1 when none starts there.
    virtual std::int32_t getCharSize(const Byte* data, std::int32_t byteLength,
                                     std::int32_t position) const = 0;
    // Characters from the position to the end; malformed units are not counted.
    virtual std::int32_t countChars(const Byte* data, std::int32_t byteLength,
                                    std::int32_t position) const = 0;
    // Bytes before the first encoded terminator (code point 0).
    virtual std::int32_t getTerminatedLength(const Byte* data) const = 0;
    // Position after the first n characters; -1 when there are fewer.
    virtual std::int32_t getOffsetOfChar(const Byte* data, std::int32_t byteLength,
                                         std::int32_t n) const = 0;
    // First position at or after the given one where a valid character starts; -1 when none.
    virtual std::int32_t syncForward(const Byte* data, std::int32_t byteLength,
                                     std::int32_t position) const = 0;
    // Strict: decodes the character at the position, returns the position after it.
    virtual std::int32_t decodeNext(std::int32_t& codePoint, const Byte* data,
                                    std::int32_t byteLength, std::int32_t position) const = 0;
    // Lenient: skips malformed units until a valid character; -1 at the end.
    virtual std::int32_t readNext(std::int32_t& codePoint, const Byte* data,
                                  std::int32_t byteLength, std::int32_t position) const = 0;
    // Whether the backward operations work (false only for the code page).
    virtual bool canReadBackward() const = 0;
    // Start of the nearest valid character before the position; -1 when none.
    virtual std::int32_t syncBackward(const Byte* data, std::int32_t byteLength,
                                      std::int32_t position) const = 0;
    // Strict: decodes the character that ends at the position and returns its start.
    virtual std::int32_t decodePrevious(std::int32_t& codePoint, const Byte* data,
                                        std::int32_t byteLength, std::int32_t position) const = 0;
    // Lenient: the nearest valid character before the position.
    virtual std::int32_t readPrevious(std::int32_t& codePoint, const Byte* data,
                                      std::int32_t byteLength, std::int32_t position) const = 0;
    // Decodes up to maximum characters forwards; stores each code point and, when positions
    // is not null, each character's start. Returns the position after the last one.
    virtual std::int32_t readChars(std::int32_t* codePoints, std::int32_t maximum,
                                   std::int32_t& count, const Byte* data, std::int32_t byteLength,
                                   std::int32_t position, std::int32_t* positions) const = 0;
    // The same backwards; returns the start of the last (earliest) character read.
    virtual std::int32_t readCharsBackward(std::int32_t* codePoints, std::int32_t maximum,
                                           std::int32_t& count, const Byte* data,
                                           std::int32_t byteLength, std::int32_t position,
                                           std::int32_t* positions) const = 0;
};

class CUTF8CharEncoding;
class CUTF16CharEncoding;
class CUTF32CharEncoding;
class CCPCharEncoding;
class CLatin1CharEncoding;

// The single encoding objects, created on first use by the object registry.
P<CUTF8CharEncoding>& getUTF8CharEncoding();
P<CUTF16CharEncoding>& getUTF16CharEncoding();
P<CUTF32CharEncoding>& getUTF32CharEncoding();
P<CCPCharEncoding>& getCPCharEncoding();
P<CLatin1CharEncoding>& getLatin1CharEncoding();

// The encoding with the tag, or null for an unknown tag.
ICharEncoding* charEncodingOfTag(std::uint32_t tag);

// Stand-alone converters on plain buffers. The results are zero-terminated, allocated with
// new[] and freed by the caller with delete[]; byteCount receives the length in bytes
// without the terminator. A length of -1 reads up to the first zero unit.
char* convertUTF16ToUTF8(const char16_t* text, std::int32_t byteLength, std::int32_t* byteCount);
char16_t* convertUTF8ToUTF16(const char* text, std::int32_t byteLength, std::int32_t* byteCount);

// The primitives of the converters, on plain buffers.
std::int32_t utf8Encode(std::int32_t codePoint, unsigned char* buffer, std::int32_t bufferSize,
                        std::int32_t position);
std::int32_t utf8EncodedSize(std::int32_t codePoint);
std::int32_t utf8DecodeNext(std::int32_t& codePoint, const unsigned char* data,
                            std::int32_t byteLength, std::int32_t position);
std::int32_t utf16Encode(std::int32_t codePoint, unsigned char* buffer, std::int32_t bufferSize,
                         std::int32_t position);
std::int32_t utf16EncodedSize(std::int32_t codePoint);
std::int32_t utf16DecodeNext(std::int32_t& codePoint, const unsigned char* data,
                             std::int32_t byteLength, std::int32_t position);
// 1 for 0x00-0x7F, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx, -1 otherwise.
std::int32_t utf8SequenceLength(unsigned char leadByte);

}  // namespace vanto
