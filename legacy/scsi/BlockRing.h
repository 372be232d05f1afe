#pragma once
// The ring of buffers between a file being read and a drive being written.

#include <cstdint>
#include <memory>
#include <vector>

// A fixed number of zero-filled slots of a fixed size. The writer commits filled slots at the
// write index, the reader releases them at the read index; one slot always stays free, so a
// ring of n slots holds n - 1 batches. One thread.
class BlockRing {
public:
    BlockRing(int16_t count, int32_t size);

    bool empty() const { return read_ == write_; }
    bool full() const { return next(write_) == read_; }
    // The slot to fill; null when full.
    uint8_t* writeSlot();
    // Stores the byte count of the filled slot and moves on; false when full.
    bool commit(uint32_t bytes);
    // The oldest filled slot and its bytes; null (bytes 0) when empty.
    uint8_t* oldest(uint32_t& bytes);
    // Frees the oldest slot; false when empty.
    bool release();
    // Filled slots: write index - read index, modulo the count.
    int level() const;
    int16_t count() const { return count_; }

private:
    int16_t next(int16_t index) const { return static_cast<int16_t>((index + 1) % count_); }

    int16_t count_;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    std::vector<uint32_t> bytes_;
    int16_t read_ = 0;
    int16_t write_ = 0;
};
