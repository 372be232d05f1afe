/*
 * Implements UTF-16 on shared codec routines: one decodes exactly at a position, one reads the
 * next character and reports where it began, and others work back from a position. Counting,
 * offset lookup, forward sync and bulk reading are all built on the same forward reader, so they
 * agree on where characters lie. The terminator search works on the raw bytes instead, as it has
 * no length to bound a decoder with.
 */
#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharEncodings.h"

namespace vanto {

namespace cc = charcodec;
using std::int32_t;

std::uint32_t CUTF16CharEncoding::getTag() const {
    return kTagUTF16;
}
const char* CUTF16CharEncoding::getName() const {
    return "UTF-16";
}
int32_t CUTF16CharEncoding::getMaxCharSize() const {
    return 4;
}

int32_t CUTF16CharEncoding::encode(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                                   int32_t position) const {
    return cc::utf16Write(codePoint, buffer, bufferSize, position);
}

int32_t CUTF16CharEncoding::getEncodedSize(int32_t codePoint) const {
    return cc::utf16Size(codePoint);
}

// The size is the distance the decoder moved: a surrogate pair at position 6 ends at 10 and gives
// 4. A failed decode gives -1, not a size.
int32_t CUTF16CharEncoding::getCharSize(const Byte* data, int32_t byteLength,
                                        int32_t position) const {
    int32_t codePoint = 0;
    const int32_t next = cc::utf16DecodeAt(codePoint, data, byteLength, position);
    return next < 0 ? -1 : next - position;
}

int32_t CUTF16CharEncoding::countChars(const Byte* data, int32_t byteLength,
                                       int32_t position) const {
    return cc::countChars<cc::utf16ReadNext>(data, byteLength, position);
}

// A null pointer gives 0. Otherwise the text must hold a zero unit at an even offset, since
// nothing else ends the loop.
int32_t CUTF16CharEncoding::getTerminatedLength(const Byte* data) const {
    int32_t length = 0;
    // Both bytes of the unit must be zero. The bytes 00 01 are U+0100 and go on, though their
    // first byte is zero; 41 00 00 00 stops at length 2.
    while (data && (data[length] | data[length + 1]) != 0) {
        length += 2;
    }
    return length;
}

int32_t CUTF16CharEncoding::getOffsetOfChar(const Byte* data, int32_t byteLength, int32_t n) const {
    return cc::offsetOfChar<cc::utf16ReadNext>(data, byteLength, n);
}

int32_t CUTF16CharEncoding::syncForward(const Byte* data, int32_t byteLength,
                                        int32_t position) const {
    int32_t codePoint = 0;
    int32_t start = -1;
    // The reader's return value is the position after the character; the answer wanted here is its
    // beginning, so the result serves just as the success test.
    return cc::utf16ReadNext(codePoint, data, byteLength, position, start) < 0 ? -1 : start;
}

int32_t CUTF16CharEncoding::decodeNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                       int32_t position) const {
    return cc::utf16DecodeAt(codePoint, data, byteLength, position);
}

// Uses the same reader as syncForward, but drops the starting position. A caller that needs it
// calls syncForward first or asks readChars for positions.
int32_t CUTF16CharEncoding::readNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                     int32_t position) const {
    int32_t start = 0;
    return cc::utf16ReadNext(codePoint, data, byteLength, position, start);
}

bool CUTF16CharEncoding::canReadBackward() const {
    return true;
}

int32_t CUTF16CharEncoding::syncBackward(const Byte* data, int32_t byteLength,
                                         int32_t position) const {
    return cc::utf16SyncBefore(data, byteLength, position);
}

int32_t CUTF16CharEncoding::decodePrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                           int32_t position) const {
    return cc::utf16DecodeBefore(codePoint, data, byteLength, position);
}

int32_t CUTF16CharEncoding::readPrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                         int32_t position) const {
    return cc::utf16ReadBefore(codePoint, data, byteLength, position);
}

int32_t CUTF16CharEncoding::readChars(int32_t* codePoints, int32_t maximum, int32_t& count,
                                      const Byte* data, int32_t byteLength, int32_t position,
                                      int32_t* positions) const {
    return cc::readChars<cc::utf16ReadNext>(codePoints, maximum, count, data, byteLength, position,
                                            positions);
}

int32_t CUTF16CharEncoding::readCharsBackward(int32_t* codePoints, int32_t maximum, int32_t& count,
                                              const Byte* data, int32_t byteLength,
                                              int32_t position, int32_t* positions) const {
    return cc::readCharsBackward<cc::utf16ReadBefore>(codePoints, maximum, count, data, byteLength,
                                                      position, positions);
}

}  // namespace vanto
