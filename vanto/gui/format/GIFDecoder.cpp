#include "vanto/gui/format/GIFDecoder.h"

#include <cstring>

#include "vanto/data/DataStream.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/LZWDecoder.h"
#include "vanto/data/StreamErrors.h"

namespace vanto::gui::format::gif {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint32_t kOpaque = 0xFF000000u;
// The code table holds 4096 entries; it must hold the 2^size literals and two control codes.
constexpr std::int32_t kMaxCodeBits = 12;
constexpr std::int32_t kMaxMinimumCodeSize = 11;
// The packed indices grow in steps of this many bytes.
constexpr std::int32_t kIndexGrowth = 8192;
// Room for the packed indices is made up front for pictures of up to this many bytes of
// indices (an 8192 × 8192 picture of 8-bit indices); a header that claims more gets its room as
// the data really arrives.
constexpr std::int64_t kIndexReserveLimit = std::int64_t{64} << 20;
// One data sub-block and the bytes of a code that began in the one before.
constexpr std::size_t kSubBlockBuffer = 260;

// The rows of an interlaced image in the order its data holds them: four passes of
// (first row, row step).
constexpr std::int32_t kInterlacePasses[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

}  // namespace

CGIFDecoder::CGIFDecoder(const P<IInStream>& stream)
    : m_stream(newObject<CDataInStream>(stream)), m_uri(stream->getURI()) {}

CGIFDecoder::~CGIFDecoder() = default;

void CGIFDecoder::corrupted() const {
    throw CFileCorruptedError(m_uri.get());
}

std::uint8_t CGIFDecoder::readByte() {
    std::uint8_t byte = 0;
    m_stream->readFully(&byte, 1);
    return byte;
}

std::uint16_t CGIFDecoder::readWord() {
    std::uint8_t bytes[2];
    m_stream->readFully(bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::int32_t CGIFDecoder::readColourTable(std::uint8_t packed) {
    const std::int32_t depth = (packed & 7) + 1;
    const std::int32_t entries = 1 << depth;
    std::uint8_t rgb[3 * 256];
    m_stream->readFully(rgb, 3 * entries);
    m_palette.fill(kOpaque);
    for (std::int32_t i = 0; i < entries; ++i) {
        m_palette[static_cast<std::size_t>(i)] = kOpaque | rgb[3 * i] |
                                                 static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 |
                                                 static_cast<std::uint32_t>(rgb[3 * i + 2]) << 16;
    }
    return depth;
}

void CGIFDecoder::readHeader() {
    char signature[6];
    m_stream->readFully(signature, 6);
    if (std::memcmp(signature, "GIF", 3) != 0) {
        corrupted();
    }
    readWord();  // logical screen width and height: the image descriptor gives the size
    readWord();
    const std::uint8_t packed = readByte();
    m_backgroundIndex = readByte();
    readByte();  // pixel aspect
    if (packed & 0x80) {
        m_depth = readColourTable(packed);
        m_hasGlobalTable = true;
    }
}

void CGIFDecoder::readExtension() {
    const std::uint8_t label = readByte();
    for (std::uint8_t size = readByte(); size != 0; size = readByte()) {
        if (label != kGraphicControlLabel) {
            m_stream->skipFully(size);
            continue;
        }
        // The sub-block is read whole by its own size, so that a longer one does not leave
        // bytes that would be taken for the next block.
        std::uint8_t data[255];
        m_stream->readFully(data, size);
        if (size >= 4) {
            m_transparencyFlag = (data[0] & 1) != 0;
            m_transparentIndex = data[3];
            m_controlSeen = true;
        }
    }
}

void CGIFDecoder::readImageDescriptor() {
    readWord();  // left and top: the image is taken on its own
    readWord();
    m_width = readWord();
    m_height = readWord();
    const std::uint8_t packed = readByte();
    if (packed & 0x80) {
        m_depth = readColourTable(packed);
        m_hasLocalTable = true;
    }
    m_interlaced = (packed & 0x40) != 0;
}

void CGIFDecoder::skipSubBlocks() {
    for (std::uint8_t size = readByte(); size != 0; size = readByte()) {
        m_stream->skipFully(size);
    }
}

void CGIFDecoder::decodeImageData(std::int32_t minimumCodeSize) {
    CLZWDecoder decoder(kMaxCodeBits, (1 << minimumCodeSize) - 1, 0, m_depth);
    m_indices = newObject<CBitWriter>(kBitsLeastSignificantFirst, kIndexGrowth);
    decoder.setOutput(m_indices);
    const std::int64_t pixels = std::int64_t{m_width} * m_height;
    // One string beyond the last pixel may still be written: at most the table's longest.
    const std::int64_t indexBytes = (pixels * m_depth + 7) / 8 + (std::int64_t{1} << kMaxCodeBits);
    m_indices->reserve(static_cast<std::int32_t>(std::min(indexBytes, kIndexReserveLimit)));
    std::int64_t decoded = 0;
    std::uint8_t buffer[kSubBlockBuffer];
    std::int32_t kept = 0;  // bytes of a code that began in the sub-blocks before
    std::int32_t startBit = 0;
    for (std::uint8_t size = readByte(); size != 0; size = readByte()) {
        if (decoded >= pixels || decoder.hasReachedEnd()) {
            // What follows the end code or the last pixel is not image data.
            m_stream->skipFully(size);
            continue;
        }
        m_stream->readFully(buffer + kept, size);
        const std::int32_t available = kept + size;
        decoder.getInput().init(buffer, available, kBitsLeastSignificantFirst, startBit);
        decoded += decoder.decode(available);
        const std::int64_t position = decoder.getInput().getBitPosition();
        const auto consumed = static_cast<std::int32_t>(position / 8);
        startBit = static_cast<std::int32_t>(position % 8);
        // Without an end code the decoder stops within the last code's bytes: at most two.
        kept = available - consumed;
        if (kept > 0) {
            std::memmove(buffer, buffer + consumed, static_cast<std::size_t>(kept));
        }
    }
    if (decoded < pixels) {
        throw CEndOfStreamError(m_uri.get());
    }
}

void CGIFDecoder::decodeIndices() {
    readHeader();
    std::uint8_t block = readByte();
    while (block == kExtensionIntroducer) {
        readExtension();
        block = readByte();
    }
    if (block != kImageSeparator) {
        corrupted();
    }
    readImageDescriptor();
    const std::int32_t minimumCodeSize = readByte();
    if (!m_hasGlobalTable && !m_hasLocalTable) {
        corrupted();
    }
    if (minimumCodeSize > kMaxMinimumCodeSize) {
        corrupted();
    }
    decodeImageData(minimumCodeSize);
}

void CGIFDecoder::writePixels(std::uint8_t* firstRow, std::ptrdiff_t stride) const {
    std::array<std::uint32_t, 256> palette = m_palette;
    if (m_controlSeen ? m_transparencyFlag : m_hasLocalTable) {
        palette[m_controlSeen ? m_transparentIndex : m_backgroundIndex] = 0;
    }
    if (m_width == 0 || m_height == 0) {
        return;
    }
    const std::uint8_t* packed = m_indices->getData();
    const std::uint32_t mask = (1u << m_depth) - 1;
    std::uint64_t bits = 0;  // bits not yet used, lowest first
    std::int32_t bitCount = 0;
    std::int32_t pass = 0;
    std::int32_t y = m_interlaced ? kInterlacePasses[0][0] : 0;
    for (std::int32_t row = 0; row < m_height; ++row) {
        // A pass that starts below the image has no rows.
        while (m_interlaced && y >= m_height) {
            ++pass;
            y = kInterlacePasses[pass][0];
        }
        auto* out = reinterpret_cast<std::uint8_t*>(firstRow + y * stride);
        if (m_depth == 8) {
            for (std::int32_t x = 0; x < m_width; ++x) {
                std::memcpy(out + 4 * x, &palette[*packed++], 4);
            }
        } else {
            for (std::int32_t x = 0; x < m_width; ++x) {
                if (bitCount < m_depth) {
                    bits |= static_cast<std::uint64_t>(*packed++) << bitCount;
                    bitCount += 8;
                }
                std::memcpy(out + 4 * x, &palette[bits & mask], 4);
                bits >>= m_depth;
                bitCount -= m_depth;
            }
        }
        y += m_interlaced ? kInterlacePasses[pass][1] : 1;
    }
}

}  // namespace vanto::gui::format::gif
