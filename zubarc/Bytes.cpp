#include "zubarc/Bytes.h"

#include <zlib.h>

#include <cstring>

namespace zubarc {

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const Bytef*>(data);
    while (length > 0) {
        const auto step = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = static_cast<std::uint32_t>(::crc32(crc, bytes, step));
        bytes += step;
        length -= step;
    }
    return crc;
}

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
