#pragma once
// The stream interfaces every archive stream implements. Streams are single-owner objects
// deleted through the virtual destructor; none is safe for use by two threads at once.

#include <cstdint>

namespace zubarc {

// One part (or one item's data) of a stream. read with a null buffer skips.
class IPartStream {
public:
    virtual ~IPartStream() = default;
    virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
    virtual std::int32_t skip(std::int32_t count) = 0;
    virtual bool isAtEnd() = 0;
    virtual std::int64_t getSize() = 0;
    virtual std::int64_t getPosition() = 0;
    virtual bool isSeekable() = 0;
    virtual void seek(std::int64_t position) = 0;
};

// A stream cut into parts: beginPart starts the next part with its maximum length (-1 none).
class IMultiPartStream : public IPartStream {
public:
    virtual std::int64_t getMinPartLength() { return -1; }
    virtual void beginPart(std::int64_t maxPartLength) = 0;
    virtual std::int32_t getPartNumber() = 0;
    virtual std::int64_t getMaxPartLength() = 0;
    virtual bool isEndOfStream() = 0;
    virtual std::int64_t estimateTotalLength(std::int64_t maxPartLength, std::int32_t& partCount) {
        partCount = -1;
        return -1;
    }
    virtual std::int64_t getTotalPosition() = 0;
    virtual std::int64_t getUsedPartLength(std::int64_t maxPartLength) { return -1; }
};

// The data of one item, made by IArchiveItem::createStream; release deletes it.
class IStream {
public:
    virtual ~IStream() = default;
    virtual std::int64_t getSize() = 0;
    virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
    virtual std::int32_t skip(std::int32_t count) = 0;
    virtual std::int64_t getPosition() = 0;
    virtual bool isAtEnd() = 0;
    virtual void release() { delete this; }
};

}  // namespace zubarc
