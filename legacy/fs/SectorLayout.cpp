#include "legacy/fs/SectorLayout.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

CSectorLayout::CSectorLayout(vorx::IManager* manager, vorx::IMessageSink* progress)
    : manager_(vorx::Ref<vorx::IManager>::share(manager)),
      progress_(vorx::Ref<vorx::IMessageSink>::share(progress)) {}

CSectorLayout::~CSectorLayout() = default;

void CSectorLayout::Init(int32_t blockSize, int64_t startSector, int64_t length) {
    Clear();
    blockSize_ = blockSize;
    startSector_ = startSector;
    free_.push_back(Range{startSector, length < 0 ? kOpen : length});
}

void CSectorLayout::Clear() {
    items_.clear();
    free_.clear();
    image_.reset();
}

int64_t CSectorLayout::SectorsOf(vorx::IReadStream* stream) const {
    const uint64_t size = stream->GetSize();
    const uint64_t block = static_cast<uint64_t>(blockSize_);
    return static_cast<int64_t>(size / block + (size % block != 0 ? 1 : 0));
}

bool CSectorLayout::PlaceNext(vorx::IReadStream* stream, int64_t* sector, int32_t tag) {
    return Place(stream, -1, false, sector, tag);
}

bool CSectorLayout::PlaceAfter(vorx::IReadStream* stream, int64_t* sector, int32_t tag) {
    return Place(stream, *sector, false, sector, tag);
}

bool CSectorLayout::PlaceAt(vorx::IReadStream* stream, int64_t sector, int32_t tag) {
    return Place(stream, -1, true, &sector, tag);
}

bool CSectorLayout::Place(vorx::IReadStream* stream, int64_t minimum, bool fixed, int64_t* sector,
                          int32_t tag) {
    if (!stream || blockSize_ <= 0 || free_.empty()) {
        *sector = -1;
        return false;
    }
    const int64_t count = SectorsOf(stream);
    if (count == 0) {
        *sector = minimum + 1;
        return true;
    }
    if (!Take(count, minimum, fixed, sector)) {
        *sector = -1;
        return false;
    }
    AddItem(stream, *sector, count, tag);
    return true;
}

bool CSectorLayout::Reserve(int64_t sector, int64_t count, int32_t tag, int64_t* placed) {
    int64_t at = sector;
    const bool ok = count >= 0 && !free_.empty() && Take(count, -1, sector != -1, &at);
    if (ok) {
        AddItem(nullptr, at, count, tag);
    }
    if (placed) {
        *placed = ok ? at : -1;
    }
    return ok;
}

int32_t CSectorLayout::FindFreeRange(int64_t sector) const {
    // The ranges are sorted and apart, so their ends ascend too.
    const auto found = std::partition_point(free_.begin(), free_.end(), [sector](const Range& r) {
        return r.length != kOpen && r.start + r.length <= sector;
    });
    return static_cast<int32_t>(found - free_.begin());
}

bool CSectorLayout::Take(int64_t count, int64_t minimum, bool fixed, int64_t* sector) {
    // Find the range and the sector.
    size_t index = 0;
    int64_t at = -1;
    if (fixed) {
        // The first range that ends beyond the sector (the open range ends nowhere): the
        // ranges are sorted and apart, so their ends ascend too.
        at = *sector;
        index = static_cast<size_t>(FindFreeRange(at));
        if (index == free_.size()) {
            return false;
        }
    } else {
        for (index = 0; index < free_.size(); ++index) {
            const Range& r = free_[index];
            if (r.length == kOpen) {
                at = r.start < minimum ? minimum + 1 : r.start;
                break;
            }
            if (r.length < count) {
                continue;
            }
            if (r.start > minimum) {
                at = r.start;
                break;
            }
            if (minimum + count < r.start + r.length) {
                at = minimum;
                break;
            }
        }
        if (index == free_.size()) {
            return false;
        }
    }

    // Carve [at, at + count) out of the range.
    Range& r = free_[index];
    if (r.length == kOpen) {
        if (r.start > at) {
            return false;
        }
        const Range open{at + count, kOpen};
        if (r.start == at) {
            r = open;
        } else {
            r.length = at - r.start;
            free_.insert(free_.begin() + static_cast<std::ptrdiff_t>(index) + 1, open);
        }
    } else {
        const int64_t end = r.start + r.length;
        if (at < r.start || at + count > end) {
            return false;
        }
        r.length = at - r.start;
        if (at + count < end) {
            free_.insert(free_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                         Range{at + count, end - (at + count)});
        }
        if (free_[index].length == 0) {
            free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    *sector = at;
    return true;
}

void CSectorLayout::AddItem(vorx::IReadStream* stream, int64_t start, int64_t count, int32_t tag) {
    const auto after = std::upper_bound(items_.begin(), items_.end(), start,
                                        [](int64_t s, const Item& item) { return s < item.start; });
    items_.insert(after, Item{vorx::Ref<vorx::IReadStream>::share(stream), start, count, tag});
}

bool CSectorLayout::SetItemStream(vorx::IReadStream* stream, int64_t start) {
    if (!stream || blockSize_ <= 0) {
        return false;
    }
    // The items are sorted by start: the reserved item is found directly, not by a walk over
    // every item (a volume with a UDF side gives streams to thousands of reserved items).
    auto item = std::lower_bound(items_.begin(), items_.end(), start,
                                 [](const Item& i, int64_t s) { return i.start < s; });
    for (; item != items_.end() && item->start == start; ++item) {
        if (!item->stream) {
            if (SectorsOf(stream) > item->count) {
                return false;
            }
            item->stream = vorx::Ref<vorx::IReadStream>::share(stream);
            return true;
        }
    }
    return false;
}

int64_t CSectorLayout::GetItemSectors(int32_t index) const {
    const Item& item = items_.at(index);
    return item.stream ? SectorsOf(item.stream.get()) : item.count;
}

bool CSectorLayout::MakeImage(FillerCallback filler, void* context) {
    image_.reset();
    if (!manager_ || blockSize_ <= 0) {
        return false;
    }
    const uint64_t block = static_cast<uint64_t>(blockSize_);
    std::vector<vorx::Ref<vorx::IReadStream>> parts;
    parts.reserve(2 * items_.size() + 1);
    // Zero fillers of one size are one stream: the joined stream moves a part to the place it
    // reads, so a part may stand at several places. Most gaps are the tails of files' last
    // sectors, which leaves at most one filler per tail length instead of one per file.
    std::map<uint64_t, vorx::Ref<vorx::IReadStream>> zeros;
    auto addGap = [&](uint64_t position, uint64_t size) {
        if (size == 0) {
            return true;
        }
        vorx::Ref<vorx::IReadStream> gap;
        if (filler) {
            gap = vorx::Ref<vorx::IReadStream>::adopt(
                filler(context, position, size, blockSize_, progress_.get()));
        } else {
            vorx::Ref<vorx::IReadStream>& shared = zeros[size];
            if (!shared) {
                shared = vorx::Ref<vorx::IReadStream>::adopt(
                    manager_->CreatePaddingStream(size, progress_.get()));
            }
            gap = shared;
        }
        if (!gap) {
            return false;
        }
        parts.push_back(std::move(gap));
        return true;
    };

    // The virtual item before the first ends where the layout begins.
    uint64_t end = static_cast<uint64_t>(startSector_) * block;
    for (const Item& item : items_) {
        if (!item.stream) {
            return false;
        }
        const uint64_t start = static_cast<uint64_t>(item.start) * block;
        if (start < end || !addGap(end, start - end)) {
            return false;
        }
        parts.push_back(item.stream);
        end = start + item.stream->GetSize();
    }
    // The last item is completed to a whole sector.
    if (!items_.empty() && !addGap(end, (block - end % block) % block)) {
        return false;
    }

    std::vector<vorx::IReadStream*> raw;
    raw.reserve(parts.size());
    for (const auto& part : parts) {
        raw.push_back(part.get());
    }
    vorx::IReadStream* joined = manager_->CreateJoinedStream(
        raw.data(), static_cast<uint32_t>(raw.size()), progress_.get());
    if (!joined) {
        return false;
    }
    image_ = vorx::Ref<vorx::IReadStream>::adopt(joined);
    // The lists go with their storage: the image is read while they would still take room.
    std::vector<Item>().swap(items_);
    std::vector<Range>().swap(free_);
    return true;
}

vorx::IReadStream* CSectorLayout::GetImage() {
    return vorx::Ref<vorx::IReadStream>(image_).detach();
}

int64_t CSectorLayout::GetTotalSectors() {
    if (image_) {
        const uint64_t size = image_->GetSize();
        const uint64_t block = static_cast<uint64_t>(blockSize_);
        return static_cast<int64_t>(size / block + (size % block != 0 ? 1 : 0));
    }
    if (items_.empty()) {
        return 0;
    }
    return items_.back().start + GetItemSectors(static_cast<int32_t>(items_.size()) - 1);
}
