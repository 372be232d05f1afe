/*
 * Builds the error codes and scrambling of raw CD sectors in place, and implements a shared text
 * buffer. A sector is built in a fixed order: header and data, then the encode function of its
 * mode, then scrambling, because each step reads bytes that the earlier ones wrote. The text class
 * counts references per block and copies a block only when a writer needs it alone.
 */
#include "legacy/fs/CDSector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "kelvad/engine/DiscFormat.h"

namespace {

constexpr size_t kHeaderEnd = 16;
constexpr size_t kParityStart = 12;      // P and Q cover bytes 12-2247
constexpr size_t kPParityOffset = 2064;  // from byte 12: P parity at 2076
constexpr size_t kQParityOffset = 2236;  // from byte 12: Q parity at 2248

// Reflected form of x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1.
constexpr uint32_t kEdcPolynomial = 0xD8018001;

constexpr std::array<uint32_t, 256> makeEdcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = i;
        for (int bit = 0; bit < 8; ++bit) {
            // One step of the reflected CRC: the lowest bit leaves, and if it was set the
            // polynomial is folded in.
            v = (v & 1) ? (v >> 1) ^ kEdcPolynomial : v >> 1;
        }
        table[i] = v;
    }
    return table;
}
constexpr auto kEdcTable = makeEdcTable();

// GF(2^8) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1: multiplication by alpha, and
// division by (1 + alpha), both as tables.
struct GaloisTables {
    std::array<uint8_t, 256> timesAlpha{};
    std::array<uint8_t, 256> overOnePlusAlpha{};
};
constexpr GaloisTables makeGaloisTables() {
    GaloisTables t;
    for (uint32_t i = 0; i < 256; ++i) {
        // Doubling may set bit 8, which 0x11D clears again while reducing: 0x80 becomes 0x100 and
        // then 0x1D.
        const uint32_t doubled = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
        t.timesAlpha[i] = static_cast<uint8_t>(doubled);
        // i ^ doubled is i times (1 + alpha), so storing i there inverts that product: for i = 1
        // the entry at 3 is 1. The products are all different, so every slot is filled.
        t.overOnePlusAlpha[i ^ doubled] = static_cast<uint8_t>(i);
    }
    return t;
}
constexpr GaloisTables kGalois = makeGaloisTables();

// Reed-Solomon parity of the product code over the 2236 bytes (1118 words, their high and low
// bytes coded apart) from byte 12. Each of `vectors` code words takes `length` bytes, the
// first at byte (v / 2) * wordStep * 2 + v % 2, then stepping by `step` bytes and wrapping
// around the area; its two parity bytes go to parity[v] and parity[v + vectors].
void computeParity(const uint8_t* area, size_t vectors, size_t length, size_t wordStep, size_t step,
                   uint8_t* parity) {
    const size_t size = vectors * length;
    for (size_t v = 0; v < vectors; ++v) {
        // For P this is simply v. For Q, whose wordStep is 43, vectors 0, 1, 2 and 3 start at
        // bytes 0, 1, 86 and 87.
        size_t index = (v / 2) * wordStep * 2 + (v % 2);
        uint8_t weighted = 0;
        uint8_t sum = 0;
        for (size_t k = 0; k < length; ++k) {
            const uint8_t b = area[index];
            index += step;
            // One subtraction is enough because step is smaller than the area.
            if (index >= size) {
                index -= size;
            }
            // Horner's scheme: each round multiplies everything so far by alpha, so the earliest
            // byte ends up with the highest power.
            weighted = kGalois.timesAlpha[weighted ^ b];
            sum ^= b;
        }
        // Solve p0 + p1 = sum and alpha * p0 + p1 = alpha * weighted for the code word's two
        // check equations.
        const uint8_t p0 = kGalois.overOnePlusAlpha[kGalois.timesAlpha[weighted] ^ sum];
        parity[v] = p0;
        parity[v + vectors] = static_cast<uint8_t>(p0 ^ sum);
    }
}

void writeParity(uint8_t* sector) {
    uint8_t* area = sector + kParityStart;
    // P must come first, since Q also covers the P bytes: P reads 86 * 24 = 2064 bytes, Q reads 52
    // * 43 = 2236, which is those plus the 172 bytes of P parity.
    computeParity(area, 86, 24, 1, 86, area + kPParityOffset);
    computeParity(area, 52, 43, 43, 88, area + kQParityOffset);
}

void putLE32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Packs two decimal digits into the two nibbles, so 59 becomes 0x59. The value must not be
// negative.
uint8_t bcd(int32_t value) {
    value %= 100;
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

std::array<uint8_t, kRawSectorSize - 12> makeScrambleTable() {
    std::array<uint8_t, kRawSectorSize - 12> table{};
    // The 15-bit register gives its lowest bit first, and bits 0 and 1 feed bit 14. From the
    // preset 1, the first byte is 0x01.
    uint32_t reg = 1;  // x^15 + x + 1, preset to 1
    for (auto& byte : table) {
        uint8_t out = 0;
        for (int bit = 0; bit < 8; ++bit) {
            out = static_cast<uint8_t>(out | (reg & 1) << bit);
            const uint32_t feedback = (reg ^ (reg >> 1)) & 1;
            reg = (reg >> 1) | (feedback << 14);
        }
        byte = out;
    }
    return table;
}

}  // namespace

void writeSectorHeader(uint8_t* sector, int32_t lba, uint8_t mode) {
    sector[0] = 0;
    std::memset(sector + 1, 0xFF, 10);
    sector[11] = 0;
    // LBA 0 gives 150 frames, 00:02:00. LBA -151 gives -1, which becomes 449999 and is written as
    // 99:59:74. The 64-bit sum keeps a large lba from overflowing.
    int64_t frames = static_cast<int64_t>(lba) + 150;
    if (frames < 0) {
        frames += 100 * 4500;
    }
    sector[12] = bcd(static_cast<int32_t>(frames / 4500));
    sector[13] = bcd(static_cast<int32_t>(frames % 4500 / 75));
    sector[14] = bcd(static_cast<int32_t>(frames % 75));
    sector[15] = mode;
}

uint32_t sectorEdc(const uint8_t* data, size_t length) {
    uint32_t edc = 0;
    for (size_t i = 0; i < length; ++i) {
        edc = (edc >> 8) ^ kEdcTable[(edc ^ data[i]) & 0xFF];
    }
    return edc;
}

void encodeMode1(uint8_t* sector) {
    // The EDC includes the header, so that must be in place already, and the parity includes the
    // EDC and the zero bytes, so it comes last.
    putLE32(sector + 2064, sectorEdc(sector, 2064));
    std::memset(sector + 2068, 0, 8);
    writeParity(sector);
}

void encodeMode2Form1(uint8_t* sector) {
    putLE32(sector + 2072, sectorEdc(sector + kHeaderEnd, 2056));
    // Parity starts at byte 12 and would take in the address and mode. With them zeroed, a form 1
    // sector keeps the same parity wherever it is placed.
    uint8_t header[kHeaderEnd];
    std::memcpy(header, sector, kHeaderEnd);
    std::memset(sector, 0, kHeaderEnd);
    writeParity(sector);
    std::memcpy(sector, header, kHeaderEnd);
}

void encodeMode2Form2(uint8_t* sector) {
    putLE32(sector + 2348, sectorEdc(sector + kHeaderEnd, 2332));
}

void scrambleSector(uint8_t* sector) {
    // Built on the first call and shared afterwards; the language makes this initialisation
    // thread-safe.
    static const auto table = makeScrambleTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // Starting at byte 12 leaves the sync pattern readable.
        sector[12 + i] ^= table[i];
    }
}

uint16_t crc16(const void* data, size_t length) {
    return Crc16Ecma167(data, length);
}

// --- SharedWideText -----------------------------------------------------------------------

SharedWideText::Block* SharedWideText::allocate(int32_t capacity) {
    // One allocation holds the block header, the characters and one extra unit for the terminator.
    // The new block starts with one reference and no writers.
    void* memory =
        ::operator new(sizeof(Block) + (static_cast<size_t>(capacity) + 1) * sizeof(char16_t));
    auto* block = new (memory) Block{{1}, {0}, capacity};
    block->chars()[0] = 0;
    return block;
}

SharedWideText::SharedWideText(const char16_t* text, int32_t length) {
    if (length < 0) {
        length = 0;
        // A null text with a negative length counts as empty; with a positive length, text must be
        // readable for that many characters.
        while (text && text[length]) {
            ++length;
        }
    }
    block_ = allocate(length);
    if (length > 0) {
        std::memcpy(block_->chars(), text, static_cast<size_t>(length) * sizeof(char16_t));
    }
    block_->chars()[length] = 0;
}

SharedWideText::SharedWideText(const SharedWideText& other) : block_(other.block_) {
    if (block_) {
        // Relaxed order is enough here because the source object's own reference keeps the block
        // alive.
        block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

SharedWideText::SharedWideText(SharedWideText&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)) {}

SharedWideText& SharedWideText::operator=(const SharedWideText& other) {
    if (this != &other) {
        // The copy takes its reference before the old block is let go, even when both objects
        // share one block.
        SharedWideText copy(other);
        std::swap(block_, copy.block_);
    }
    return *this;
}

SharedWideText& SharedWideText::operator=(SharedWideText&& other) noexcept {
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

// Reuses the block if it is large enough and unshared, otherwise moves to a fresh one. A lone
// owner with capacity 10 and 7 characters that asks for 4 is cut in place; a shared block is
// copied and the other owners keep the old text.
char16_t* SharedWideText::makeWritable(int32_t n) {
    const int32_t current = length();
    if (n < 0) {
        n = current;
    }
    if (!block_ || block_->capacity < n || block_->refs.load(std::memory_order_acquire) > 1) {
        Block* fresh = allocate(n);
        const int32_t keep = std::min(current, n);
        if (keep > 0) {
            std::memcpy(fresh->chars(), block_->chars(),
                        static_cast<size_t>(keep) * sizeof(char16_t));
        }
        // The terminator follows the kept characters, not position n, so a larger buffer still
        // reads as the old text.
        fresh->chars()[keep] = 0;
        release();
        block_ = fresh;
    } else if (n < current) {
        block_->chars()[n] = 0;
    }
    block_->writers.fetch_add(1, std::memory_order_acq_rel);
    return block_->chars();
}

void SharedWideText::endWrite() {
    if (block_) {
        block_->writers.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void SharedWideText::release() {
    Block* block = std::exchange(block_, nullptr);
    // The owner that takes the count from 1 to 0 frees the block; the acquire-release order makes
    // the other owners' earlier accesses visible before that.
    if (block && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~Block();
        ::operator delete(block);
    }
}

const char16_t* SharedWideText::text() const {
    return block_ ? block_->chars() : u"";
}

int32_t SharedWideText::length() const {
    if (!block_) {
        return 0;
    }
    // The length is found by scanning, so text written through makeWritable needs no separate
    // length update. The capacity bounds the scan if the terminator was overwritten.
    const char16_t* chars = block_->chars();
    int32_t n = 0;
    while (n < block_->capacity && chars[n]) {
        ++n;
    }
    return n;
}

int32_t SharedWideText::capacity() const {
    return block_ ? block_->capacity : 0;
}

int32_t SharedWideText::refCount() const {
    return block_ ? block_->refs.load() : 0;
}

int32_t SharedWideText::writerCount() const {
    return block_ ? block_->writers.load() : 0;
}
