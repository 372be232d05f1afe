/*
 * Keeps a stream's position and failure state while derived classes deliver the bytes through
 * readAt. Read marks the stream failed when readAt falls short; from then on Read, ReadExact and
 * Skip refuse until Rewind succeeds. moveStreamTo and readFromStream help a readAt to position and
 * read its source.
 */
#include "vorx/StreamBase.h"

namespace vorx {

bool CStreamBase::QueryInterface(int32_t id, void** out) {
    if (id < 0) {
        *out = this;
        AddRef();
        return true;
    }
    if (id == kIdReadStreamBase) {
        id = kIdReadStream;
    }
    return CInterface_Impl::QueryInterface(id, out);
}

uint32_t CStreamBase::Read(void* buffer, uint32_t length) {
    if (failed_ || !buffer || position_ >= size_) {
        return 0;
    }
    const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(length, size_ - position_));
    if (wanted == 0) {
        return 0;
    }
    // position_ moves only after readAt returns, so readAt sees the start of the request in
    // position().
    const uint32_t got = readAt(static_cast<unsigned char*>(buffer), wanted);
    position_ += got;
    if (got < wanted) {
        failed_ = true;
    }
    return got;
}

bool CStreamBase::ReadExact(void* buffer, uint32_t length) {
    // Checked before reading, so a request beyond the end consumes nothing and does not mark the
    // stream failed. Testing position_ > size_ first keeps the subtraction from wrapping.
    if (failed_ || position_ > size_ || size_ - position_ < length) {
        return false;
    }
    return length == 0 || Read(buffer, length) == length;
}

bool CStreamBase::Skip(uint32_t length) {
    if (failed_ || position_ > size_ || size_ - position_ < length) {
        return false;
    }
    position_ += length;
    return true;
}

bool CStreamBase::Rewind() {
    // If the sources cannot go back, position and failure state stay as they were.
    if (!rewindSources()) {
        return false;
    }
    position_ = 0;
    failed_ = false;
    return true;
}

bool moveStreamTo(IReadStream* stream, uint64_t target) {
    uint64_t at = stream->GetPosition();
    if (at > target) {
        if (!stream->Rewind()) {
            return false;
        }
        at = stream->GetPosition();
        if (at > target) {
            return false;
        }
    }
    while (at < target) {
        // Skip takes a 32-bit length, so a long way is split: 2.5 GiB goes as 1 GiB, 1 GiB and 0.5
        // GiB.
        const auto step = static_cast<uint32_t>(std::min<uint64_t>(target - at, 1u << 30));
        if (!stream->Skip(step)) {
            return false;
        }
        at += step;
    }
    return true;
}

uint32_t readFromStream(IReadStream* stream, unsigned char* out, uint32_t length) {
    uint32_t done = 0;
    while (done < length) {
        const uint32_t got = stream->Read(out + done, length - done);
        // A count above the room left ends the loop uncounted, so done never exceeds length.
        if (got == 0 || got > length - done) {
            break;
        }
        done += got;
    }
    return done;
}

}  // namespace vorx
