#pragma once
// Hand-made GIF files: a header with a global or local colour table, graphic control
// extensions, and image data whose LZW codes are plain literals, a clear code before the table
// would widen the codes, so that tests can put any index, code size or broken block in place.

#include <cstdint>
#include <vector>

#include "vanto/data/BitStream.h"
#include "vanto/gui/format/tests/PeerTools.h"

namespace vanto::formattest {

struct GifLayout {
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::int32_t tableBits = 2;  // entries 2^tableBits
    bool localTable = false;
    bool interlaced = false;
    std::uint8_t background = 0;
    // Graphic control extension: none when controlSize is 0, else a sub-block of that size.
    std::int32_t controlSize = 0;
    std::uint8_t controlFlags = 0;
    std::uint8_t transparentIndex = 0;
    std::int32_t codeSize = 2;
    std::vector<std::uint8_t> indices;  // width × height, in data order
    bool endCode = true;
    Bytes trailingSubBlocks;  // raw bytes put after the data's sub-blocks, before the terminator
};

// The colour of palette entry i: red i × 40, green 255 − i, blue i × 7 (each modulo 256).
inline std::uint32_t gifPaletteColour(std::int32_t i) {
    return static_cast<std::uint32_t>((i * 40) & 255) |
           static_cast<std::uint32_t>((255 - i) & 255) << 8 |
           static_cast<std::uint32_t>((i * 7) & 255) << 16;
}

inline Bytes lzwLiterals(const std::vector<std::uint8_t>& indices, std::int32_t codeSize,
                         bool endCode) {
    CBitWriter writer(kBitsLeastSignificantFirst, 256);
    const std::int32_t clear = 1 << codeSize;
    const std::int32_t width = codeSize + 1;
    // After a clear code, k literals add k − 1 entries; the width stays while the next free
    // entry (clear + 2 + k − 1) is below 2^width.
    const std::int32_t run = std::max(1, (1 << width) - clear - 2);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % static_cast<std::size_t>(run) == 0) {
            writer.writeBits(static_cast<std::uint64_t>(clear), width);
        }
        writer.writeBits(indices[i], width);
    }
    if (endCode) {
        writer.writeBits(static_cast<std::uint64_t>(clear + 1), width);
    }
    return Bytes(writer.getData(), writer.getData() + writer.getByteSize());
}

inline Bytes buildGif(const GifLayout& layout) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    auto word = [&](std::int32_t value) {
        out.push_back(static_cast<std::uint8_t>(value & 255));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    auto table = [&]() {
        for (std::int32_t i = 0; i < (1 << layout.tableBits); ++i) {
            const std::uint32_t colour = gifPaletteColour(i);
            out.push_back(static_cast<std::uint8_t>(colour));
            out.push_back(static_cast<std::uint8_t>(colour >> 8));
            out.push_back(static_cast<std::uint8_t>(colour >> 16));
        }
    };
    word(layout.width);
    word(layout.height);
    const auto tableField = static_cast<std::uint8_t>(layout.tableBits - 1);
    out.push_back(layout.localTable ? 0 : static_cast<std::uint8_t>(0x80 | tableField));
    out.push_back(layout.background);
    out.push_back(0);
    if (!layout.localTable) {
        table();
    }
    if (layout.controlSize > 0) {
        out.insert(out.end(), {0x21, 0xF9, static_cast<std::uint8_t>(layout.controlSize)});
        Bytes block(static_cast<std::size_t>(layout.controlSize), 0xEE);
        block[0] = layout.controlFlags;
        if (layout.controlSize >= 4) {
            block[1] = 0;
            block[2] = 0;
            block[3] = layout.transparentIndex;
        }
        out.insert(out.end(), block.begin(), block.end());
        out.push_back(0);
    }
    out.push_back(0x2C);
    word(0);
    word(0);
    word(layout.width);
    word(layout.height);
    std::uint8_t packed = layout.interlaced ? 0x40 : 0;
    if (layout.localTable) {
        packed |= static_cast<std::uint8_t>(0x80 | tableField);
    }
    out.push_back(packed);
    if (layout.localTable) {
        table();
    }
    out.push_back(static_cast<std::uint8_t>(layout.codeSize));
    const Bytes data = lzwLiterals(layout.indices, layout.codeSize, layout.endCode);
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.insert(out.end(), layout.trailingSubBlocks.begin(), layout.trailingSubBlocks.end());
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

}  // namespace vanto::formattest
