/*
 * Holds an icon as pixels or as the path of a picture file, and reads a file's declared size from
 * its first 24 bytes without decoding the picture. The file constructor stores the wanted size
 * first; readPictureFileSize overwrites it only on success, so the wanted size remains for other
 * formats.
 */
#include "vanto/win32/Icon.h"

#include <array>
#include <fstream>

namespace vanto::win32 {

CIcon::CIcon(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

CIcon::CIcon(std::string file, std::int32_t wantedWidth, std::int32_t wantedHeight)
    : m_width(wantedWidth), m_height(wantedHeight), m_file(std::move(file)) {
    readPictureFileSize(m_file, m_width, m_height);
}

std::pair<std::int32_t, std::int32_t> CIcon::getSize() const {
    return {m_width, m_height};
}

bool readPictureFileSize(const std::string& file, std::int32_t& width, std::int32_t& height) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A missing or short file gives a small count, and the tests below keep the zero filling from
    // being read as a header.
    const auto count = in.gcount();
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (count >= 24 && std::equal(std::begin(kPng), std::end(kPng), head.begin())) {
        const auto bigEndian = [&head](std::size_t at) {
            return static_cast<std::int32_t>((std::uint32_t{head[at]} << 24) |
                                             (std::uint32_t{head[at + 1]} << 16) |
                                             (std::uint32_t{head[at + 2]} << 8) | head[at + 3]);
        };
        // The 8 signature bytes and the 8 bytes of the first chunk's length and type come before
        // the width. Bytes 00 00 01 00 give 256.
        width = bigEndian(16);
        height = bigEndian(20);
        return true;
    }
    // ICO: reserved 0, type 1, a count of at least one, then the first entry's width and height.
    if (count >= 8 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0 &&
        (head[4] | head[5]) != 0) {
        width = head[6] == 0 ? 256 : head[6];
        height = head[7] == 0 ? 256 : head[7];
        return true;
    }
    return false;
}

}  // namespace vanto::win32
