/*
 * Lays out a tree of named areas in which a parent's block numbers form the address space its
 * children are placed in. An area keeps its direct content in one buffer and the combined picture,
 * with content and placed children mapped in, in another. Layout works from the leaves up:
 * children get their lengths first, then their places in the parent, and from that follows the
 * parent's own length. Windows are the exception, being views of the parent's two buffers at a
 * fixed start. Once laid out, Write passes the combined blocks to the sink in runs, while the
 * write callbacks are kept and run separately.
 */
#include "legacy/fs/LayoutArea.h"

#include <algorithm>

#include "legacy/fs/WindowedBlockBuffer.h"

namespace {

// Mapped blocks are also marked present, because Write picks its runs by that flag.
constexpr uint32_t kMappedData = fs::kBlockMapped | fs::kBlockPresent;

}  // namespace

CLayoutArea::CLayoutArea(const char* name, int64_t blockSize) : name_(name), blockSize_(blockSize) {
    content_ = newBuffer();
    own_ = newBuffer();
}

// newBuffer reads blockSize_, so that member has to be declared ahead of own_. A null own asks for
// a fresh buffer; windows pass one in.
CLayoutArea::CLayoutArea(const char* name, int64_t blockSize, int32_t order, bool creationFlag,
                         std::unique_ptr<fs::IBlockBuffer> content,
                         std::unique_ptr<fs::IBlockBuffer> own, CLayoutArea* parent, bool isWindow)
    : name_(name),
      parent_(parent),
      isWindow_(isWindow),
      state_(creationFlag ? uint32_t{kCreationFlag} : 0u),
      blockSize_(blockSize),
      order_(order),
      content_(std::move(content)),
      own_(own ? std::move(own) : newBuffer()) {}

CLayoutArea::~CLayoutArea() {
    // Children first, depth first: windows among them refer to this area's buffers.
    children_.clear();
}

std::unique_ptr<fs::IBlockBuffer> CLayoutArea::newBuffer() const {
    return std::make_unique<fs::CBlockBuffer>(blockSize_, 0, kAreaBlocks, fs::kBlockFree);
}

CLayoutArea* CLayoutArea::append(std::unique_ptr<CLayoutArea> child) {
    children_.push_back(std::move(child));
    return children_.back().get();
}

CLayoutArea* CLayoutArea::AddChild(const char* name, bool creationFlag, int32_t order) {
    return AddChildWithBuffer(name, creationFlag, newBuffer(), order);
}

CLayoutArea* CLayoutArea::AddChildWithBuffer(const char* name, bool creationFlag,
                                             std::unique_ptr<fs::IBlockBuffer> buffer,
                                             int32_t order) {
    return append(std::make_unique<CLayoutArea>(name, blockSize_, order, creationFlag,
                                                std::move(buffer), nullptr, this, false));
}

// What goes into a window lands in this area's buffers, shifted by start. The start is set at
// once, so Layout finds the window already placed and allocates no room for it. A count of -1
// opens it over the full area size.
CLayoutArea* CLayoutArea::AddWindow(const char* name, bool creationFlag, int64_t start,
                                    int64_t count) {
    if (count == -1) {
        count = kAreaBlocks;
    }
    auto child = std::make_unique<CLayoutArea>(
        name, blockSize_, kWindowOrder, creationFlag,
        std::make_unique<fs::CWindowedBlockBuffer>(content_.get(), start, count),
        std::make_unique<fs::CWindowedBlockBuffer>(own_.get(), start, count), this, true);
    child->start_ = start;
    child->state_ |= kStartSet;
    return append(std::move(child));
}

// A start can be set once; repeating the same value succeeds, a different one is refused, as is
// one that contradicts the fixed start.
bool CLayoutArea::SetStart(int64_t start) {
    if ((state_ & kStartSet) && start_ != start) {
        return false;
    }
    if (fixedStart_ != -1 && fixedStart_ != start) {
        return false;
    }
    start_ = start;
    state_ |= kStartSet;
    return true;
}

// The result is -1 while there is neither a set nor a fixed start, and callers test for that.
int64_t CLayoutArea::GetStart() const {
    return (state_ & kStartSet) ? start_ : fixedStart_;
}

int64_t CLayoutArea::GetLength() const {
    return (state_ & kLengthComputed) ? length_ : fixedLength_;
}

// Computes the length once; later calls return at once, so content added after the first call no
// longer changes it. False means that a child did not fit or the fixed length is too short.
bool CLayoutArea::Layout() {
    if (state_ & kLengthComputed) {
        return true;
    }
    // Larger order values come first, and the stable sort keeps children of equal order as they
    // were added. Places are handed out in this sequence.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const auto& a, const auto& b) { return a->order_ > b->order_; });
    // The content is mapped at its own block numbers before any child is placed, so that the
    // allocation for children goes around it. A window's content is a view of the parent's and is
    // mapped there.
    if (!isWindow_) {
        for (auto e = content_->Enumerate(fs::kBlockInUse); e->IsValid(); e->Next()) {
            own_->Map(content_.get(), e->GetFirst(), e->GetFirst(), e->GetCount(), kMappedData);
        }
    }
    for (const auto& child : children_) {
        if (!(child->state_ & kLengthComputed) && child->fixedLength_ == -1 && !child->Layout()) {
            return false;
        }
    }
    for (const auto& child : children_) {
        // Children that have a start, windows among them, are passed over; the rest take whatever
        // room the allocation finds.
        if (child->GetStart() == -1 && !child->Place(-1)) {
            return false;
        }
    }
    int64_t end = own_->FindEnd(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock);
    if (isWindow_) {
        // A window's content is mapped in only when its parent is laid out; what it holds
        // counts already.
        end = std::max(end, content_->FindEnd(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock));
    }
    int64_t length = end < 0 ? 0 : end;
    if (fixedLength_ != -1) {
        if (length > fixedLength_) {
            return false;
        }
        length = fixedLength_;
    }
    // Rounds up to the alignment: length 70 with alignment 32 leaves a remainder of 6, so 26
    // blocks are added and the length is 96. The outer modulo turns a full 32 into 0 when the
    // length fits already. The padding is allocated, so that no child can be put into it.
    const int64_t pad = (alignment_ - length % alignment_) % alignment_;
    if (pad > 0) {
        own_->AllocateAt(length, pad);
        length += pad;
    }
    length_ = length;
    state_ |= kLengthComputed;
    return true;
}

bool CLayoutArea::Place(int64_t start) {
    if (!Layout()) {
        return false;
    }
    const int64_t current = GetStart();
    // A window cannot be moved: -1 or the start it has is accepted, and nothing is allocated.
    if (isWindow_) {
        return start == -1 || start == current;
    }
    if (start != -1 && current != -1 && current != start) {
        return false;
    }
    return place(current != -1 ? current : start, fs::kNoBlock);
}

bool CLayoutArea::PlaceAfter(int64_t minimum) {
    if (!Layout()) {
        return false;
    }
    const int64_t current = GetStart();
    if (current != -1) {
        // Already given a place: it must lie at or after the minimum.
        return current >= minimum && (isWindow_ || place(current, fs::kNoBlock));
    }
    return place(fs::kNoBlock, minimum);
}

// Claims room in the parent, fixes the start and maps the area in. The kPlaced flag lets a
// repeated call for the same start succeed without allocating or mapping twice.
bool CLayoutArea::place(int64_t start, int64_t minimum) {
    const bool placed = (state_ & kPlaced) != 0;
    if (start == -1) {
        // An area without a parent or without blocks needs no room and simply takes the minimum,
        // or 0.
        if (parent_ && length_ > 0) {
            start = parent_->own_->Allocate(length_, fs::kBlockReserved, minimum, fs::kNoBlock);
            if (start < 0) {
                return false;
            }
        } else {
            start = minimum != fs::kNoBlock ? minimum : 0;
        }
    } else if (parent_ && length_ > 0 && !placed && !parent_->own_->AllocateAt(start, length_)) {
        return false;
    }
    if (!SetStart(start)) {
        return false;
    }
    if (parent_ && length_ > 0 && !placed) {
        // Block k of this area becomes block start + k of the parent: with start 64, block 3
        // appears at 67.
        parent_->own_->Map(own_.get(), 0, start, length_, kMappedData);
    }
    state_ |= kPlaced;
    return true;
}

// The result counts in this area's blocks, or is -1 if nothing is used. Children are asked as
// well, since one may have a start without being mapped in yet: start 64 and first used 2 give 66.
// Children without a start do not count.
int64_t CLayoutArea::GetFirstUsed() {
    int64_t best = own_->FindFirst(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock);
    if (isWindow_) {
        const int64_t first = content_->FindFirst(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock);
        if (first != -1 && (best == -1 || first < best)) {
            best = first;
        }
    }
    for (const auto& child : children_) {
        const int64_t start = child->GetStart();
        const int64_t first = child->GetFirstUsed();
        if (start != -1 && first != -1 && (best == -1 || start + first < best)) {
            best = start + first;
        }
    }
    return best;
}

// The counterpart of GetFirstUsed; the end is exclusive, and -1 again means that nothing is used.
int64_t CLayoutArea::GetEndUsed() {
    int64_t best = own_->FindEnd(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock);
    if (isWindow_) {
        best = std::max(best, content_->FindEnd(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock));
    }
    for (const auto& child : children_) {
        const int64_t start = child->GetStart();
        const int64_t end = child->GetEndUsed();
        if (start != -1 && end != -1 && start + end > best) {
            best = start + end;
        }
    }
    return best;
}

uint32_t CLayoutArea::routineIndex(WriteCallback callback, void* context, int64_t extra) {
    // An area sees a handful of routines; the one used last is the likeliest.
    for (size_t i = routines_.size(); i-- > 0;) {
        const SRoutine& r = routines_[i];
        if (r.callback == callback && r.context == context && r.extra == extra) {
            return static_cast<uint32_t>(i);
        }
    }
    // Indexes must stay below kWideCallback, which is the marker bit in an entry; with the table
    // full, the marker itself tells the caller to store the call in wide form.
    if (routines_.size() >= kWideCallback) {
        return kWideCallback;
    }
    routines_.push_back({callback, context, extra});
    return static_cast<uint32_t>(routines_.size() - 1);
}

void CLayoutArea::AddWriteCallback(int64_t a, int64_t b, int64_t value, int64_t extra,
                                   void* context, WriteCallback callback) {
    auto fits = [](int64_t v) { return v >= 0 && v <= int64_t{UINT32_MAX}; };
    const uint32_t routine = routineIndex(callback, context, extra);
    // The compact form holds three 32-bit values and a routine index. A negative value, such as
    // -1, or one above UINT32_MAX sends the call to the wide list.
    if (routine != kWideCallback && fits(a) && fits(b) && fits(value) &&
        wideCallbacks_.size() < kWideCallback) {
        callbacks_.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                              static_cast<uint32_t>(value), routine});
        return;
    }
    // An entry is left in callbacks_ for a wide call too, so that both kinds run in the order they
    // were added; its low bits are the index into wideCallbacks_.
    callbacks_.push_back({0, 0, 0, kWideCallback | static_cast<uint32_t>(wideCallbacks_.size())});
    wideCallbacks_.push_back({a, b, value, extra, context, callback});
}

void CLayoutArea::RunWriteCallbacks() {
    // By index, on copies: a callback may register further ones on its area.
    for (size_t i = 0; i < callbacks_.size(); ++i) {
        const SCompactCallback entry = callbacks_[i];
        if (entry.routine & kWideCallback) {
            const SWriteCallback wide = wideCallbacks_[entry.routine & ~kWideCallback];
            wide.callback(this, wide.a, wide.b, wide.value, wide.context, wide.extra);
        } else {
            const SRoutine r = routines_[entry.routine];
            r.callback(this, entry.a, entry.b, entry.value, r.context, r.extra);
        }
    }
    for (const auto& child : children_) {
        child->RunWriteCallbacks();
    }
}

void CLayoutArea::ClearWriteCallbacks() {
    // The three lists go together, since entries in the first hold indexes into the other two.
    callbacks_.clear();
    wideCallbacks_.clear();
    routines_.clear();
    for (const auto& child : children_) {
        child->ClearWriteCallbacks();
    }
}

void CLayoutArea::Write(int64_t first, int64_t count) {
    if (!sink_ || count <= 0) {
        return;
    }
    // At least 1, so that the loop moves forward even if the sink reports no capacity.
    const int64_t capacity = std::max<int64_t>(1, sink_->GetRunCapacity());
    sink_->Begin();
    try {
        const int64_t end = first + count;
        int64_t pos = first;
        while (pos < end) {
            const int64_t run = own_->FindFirst(fs::kBlockPresent, pos, end);
            if (run < 0) {
                break;
            }
            int64_t runEnd = run + 1;
            // A run ends at the first block not present, at the end of the request, or at the
            // sink's capacity: 40 present blocks from 100 with a capacity of 16 go out as 16, 16
            // and 8.
            while (runEnd < end && runEnd - run < capacity &&
                   (own_->GetBlockFlags(runEnd) & fs::kBlockPresent)) {
                ++runEnd;
            }
            sink_->WriteRun(run, own_.get(), run, runEnd - run);
            pos = runEnd;
        }
    } catch (...) {
        // End is called on both ways out once Begin has returned; the exception then goes on to
        // the caller.
        sink_->End();
        throw;
    }
    sink_->End();
}
