#include "vanto/core/UnicodeTable.h"

#include <algorithm>
#include <utility>

namespace vanto {

namespace {

// Page numbers are one byte, so no more pages can be addressed.
constexpr std::int32_t kMaxPageCount = 256;
constexpr std::int32_t kMaxCodePointCount = 0x110000;

std::size_t blockCount(std::int32_t codePointCount, std::int32_t pageSize) {
    return (static_cast<std::size_t>(codePointCount) + pageSize - 1) / pageSize;
}

// Points every block at its page; false when a page number is past the pages.
template <class T>
bool linkBlocks(const std::uint8_t* index, std::size_t blocks, T* pages, std::int32_t pageCount,
                std::int32_t pageSize, std::unique_ptr<const T*[]>& out) {
    auto links = std::make_unique<const T*[]>(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        if (index[i] >= pageCount) {
            return false;
        }
        links[i] = pages + static_cast<std::size_t>(index[i]) * pageSize;
    }
    out = std::move(links);
    return true;
}

}  // namespace

template <class T>
std::unique_ptr<T[]> UnicodeTable::unpack(PackedArray packed, std::size_t count) {
    constexpr std::size_t width = sizeof(T);
    if (packed.bytes == nullptr && packed.length != 0) {
        return nullptr;
    }
    auto values = std::make_unique<T[]>(count);  // zero-filled
    const std::uint8_t* const in = packed.bytes;
    const std::size_t length = packed.length;
    std::size_t position = 0;
    std::size_t written = 0;
    while (position < length) {
        if (written == count) {
            return nullptr;  // input left over
        }
        const std::uint8_t header = in[position];
        std::size_t run = 1;
        if (header >= 0xC0) {
            run = (header & 0x3Fu) + 1;
            position += 1;
        } else if (header >= 0x80) {
            if (length - position < 2) {
                return nullptr;  // truncated header
            }
            run = (((header & 0x3Fu) << 8) | in[position + 1]) + 65;
            position += 2;
        }
        if (length - position < width || run > count - written) {
            return nullptr;  // truncated value, or a run past the end
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | in[position++];
        }
        std::fill_n(values.get() + written, run, static_cast<T>(value));
        written += run;
    }
    if (written != count) {
        return nullptr;
    }
    return values;
}

template std::unique_ptr<std::uint8_t[]> UnicodeTable::unpack<std::uint8_t>(PackedArray,
                                                                            std::size_t);
template std::unique_ptr<std::int16_t[]> UnicodeTable::unpack<std::int16_t>(PackedArray,
                                                                            std::size_t);

bool UnicodeTable::build(const PackedUnicodeData& packed) {
    destroy();
    if (packed.codePointCount <= 0 || packed.codePointCount > kMaxCodePointCount ||
        packed.categoryPageCount <= 0 || packed.categoryPageCount > kMaxPageCount ||
        packed.deltaPageCount <= 0 || packed.deltaPageCount > kMaxPageCount) {
        return false;
    }
    const std::size_t categoryBlockCount = blockCount(packed.codePointCount, kCategoryPageSize);
    const std::size_t caseBlockCount = blockCount(packed.codePointCount, kDeltaPageSize);

    auto pages = unpack<std::uint8_t>(
        packed.categoryPages,
        static_cast<std::size_t>(packed.categoryPageCount) * kCategoryPageSize);
    auto deltas = unpack<std::int16_t>(
        packed.deltaPages, static_cast<std::size_t>(packed.deltaPageCount) * kDeltaPageSize);
    const auto categoryIndex = unpack<std::uint8_t>(packed.categoryIndex, categoryBlockCount);
    const auto lowerIndex = unpack<std::uint8_t>(packed.lowerIndex, caseBlockCount);
    const auto upperIndex = unpack<std::uint8_t>(packed.upperIndex, caseBlockCount);
    const auto titleIndex = unpack<std::uint8_t>(packed.titleIndex, caseBlockCount);
    if (!pages || !deltas || !categoryIndex || !lowerIndex || !upperIndex || !titleIndex) {
        return false;
    }

    // The packed deltas are 15-bit two's complement values: bit 14 is the sign.
    const std::size_t deltaCount = static_cast<std::size_t>(packed.deltaPageCount) * kDeltaPageSize;
    for (std::size_t i = 0; i < deltaCount; ++i) {
        const int low15 = deltas[i] & 0x7FFF;
        deltas[i] = static_cast<std::int16_t>((low15 ^ 0x4000) - 0x4000);
    }

    if (!linkBlocks(categoryIndex.get(), categoryBlockCount, pages.get(), packed.categoryPageCount,
                    kCategoryPageSize, categoryBlocks) ||
        !linkBlocks(lowerIndex.get(), caseBlockCount, deltas.get(), packed.deltaPageCount,
                    kDeltaPageSize, lowerBlocks) ||
        !linkBlocks(upperIndex.get(), caseBlockCount, deltas.get(), packed.deltaPageCount,
                    kDeltaPageSize, upperBlocks) ||
        !linkBlocks(titleIndex.get(), caseBlockCount, deltas.get(), packed.deltaPageCount,
                    kDeltaPageSize, titleBlocks)) {
        destroy();
        return false;
    }
    categoryPages = std::move(pages);
    deltaPages = std::move(deltas);
    codePointCount = packed.codePointCount;
    return true;
}

void UnicodeTable::clear() noexcept {
    codePointCount = 0;
    categoryBlocks.reset();
    lowerBlocks.reset();
    upperBlocks.reset();
    titleBlocks.reset();
    categoryPages.reset();
    deltaPages.reset();
}

void UnicodeTable::destroy() noexcept {
    clear();
}

// Constant-initialised, so it is empty before any code runs; the start-up object below builds
// it before main and empties it at exit.
constinit UnicodeTable unicodeTable;

namespace {

struct StartUp {
    StartUp() { unicodeTable.build(packedUnicodeData); }
    ~StartUp() { unicodeTable.destroy(); }
};
const StartUp startUp;

}  // namespace

}  // namespace vanto
