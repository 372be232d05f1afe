/*
 * Hands fixed-size buffers from a producer to a consumer without copying: the producer fills
 * writeSlot and then commits its length, the consumer uses oldest and then releases it, and the
 * indices move only in those second steps.
 */
#include "legacy/scsi/BlockRing.h"

BlockRing::BlockRing(int16_t count, int32_t size)
    : count_(count), bytes_(static_cast<size_t>(count), 0) {
    blocks_.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        blocks_.emplace_back(new uint8_t[static_cast<size_t>(size)]());
    }
}

uint8_t* BlockRing::writeSlot() {
    return full() ? nullptr : blocks_[static_cast<size_t>(write_)].get();
}

bool BlockRing::commit(uint32_t bytes) {
    if (full()) {
        return false;
    }
    bytes_[static_cast<size_t>(write_)] = bytes;
    write_ = next(write_);
    return true;
}

uint8_t* BlockRing::oldest(uint32_t& bytes) {
    if (empty()) {
        bytes = 0;
        return nullptr;
    }
    bytes = bytes_[static_cast<size_t>(read_)];
    return blocks_[static_cast<size_t>(read_)].get();
}

bool BlockRing::release() {
    if (empty()) {
        return false;
    }
    read_ = next(read_);
    return true;
}

int BlockRing::level() const {
    // With count 8, write 1 and read 6 the difference is -5; adding 8 gives 3 filled slots.
    const int difference = write_ - read_;
    return difference < 0 ? difference + count_ : difference;
}
