/*
 * Computes CRC-32 values and converts little-endian fields and chunk framing to and from bytes.
 * Long inputs on x86-64 take a carry-less multiplication path when the CPU supports it, and what
 * is left over goes to zlib; a CRC can pass from one path to the other midway. The chunk writers
 * store their fields first and then checksum the stored bytes, so the order of their calls
 * matters. No writer checks for room: the caller's buffer must be large enough beforehand.
 */
#include "zubarc/Bytes.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace zubarc {

#if defined(__x86_64__)
namespace {

// The target attribute enables these instructions for single functions, so the rest of the file
// needs no special build flags. Such functions may run only after canFold() has returned true.
__attribute__((target("pclmul,sse4.1"))) inline __m128i load(const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x carried 512 (or 128) bits on by the constants k, with the next data added.
__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// The CRC-32 of zlib by folding with carry-less multiplication, 64 bytes a step: the running
// value (already inverted) over a length that is a multiple of 16, at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t foldCrc32(std::uint32_t crc,
                                                                 const std::uint8_t* data,
                                                                 std::size_t length) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5k0 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    // The running CRC enters by xor into the first four data bytes, which carries the earlier data
    // into this run.
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    length -= 64;
    while (length >= 64) {
        x1 = fold(x1, k1k2, load(data));
        x2 = fold(x2, k1k2, load(data + 16));
        x3 = fold(x3, k1k2, load(data + 32));
        x4 = fold(x4, k1k2, load(data + 48));
        data += 64;
        length -= 64;
    }
    // The four lanes stand 16 bytes apart, so they merge in data order, with the 128-bit constants
    // instead of the 512-bit ones.
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    while (length >= 16) {
        x1 = fold(x1, k3k4, load(data));
        data += 16;
        length -= 16;
    }
    // 128 bits to 64, to 32, then Barrett's reduction.
    const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask), k5k0, 0x00), x2);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask), poly, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mask), poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold() {
    static const bool supported =
        __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

}  // namespace
#endif

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const Bytef*>(data);
#if defined(__x86_64__)
    // Long runs are folded (the archive's checks cover its data several times over); the rest
    // goes through zlib.
    if (length >= 256 && canFold()) {
        // Rounds down to a multiple of 16, as foldCrc32 requires: for 300 bytes, 288 are folded
        // and 12 go to the zlib loop.
        const std::size_t folded = length & ~static_cast<std::size_t>(15);
        // zlib's interface takes and returns the CRC inverted relative to the running value, hence
        // the inversion on both sides.
        crc = ~foldCrc32(~crc, bytes, folded);
        bytes += folded;
        length -= folded;
    }
#endif
    while (length > 0) {
        // zlib's length parameter is a uInt, so larger inputs are fed in steps of at most 2^30
        // bytes.
        const auto step = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = static_cast<std::uint32_t>(::crc32(crc, bytes, step));
        bytes += step;
        length -= step;
    }
    return crc;
}

// The length must be at least 4. The stored CRC stands in for the body, so a damaged body is not
// noticed here; the four CRC bytes themselves are then added as ordinary data.
std::uint32_t crc32OverFramed(std::uint32_t crc, const std::uint8_t* package, std::size_t length) {
    const std::size_t body = length - 4;
    crc = static_cast<std::uint32_t>(
        crc32_combine(crc, loadU32(package + body), static_cast<z_off_t>(body)));
    return crc32(crc, package + body, 4);
}

int writeU32(std::uint8_t* buffer, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        buffer[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return 4;
}

int writeU64(std::uint8_t* buffer, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        buffer[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return 8;
}

int writeString(std::uint8_t* buffer, std::string_view text) {
    writeU32(buffer, static_cast<std::uint32_t>(text.size()));
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) {
        std::memcpy(buffer + 4, text.data(), text.size());
    }
    return stringFieldLength(text);
}

int writeChunkHeader(std::uint8_t* buffer, ChunkId id, std::int64_t length) {
    writeU32(buffer, id);
    writeU64(buffer + 4, static_cast<std::uint64_t>(length));
    writeU32(buffer + 12, crc32(0, buffer, 12));
    return kChunkHeaderSize;
}

int writeChunkTrailer(std::uint8_t* buffer, ChunkId id, std::int64_t length,
                      std::uint32_t contentCrc) {
    writeU32(buffer, contentCrc);
    writeU64(buffer + 8, static_cast<std::uint64_t>(length));
    writeU32(buffer + 16, id);
    // This CRC covers bytes 8 to 19, the length and the id, so it can be computed only after both
    // are stored. The content CRC at offset 0 is outside it.
    writeU32(buffer + 4, crc32(0, buffer + 8, 12));
    return kChunkTrailerSize;
}

std::uint32_t loadU32(const std::uint8_t* buffer) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | buffer[i];
    }
    return value;
}

std::uint64_t loadU64(const std::uint8_t* buffer) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | buffer[i];
    }
    return value;
}

}  // namespace zubarc
