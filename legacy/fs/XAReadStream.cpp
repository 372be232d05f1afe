#include "legacy/fs/XAReadStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kSubmodeEndOfRecord = 0x01;
constexpr uint8_t kSubmodeVideo = 0x02;
constexpr uint8_t kSubmodeAudio = 0x04;
constexpr uint8_t kSubmodeData = 0x08;
constexpr uint8_t kSubmodeTrigger = 0x10;
constexpr uint8_t kSubmodeForm2 = 0x20;
constexpr uint8_t kSubmodeRealTime = 0x40;
constexpr uint8_t kSubmodeEndOfFile = 0x80;

}  // namespace

CXABaseReadStream::CXABaseReadStream(vorx::IReadStream* inner, int32_t attributes,
                                     uint8_t fileNumber)
    : inner_(vorx::Ref<vorx::IReadStream>::share(inner)),
      attributes_(attributes),
      payload_((attributes & kForm2) ? kForm2Payload : kForm1Payload) {
    uint8_t submode = 0;
    if (attributes & kForm2) {
        submode |= kSubmodeForm2;
    }
    if (attributes & kVideo) {
        submode |= kSubmodeVideo;
    }
    if (attributes & kAudio) {
        submode |= kSubmodeAudio;
    }
    if (attributes & kTrigger) {
        submode |= kSubmodeTrigger;
    }
    if (attributes & kRealTime) {
        submode |= kSubmodeRealTime;
    }
    if (attributes & kData) {
        submode |= kSubmodeData;
    }
    const uint8_t half[4] = {fileNumber, 0, submode, 0};
    std::memcpy(subheader_, half, 4);
    std::memcpy(subheader_ + 4, half, 4);
    failed_ = !inner_->Rewind();
}

bool CXABaseReadStream::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdReadStreamBase) {
        *out = static_cast<vorx::IReadStream*>(this);
        AddRef();
        return true;
    }
    return CInterface_Impl::QueryInterface(id, out);
}

uint64_t CXABaseReadStream::GetInnerSize() {
    return inner_->GetSize();
}

uint64_t CXABaseReadStream::GetSize() {
    const uint64_t inner = GetInnerSize();
    return (inner / payload_ + (inner % payload_ ? 1 : 0)) * kSectorSize;
}

bool CXABaseReadStream::HasFailed() {
    return inner_->HasFailed() || failed_;
}

bool CXABaseReadStream::IsEnd() {
    return position_ == GetSize() || HasFailed();
}

bool CXABaseReadStream::Rewind() {
    position_ = 0;
    failed_ = false;
    return inner_->Rewind();
}

bool CXABaseReadStream::isLastSector() {
    return position_ + kSectorSize >= GetSize();
}

CXABaseReadStream::Step CXABaseReadStream::nextStep(uint32_t& run) {
    const auto offset = static_cast<uint32_t>(position_ % kSectorSize);
    if (offset < kSubheaderSize) {
        run = kSubheaderSize - offset;
        return Step::Subheader;
    }
    if (offset >= payload_ + kSubheaderSize) {
        run = kSectorSize - offset;
        return Step::Zeros;
    }
    const uint64_t tail = GetInnerSize() % payload_;
    if (isLastSector() && tail != 0 && offset >= tail + kSubheaderSize) {
        run = kSectorSize - offset;
        return Step::Zeros;
    }
    run = payload_ - static_cast<uint32_t>(inner_->GetPosition() % payload_);
    return Step::Data;
}

uint32_t CXABaseReadStream::ReadSubheader(uint8_t* buffer, uint32_t offset, uint32_t length) {
    uint8_t bytes[kSubheaderSize];
    std::memcpy(bytes, subheader_, kSubheaderSize);
    if (isLastSector()) {
        uint8_t flags = 0;
        if (!(attributes_ & kNoEndOfFileOnLast)) {
            flags |= kSubmodeEndOfFile;
        }
        if (attributes_ & kEndOfRecordOnLast) {
            flags |= kSubmodeEndOfRecord;
        }
        bytes[2] |= flags;
        bytes[6] |= flags;
    }
    std::memcpy(buffer, bytes + offset, length);
    return length;
}

uint32_t CXABaseReadStream::ReadZeros(uint8_t* buffer, uint32_t length) {
    std::memset(buffer, 0, length);
    return length;
}

uint32_t CXABaseReadStream::ReadData(uint8_t* buffer, uint32_t length) {
    return inner_->Read(buffer, length);
}

uint32_t CXABaseReadStream::SkipSubheader(uint32_t, uint32_t length) {
    return length;
}

uint32_t CXABaseReadStream::SkipZeros(uint32_t length) {
    return length;
}

uint32_t CXABaseReadStream::SkipData(uint32_t length) {
    return inner_->Skip(length) ? length : 0;
}

uint32_t CXABaseReadStream::Read(void* buffer, uint32_t length) {
    const uint64_t size = GetSize();
    if (position_ >= size) {
        return 0;
    }
    length = static_cast<uint32_t>(std::min<uint64_t>(length, size - position_));
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < length && !inner_->HasFailed() && !failed_) {
        uint32_t run = 0;
        const Step step = nextStep(run);
        const uint32_t n = std::min(run, length - done);
        uint32_t got = 0;
        switch (step) {
            case Step::Subheader:
                got = ReadSubheader(out + done, static_cast<uint32_t>(position_ % kSectorSize), n);
                break;
            case Step::Zeros:
                got = ReadZeros(out + done, n);
                break;
            case Step::Data:
                got = ReadData(out + done, n);
                if (got == 0) {
                    failed_ = true;
                    return 0;
                }
                break;
        }
        position_ += got;
        done += got;
    }
    return done;
}

bool CXABaseReadStream::ReadExact(void* buffer, uint32_t length) {
    if (position_ + length > GetSize()) {
        return false;
    }
    return Read(buffer, length) == length;
}

bool CXABaseReadStream::Skip(uint32_t length) {
    if (position_ + length > GetSize()) {
        return false;
    }
    uint32_t done = 0;
    while (done < length && !inner_->HasFailed() && !failed_) {
        uint32_t run = 0;
        const Step step = nextStep(run);
        const uint32_t n = std::min(run, length - done);
        uint32_t got = 0;
        switch (step) {
            case Step::Subheader:
                got = SkipSubheader(static_cast<uint32_t>(position_ % kSectorSize), n);
                break;
            case Step::Zeros:
                got = SkipZeros(n);
                break;
            case Step::Data:
                got = SkipData(n);
                if (got == 0) {
                    failed_ = true;
                    return false;
                }
                break;
        }
        position_ += got;
        done += got;
    }
    // A stream that has failed has not moved as asked.
    return done == length;
}
