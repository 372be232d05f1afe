#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vanto {

// One run-length packed array. The bytes are a sequence of runs, each a header and one value
// of a fixed width (1 or 2 bytes, most significant first):
//   0x00-0x7F        one copy; the header byte is the value's first byte
//   0xC0-0xFF        (header & 0x3F) + 1 copies (1..64); the value follows
//   0x80-0xBF, L     ((header & 0x3F) << 8 | L) + 65 copies (65..16448); the value follows L
struct PackedArray {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

// The packed character data in the program image: counts and the six packed arrays.
struct PackedUnicodeData {
    std::int32_t codePointCount = 0;
    std::int32_t categoryPageCount = 0;
    std::int32_t deltaPageCount = 0;
    PackedArray categoryIndex;  // page number of every 128 code points, 1 byte each
    PackedArray categoryPages;  // categoryPageCount pages of 128 category bytes
    PackedArray lowerIndex;     // page number of every 512 code points, 1 byte each
    PackedArray upperIndex;
    PackedArray titleIndex;
    PackedArray deltaPages;  // deltaPageCount pages of 512 15-bit deltas, 2 bytes each
};

// The character table: the general category and the simple lower-, upper- and title-case
// mappings of the code points 0 .. codePointCount-1, in a two-level layout in which identical
// pages are stored once and shared by every block that needs them.
//
// Category byte: major class in the high four bits, subclass in the low four bits
// (0x10 Lo, 0x11 Lu, 0x12 Ll, 0x13 Lt, 0x14 Lm, 0x21 Mn, 0x22 Mc, 0x23 Me, 0x30 Nl/No, 0x31 Nd,
// 0x40 Po, 0x41 Pc, 0x42 Pd, 0x43 Ps, 0x44 Pe, 0x45 Pi, 0x46 Pf, 0x50 So, 0x51 Sm, 0x52 Sc,
// 0x53 Sk, 0x61 Zs, 0x62 Zl, 0x63 Zp, 0x71 Cc, 0x72 Cf, 0x73 Cs, 0x74 Co); 0 is unassigned.
//
// Lookups test 0 <= c < codePointCount first; any other code point has category 0 and maps
// to itself, and so does every code point of an empty table.
struct UnicodeTable {
    static constexpr std::int32_t kCategoryPageSize = 128;
    static constexpr std::int32_t kDeltaPageSize = 512;

    std::int32_t codePointCount = 0;
    std::unique_ptr<std::uint8_t[]> categoryPages;
    std::unique_ptr<const std::uint8_t*[]> categoryBlocks;  // into categoryPages
    std::unique_ptr<std::int16_t[]> deltaPages;
    std::unique_ptr<const std::int16_t*[]> lowerBlocks;  // into deltaPages
    std::unique_ptr<const std::int16_t*[]> upperBlocks;
    std::unique_ptr<const std::int16_t*[]> titleBlocks;

    constexpr UnicodeTable() noexcept = default;
    ~UnicodeTable() { destroy(); }
    UnicodeTable(const UnicodeTable&) = delete;
    UnicodeTable& operator=(const UnicodeTable&) = delete;

    // Unpacks the data into this table. False when the data is inconsistent; the table is
    // then empty.
    bool build(const PackedUnicodeData& packed);
    // The empty state: count 0, every array null (the table owns its arrays, so any it had
    // are freed).
    void clear() noexcept;
    // Frees all arrays and sets the count to 0.
    void destroy() noexcept;

    std::uint8_t category(std::int32_t c) const noexcept {
        return contains(c) ? categoryBlocks[c >> 7][c & 0x7F] : 0;
    }
    std::int32_t toLower(std::int32_t c) const noexcept { return mapped(lowerBlocks.get(), c); }
    std::int32_t toUpper(std::int32_t c) const noexcept { return mapped(upperBlocks.get(), c); }
    std::int32_t toTitle(std::int32_t c) const noexcept { return mapped(titleBlocks.get(), c); }

    // Unpacks one array of `count` values of sizeof(T) bytes (T is std::uint8_t or
    // std::int16_t; 2-byte values are stored as read). Null when the data is inconsistent:
    // input left over, a run past the end, a truncated header or value, or too few values.
    template <class T>
    static std::unique_ptr<T[]> unpack(PackedArray packed, std::size_t count);

private:
    bool contains(std::int32_t c) const noexcept { return c >= 0 && c < codePointCount; }
    std::int32_t mapped(const std::int16_t* const* blocks, std::int32_t c) const noexcept {
        return contains(c) ? c + blocks[c >> 9][c & 0x1FF] : c;
    }
};

// The Unicode 4.0.0 data of U+0000..U+2FA1D, generated at build time.
extern const PackedUnicodeData packedUnicodeData;

// The process-wide table, built from packedUnicodeData before main and emptied at exit.
// Read-only in between, so lookups need no lock.
extern UnicodeTable unicodeTable;

}  // namespace vanto
