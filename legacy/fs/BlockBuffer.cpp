/*
 * Keeps every block of the space covered by exactly one slice in slices_, while free_ points at
 * the values of the slices whose free bit is set. Calls that change a range first cut slices at
 * its two ends, then change whole slices, with setFlags keeping the two indexes in step. Data
 * lives in one-block resident slices; other slices read through to a source buffer or as zeros.
 * Full blocks can be compacted, partly against one shared reference block, and are expanded again
 * on a write or when their bytes are handed out.
 */
#include "legacy/fs/BlockBuffer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "legacy/fs/ZeroRunPacking.h"

namespace fs {

namespace {

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
// A block with fewer bytes in use is not worth keeping as the reference for the others.
constexpr size_t kMinReference = 32;

// The value an index entry stands for: held in the slice index, pointed to by the others.
const CBlockBuffer::SSliceValue& valueOf(const CBlockBuffer::SSliceValue& value) {
    return value;
}
const CBlockBuffer::SSliceValue& valueOf(const CBlockBuffer::SSliceValue* value) {
    return *value;
}

bool tagMatches(BlockTag wanted, BlockTag tag) {
    return wanted == nullptr || wanted == tag;
}

// The length of bytes[0, size) without its trailing zeros.
size_t usedLength(const uint8_t* bytes, size_t size) {
    // Blocks are compacted once per entry and pass, and most of a block is zeros: runs of
    // zeros go by in steps of 256 bytes through memcmp before the finer steps.
    static constexpr uint8_t kZeros[256] = {};
    while (size >= sizeof kZeros &&
           std::memcmp(bytes + size - sizeof kZeros, kZeros, sizeof kZeros) == 0) {
        size -= sizeof kZeros;
    }
    while (size >= 8) {
        uint64_t word;
        std::memcpy(&word, bytes + size - 8, 8);
        if (word != 0) {
            break;
        }
        size -= 8;
    }
    while (size > 0 && bytes[size - 1] == 0) {
        --size;
    }
    return size;
}

}  // namespace

// Walks the free index: every slice in it matches by state.
template <class Index>
class CBlockBuffer::CSpecializedEnum : public IBlockBuffer::IEnum {
public:
    // The index is held by reference and the iterator points into it, so cutting, joining or
    // erasing slices during a walk can leave the enumerator on an entry that no longer exists.
    CSpecializedEnum(Index& index, BlockTag tag) : index_(index), tag_(tag) { Reset(); }

    int64_t GetFirst() override { return key_.first; }
    int64_t GetCount() override { return key_.last - key_.first + 1; }
    uint32_t GetFlags() override { return value_ ? value_->flags : 0; }
    BlockTag GetTag() override { return value_ ? value_->tag : nullptr; }
    bool IsValid() override { return value_ != nullptr; }
    void Reset() override {
        current_ = index_.begin();
        settle();
    }
    bool Next() override {
        // A walk that has reached the end stays there, so further calls keep answering false.
        if (current_ != index_.end()) {
            ++current_;
        }
        settle();
        return IsValid();
    }

protected:
    virtual bool accepts(const SSliceValue& value) const { return tagMatches(tag_, value.tag); }

    // Moves forward from current_ to the first accepted slice, staying put if current_ is one
    // already. The key and value are cached here, and past the end the key {0, -1} makes GetCount
    // answer 0.
    void settle() {
        while (current_ != index_.end() && !accepts(valueOf(current_->second))) {
            ++current_;
        }
        if (current_ == index_.end()) {
            key_ = {0, -1};
            value_ = nullptr;
        } else {
            key_ = current_->first;
            value_ = &valueOf(current_->second);
        }
    }

    Index& index_;
    BlockTag tag_;
    typename Index::iterator current_;
    SSliceKey key_{0, -1};
    const SSliceValue* value_ = nullptr;
};

// Walks the slice index and yields the slices whose flags meet a mask.
template <class Index>
class CBlockBuffer::CSearchingEnum : public CBlockBuffer::CSpecializedEnum<Index> {
public:
    CSearchingEnum(Index& index, BlockTag tag, uint32_t mask)
        : CSpecializedEnum<Index>(index, tag), mask_(mask) {
        // While the base constructor runs, its virtual call still reaches the base accepts and
        // mask_ is not yet set. Resetting again here applies the mask, so the first position is a
        // real match.
        this->Reset();
    }

protected:
    bool accepts(const SSliceValue& value) const override {
        return (value.flags & mask_) != 0 && tagMatches(this->tag_, value.tag);
    }

private:
    uint32_t mask_;
};

CBlockBuffer::CBlockBuffer(int64_t blockSize, int64_t firstBlock, int64_t blockCount,
                           uint32_t flags)
    : blockSize_(blockSize) {
    Reset(firstBlock, blockCount, flags);
}

CBlockBuffer::~CBlockBuffer() = default;

// The three go together: free_ points at values owned by slices_, and blocks packed as a
// difference can be read only with the reference they were packed against.
void CBlockBuffer::clear() {
    free_.clear();
    slices_.clear();
    reference_.clear();
}

// Writes value.stored bytes only; callers fill the rest of the block with zeros. The exclusive or
// must cover the same bytes as in CompactBlock, which is why both stop at the shorter of the bytes
// in use and the reference.
void CBlockBuffer::unpack(const SSliceValue& value, uint8_t* destination) const {
    UnpackZeroRuns(value.bytes.get(), value.packed, destination, value.stored);
    if (value.delta) {
        const size_t n = std::min<size_t>(value.stored, reference_.size());
        for (size_t i = 0; i < n; ++i) {
            destination[i] ^= reference_[i];
        }
    }
}

void CBlockBuffer::Reset(int64_t firstBlock, int64_t blockCount, uint32_t flags) {
    clear();
    // The last block is at most 2^63 - 2, so that the end block stays representable.
    if (blockCount > 0 && firstBlock > kLargest - blockCount) {
        blockCount = kLargest - firstBlock;
    }
    first_ = firstBlock;
    end_ = blockCount > 0 ? firstBlock + blockCount : firstBlock;
    if (end_ > first_) {
        // The slice starts with flags 0, so setFlags sees the free bit change and enters it in
        // free_ when the buffer starts out free.
        auto it = slices_.try_emplace(SSliceKey{first_, end_ - 1}).first;
        setFlags(it, flags);
    }
}

bool CBlockBuffer::inside(int64_t start, int64_t count) const {
    // Compares count with the room left, since start + count could overflow. With blocks 10 to 19,
    // start 18 takes a count of 2 but not 3. A count of zero or less is refused, so callers can
    // rely on at least one block.
    return count > 0 && start >= first_ && start < end_ && count <= end_ - start;
}

CBlockBuffer::SliceIter CBlockBuffer::sliceAt(int64_t block) {
    // Slices leave no gaps between first_ and end_, so a block in that range is always found.
    // Callers check the range first and then use the result without testing for the end.
    return slices_.find(SSliceKey{block, block});
}

// Flag changes of slices in the index go through here, because free_ has to gain or lose its entry
// together with the free bit. The entry is keyed by it->first and points at the value, so the
// slice must still be in slices_ under its current key.
void CBlockBuffer::setFlags(SliceIter it, uint32_t flags) {
    SSliceValue& value = it->second;
    const uint32_t old = value.flags;
    const uint32_t changed = old ^ flags;
    if (changed & kBlockFree) {
        if (flags & kBlockFree) {
            free_.emplace(it->first, &value);
        } else {
            free_.erase(it->first);
        }
    }
    // Flags are kept in 16 bits; higher bits are dropped.
    value.flags = static_cast<uint16_t>(flags);
}

namespace {

// Changes the key of the entry at it without moving it in the order.
template <class Index>
typename Index::iterator rekey(Index& index, typename Index::iterator it,
                               const typename Index::key_type& key) {
    // The successor is taken before extract, which invalidates it. Moving the node instead of
    // making a new one keeps the value at its address, so pointers from free_ stay good. The new
    // key must not overlap another entry, or the insert would find that entry and drop this one.
    auto next = std::next(it);
    auto node = index.extract(it);
    node.key() = key;
    return index.insert(next, std::move(node));
}

}  // namespace

// Needs pos above the slice's first block and not above its last. The right part maps on from
// where the left part stops: a slice 10 to 19 backed by source block 100, cut at 14, leaves 10 to
// 13 at 100 and 14 to 19 at 104.
CBlockBuffer::SliceIter CBlockBuffer::cut(SliceIter it, int64_t pos) {
    const SSliceKey old = it->first;
    const SSliceValue& value = it->second;
    SSliceValue copy;
    copy.kind = value.kind;
    copy.flags = value.flags;
    copy.tag = value.tag;
    copy.source = value.source;
    copy.sourceBlock = value.sourceBlock + (pos - old.first);
    copy.stored = value.stored;
    copy.packed = value.packed;
    copy.delta = value.delta;
    if (value.bytes) {
        const size_t size = value.packed != 0 ? value.packed : value.stored;
        copy.bytes = std::make_unique<uint8_t[]>(size);
        std::memcpy(copy.bytes.get(), value.bytes.get(), size);
    }
    const SSliceKey left{old.first, pos - 1};
    const SSliceKey right{pos, old.last};
    // The left part is shortened before the right part goes in: overlapping keys compare equal, so
    // with the old key still there the right part would count as a duplicate.
    auto leftIt = rekey(slices_, it, left);
    auto rightIt = slices_.emplace_hint(std::next(leftIt), right, std::move(copy));
    SSliceValue* rightValue = &rightIt->second;
    // A free slice is cut in free_ too, with the same two keys. The left entry's pointer still
    // holds, as its node only changed key.
    if (auto found = free_.find(old); found != free_.end()) {
        auto kept = rekey(free_, found, left);
        free_.emplace_hint(std::next(kept), right, rightValue);
    }
    return rightIt;
}

// Expects a range that inside() accepted. For a slice 0 to 19, split(5, 10) cuts at 5 and at 15,
// leaving 0 to 4, 5 to 14 and 15 to 19. Nothing but the boundaries changes.
CBlockBuffer::SliceIter CBlockBuffer::split(int64_t start, int64_t count) {
    const int64_t last = start + count - 1;
    auto it = sliceAt(start);
    if (it->first.first < start) {
        it = cut(it, start);
    }
    auto tail = sliceAt(last);
    if (tail->first.last > last) {
        cut(tail, last + 1);
        // The tail can be the very slice that it names, and cut takes that node out and puts it
        // back, so the iterator is looked up again.
        return sliceAt(start);
    }
    return it;
}

// Changes whole slices, so the range must have been split first; otherwise blocks outside it would
// change as well.
void CBlockBuffer::setRange(int64_t start, int64_t count, BlockTag tag, uint32_t flags) {
    const int64_t last = start + count - 1;
    for (auto it = sliceAt(start); it != slices_.end() && it->first.first <= last; ++it) {
        setFlags(it, flags);
        it->second.tag = tag;
    }
}

// Afterwards each block of the range is a resident slice of its own. Blocks that were so already
// keep their bytes and state; the others become reserved, keep their owner and start without
// stored bytes, with no copy taken from a mapped source.
void CBlockBuffer::MakeResident(int64_t start, int64_t count) {
    if (!inside(start, count)) {
        return;
    }
    const int64_t last = start + count - 1;
    auto it = split(start, count);
    while (it != slices_.end() && it->first.first <= last) {
        SSliceValue& value = it->second;
        const SSliceKey key = it->first;
        if (value.kind == kResident && key.first == key.last) {
            ++it;
            continue;
        }
        const BlockTag tag = value.tag;
        setFlags(it, 0);  // leaves the free index
        // The slice must be out of free_ by now, since erasing it destroys the value free_ points
        // at. The new one-block slices can go in only after it is gone, as their keys overlap its
        // key.
        it = slices_.erase(it);
        for (int64_t block = key.first; block <= key.last; ++block) {
            SSliceValue resident;
            resident.kind = kResident;
            resident.flags = kBlockReserved;
            resident.tag = tag;
            // Nothing stored reads as zeros; the bytes are made when the block is first
            // written or handed out.
            it = std::next(slices_.emplace_hint(it, SSliceKey{block, block}, std::move(resident)));
        }
    }
}

void CBlockBuffer::Write(int64_t start, const void* source, int64_t count) {
    if (!inside(start, count)) {
        return;
    }
    // This gives one slice per block, so the loop below can step slice and block together.
    MakeResident(start, count);
    const auto* from = static_cast<const uint8_t*>(source);
    auto it = sliceAt(start);
    for (int64_t k = 0; k < count; ++k, ++it) {
        setFlags(it, kBlockPresent);
        // expand replaces the bytes only if they are short or packed. A full block is overwritten
        // in place, so a pointer handed out earlier sees the new data.
        std::memcpy(expand(it->second), from + k * blockSize_, static_cast<size_t>(blockSize_));
    }
}

// Goes slice by slice; destination must have room for count blocks. A range not wholly inside the
// buffer leaves destination untouched.
void CBlockBuffer::Read(int64_t start, void* destination, int64_t count) {
    if (!inside(start, count)) {
        return;
    }
    auto* to = static_cast<uint8_t*>(destination);
    int64_t pos = start;
    int64_t left = count;
    for (auto it = sliceAt(start); left > 0; ++it) {
        const SSliceKey key = it->first;
        const SSliceValue& value = it->second;
        int64_t n;
        if (value.kind == kResident) {
            n = 1;
            if (value.packed != 0) {
                unpack(value, to);
            } else if (value.stored > 0) {
                std::memcpy(to, value.bytes.get(), value.stored);
            }
            std::memset(to + value.stored, 0, static_cast<size_t>(blockSize_) - value.stored);
        } else {
            // Takes as much of the slice as is wanted in one go. Reading 4 blocks from 13 in a
            // slice 10 to 19 backed by source block 100 gives n = min(4, 7) = 4, read from source
            // block 103.
            n = std::min(left, key.last - pos + 1);
            if (value.source) {
                value.source->Read(value.sourceBlock + (pos - key.first), to, n);
            } else {
                std::memset(to, 0, static_cast<size_t>(n * blockSize_));
            }
        }
        to += n * blockSize_;
        pos += n;
        left -= n;
    }
}

// The pointer is to a full block, whatever form it was kept in. Free and mapped blocks answer
// null, and so does a slice of several blocks even when it is reserved.
uint8_t* CBlockBuffer::GetBlockData(int64_t block) {
    if (block < first_ || block >= end_) {
        return nullptr;
    }
    auto it = sliceAt(block);
    if (it->first.first != it->first.last) {
        return nullptr;
    }
    SSliceValue& value = it->second;
    if (value.flags & kBlockPresent) {
        return value.kind == kResident ? expand(value) : nullptr;
    }
    if (value.flags & kBlockReserved) {
        // A reserved slice that has no storage yet becomes resident with nothing stored, which
        // expand then turns into a block of zeros.
        if (value.kind != kResident) {
            value.kind = kResident;
            value.source = nullptr;
            value.sourceBlock = 0;
            value.bytes.reset();
            value.stored = 0;
            value.packed = 0;
            value.stored = 0;
            value.delta = false;
        }
        setFlags(it, kBlockPresent);
        return expand(value);
    }
    return nullptr;
}

// Bytes that are already full and unpacked are returned where they are, which is what keeps held
// pointers good. Otherwise the full block is built in a new buffer before the old one is released,
// because the old one is the input.
uint8_t* CBlockBuffer::expand(SSliceValue& value) {
    const auto size = static_cast<size_t>(blockSize_);
    if (value.stored < size || value.packed != 0) {
        auto full = std::make_unique_for_overwrite<uint8_t[]>(size);
        if (value.packed != 0) {
            unpack(value, full.get());
        } else if (value.stored > 0) {
            std::memcpy(full.get(), value.bytes.get(), value.stored);
        }
        std::memset(full.get() + value.stored, 0, size - value.stored);
        value.bytes = std::move(full);
        value.stored = static_cast<uint32_t>(size);
        value.packed = 0;
        value.delta = false;
    }
    return value.bytes.get();
}

CBlockBuffer::SSliceValue* CBlockBuffer::residentAt(int64_t block) {
    if (block < first_ || block >= end_) {
        return nullptr;
    }
    auto it = sliceAt(block);
    if (it->first.first != it->first.last || it->second.kind != kResident) {
        return nullptr;
    }
    return &it->second;
}

void CBlockBuffer::HoldBlock(int64_t block) {
    // The count stops at its 16-bit limit instead of wrapping to 0, which would make a held block
    // look unheld.
    if (SSliceValue* value = residentAt(block); value && value->holds < UINT16_MAX) {
        ++value->holds;
    }
}

void CBlockBuffer::ReleaseBlock(int64_t block) {
    // A release without a matching hold is ignored. Holds only keep CompactBlock away: Map drops
    // the bytes and sets the count to zero regardless.
    if (SSliceValue* value = residentAt(block); value && value->holds > 0) {
        --value->holds;
    }
}

void CBlockBuffer::CompactBlock(int64_t block) {
    SSliceValue* value = residentAt(block);
    // A block with fewer stored bytes than the block size is compacted already or was never
    // written, so there is nothing to gain.
    if (!value || value->holds > 0 || value->packed != 0 ||
        value->stored < static_cast<uint64_t>(blockSize_)) {
        return;
    }
    const uint8_t* bytes = value->bytes.get();
    const size_t used = usedLength(bytes, value->stored);
    // The reference is set once and stays until clear(). Replacing it while blocks packed as a
    // difference exist would make them unpack to wrong bytes.
    if (reference_.empty() && used >= kMinReference) {
        reference_.assign(bytes, bytes + used);
    }
    // The zeros inside the bytes in use go too where that makes the block smaller. A block of
    // the reference's kind (the same first two bytes: a descriptor's tag identifier) is packed
    // as its difference from the reference, where that is shorter than packing it on its own.
    std::vector<uint8_t> packed;
    bool delta = false;
    if (!reference_.empty() && used >= 2 && bytes[0] == reference_[0] &&
        bytes[1] == reference_[1]) {
        std::vector<uint8_t> difference(bytes, bytes + used);
        // Bytes past the end of the reference stay as they are in the difference. With 100 bytes
        // in use and a reference of 80, the last 20 go in unchanged.
        const size_t n = std::min(used, reference_.size());
        for (size_t i = 0; i < n; ++i) {
            difference[i] ^= reference_[i];
        }
        packed = PackZeroRuns(difference.data(), used);
        delta = !packed.empty();
    }
    // Plain packing is tried only if the difference gave no packed form; the sizes of the two are
    // not compared.
    if (!delta) {
        packed = PackZeroRuns(bytes, used);
    }
    if (packed.empty() && used == value->stored) {
        return;
    }
    // Without a packed form just the trailing zeros go: a 512-byte block with 100 bytes in use
    // keeps 100, with packed 0. If nothing is left to keep, bytes becomes null and the block reads
    // as zeros.
    const size_t keep = packed.empty() ? used : packed.size();
    std::unique_ptr<uint8_t[]> kept;
    if (keep > 0) {
        kept = std::make_unique_for_overwrite<uint8_t[]>(keep);
        std::memcpy(kept.get(), packed.empty() ? bytes : packed.data(), keep);
    }
    // The new buffer is filled before this, since bytes still points into the old one.
    value->bytes = std::move(kept);
    value->stored = static_cast<uint32_t>(used);
    value->packed = static_cast<uint32_t>(packed.size());
    value->delta = delta;
}

uint32_t CBlockBuffer::GetBlockFlags(int64_t block) {
    if (block < first_ || block >= end_) {
        return 0;
    }
    return sliceAt(block)->second.flags;
}

bool CBlockBuffer::AllocateAt(int64_t start, int64_t count, BlockTag tag, uint32_t flags) {
    if (!inside(start, count)) {
        return false;
    }
    const int64_t last = start + count - 1;
    // Every slice touching the range is checked before any is cut or changed, so a refused call
    // leaves the buffer as it was.
    for (auto it = sliceAt(start); it != slices_.end() && it->first.first <= last; ++it) {
        if (it->second.flags != kBlockFree) {
            return false;
        }
    }
    // Blocks asked for as present need storage of their own, hence one resident slice each; other
    // states can stay one slice over many blocks.
    if (flags & kBlockPresent) {
        MakeResident(start, count);
    } else {
        split(start, count);
    }
    setRange(start, count, tag, flags);
    return true;
}

// Takes the lowest place that fits in [min, max). With 10 to 14 and 15 to 19 free, min 12 and
// count 6, the first slice is too short, the second extends the run to 20, and 12 to 17 is
// allocated.
int64_t CBlockBuffer::Allocate(int64_t count, BlockTag tag, uint32_t flags, int64_t min,
                               int64_t max) {
    if (count <= 0) {
        return kNoBlock;
    }
    const bool hasMin = min != kNoBlock;
    const bool hasMax = max != kNoBlock;
    // Free slices that end before min cannot contribute: start with the one that holds or
    // follows min. Adjacent free slices are joined into runs as the walk goes.
    auto it = hasMin ? free_.lower_bound(SSliceKey{min, min}) : free_.begin();
    int64_t runStart = 0;
    int64_t runEnd = 0;
    bool inRun = false;
    for (; it != free_.end(); ++it) {
        const SSliceKey key = it->first;
        if (inRun && key.first == runEnd) {
            runEnd = key.last + 1;
        } else {
            runStart = key.first;
            runEnd = key.last + 1;
            inRun = true;
        }
        const int64_t lo = hasMin && min > runStart ? min : runStart;
        // Later runs start higher still, so none of them can begin below max.
        if (hasMax && lo >= max) {
            break;
        }
        if (runEnd - runStart < count) {
            continue;
        }
        const int64_t hi = hasMax && max < runEnd ? max : runEnd;
        if (hi - lo >= count) {
            if (flags & kBlockPresent) {
                MakeResident(lo, count);
            } else {
                split(lo, count);
            }
            setRange(lo, count, tag, flags);
            // The allocation has changed free_, so the walk cannot go on with it after this point.
            return lo;
        }
    }
    return kNoBlock;
}

int64_t CBlockBuffer::AllocateMapped(IBlockBuffer* source, int64_t sourceBlock, int64_t count,
                                     BlockTag tag, int64_t min, int64_t max) {
    // The range is first claimed as mapped without a source; Map then attaches the source and
    // joins it to fitting neighbours. On failure nothing is mapped and kNoBlock is passed on.
    const int64_t r = Allocate(count, tag, kBlockMapped, min, max);
    if (r >= 0) {
        Map(source, sourceBlock, r, count, tag, kBlockMapped);
    }
    return r;
}

void CBlockBuffer::Free(int64_t start, int64_t count, BlockTag tag) {
    if (!inside(start, count)) {
        return;
    }
    // Cutting first keeps blocks around the range in use. Neighbouring free slices are left
    // separate here, because Allocate treats them as one run.
    split(start, count);
    setRange(start, count, tag, kBlockFree);
}

void CBlockBuffer::Map(IBlockBuffer* source, int64_t sourceBlock, int64_t start, int64_t count,
                       BlockTag tag, uint32_t flags) {
    if (!inside(start, count)) {
        return;
    }
    const int64_t last = start + count - 1;
    for (auto it = split(start, count); it != slices_.end() && it->first.first <= last; ++it) {
        SSliceValue& value = it->second;
        value.kind = kNotResident;
        value.bytes.reset();
        value.stored = 0;
        value.packed = 0;
        value.stored = 0;
        value.delta = false;
        value.holds = 0;
        value.source = source;
        // Each slice gets its own offset into the source. Mapping source block 100 at 10, where
        // slices begin at 10 and 13, gives them source blocks 100 and 103.
        value.sourceBlock = sourceBlock + (it->first.first - start);
        setFlags(it, flags);
        value.tag = tag;
    }
    // A mapping that continues its neighbour's (same source, next source block, same state
    // and owner, not reserved: a reserved one-block slice hands out its bytes) joins it, so that a
    // range mapped piece by piece is held as one slice.
    auto it = sliceAt(start);
    // Starting one slice early lets the new mapping join the slice before it; the last slice of
    // the range likewise tries the one after it.
    if (it != slices_.begin()) {
        --it;
    }
    while (it != slices_.end() && it->first.first <= last) {
        // After a join the iterator stays put, so the grown slice can take in the next one too.
        if (!joinNext(it)) {
            ++it;
        }
    }
}

bool CBlockBuffer::joinNext(SliceIter& it) {
    const auto next = std::next(it);
    if (next == slices_.end()) {
        return false;
    }
    const SSliceValue& a = it->second;
    const SSliceValue& b = next->second;
    // For a slice 10 to 14 at source block 100 the length is 5, so its neighbour must start at
    // source block 105.
    const int64_t length = it->first.last - it->first.first + 1;
    if (a.kind != kNotResident || b.kind != kNotResident || !a.source || a.source != b.source ||
        a.sourceBlock + length != b.sourceBlock || a.flags != b.flags || a.tag != b.tag ||
        (a.flags & kBlockReserved)) {
        return false;
    }
    const SSliceKey joined{it->first.first, next->first.last};
    if (auto found = free_.find(it->first); found != free_.end()) {
        // The second entry leaves before the first one grows over its blocks, as overlapping keys
        // cannot both be in the map. The same order is needed for slices_ below. Both slices have
        // equal flags, so they are either both in free_ or both absent.
        free_.erase(next->first);
        rekey(free_, found, joined);
    }
    slices_.erase(next);
    it = rekey(slices_, it, joined);
    return true;
}

std::unique_ptr<IBlockBuffer::IEnum> CBlockBuffer::Enumerate(BlockTag tag, uint32_t type) {
    // Only a request for exactly the free state can use the smaller index; a mask that combines
    // free with other bits has to look at every slice.
    if (type == kBlockFree) {
        return std::make_unique<CSpecializedEnum<SubIndex>>(free_, tag);
    }
    return std::make_unique<CSearchingEnum<SliceIndex>>(slices_, tag, type);
}

// The answer is a block, not a slice start: with 10 to 19 matching and min 12, it is 12. max is
// exclusive, so a max of 12 then finds nothing.
int64_t CBlockBuffer::FindFirst(BlockTag tag, uint32_t mask, int64_t min, int64_t max) {
    const bool hasMin = min != kNoBlock;
    const bool hasMax = max != kNoBlock;
    // Slices that end before min never answer: start the walk at the one holding min.
    auto it = hasMin ? slices_.lower_bound(SSliceKey{min, min}) : slices_.begin();
    for (; it != slices_.end(); ++it) {
        const SSliceKey key = it->first;
        if (hasMax && key.first >= max) {
            return kNoBlock;
        }
        const SSliceValue& value = it->second;
        if ((value.flags & mask) == 0 || !tagMatches(tag, value.tag)) {
            continue;
        }
        int64_t v = key.first;
        if (hasMin && min >= key.first && min <= key.last) {
            v = min;
        }
        if (hasMax && v >= max) {
            return kNoBlock;
        }
        if (!hasMin || v >= min) {
            return v;
        }
    }
    return kNoBlock;
}

// Searches backwards and answers the block after the last match, cut to max. With 10 to 19
// matching, no max gives 20 and a max of 15 gives 15.
int64_t CBlockBuffer::FindEnd(BlockTag tag, uint32_t mask, int64_t min, int64_t max) {
    const bool hasMin = min != kNoBlock;
    const bool hasMax = max != kNoBlock;
    if (slices_.empty()) {
        return kNoBlock;
    }
    // Only slices that hold a block below max count: start the walk at the last of them.
    SliceIter it;
    if (hasMax) {
        it = slices_.lower_bound(SSliceKey{max, max});
        // The slice found holds max or lies above it. If it begins at or after max it has no block
        // below max, so the one before is taken; with slices 0 to 9 and 10 to 19, a max of 10
        // starts at 0 to 9.
        if (it == slices_.end() || it->first.first >= max) {
            if (it == slices_.begin()) {
                return kNoBlock;
            }
            --it;
        }
    } else {
        it = std::prev(slices_.end());
    }
    while (true) {
        const SSliceKey key = it->first;
        // A slice that ends at or before min holds no block at or above it.
        if (hasMin && key.last + 1 <= min) {
            return kNoBlock;
        }
        const SSliceValue& value = it->second;
        if ((value.flags & mask) != 0 && tagMatches(tag, value.tag)) {
            int64_t e = key.last + 1;
            if (hasMax && max < e) {
                e = max;
            }
            return e;
        }
        if (it == slices_.begin()) {
            return kNoBlock;
        }
        --it;
    }
}

int64_t CBlockBuffer::GetSpan(BlockTag tag, uint32_t mask, int64_t min, int64_t max) {
    // Measures from the first match to the end of the last, gaps included: matches at 2 to 3 and 8
    // to 9 give 10 - 2 = 8. If neither search finds anything, the two kNoBlock values cancel to 0.
    return FindEnd(tag, mask, min, max) - FindFirst(tag, mask, min, max);
}

}  // namespace fs
