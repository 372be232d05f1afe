/*
 * Decodes true-colour TGA data, plain or run-length encoded, into one block of pixel bytes.
 * readTgaFile collects the file's bytes and hands them to decodeTga, which fills the header,
 * checks it against the amount of data and decodes into a block of its own. Only a complete block
 * is passed out, so pixels is empty whenever decodeTga returns false.
 */
#include "kelvad/skin/SkinPixels.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool decodeTga(const std::uint8_t* data, std::size_t size, STgaHeader& header,
               std::vector<std::uint8_t>& pixels) {
    pixels.clear();
    if (data == nullptr || size < 18) {
        return false;
    }
    header.idLength = data[0];
    header.colourMapType = data[1];
    header.imageType = data[2];
    header.colourMapFirst = le16(data + 3);
    header.colourMapLength = le16(data + 5);
    header.colourMapEntrySize = data[7];
    header.xOrigin = le16(data + 8);
    header.yOrigin = le16(data + 10);
    // Read as signed: a stored value from 0x8000 up turns negative and is refused below, which
    // limits each side to 32767.
    header.width = static_cast<std::int16_t>(le16(data + 12));
    header.height = static_cast<std::int16_t>(le16(data + 14));
    header.pixelDepth = data[16];
    header.descriptor = data[17];
    if ((header.imageType != 2 && header.imageType != 10) || header.pixelDepth > 32 ||
        header.pixelDepth == 0) {
        return false;
    }
    // Sizes are checked before anything is allocated: positive, and within what the data
    // left in the file can describe.
    if (header.width <= 0 || header.height <= 0) {
        return false;
    }
    // Pixel data starts after the header, the id field and the colour map, whose entries are
    // rounded up to whole bytes: 256 entries of 24 bits take 768.
    std::size_t at = 18 + std::size_t{header.idLength};
    if (header.colourMapType != 0) {
        at += std::size_t{header.colourMapLength} * ((header.colourMapEntrySize + 7u) >> 3);
    }
    // Has to precede size - at below, which would wrap around otherwise.
    if (at > size) {
        return false;
    }
    const std::size_t bytesPerPixel = (header.pixelDepth + 7u) >> 3;
    const std::size_t width = static_cast<std::size_t>(header.width);
    const std::size_t height = static_cast<std::size_t>(header.height);
    // At most 32767 × 32767 × 4 = 4294705156 bytes, which fits even a 32-bit size_t.
    const std::size_t count = width * height;
    const std::size_t available = size - at;
    if (header.imageType == 2 && count * bytesPerPixel > available) {
        return false;
    }
    // A run-length packet of at most 128 pixels takes at least 1 + bytesPerPixel bytes.
    if (header.imageType == 10 && (count + 127) / 128 > available / (1 + bytesPerPixel)) {
        // For 100 × 100 pixels of 3 bytes that is 79 packets of 4 bytes, so fewer than 316 bytes
        // are refused.
        return false;
    }
    const std::size_t rowBytes = width * bytesPerPixel;
    const bool topFirst = (header.descriptor & 0x20) != 0;
    std::vector<std::uint8_t> decoded(count * bytesPerPixel);
    const std::uint8_t* source = data + at;
    if (header.imageType == 2) {
        std::memcpy(decoded.data(), source, decoded.size());
    } else {
        std::size_t done = 0;
        std::size_t pos = 0;
        while (done < count) {
            if (pos >= available) {
                return false;
            }
            const std::uint8_t b = source[pos++];
            // The low seven bits hold the length less one: 0x85 repeats one pixel 6 times. A last
            // packet running past the image is cut to the pixels still wanted.
            const std::size_t n = std::min<std::size_t>((b & 0x7Fu) + 1, count - done);
            if ((b & 0x80) != 0) {
                if (available - pos < bytesPerPixel) {
                    return false;
                }
                for (std::size_t i = 0; i < n; ++i) {
                    std::memcpy(&decoded[(done + i) * bytesPerPixel], source + pos, bytesPerPixel);
                }
                pos += bytesPerPixel;
            } else {
                // A raw packet must be present in full for the n pixels taken from it.
                if ((available - pos) / bytesPerPixel < n) {
                    return false;
                }
                std::memcpy(&decoded[done * bytesPerPixel], source + pos, n * bytesPerPixel);
                pos += n * bytesPerPixel;
            }
            done += n;
        }
    }
    if (!topFirst) {
        pixels = std::move(decoded);
        return true;
    }
    // Stored top row first: the block is handed out bottom row first.
    pixels.resize(decoded.size());
    for (std::size_t row = 0; row < height; ++row) {
        std::memcpy(&pixels[(height - 1 - row) * rowBytes], &decoded[row * rowBytes], rowBytes);
    }
    return true;
}

bool readTgaFile(std::FILE* file, STgaHeader& header, std::vector<std::uint8_t>& pixels) {
    if (file == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    // The end of the file and a read error both stop the loop; decodeTga then judges what arrived.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.insert(data.end(), buffer, buffer + got);
    }
    return decodeTga(data.data(), data.size(), header, pixels);
}
