#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/data/BitStream.h"

namespace vanto {

// A variable-width LZW decoder. Symbols are 0 to alphabetMax; the clear code is
// alphabetMax + 1, the end code alphabetMax + 2 and new strings get the codes from
// alphabetMax + 3 on, up to 2^maxCodeBits - 1, after which the table stays as it is until the
// next clear code. Codes are read least significant bit first from the input reader and grow by
// one bit whenever the next new code no longer fits, up to maxCodeBits. With alphabetMax 255,
// maxCodeBits 12 and the derived widths this is the LZW of GIF images.
//
// The user aims the input reader at the code bytes (getInput ().init (...)), sets the output
// writer and calls decode, as often as new code bytes come; the table and the last code carry
// over from one call to the next.
class CLZWDecoder {
public:
    // symbolBits is the bit length of alphabetMax (1 for 0). An initialCodeWidth of 0 or less
    // derives the width: symbolBits, at least 2, plus 1 when alphabetMax is 2^symbolBits - 1.
    // An outputSymbolWidth of -1 writes each symbol with symbolBits bits. CInvalidArgError for
    // a negative alphabetMax, a maxCodeBits outside 1 to 24, a table that cannot hold
    // alphabetMax + 3 codes or whose entries do not fit 32 bits, an initial width above
    // maxCodeBits, or an output width outside 1 to 64 (other than -1).
    CLZWDecoder(std::int32_t maxCodeBits, std::int32_t alphabetMax, std::int32_t initialCodeWidth,
                std::int32_t outputSymbolWidth);
    CLZWDecoder(const CLZWDecoder&) = delete;
    CLZWDecoder& operator=(const CLZWDecoder&) = delete;
    ~CLZWDecoder();

    // The reader of the code bytes, least significant bit first.
    CBitReader& getInput() noexcept { return m_input; }
    void setOutput(const P<CBitWriter>& output) { m_output = output; }
    const P<CBitWriter>& getOutput() const noexcept { return m_output; }

    // Decodes codes while the next whole code lies within the first byteLimit bytes of the
    // input, until the end code, and returns the number of symbols written by this call.
    // CFileCorruptedError for a code beyond the next free code, and for the next free code
    // right after a clear code (there is no string to extend); the symbols written before
    // stay in the output. Without an output writer, CInvalidObjectStateError.
    std::int32_t decode(std::int32_t byteLimit);

    // Whether an end code has been read; decode goes on reading codes after it when called
    // again, so a reader of a format that ends its data with the end code stops here.
    bool hasReachedEnd() const noexcept { return m_reachedEnd; }

    std::int32_t getClearCode() const noexcept { return m_clearCode; }
    std::int32_t getEndCode() const noexcept { return m_endCode; }
    std::int32_t getInitialCodeWidth() const noexcept { return m_initialWidth; }
    std::int32_t getOutputSymbolWidth() const noexcept { return m_outputWidth; }

private:
    void clearTable() noexcept;
    // Appends the string of previous extended by symbol, widening the codes when needed.
    void addEntry(std::int32_t previous, std::int32_t symbol) noexcept;
    // Writes the symbols of the code's string, first to last.
    void emit(std::int32_t code);
    // emit for byte-wide symbols into an output at a byte boundary.
    void emitBytes(std::int32_t code);
    // The decoding loop, for byte-wide output (kBytes) or any other.
    template <bool kBytes>
    void decodeCodes(std::int32_t byteLimit);
    bool isFull() const noexcept { return m_entriesInUse == m_tableSize; }

    // Entry e: ((prefix code + 1) << symbolBits) | last symbol; a prefix field of 0: none.
    std::unique_ptr<std::uint32_t[]> m_table;
    // The number of symbols of each entry's string.
    std::unique_ptr<std::uint32_t[]> m_lengths;
    // With byte-wide symbols: where each entry's string already stands in the output (its
    // byte offset, -1 when unknown), so that it is copied instead of walked. An entry extends
    // the string written just before the current one, so that string's place is the entry's.
    std::unique_ptr<std::int64_t[]> m_offsets;
    const CBitWriter* m_offsetsWriter = nullptr;  // the output the offsets refer to
    std::int64_t m_previousOffset = -1;
    std::int64_t m_currentOffset = -1;
    std::int32_t m_tableSize;
    std::int32_t m_entriesInUse;
    std::int32_t m_maxCodeBits;
    std::int32_t m_symbolBits;
    std::uint32_t m_symbolMask;
    std::int32_t m_initialWidth;
    std::int32_t m_width;
    std::int32_t m_widthLimit;
    std::int32_t m_clearCode;
    std::int32_t m_endCode;
    std::int32_t m_firstFreeCode;
    std::int32_t m_previousCode = -1;
    std::int32_t m_firstSymbol = -1;
    std::int32_t m_outputWidth;
    P<CBitWriter> m_output;
    CBitReader m_input;
    std::int32_t m_emitted = 0;
    bool m_reachedEnd = false;
    std::vector<std::uint32_t> m_pending;  // the symbols of a string, last first; kept for reuse
};

}  // namespace vanto
