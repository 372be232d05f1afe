#include "legacy/fs/ISOFilesystem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kSkipStep = 0x7FFFFFFF;

bool skipForward(vorx::IReadStream* stream, uint64_t count) {
    while (count > 0) {
        const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(count, kSkipStep));
        if (!stream->Skip(step)) {
            return false;
        }
        count -= step;
    }
    return true;
}

bool hasStandardIdentifier(const CISOFilesystem::Sector& sector) {
    return std::memcmp(sector.data() + 1, "CD001", 5) == 0;
}

bool isTerminator(const CISOFilesystem::Sector& sector) { return sector[0] == 255; }

}  // namespace

bool CISOFilesystem::SkipTo(vorx::IReadStream* stream, uint64_t sector) {
    if (!stream || sector > UINT64_MAX / kSectorSize) {
        return false;
    }
    const uint64_t target = sector * kSectorSize;
    if (target > stream->GetSize()) {
        return false;
    }
    const uint64_t position = stream->GetPosition();
    if (target >= position) {
        return skipForward(stream, target - position);
    }
    if (!stream->Rewind()) {
        return false;
    }
    return skipForward(stream, target);
}

bool CISOFilesystem::ReadDescriptorSet(vorx::IReadStream* stream, DescriptorList& list) {
    Sector sector{};
    int counted = 0;
    for (;;) {
        if (!stream->ReadExact(sector.data(), kSectorSize)) {
            return false;
        }
        if (isTerminator(sector)) {
            break;
        }
        if (hasStandardIdentifier(sector)) {
            list.push_back(std::make_unique<Sector>(sector));
        }
        if (++counted >= kMaxDescriptorSectors) {
            return false;
        }
    }
    // Further terminators may follow; the stream is left after the last of them.
    uint64_t after = stream->GetPosition();
    while (stream->ReadExact(sector.data(), kSectorSize) && isTerminator(sector) &&
           hasStandardIdentifier(sector)) {
        after = stream->GetPosition();
    }
    if (!stream->Rewind()) {
        return false;
    }
    return skipForward(stream, after);
}

bool CISOFilesystem::ReadPathTable(vorx::IReadStream* stream, uint64_t size, RecordList& list) {
    // The table must lie within the stream: its size field comes from the medium and is not
    // trusted to size an allocation by itself.
    const uint64_t streamSize = stream->GetSize();
    const uint64_t position = stream->GetPosition();
    if (position > streamSize || size > streamSize - position || size > UINT32_MAX) {
        return false;
    }
    std::vector<uint8_t> table(static_cast<size_t>(size));
    if (size > 0 && !stream->ReadExact(table.data(), static_cast<uint32_t>(size))) {
        return false;
    }
    size_t at = 0;
    while (at < table.size()) {
        const uint32_t length = table[at];
        if (length == 0) {
            break;
        }
        const size_t recordSize = 8 + length + (length & 1);
        if (recordSize > table.size() - at) {
            return false;
        }
        list.emplace_back(table.begin() + static_cast<ptrdiff_t>(at),
                          table.begin() + static_cast<ptrdiff_t>(at + recordSize));
        at += recordSize;
    }
    return true;
}
