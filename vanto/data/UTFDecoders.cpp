#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/data/MarkedTextDecoders.h"

namespace vanto {
namespace {

// The EBCDIC byte of each UTF-8-Mod byte: the C0 and C1 controls and ASCII sit where EBCDIC code
// page 1047 has them, the lead and trail bytes 0xA0-0xFF fill the remaining positions in
// ascending order.
constexpr std::array<std::uint8_t, 256> kModToEbcdic = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F,
    0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,  // 00
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26,
    0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,  // 10
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D,
    0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,  // 20
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7,
    0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,  // 30
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,
    0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,  // 40
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6,
    0xE7, 0xE8, 0xE9, 0xAD, 0xE0, 0xBD, 0x5F, 0x6D,  // 50
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,  // 60
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
    0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,  // 70
    0x20, 0x21, 0x22, 0x23, 0x24, 0x15, 0x06, 0x17,
    0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x09, 0x0A, 0x1B,  // 80
    0x30, 0x31, 0x1A, 0x33, 0x34, 0x35, 0x36, 0x08,
    0x38, 0x39, 0x3A, 0x3B, 0x04, 0x14, 0x3E, 0xFF,  // 90
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56,  // A0
    0x57, 0x58, 0x59, 0x62, 0x63, 0x64, 0x65, 0x66,
    0x67, 0x68, 0x69, 0x6A, 0x70, 0x71, 0x72, 0x73,  // B0
    0x74, 0x75, 0x76, 0x77, 0x78, 0x80, 0x8A, 0x8B,
    0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9B, 0x9C,  // C0
    0x9D, 0x9E, 0x9F, 0xA0, 0xAA, 0xAB, 0xAC, 0xAE,
    0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6,  // D0
    0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBE, 0xBF,
    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xDA, 0xDB,  // E0
    0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xEA, 0xEB, 0xEC,
    0xED, 0xEE, 0xEF, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE,  // F0
};

constexpr std::array<std::uint8_t, 256> invert(const std::array<std::uint8_t, 256>& table) {
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        inverse[table[i]] = static_cast<std::uint8_t>(i);
    }
    return inverse;
}

constexpr std::array<std::uint8_t, 256> kEbcdicToMod = invert(kModToEbcdic);

// The value 0-189 of a UTF-1 trail byte, or -1 for a byte that cannot trail.
int utf1Trail(std::uint8_t b) {
    if (b >= 0x21 && b <= 0x7E) {
        return b - 0x21;
    }
    if (b >= 0xA0) {
        return b - 0x42;
    }
    return -1;
}

}  // namespace

void appendCodePoint(std::u16string& out, std::uint32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return;
    }
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

void decodeUTF32(const std::uint8_t* data, std::size_t size, bool bigEndian, std::u16string& out) {
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint8_t* b = data + i;
        const std::uint32_t codePoint =
            bigEndian ? std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                            std::uint32_t{b[2]} << 8 | b[3]
                      : std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 |
                            std::uint32_t{b[1]} << 8 | b[0];
        appendCodePoint(out, codePoint);
    }
}

void decodeUTF1(const std::uint8_t* data, std::size_t size, std::u16string& out) {
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        if (lead < 0xA0) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        if (lead == 0xA0) {
            if (i + 1 < size && data[i + 1] >= 0xA0) {
                out += static_cast<char16_t>(data[i + 1]);
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        // Trail count and the code point that the first sequence of this length stands for.
        std::size_t trails = 0;
        std::uint32_t codePoint = 0;
        if (lead <= 0xF5) {
            trails = 1;
            codePoint = 0x100 + (lead - 0xA1u) * 190u;
        } else if (lead <= 0xFB) {
            trails = 2;
            codePoint = 0x4016 + (lead - 0xF6u) * 190u * 190u;
        } else {
            trails = 4;
            codePoint = 0x38E2E + (lead - 0xFCu) * 190u * 190u * 190u * 190u;
        }
        if (i + trails >= size) {
            break;  // incomplete at the end
        }
        std::uint32_t value = 0;
        bool valid = true;
        for (std::size_t k = 1; k <= trails; ++k) {
            const int t = utf1Trail(data[i + k]);
            if (t < 0) {
                valid = false;
                break;
            }
            value = value * 190u + static_cast<std::uint32_t>(t);
        }
        if (!valid) {
            ++i;
            continue;
        }
        appendCodePoint(out, codePoint + value);
        i += 1 + trails;
    }
}

void decodeUTFEBCDIC(const std::uint8_t* data, std::size_t size, std::u16string& out) {
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = kEbcdicToMod[data[i]];
        if (lead < 0xA0) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t trails = 0;
        std::uint32_t codePoint = 0;
        if (lead >= 0xC0 && lead <= 0xDF) {
            trails = 1;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trails = 2;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            trails = 3;
            codePoint = lead & 0x07u;
        } else if (lead >= 0xF8 && lead <= 0xFB) {
            trails = 4;
            codePoint = lead & 0x03u;
        } else {
            ++i;  // a trail byte without lead, or a lead beyond Unicode
            continue;
        }
        if (i + trails >= size) {
            break;
        }
        bool valid = true;
        for (std::size_t k = 1; k <= trails; ++k) {
            const std::uint8_t trail = kEbcdicToMod[data[i + k]];
            if (trail < 0xA0 || trail > 0xBF) {
                valid = false;
                break;
            }
            codePoint = codePoint << 5 | (trail & 0x1Fu);
        }
        if (!valid) {
            ++i;
            continue;
        }
        appendCodePoint(out, codePoint);
        i += 1 + trails;
    }
}

void decodeWithCharset(const char* charset, const std::uint8_t* data, std::size_t size,
                       std::u16string& out) {
    const iconv_t converter = iconv_open("UTF-16LE", charset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw CError(String("No converter for the text encoding ") + charset);
    }
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, &iconv_close);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
    std::size_t inLeft = size;
    char buffer[4096];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        const std::size_t produced = sizeof buffer - toLeft;
        for (std::size_t k = 0; k + 1 < produced; k += 2) {
            out += static_cast<char16_t>(static_cast<std::uint8_t>(buffer[k]) |
                                         static_cast<std::uint8_t>(buffer[k + 1]) << 8);
        }
        if (error == EILSEQ) {
            // Skip the byte that starts no valid sequence and go on from a clean state.
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        } else if (error == EINVAL) {
            break;  // incomplete at the end
        } else if (error != 0 && error != E2BIG) {
            break;
        }
    }
}

}  // namespace vanto
