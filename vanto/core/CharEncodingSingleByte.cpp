/*
 * Answers size, count and offset questions for encodings with one byte per character, where byte
 * offset and character index are the same number, so the data is read just to find a terminator.
 */
#include <cstring>

#include "vanto/core/CharEncodings.h"

namespace vanto {

using std::int32_t;

int32_t CSingleByteCharEncoding::getMaxCharSize() const {
    return 1;
}

int32_t CSingleByteCharEncoding::getCharSize(const Byte*, int32_t byteLength,
                                             int32_t position) const {
    return (position < 0 || position >= byteLength) ? -1 : 1;
}

int32_t CSingleByteCharEncoding::countChars(const Byte*, int32_t byteLength,
                                            int32_t position) const {
    return (position < 0 || position >= byteLength) ? 0 : byteLength - position;
}

int32_t CSingleByteCharEncoding::getTerminatedLength(const Byte* data) const {
    return data ? static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data))) : 0;
}

// An index equal to byteLength is accepted and gives the end position: in five bytes, 5 gives 5
// and 6 gives -1.
int32_t CSingleByteCharEncoding::getOffsetOfChar(const Byte*, int32_t byteLength, int32_t n) const {
    return (n < 0 || n > byteLength) ? -1 : n;
}

int32_t CSingleByteCharEncoding::syncForward(const Byte*, int32_t byteLength,
                                             int32_t position) const {
    return (position < 0 || position >= byteLength) ? -1 : position;
}

}  // namespace vanto
