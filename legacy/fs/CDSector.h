#pragma once
// Raw CD sectors as ECMA-130 lays them out (sync, header, EDC, P and Q parity, scrambling),
// the 16-bit CRC of UDF descriptor tags, and the shared wide-text buffer of the builders.

#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr size_t kRawSectorSize = 2352;

// Sync pattern, BCD address of lba + 150 (minute, second, frame) and the mode byte into
// bytes 0-15 of a raw sector. An address below 0 (lead-in) counts back from 100 minutes.
void writeSectorHeader(uint8_t* sector, int32_t lba, uint8_t mode);
// EDC over bytes 0-2063, eight zero bytes, then P and Q parity.
void encodeMode1(uint8_t* sector);
// EDC over bytes 16-2071, then P and Q parity as if bytes 0-15 were zero.
void encodeMode2Form1(uint8_t* sector);
// EDC over bytes 16-2347; form 2 has no parity.
void encodeMode2Form2(uint8_t* sector);
// XORs bytes 12-2351 with the scrambling sequence; doing it twice restores the sector.
void scrambleSector(uint8_t* sector);

// The 32-bit EDC of a CD sector (ECMA-130), initial value 0.
uint32_t sectorEdc(const uint8_t* data, size_t length);
// CRC-CCITT (polynomial 1021h), most significant bit first, initial value 0, no final
// inversion: the CRC of ECMA-167 descriptor tags.
uint16_t crc16(const void* data, size_t length);

// A reference-counted UTF-16 text in one heap block that holds the reference count, a
// count of writers and the 0-terminated text. Copies share the block; makeWritable gives a
// private block before anyone writes.
class SharedWideText {
public:
    SharedWideText() = default;
    // A private copy of length characters of text (-1: up to the terminating 0).
    explicit SharedWideText(const char16_t* text, int32_t length = -1);
    SharedWideText(const SharedWideText& other);
    SharedWideText(SharedWideText&& other) noexcept;
    SharedWideText& operator=(const SharedWideText& other);
    SharedWideText& operator=(SharedWideText&& other) noexcept;
    ~SharedWideText() { release(); }

    // A block that this owner alone holds, with room for n characters and the terminator
    // (n = -1: the current length); the current text is kept (cut to n characters). Raises
    // the writer count; the owner calls endWrite once it has written the text.
    char16_t* makeWritable(int32_t n = -1);
    void endWrite();
    // Drops this owner's reference; the block is freed with the last one.
    void release();

    // The text, "" when there is no block.
    const char16_t* text() const;
    int32_t length() const;
    // Characters the block has room for besides the terminator; 0 when there is none.
    int32_t capacity() const;
    int32_t refCount() const;
    int32_t writerCount() const;
    bool sharesBlockWith(const SharedWideText& other) const {
        return block_ && block_ == other.block_;
    }

private:
    struct Block {
        std::atomic<int32_t> refs;
        std::atomic<int32_t> writers;
        int32_t capacity;
        char16_t* chars() { return reinterpret_cast<char16_t*>(this + 1); }
    };
    static Block* allocate(int32_t capacity);

    Block* block_ = nullptr;
};
