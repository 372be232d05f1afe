#pragma once
// The shared base of the component's read streams: position, size, end and failure handling.
// A stream only supplies the bytes at its position (readAt) and how its sources go back to
// the start; skipping is lazy and every source is moved to the right place before it is read.

#include <algorithm>
#include <cstdint>

#include "vorx/Streams.h"

namespace vorx {

class CStreamBase : public CInterface_Impl<IReadStream, kIdReadStream> {
public:
    // Interface ids 0, 12 and 163 give the stream; negative ids the implementing object.
    bool QueryInterface(int32_t id, void** out) override;
    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override { return failed_ || position_ >= size_; }
    bool HasFailed() override { return failed_; }
    uint64_t GetPosition() override { return position_; }
    bool ReadExact(void* buffer, uint32_t length) override;
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override { return size_; }
    bool Rewind() override;

protected:
    explicit CStreamBase(uint64_t size) : size_(size) {}
    ~CStreamBase() override = default;

    // Reads length bytes (never past the end) at position(); answers the count, fewer when a
    // source fails.
    virtual uint32_t readAt(unsigned char* out, uint32_t length) = 0;
    // Called by Rewind; false when the stream cannot go back.
    virtual bool rewindSources() { return true; }

    uint64_t position() const { return position_; }
    uint64_t size() const { return size_; }

private:
    uint64_t size_;
    uint64_t position_ = 0;
    bool failed_ = false;
};

// Moves a source stream to byte target (rewinding it when it is past it); false when it cannot
// get there.
bool moveStreamTo(IReadStream* stream, uint64_t target);
// Reads until length bytes came or the stream gives no more; answers the count.
uint32_t readFromStream(IReadStream* stream, unsigned char* out, uint32_t length);

}  // namespace vorx
