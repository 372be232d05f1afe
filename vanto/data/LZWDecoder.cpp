/*
 * Expands variable-width LZW codes from m_input into m_output. decode picks a byte path or a bit
 * path, and decodeCodes then reads codes, writes their strings and adds the previous string plus
 * one symbol as a new entry. An entry packs its prefix code plus one above its last symbol, so a
 * string can be rebuilt by walking prefixes; where its place in the output is known, the byte path
 * copies it from there. Table, width and previous code live in members, so decoding continues
 * across calls.
 */
#include "vanto/data/LZWDecoder.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

#include "vanto/core/Exception.h"
#include "vanto/data/FileErrors.h"

namespace vanto {
namespace {

constexpr std::int32_t kMaxTableBits = 24;
constexpr std::int32_t kMaxOutputWidth = 64;

std::int32_t bitLength(std::int32_t value) {
    return value == 0
               ? 1
               : static_cast<std::int32_t>(std::bit_width(static_cast<std::uint32_t>(value)));
}

[[noreturn]] void refuse(const char* argument) {
    throw CInvalidArgError(String(argument), String("CLZWDecoder::CLZWDecoder"));
}

}  // namespace

CLZWDecoder::CLZWDecoder(std::int32_t maxCodeBits, std::int32_t alphabetMax,
                         std::int32_t initialCodeWidth, std::int32_t outputSymbolWidth) {
    if (maxCodeBits < 1 || maxCodeBits > kMaxTableBits) {
        refuse("maxCodeBits");
    }
    if (alphabetMax < 0) {
        refuse("alphabetMax");
    }
    m_maxCodeBits = maxCodeBits;
    m_tableSize = std::int32_t{1} << maxCodeBits;
    m_symbolBits = bitLength(alphabetMax);
    // The clear and end codes need two slots above the alphabet, and an entry must hold prefix
    // field and symbol in 32 bits.
    if (alphabetMax > m_tableSize - 3 || maxCodeBits + m_symbolBits > 32) {
        refuse("alphabetMax");
    }
    m_symbolMask = (std::uint32_t{1} << m_symbolBits) - 1;
    if (initialCodeWidth <= 0) {
        initialCodeWidth = std::max(m_symbolBits, 2);
        // With alphabetMax 255 the symbols take 8 bits, but the end code is 257; 257 >= 257 widens
        // the first codes to 9 bits.
        if (alphabetMax + 2 >= (std::int32_t{1} << m_symbolBits) + 1) {
            ++initialCodeWidth;
        }
    }
    if (initialCodeWidth > maxCodeBits) {
        refuse("initialCodeWidth");
    }
    m_initialWidth = initialCodeWidth;
    if (outputSymbolWidth == -1) {
        outputSymbolWidth = m_symbolBits;
    }
    if (outputSymbolWidth < 1 || outputSymbolWidth > kMaxOutputWidth) {
        refuse("outputSymbolWidth");
    }
    m_outputWidth = outputSymbolWidth;
    m_clearCode = alphabetMax + 1;
    m_endCode = alphabetMax + 2;
    m_firstFreeCode = alphabetMax + 3;

    m_table = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(m_tableSize));
    m_lengths = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(m_tableSize));
    m_offsets = std::make_unique<std::int64_t[]>(static_cast<std::size_t>(m_tableSize));
    std::fill_n(m_offsets.get(), m_tableSize, -1);
    for (std::int32_t i = 0; i < m_firstFreeCode; ++i) {
        // A symbol's own entry has prefix field 0, which is where a walk ends.
        m_table[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        m_lengths[static_cast<std::size_t>(i)] = 1;
    }
    clearTable();
}

CLZWDecoder::~CLZWDecoder() = default;

// Old entries stay in memory but out of reach, since only codes below m_entriesInUse are looked
// up. m_widthLimit is the highest code of the current width, 511 for 9 bits.
void CLZWDecoder::clearTable() noexcept {
    m_entriesInUse = m_firstFreeCode;
    m_width = m_initialWidth;
    m_widthLimit = (std::int32_t{1} << m_width) - 1;
    m_previousCode = -1;
}

// Storing previous + 1 keeps 0 free for "no prefix": previous 65 and symbol 66 with 8 symbol bits
// give 66 * 256 + 66 = 16962.
[[gnu::always_inline]] inline void CLZWDecoder::addEntry(std::int32_t previous,
                                                         std::int32_t symbol) noexcept {
    m_table[static_cast<std::size_t>(m_entriesInUse)] =
        (static_cast<std::uint32_t>(previous + 1) << m_symbolBits) |
        (static_cast<std::uint32_t>(symbol) & m_symbolMask);
    m_lengths[static_cast<std::size_t>(m_entriesInUse)] =
        m_lengths[static_cast<std::size_t>(previous)] + 1;
    // In the output the previous string is directly followed by the symbol that completes this
    // entry, so the entry's string starts where the previous one did.
    m_offsets[static_cast<std::size_t>(m_entriesInUse)] = m_previousOffset;
    ++m_entriesInUse;
    // At 9 bits the width grows when the count reaches 512, so the next code is read with 10 bits
    // and the limit becomes 1023.
    if (m_entriesInUse > m_widthLimit && m_width < m_maxCodeBits) {
        ++m_width;
        m_widthLimit = m_widthLimit * 2 + 1;
    }
}

[[gnu::always_inline]] inline void CLZWDecoder::emitBytes(std::int32_t code) {
    CBitWriter& output = *m_output;
    const std::int64_t position = output.getByteSize();
    const std::uint32_t length = m_lengths[static_cast<std::size_t>(code)];
    std::uint8_t* out = output.appendBytes(static_cast<std::int32_t>(length));
    const std::int64_t from = m_offsets[static_cast<std::size_t>(code)];
    if (code >= m_firstFreeCode && from >= 0) {
        // A forward copy, byte by byte: the string of a code equal to the next free entry
        // ends with its own first byte.
        const std::uint8_t* source = output.getData() + from;
        for (std::uint32_t i = 0; i < length; ++i) {
            out[i] = source[i];
        }
    } else {
        // Locals: the byte stores below could otherwise alias the members.
        const std::uint32_t* const table = m_table.get();
        const std::uint32_t mask = m_symbolMask;
        const std::int32_t symbolBits = m_symbolBits;
        std::uint32_t entry = table[code];
        for (std::uint32_t i = length; i-- > 0;) {
            out[i] = static_cast<std::uint8_t>(entry & mask);
            const std::uint32_t prefixField = entry >> symbolBits;
            if (prefixField == 0) {
                break;
            }
            entry = table[prefixField - 1];
        }
    }
    if (m_firstSymbol == -1) {
        m_firstSymbol = out[0];
    }
    m_currentOffset = position;
    m_emitted += static_cast<std::int32_t>(length);
}

void CLZWDecoder::emit(std::int32_t code) {
    // Every prefix lies below the entry that names it, so the walk ends.
    m_currentOffset = -1;
    m_pending.clear();
    for (std::uint32_t entry = m_table[static_cast<std::size_t>(code)];;) {
        m_pending.push_back(entry & m_symbolMask);
        const std::uint32_t prefixField = entry >> m_symbolBits;
        if (prefixField == 0) {
            break;
        }
        entry = m_table[prefixField - 1];
    }
    if (m_firstSymbol == -1) {
        m_firstSymbol = static_cast<std::int32_t>(m_pending.back());
    }
    for (auto symbol = m_pending.rbegin(); symbol != m_pending.rend(); ++symbol) {
        m_output->writeBits(*symbol, m_outputWidth);
        ++m_emitted;
    }
}

std::int32_t CLZWDecoder::decode(std::int32_t byteLimit) {
    if (!m_output) {
        throw CInvalidObjectStateError(String("The LZW decoder has no output"), nullptr,
                                       &typeid(CLZWDecoder));
    }
    m_emitted = 0;
    // Bytes can be placed directly only from an aligned start, and appending whole bytes keeps it
    // aligned, so one test per call is enough.
    if (m_outputWidth == 8 && m_symbolBits <= 8 && m_output->isByteAligned()) {
        // Offsets count from the start of one writer, so another output makes them all unknown;
        // older strings are then rebuilt from the table.
        if (m_offsetsWriter != m_output.get()) {
            std::fill_n(m_offsets.get(), m_tableSize, -1);
            m_previousOffset = -1;
            m_offsetsWriter = m_output.get();
        }
        decodeCodes<true>(byteLimit);
    } else {
        // Strings written here have no known place in the output.
        m_offsetsWriter = nullptr;
        decodeCodes<false>(byteLimit);
    }
    return m_emitted;
}

template <bool kBytes>
void CLZWDecoder::decodeCodes(std::int32_t byteLimit) {
    // A code is read only when all its bits lie within the first byteLimit bytes: at bit 9 with
    // width 9, (9 + 9 + 7) / 8 = 3 bytes are needed. Otherwise it stays unread for a call with a
    // higher limit.
    while ((m_input.getBitPosition() + m_width + 7) / 8 <= byteLimit) {
        const auto code = static_cast<std::int32_t>(m_input.readBits(m_width));
        // The two special codes lie below m_entriesInUse, so they must be caught before the lookup
        // or they would be written as strings.
        if (code == m_endCode) {
            m_reachedEnd = true;
            break;
        }
        if (code == m_clearCode) {
            clearTable();
            continue;
        }
        if (code < m_entriesInUse) {
            m_firstSymbol = -1;
            if constexpr (kBytes) {
                emitBytes(code);
            } else {
                emit(code);
            }
            // The first code after a clear has no previous string to extend. Once the table is
            // full, known codes still decode but add nothing.
            if (m_previousCode != -1 && !isFull()) {
                addEntry(m_previousCode, m_firstSymbol);
            }
        } else if (code == m_entriesInUse && m_previousCode != -1 && !isFull()) {
            // The string is the previous one extended by its own first symbol.
            addEntry(m_previousCode, m_firstSymbol);
            // The entry had to be added first, as this very code looks it up; m_firstSymbol still
            // belonged to the previous string then.
            if constexpr (kBytes) {
                emitBytes(code);
            } else {
                emit(code);
            }
        } else {
            throw CFileCorruptedError();
        }
        m_previousCode = code;
        m_previousOffset = m_currentOffset;
    }
}

}  // namespace vanto
