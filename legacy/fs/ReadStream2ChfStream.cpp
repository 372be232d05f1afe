#include "legacy/fs/ReadStream2ChfStream.h"

#include <algorithm>

namespace {
constexpr uint64_t kLargestSkip = 2147483647;
}

CReadStream2ChfStream::CReadStream2ChfStream(vorx::IReadStream* inner)
    : inner_(vorx::Ref<vorx::IReadStream>::share(inner)) {}

std::int64_t CReadStream2ChfStream::getPosition() {
    return static_cast<std::int64_t>(inner_->GetPosition());
}

std::int64_t CReadStream2ChfStream::getSize() {
    return static_cast<std::int64_t>(inner_->GetSize());
}

void CReadStream2ChfStream::seek(std::int64_t position) {
    if (position < 0) {
        raise(kSeekFailed);
    }
    const auto target = static_cast<uint64_t>(position);
    while (true) {
        const uint64_t current = inner_->GetPosition();
        if (current == target) {
            return;
        }
        if (target < current) {
            // A rewind that does not bring the stream back to 0 would never end the loop.
            if (!inner_->Rewind() || inner_->GetPosition() != 0) {
                raise(kSeekFailed);
            }
            continue;
        }
        const auto step = static_cast<uint32_t>(std::min(target - current, kLargestSkip));
        if (!inner_->Skip(step) || inner_->GetPosition() <= current) {
            raise(kSeekFailed);
        }
    }
}

void CReadStream2ChfStream::write(const void*, int) {
    raise(kWriteRefused);
}

void CReadStream2ChfStream::read(void* buffer, int n) {
    if (n < 0 || !inner_->ReadExact(buffer, static_cast<uint32_t>(n))) {
        raise(kReadFailed);
    }
}

void CReadStream2ChfStream::truncate(std::int64_t) {
    raise(kTruncateRefused);
}

void CReadStream2ChfStream::extend(std::int64_t) {
    raise(kExtendRefused);
}
