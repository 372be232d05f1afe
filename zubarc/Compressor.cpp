/*
 * Implements the zlib and xor codecs as state machines that a caller drives in pieces. setInput()
 * only records a pointer, and the input must stay alive until compress() or decompress() has
 * consumed it; these calls fill at most the given room and return the bytes produced. The zlib
 * classes pair the setup of their stream with its release through m_running. The xor classes carry
 * one chain byte from call to call, so input can be split anywhere without changing the result.
 */
#include "zubarc/Compressor.h"

#include "zubarc/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zubarc {

namespace {
constexpr std::int64_t kSlice = 0x7FFFFFFF;

// The xor chain a word at a time: in a little-endian word, byte k of the chained word is the
// xor of bytes 0..k of the input and the chain value before it. The byte loops do the rest
// and every machine of other byte order.
constexpr bool kWordwise = std::endian::native == std::endian::little;
// Multiplying a byte by this copies it into all eight positions: 0x5A becomes 0x5A5A5A5A5A5A5A5A.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

std::uint64_t loadWord(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void storeWord(std::uint8_t* bytes, std::uint64_t word) {
    std::memcpy(bytes, &word, sizeof word);
}

// out[i] = in[i] ^ out[i - 1], out[-1] = chain; answers the last output byte.
std::uint8_t chainBytes(const std::uint8_t* in, std::uint8_t* out, std::int32_t n,
                        std::uint8_t chain) {
    std::int32_t i = 0;
    if constexpr (kWordwise) {
        std::uint64_t carry = chain * kEveryByte;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t prefix = loadWord(in + i);
            // Each shift doubles the number of input bytes gathered in a position: 2, then 4, then
            // 8. Input bytes 1, 2, 4 in front thus become 1, 3, 7.
            prefix ^= prefix << 8;
            prefix ^= prefix << 16;
            prefix ^= prefix << 32;
            storeWord(out + i, prefix ^ carry);
            // The top byte holds the xor of all eight input bytes, so spreading it over the carry
            // makes each byte of the carry the last output byte.
            carry ^= (prefix >> 56) * kEveryByte;
        }
        chain = static_cast<std::uint8_t>(carry);
    }
    for (; i < n; ++i) {
        chain = static_cast<std::uint8_t>(in[i] ^ chain);
        out[i] = chain;
    }
    return chain;
}

// out[i] = in[i] ^ in[i - 1], in[-1] = chain; answers the last input byte.
std::uint8_t unchainBytes(const std::uint8_t* in, std::uint8_t* out, std::int32_t n,
                          std::uint8_t chain) {
    std::int32_t i = 0;
    if constexpr (kWordwise) {
        for (; i + 8 <= n; i += 8) {
            const std::uint64_t word = loadWord(in + i);
            // Shifting by one byte lines every input byte up with its predecessor, and the chain
            // value fills the gap at the lowest byte.
            storeWord(out + i, word ^ ((word << 8) | chain));
            chain = static_cast<std::uint8_t>(word >> 56);
        }
    }
    for (; i < n; ++i) {
        // The input byte is read again after the output is written, so in and out must not be the
        // same buffer.
        out[i] = static_cast<std::uint8_t>(in[i] ^ chain);
        chain = in[i];
    }
    return chain;
}

// For 4096 bytes this gives 4096 + 1 + 0 + 0 + 13 = 4110.
std::int64_t boundOf(std::int64_t x) {
    return x + x / 4096 + x / 16384 + x / (1 << 25) + 13;
}
}  // namespace

std::int64_t zlibBound(std::int64_t input) {
    const std::int64_t q = input / kSlice;
    return q * boundOf(kSlice) + boundOf(input - q * kSlice);
}

CZLibCompressor::~CZLibCompressor() {
    end();
}

// Estimates from the expansion ratio at c, then lowers the estimate until its bound fits. For c =
// 100 the bound is 113 and the estimate 88, whose bound is 101; one step lowers it to 86 with a
// bound of 99. The result always fits but need not be the largest that does (87 would fit too),
// and it is 0 for very small rooms.
std::int64_t CZLibCompressor::getMaxInputLength(std::int64_t c) const {
    if (c <= 0) {
        return 0;
    }
    const double ratio = static_cast<double>(zlibBound(c)) / static_cast<double>(c);
    auto x = static_cast<std::int64_t>(static_cast<double>(c) / ratio);
    while (x > 0 && zlibBound(x) > c) {
        const std::int64_t excess = zlibBound(x) - c;
        const auto lowered = static_cast<std::int64_t>(static_cast<double>(excess) * 1.1);
        x -= lowered > excess ? lowered : excess + 1;
    }
    return std::max<std::int64_t>(0, x);
}

void CZLibCompressor::init() {
    // Releases a stream that is still running, which would leak when m_z is cleared, and drops
    // pending requests.
    end();
    m_z = z_stream{};
    if (deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw CError(kCompressorInit, "CZLibCompressor: Could not initialize compressor.");
    }
    m_running = true;
}

bool CZLibCompressor::needsInput() const {
    return !m_flushPending && !m_finishPending && !m_ended && m_z.avail_in == 0;
}

void CZLibCompressor::setInput(const void* buffer, std::int32_t length) {
    m_z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_z.avail_in = static_cast<uInt>(length);
}

std::int32_t CZLibCompressor::compress(void* out, std::int32_t room) {
    if (!m_running || m_ended || room <= 0 ||
        (m_z.avail_in == 0 && !m_flushPending && !m_finishPending)) {
        return 0;
    }
    m_z.next_out = static_cast<Bytef*>(out);
    m_z.avail_out = static_cast<uInt>(room);
    // A finish request outranks a sync flush, since finishing also writes out everything held
    // back.
    const int flush = m_finishPending ? Z_FINISH : (m_flushPending ? Z_SYNC_FLUSH : Z_NO_FLUSH);
    const int result = deflate(&m_z, flush);
    const std::int32_t produced = room - static_cast<std::int32_t>(m_z.avail_out);
    if (result == Z_STREAM_END) {
        m_ended = true;
    } else if (result == Z_OK || result == Z_BUF_ERROR) {
        // Output room left over shows that the flush is complete. If the room was used up, the
        // request stays set and the next call goes on with the same flush mode, as zlib requires.
        // Z_BUF_ERROR only means that no progress was possible.
        if (flush == Z_SYNC_FLUSH && result == Z_OK && m_z.avail_out > 0) {
            m_flushPending = false;
        }
    } else {
        throw CError(kCompressFailed, "CZLibCompressor: Error compressing data.");
    }
    return produced;
}

void CZLibCompressor::end() {
    if (m_running) {
        deflateEnd(&m_z);
        m_running = false;
    }
    // The flags are cleared even when no stream is running, so requests made before init() are
    // lost.
    m_flushPending = false;
    m_finishPending = false;
    m_ended = false;
}

void CXorCompressor::init() {
    m_input = nullptr;
    m_left = 0;
    m_chain = kXorStart;
    m_finishing = false;
    m_ended = false;
}

void CXorCompressor::setInput(const void* buffer, std::int32_t length) {
    m_input = static_cast<const std::uint8_t*>(buffer);
    m_left = length;
}

std::int32_t CXorCompressor::compress(void* out, std::int32_t room) {
    const std::int32_t n = std::min(room, m_left);
    m_chain = chainBytes(m_input, static_cast<std::uint8_t*>(out), n, m_chain);
    m_input += n;
    m_left -= n;
    // The end is reached only when the remaining input has been drained, which may take several
    // calls if the room is small.
    if (m_finishing && m_left == 0) {
        m_ended = true;
    }
    return n;
}

CZLibDecompressor::~CZLibDecompressor() {
    end();
}

void CZLibDecompressor::init() {
    end();
    m_z = z_stream{};
    if (inflateInit(&m_z) != Z_OK) {
        throw CError(kCompressorInit, "CZLibDecompressor: Could not initialize decompressor.");
    }
    m_running = true;
}

void CZLibDecompressor::end() {
    if (m_running) {
        inflateEnd(&m_z);
        m_running = false;
    }
    // Forgets unread input, so needsInput() is true again and no old buffer is touched.
    m_z.avail_in = 0;
    m_finishPending = false;
    m_ended = false;
}

void CZLibDecompressor::setInput(const void* buffer, std::int32_t length) {
    m_z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_z.avail_in = static_cast<uInt>(length);
}

std::int32_t CZLibDecompressor::decompress(void* out, std::int32_t room) {
    if (!m_running || m_ended || room <= 0) {
        return 0;
    }
    m_z.next_out = static_cast<Bytef*>(out);
    m_z.avail_out = static_cast<uInt>(room);
    const int result = inflate(&m_z, m_finishPending ? Z_FINISH : Z_NO_FLUSH);
    const std::int32_t produced = room - static_cast<std::int32_t>(m_z.avail_out);
    // After the end of the zlib stream further calls return 0 until init() runs again; input bytes
    // behind the end are not consumed.
    if (result == Z_STREAM_END) {
        m_ended = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
        throw CError(kDecompressFailed, "CZLibDecompressor: Error decompressing data.");
    }
    return produced;
}

void CXorDecompressor::init() {
    m_input = nullptr;
    m_left = 0;
    m_chain = kXorStart;
    m_finishing = false;
}

void CXorDecompressor::setInput(const void* buffer, std::int32_t length) {
    m_input = static_cast<const std::uint8_t*>(buffer);
    m_left = length;
}

// Produces as many bytes as it consumes. The chain keeps the last input byte, which the first byte
// of the next block needs.
std::int32_t CXorDecompressor::decompress(void* out, std::int32_t room) {
    const std::int32_t n = std::min(room, m_left);
    m_chain = unchainBytes(m_input, static_cast<std::uint8_t*>(out), n, m_chain);
    m_input += n;
    m_left -= n;
    return n;
}

}  // namespace zubarc
