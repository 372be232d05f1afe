/*
 * Maps bytes to the code points of the same value and back, in both reading directions. Two small
 * helpers do the decoding: readByte looks at the byte at a position, readByteBefore at the one in
 * front of it. The single and the bulk operations share them, so all reads apply the same bounds.
 * Encoding never refuses a character, it substitutes one.
 */
#include <cstring>

#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharEncodings.h"

namespace vanto {

namespace cc = charcodec;
using std::int32_t;

namespace {

// On success the result is the next position to read from; at pos == end it is -1, which ends a
// forward walk, and the outputs keep their old values.
int32_t readByte(int32_t& codePoint, const cc::Byte* data, int32_t end, int32_t pos,
                 int32_t& start) noexcept {
    if (pos < 0 || pos >= end) {
        return -1;
    }
    codePoint = data[pos];
    start = pos;
    return pos + 1;
}

// Here pos is the end of the character wanted, so it may equal end but not 0. In three bytes, pos
// 3 reads byte 2 and returns 2; passing results back in reaches 0, where the next call gives -1.
int32_t readByteBefore(int32_t& codePoint, const cc::Byte* data, int32_t end,
                       int32_t pos) noexcept {
    if (pos < 1 || pos > end) {
        return -1;
    }
    codePoint = data[pos - 1];
    return pos - 1;
}

}  // namespace

std::uint32_t CLatin1CharEncoding::getTag() const {
    return kTagLatin1;
}
const char* CLatin1CharEncoding::getName() const {
    return "Latin-1";
}

int32_t CLatin1CharEncoding::encode(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                                    int32_t position) const {
    if (position < 0 || position >= bufferSize) {
        return position;
    }
    // U+00E9 becomes the byte 0xE9; U+20AC and negative values fall outside the range and become a
    // question mark.
    buffer[position] = (codePoint >= 0 && codePoint < 0x100) ? static_cast<Byte>(codePoint) : '?';
    return position + 1;
}

// The substitute also takes one byte, so the size holds for code points Latin-1 lacks.
int32_t CLatin1CharEncoding::getEncodedSize(int32_t) const {
    return 1;
}

int32_t CLatin1CharEncoding::decodeNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                        int32_t position) const {
    int32_t start = 0;
    return readByte(codePoint, data, byteLength, position, start);
}

int32_t CLatin1CharEncoding::readNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                      int32_t position) const {
    int32_t start = 0;
    return readByte(codePoint, data, byteLength, position, start);
}

bool CLatin1CharEncoding::canReadBackward() const {
    return true;
}

// The same bounds as readByteBefore, answered without touching the data.
int32_t CLatin1CharEncoding::syncBackward(const Byte*, int32_t byteLength, int32_t position) const {
    return (position < 1 || position > byteLength) ? -1 : position - 1;
}

int32_t CLatin1CharEncoding::decodePrevious(int32_t& codePoint, const Byte* data,
                                            int32_t byteLength, int32_t position) const {
    return readByteBefore(codePoint, data, byteLength, position);
}

int32_t CLatin1CharEncoding::readPrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                          int32_t position) const {
    return readByteBefore(codePoint, data, byteLength, position);
}

int32_t CLatin1CharEncoding::readChars(int32_t* codePoints, int32_t maximum, int32_t& count,
                                       const Byte* data, int32_t byteLength, int32_t position,
                                       int32_t* positions) const {
    return cc::readChars<readByte>(codePoints, maximum, count, data, byteLength, position,
                                   positions);
}

int32_t CLatin1CharEncoding::readCharsBackward(int32_t* codePoints, int32_t maximum, int32_t& count,
                                               const Byte* data, int32_t byteLength,
                                               int32_t position, int32_t* positions) const {
    return cc::readCharsBackward<readByteBefore>(codePoints, maximum, count, data, byteLength,
                                                 position, positions);
}

}  // namespace vanto
