/*
 * Converts between Windows-1252 bytes and code points, one byte per character. Forward decoding
 * goes through readByte, which the bulk reader also takes as its step function, so single and bulk
 * reads agree. Encoding looks the byte up first and treats a negative result as a character the
 * code page lacks. The backward operations end in one throwing helper, so callers ask
 * canReadBackward() first.
 */
#include <cstring>

#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharEncodings.h"
#include "vanto/core/Exception.h"

namespace vanto {

namespace cc = charcodec;
using std::int32_t;

namespace {

// Returns the position after the byte, or -1 with codePoint and start untouched when pos is
// outside 0 to end - 1. A character begins where it is read, so start is simply pos.
int32_t readByte(int32_t& codePoint, const cc::Byte* data, int32_t end, int32_t pos,
                 int32_t& start) noexcept {
    if (pos < 0 || pos >= end) {
        return -1;
    }
    codePoint = cc::cp1252Decode(data[pos]);
    start = pos;
    return pos + 1;
}

// The code page does not read backwards.
[[noreturn]] void throwNoBackwardReading(const CCPCharEncoding* encoding) {
    throw CMethodNotImplementedError(String(""), encoding);
}

}  // namespace

std::uint32_t CCPCharEncoding::getTag() const {
    return kTagCodePage;
}
const char* CCPCharEncoding::getName() const {
    return "CodePage";
}

int32_t CCPCharEncoding::encode(int32_t codePoint, Byte* buffer, int32_t bufferSize,
                                int32_t position) const {
    const int32_t byte = cc::cp1252Encode(codePoint);
    // An unchanged position is the one sign of failure, for an unencodable character and a full
    // buffer alike. With bufferSize 4, position 3 is written and gives 4, while position 4 comes
    // back as 4.
    if (byte < 0 || position < 0 || position >= bufferSize) {
        return position;
    }
    buffer[position] = static_cast<Byte>(byte);
    return position + 1;
}

// Zero matches encode, which writes nothing for such a code point.
int32_t CCPCharEncoding::getEncodedSize(int32_t codePoint) const {
    return cc::cp1252Encode(codePoint) < 0 ? 0 : 1;
}

int32_t CCPCharEncoding::decodeNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                    int32_t position) const {
    int32_t start = 0;
    return readByte(codePoint, data, byteLength, position, start);
}

int32_t CCPCharEncoding::readNext(int32_t& codePoint, const Byte* data, int32_t byteLength,
                                  int32_t position) const {
    int32_t start = 0;
    return readByte(codePoint, data, byteLength, position, start);
}

bool CCPCharEncoding::canReadBackward() const {
    return false;
}

int32_t CCPCharEncoding::syncBackward(const Byte*, int32_t, int32_t) const {
    throwNoBackwardReading(this);
}

int32_t CCPCharEncoding::decodePrevious(int32_t&, const Byte*, int32_t, int32_t) const {
    throwNoBackwardReading(this);
}

int32_t CCPCharEncoding::readPrevious(int32_t&, const Byte*, int32_t, int32_t) const {
    throwNoBackwardReading(this);
}

int32_t CCPCharEncoding::readChars(int32_t* codePoints, int32_t maximum, int32_t& count,
                                   const Byte* data, int32_t byteLength, int32_t position,
                                   int32_t* positions) const {
    return cc::readChars<readByte>(codePoints, maximum, count, data, byteLength, position,
                                   positions);
}

int32_t CCPCharEncoding::readCharsBackward(int32_t*, int32_t, int32_t& count, const Byte*, int32_t,
                                           int32_t, int32_t*) const {
    // Cleared before the throw, so a caller that catches the error is not left with a stale count.
    count = 0;
    throwNoBackwardReading(this);
}

}  // namespace vanto
