#pragma once
// The sectors of a volume image under construction: streams are placed at free sectors (first
// fit, after a lower bound or at a fixed sector), ranges can be reserved before their stream
// exists, and at the end all placed streams are joined, with fillers for the gaps, into one
// image stream.

#include <cstdint>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

class CSectorLayout {
public:
    // Makes the stream that fills a gap of the image: (context, gap position in bytes, gap size
    // in bytes, block size, progress sink) -> a stream of that size with one reference.
    using FillerCallback = vorx::IReadStream* (*)(void* context, uint64_t position, uint64_t size,
                                                  int32_t blockSize, vorx::IMessageSink* progress);

    // A free range of this length reaches to the end of the medium.
    static constexpr int64_t kOpen = -1;

    CSectorLayout(vorx::IManager* manager, vorx::IMessageSink* progress);
    ~CSectorLayout();
    CSectorLayout(const CSectorLayout&) = delete;
    CSectorLayout& operator=(const CSectorLayout&) = delete;

    // Starts over with one free range {startSector, length} (length kOpen: to the end).
    void Init(int32_t blockSize, int64_t startSector, int64_t length);

    // All placing operations answer false when no free range fits; the out sector is then -1.
    // A stream of 0 bytes takes no sectors: its sector is the lower bound + 1 (0 without one).
    bool PlaceNext(vorx::IReadStream* stream, int64_t* sector, int32_t tag);
    // *sector is the lower bound on entry and the placed sector on return.
    bool PlaceAfter(vorx::IReadStream* stream, int64_t* sector, int32_t tag);
    bool PlaceAt(vorx::IReadStream* stream, int64_t sector, int32_t tag);
    // Takes count sectors at sector (first fit when sector is -1) for an item whose stream comes
    // later; placed receives the sector taken.
    bool Reserve(int64_t sector, int64_t count, int32_t tag, int64_t* placed = nullptr);
    // Gives the reserved item that begins at start its stream; false when there is no such
    // item or the stream needs more sectors than were reserved.
    bool SetItemStream(vorx::IReadStream* stream, int64_t start);

    void Clear();
    // Joins every item and the fillers of the gaps into the image and empties both lists.
    // Without a callback the fillers are zero streams. False (and no image) when a reserved
    // item never received its stream, a stream outgrew its sectors or a part cannot be made.
    bool MakeImage(FillerCallback filler, void* context);
    // The joined stream with a reference added, or none.
    vorx::IReadStream* GetImage();

    int64_t GetTotalSectors();
    int64_t GetTotalBytes() { return GetTotalSectors() * blockSize_; }

    int32_t GetBlockSize() const { return blockSize_; }
    int64_t GetStartSector() const { return startSector_; }

    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    int64_t GetItemStart(int32_t index) const { return items_.at(index).start; }
    int64_t GetItemSectors(int32_t index) const;
    int32_t GetItemTag(int32_t index) const { return items_.at(index).tag; }
    bool IsItemReserved(int32_t index) const { return !items_.at(index).stream; }

    int32_t GetFreeRangeCount() const { return static_cast<int32_t>(free_.size()); }
    int64_t GetFreeRangeStart(int32_t index) const { return free_.at(index).start; }
    int64_t GetFreeRangeLength(int32_t index) const { return free_.at(index).length; }
    // The index of the first free range that ends beyond sector (the open range never ends),
    // or the number of ranges when there is none; found by halving, not by a walk.
    int32_t FindFreeRange(int64_t sector) const;

private:
    struct Item {
        vorx::Ref<vorx::IReadStream> stream;
        int64_t start;
        int64_t count;
        int32_t tag;
    };
    struct Range {
        int64_t start;
        int64_t length;  // kOpen: to the end of the medium
    };

    bool Place(vorx::IReadStream* stream, int64_t minimum, bool fixed, int64_t* sector,
               int32_t tag);
    // Finds and carves out count sectors; fixed places at *sector, else the first fit above
    // minimum goes to *sector.
    bool Take(int64_t count, int64_t minimum, bool fixed, int64_t* sector);
    void AddItem(vorx::IReadStream* stream, int64_t start, int64_t count, int32_t tag);
    int64_t SectorsOf(vorx::IReadStream* stream) const;

    vorx::Ref<vorx::IManager> manager_;
    vorx::Ref<vorx::IMessageSink> progress_;
    int32_t blockSize_ = 0;
    int64_t startSector_ = 0;
    std::vector<Item> items_;
    std::vector<Range> free_;
    vorx::Ref<vorx::IReadStream> image_;
};
