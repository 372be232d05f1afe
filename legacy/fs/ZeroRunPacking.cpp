#include "legacy/fs/ZeroRunPacking.h"

#include <algorithm>
#include <cstring>

namespace fs {

namespace {

constexpr size_t kMaxRun = 255;
// Shorter zero runs stay literal: a group boundary costs two count bytes.
constexpr size_t kMinZeroRun = 3;

// The length of the zero run at bytes[pos, size).
size_t zerosAt(const uint8_t* bytes, size_t pos, size_t size) {
    size_t end = pos;
    while (end < size && bytes[end] == 0) {
        ++end;
    }
    return end - pos;
}

}  // namespace

std::vector<uint8_t> PackZeroRuns(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> packed;
    packed.reserve(size);
    size_t pos = 0;
    while (pos < size) {
        // Literal bytes up to the next zero run worth a group of its own.
        size_t end = pos;
        while (end < size) {
            const size_t zeros = zerosAt(bytes, end, size);
            if (zeros >= kMinZeroRun || end + zeros == size) {
                break;
            }
            end += std::max<size_t>(zeros, 1);
        }
        size_t zeros = zerosAt(bytes, end, size);
        // Literal groups of at most kMaxRun bytes, the zero run after the last of them.
        while (end - pos > kMaxRun) {
            packed.push_back(static_cast<uint8_t>(kMaxRun));
            packed.insert(packed.end(), bytes + pos, bytes + pos + kMaxRun);
            packed.push_back(0);
            pos += kMaxRun;
        }
        packed.push_back(static_cast<uint8_t>(end - pos));
        packed.insert(packed.end(), bytes + pos, bytes + end);
        pos = end;
        size_t first = std::min(zeros, kMaxRun);
        packed.push_back(static_cast<uint8_t>(first));
        pos += first;
        zeros -= first;
        while (zeros > 0) {
            const size_t run = std::min(zeros, kMaxRun);
            packed.push_back(0);
            packed.push_back(static_cast<uint8_t>(run));
            pos += run;
            zeros -= run;
        }
        if (packed.size() >= size) {
            return {};
        }
    }
    return packed;
}

void UnpackZeroRuns(const uint8_t* packed, size_t packedSize, uint8_t* destination, size_t size) {
    size_t in = 0;
    size_t out = 0;
    while (in < packedSize && out < size) {
        const size_t literal = std::min<size_t>(packed[in++], size - out);
        const size_t present = std::min(literal, packedSize - in);
        std::memcpy(destination + out, packed + in, present);
        std::memset(destination + out + present, 0, literal - present);
        in += literal;
        out += literal;
        if (in >= packedSize) {
            break;
        }
        const size_t zeros = std::min<size_t>(packed[in++], size - out);
        std::memset(destination + out, 0, zeros);
        out += zeros;
    }
    if (out < size) {
        std::memset(destination + out, 0, size - out);
    }
}

}  // namespace fs
