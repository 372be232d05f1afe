#pragma once
// Little-endian fields, strings and the chunk framing: each writer fills a caller's buffer
// and returns the bytes written. A chunk is a 16-byte header (id, length, CRC), the content,
// and a 20-byte trailer (content CRC, CRC of the rest, length, id).

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace zubarc {

using ChunkId = std::uint32_t;
constexpr ChunkId chunkId(const char (&text)[5]) {
    return static_cast<std::uint8_t>(text[0]) | (static_cast<std::uint8_t>(text[1]) << 8) |
           (static_cast<std::uint8_t>(text[2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24);
}
constexpr int kChunkHeaderSize = 16;
constexpr int kChunkTrailerSize = 20;
constexpr int kChunkFraming = kChunkHeaderSize + kChunkTrailerSize;

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t length);

// An allocator whose resize leaves new bytes uninitialised, for output buffers that are
// written completely right after they grow (a zero fill would be a second pass per byte).
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using OutputBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;
// Extends crc over a package whose last 4 bytes hold the CRC-32 of the bytes before them:
// the package body is not read again, only its stored CRC is combined in.
std::uint32_t crc32OverFramed(std::uint32_t crc, const std::uint8_t* package, std::size_t length);

int writeU32(std::uint8_t* buffer, std::uint32_t value);
int writeU64(std::uint8_t* buffer, std::uint64_t value);
int writeString(std::uint8_t* buffer, std::string_view text);
inline int stringFieldLength(std::string_view text) {
    return 4 + static_cast<int>(text.size());
}
int writeChunkHeader(std::uint8_t* buffer, ChunkId id, std::int64_t length);
int writeChunkTrailer(std::uint8_t* buffer, ChunkId id, std::int64_t length,
                      std::uint32_t contentCrc);

std::uint32_t loadU32(const std::uint8_t* buffer);
std::uint64_t loadU64(const std::uint8_t* buffer);

}  // namespace zubarc
