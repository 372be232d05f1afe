/*
 * Implements UTF-8 by handing single characters to the shared codec routines and adding a fast
 * path for counting. Exact decoding and reading the next character are separate routines;
 * counting, offset lookup, forward sync and bulk reading use the second, so they agree on what a
 * character is. Going backward, the sync and the bulk read likewise share the routine behind
 * readPrevious.
 */
#include <cstdint>
#include <cstring>

#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharEncodings.h"

namespace vanto {

namespace cc = charcodec;
using std::int32_t;

std::uint32_t CUTF8CharEncoding::getTag() const {
    return kTagUTF8;
}
const char* CUTF8CharEncoding::getName() const {
    return "UTF-8";
}
int32_t CUTF8CharEncoding::getMaxCharSize() const {
    return 4;
}

int32_t CUTF8CharEncoding::encode(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                                  int32_t position) const {
    return cc::utf8Write(codePoint, buffer, bufferSize, position);
}

int32_t CUTF8CharEncoding::getEncodedSize(int32_t codePoint) const {
    return cc::utf8Size(codePoint);
}

// Decodes the character to learn its size, so a position where decoding fails gives -1 rather than
// a guess from the lead byte.
int32_t CUTF8CharEncoding::getCharSize(const Byte* data, int32_t byteLength,
                                       int32_t position) const {
    int32_t codePoint = 0;
    const int32_t next = cc::utf8DecodeAt(codePoint, data, byteLength, position);
    return next < 0 ? -1 : next - position;
}

// For 45 bytes of ASCII, one step takes 32, one takes 8, and the last 5 go through the decoder one
// by one. After each decoded character the outer loop tries the wide steps again. A position
// outside the data counts 0.
int32_t CUTF8CharEncoding::countChars(const Byte* data, int32_t byteLength,
                                      int32_t position) const {
    // Runs of ASCII, the bulk of most texts, are counted 32 and then eight bytes at a step; every
    // other character is decoded as the general count does.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    int32_t count = 0;
    int32_t codePoint = 0;
    int32_t start = 0;
    while (position >= 0 && position < byteLength) {
        std::uint64_t words[4] = {};
        while (byteLength - position >= 32) {
            // Copied rather than read through a cast pointer, since position can have any
            // alignment.
            std::memcpy(words, data + position, sizeof words);
            // ASCII bytes have their top bit clear, so one set bit in the combined words shows
            // that some byte of the 32 belongs to a longer character. Byte order does not matter
            // to this test.
            if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) {
                // Position has not moved, so the loop below can still take up to three clean
                // groups of eight from the front of this block.
                break;
            }
            position += 32;
            count += 32;
        }
        std::uint64_t word = 0;
        while (byteLength - position >= 8) {
            std::memcpy(&word, data + position, sizeof word);
            if ((word & kHighBits) != 0) {
                break;
            }
            position += 8;
            count += 8;
        }
        // The wide steps may have used up the data exactly, as with 40 ASCII bytes; then there is
        // nothing left to decode.
        if (position >= byteLength) {
            break;
        }
        position = cc::utf8ReadNext(codePoint, data, byteLength, position, start);
        // A negative result means no further character was found, so the count so far is the
        // answer. It must not be counted or used as a position.
        if (position < 0) {
            break;
        }
        ++count;
    }
    return count;
}

// A byte search is enough because in UTF-8 the bytes of longer characters all have their top bit
// set; a zero byte can just be the terminator.
int32_t CUTF8CharEncoding::getTerminatedLength(const Byte* data) const {
    return data ? static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data))) : 0;
}

int32_t CUTF8CharEncoding::getOffsetOfChar(const Byte* data, int32_t byteLength, int32_t n) const {
    return cc::offsetOfChar<cc::utf8ReadNext>(data, byteLength, n);
}

int32_t CUTF8CharEncoding::syncForward(const Byte* data, int32_t byteLength,
                                       int32_t position) const {
    int32_t codePoint = 0;
    int32_t start = -1;
    return cc::utf8ReadNext(codePoint, data, byteLength, position, start) < 0 ? -1 : start;
}

int32_t CUTF8CharEncoding::decodeNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                      int32_t position) const {
    return cc::utf8DecodeAt(codePoint, data, byteLength, position);
}

int32_t CUTF8CharEncoding::readNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                    int32_t position) const {
    int32_t start = 0;
    return cc::utf8ReadNext(codePoint, data, byteLength, position, start);
}

bool CUTF8CharEncoding::canReadBackward() const {
    return true;
}

// Finds the start by reading the previous character and discarding its value, so it gives the same
// position as readPrevious.
int32_t CUTF8CharEncoding::syncBackward(const Byte* data, int32_t byteLength,
                                        int32_t position) const {
    int32_t codePoint = 0;
    return cc::utf8ReadBefore(codePoint, data, byteLength, position);
}

int32_t CUTF8CharEncoding::decodePrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                          int32_t position) const {
    return cc::utf8DecodeBefore(codePoint, data, byteLength, position);
}

int32_t CUTF8CharEncoding::readPrevious(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                        int32_t position) const {
    return cc::utf8ReadBefore(codePoint, data, byteLength, position);
}

int32_t CUTF8CharEncoding::readChars(int32_t* codePoints, int32_t maximum, int32_t& count,
                                     const Byte* data, int32_t byteLength, int32_t position,
                                     int32_t* positions) const {
    return cc::readChars<cc::utf8ReadNext>(codePoints, maximum, count, data, byteLength, position,
                                           positions);
}

int32_t CUTF8CharEncoding::readCharsBackward(int32_t* codePoints, int32_t maximum, int32_t& count,
                                             const Byte* data, int32_t byteLength, int32_t position,
                                             int32_t* positions) const {
    return cc::readCharsBackward<cc::utf8ReadBefore>(codePoints, maximum, count, data, byteLength,
                                                     position, positions);
}

}  // namespace vanto
