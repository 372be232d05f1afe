/*
 * Handles UTF-32 as plain four-byte units, so sizes, counts and offsets come from arithmetic and
 * need no decoding. Two helpers, readUnit and readUnitBefore, fetch a unit after or before a
 * position, and the single and bulk reads in each direction share them. Positions need not be
 * multiples of four: units are counted from wherever the caller starts, so a walk must begin on a
 * unit boundary.
 */
#include <cstdint>

#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharEncodings.h"

namespace vanto {

namespace cc = charcodec;
using std::int32_t;

namespace {

// Needs four whole bytes from pos. With end 10, position 4 gives 8, and position 8 gives -1
// because two bytes are left.
int32_t readUnit(int32_t& codePoint, const cc::Byte* data, int32_t end, int32_t pos,
                 int32_t& start) noexcept {
    if (!cc::hasRoom(pos, end, 4)) {
        return -1;
    }
    codePoint = cc::unit32At(data, pos);
    start = pos;
    return pos + 4;
}

// Reads the four bytes that end at pos, so a position below 4 has no unit before it and gives -1.
int32_t readUnitBefore(int32_t& codePoint, const cc::Byte* data, int32_t end,
                       int32_t pos) noexcept {
    if (pos < 4 || pos > end) {
        return -1;
    }
    codePoint = cc::unit32At(data, pos - 4);
    return pos - 4;
}

}  // namespace

std::uint32_t CUTF32CharEncoding::getTag() const {
    return kTagUTF32;
}
const char* CUTF32CharEncoding::getName() const {
    return "UTF-32";
}
int32_t CUTF32CharEncoding::getMaxCharSize() const {
    return 4;
}

int32_t CUTF32CharEncoding::encode(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                                   int32_t position) const {
    // The first two tests keep the subtraction in range: by then position lies between 0 and
    // bufferSize. Adding 4 to position instead could overflow near the top of int32_t. A unit is
    // written whole or not at all.
    if (position < 0 || position > bufferSize || bufferSize - position < 4) {
        return position;
    }
    // Unsigned, so that the shifts below work on the plain bit pattern, for negative values too.
    const auto value = static_cast<std::uint32_t>(codePoint);
    // The lowest byte goes first whatever the machine's own order: 0x1F600 is stored as 00 F6 01
    // 00.
    for (int32_t i = 0; i < 4; ++i) {
        buffer[position + i] = static_cast<Byte>(value >> (8 * i));
    }
    return position + 4;
}

int32_t CUTF32CharEncoding::getEncodedSize(int32_t) const {
    return 4;
}

int32_t CUTF32CharEncoding::getCharSize(const Byte*, int32_t byteLength, int32_t position) const {
    return cc::hasRoom(position, byteLength, 4) ? 4 : -1;
}

// The division drops an incomplete unit at the end: ten bytes from position 0 count as 2.
int32_t CUTF32CharEncoding::countChars(const Byte*, int32_t byteLength, int32_t position) const {
    return (position < 0 || position >= byteLength) ? 0 : (byteLength - position) / 4;
}

// The text must end in four zero bytes at a multiple of four, which are not counted in the length.
// Null gives 0.
int32_t CUTF32CharEncoding::getTerminatedLength(const Byte* data) const {
    int32_t length = 0;
    while (data && cc::unit32At(data, length) != 0) {
        length += 4;
    }
    return length;
}

int32_t CUTF32CharEncoding::getOffsetOfChar(const Byte*, int32_t byteLength, int32_t n) const {
    // Multiplied in 64 bits, because n = 0x40000000 gives 4294967296, which int32_t cannot hold.
    // An offset that passes the comparison with byteLength fits the cast back.
    const std::int64_t offset = std::int64_t{4} * n;
    return (n < 0 || offset > byteLength) ? -1 : static_cast<int32_t>(offset);
}

int32_t CUTF32CharEncoding::syncForward(const Byte*, int32_t byteLength, int32_t position) const {
    return cc::hasRoom(position, byteLength, 4) ? position : -1;
}

int32_t CUTF32CharEncoding::decodeNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                       int32_t position) const {
    int32_t start = 0;
    return readUnit(codePoint, data, byteLength, position, start);
}

int32_t CUTF32CharEncoding::readNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                     int32_t position) const {
    int32_t start = 0;
    return readUnit(codePoint, data, byteLength, position, start);
}

bool CUTF32CharEncoding::canReadBackward() const {
    return true;
}

int32_t CUTF32CharEncoding::syncBackward(const Byte*, int32_t byteLength, int32_t position) const {
    return (position < 4 || position > byteLength) ? -1 : position - 4;
}

int32_t CUTF32CharEncoding::decodePrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                           int32_t position) const {
    return readUnitBefore(codePoint, data, byteLength, position);
}

int32_t CUTF32CharEncoding::readPrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                         int32_t position) const {
    return readUnitBefore(codePoint, data, byteLength, position);
}

int32_t CUTF32CharEncoding::readChars(int32_t* codePoints, int32_t maximum, int32_t& count,
                                      const Byte* data, int32_t byteLength, int32_t position,
                                      int32_t* positions) const {
    return cc::readChars<readUnit>(codePoints, maximum, count, data, byteLength, position,
                                   positions);
}

int32_t CUTF32CharEncoding::readCharsBackward(int32_t* codePoints, int32_t maximum, int32_t& count,
                                              const Byte* data, int32_t byteLength,
                                              int32_t position, int32_t* positions) const {
    return cc::readCharsBackward<readUnitBefore>(codePoints, maximum, count, data, byteLength,
                                                 position, positions);
}

}  // namespace vanto
