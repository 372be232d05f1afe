#pragma once
// CEstimatedDiscList: how many discs of a few representative kinds an estimated backup size
// needs at the most, for the disc-status text of a backup that goes to discs. The kinds are
// the largest CD, the largest DVD and the smallest and the largest Blu-ray Disc; the CD is
// left out when it would take 100 discs or more, and when even the largest Blu-ray Disc would
// take 100 or more, the list is one entry of 1.44 MB floppy disks instead. Each disc keeps
// 2 MiB free (discsNeeded).
//
// A plain value made on the stack over the application's host, which must outlive it; the
// list is built on first use. GUI thread (the host's thread). Raises what the host raises.

#include <cstdint>
#include <string>
#include <vector>

// What the list asks of the application: disc capacities, the short names of disc groups and
// which medium classes it writes.
class IEstimatedDiscListHost {
public:
    virtual ~IEstimatedDiscListHost() = default;

    // Bytes on one disc of the engine disc type: the type's largest capacity for a hint of -1,
    // else that of its capacity class that holds hintBytes; 0 when the engine cannot write it.
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) = 0;
    // The short disc-group name ("CD", plural "CDs") of the disc kind that the disc type and
    // the size select.
    virtual std::u16string GetDiscGroupShortName(std::int32_t discType, std::int64_t sizeBytes,
                                                 bool plural) = 0;
    // Medium class 0 CD, 1 DVD, 2 Blu-ray Disc.
    virtual bool IsMediumClassSupported(std::int32_t mediumClass) = 0;
};

// Discs of the capacity that the total needs, 2 MiB of every disc kept free: 0 when the total
// is below 1 byte or the capacity leaves no room; otherwise rounded up.
std::int64_t discsNeeded(std::int64_t capacity, std::int64_t total);

class CEstimatedDiscList {
public:
    // One disc kind of the list.
    struct SEntry {
        // The engine disc type asked for (1 CD, 5 DVD, 14 Blu-ray Disc; 0 the floppy disk).
        std::int32_t discType = 0;
        // 0 CD, 1 DVD, 2 Blu-ray Disc (0 for the floppy disk).
        std::int32_t mediumClass = 0;
        std::int64_t discsNeeded = 0;
        // Bytes on one disc of the kind.
        std::int64_t capacity = 0;
        std::u16string singularName;
        std::u16string pluralName;
    };

    // The disc type and the capacity hints of the kinds.
    static constexpr std::int32_t kDiscTypeCD = 1;
    static constexpr std::int32_t kDiscTypeDVD = 5;
    static constexpr std::int32_t kDiscTypeBluRay = 14;
    static constexpr std::int64_t kSmallestBluRayHint = 2048;
    static constexpr std::int64_t kLargestBluRayHint = 143'360'000'000;
    // A kind that needs this many discs or more is too small to list.
    static constexpr std::int64_t kTooManyDiscs = 100;
    // 1.44 MB, 1457664 bytes, on a floppy disk once 2 MiB are counted off as on every disc.
    static constexpr std::int64_t kFloppyCapacity = 3'554'816;

    CEstimatedDiscList(IEstimatedDiscListHost& host, std::int64_t totalBytes);

    int Count();
    // The entry's discs as a 32-bit number (counts beyond that range read as its largest
    // value); 0 for an index out of range.
    std::int32_t DiscsNeeded(int index);
    // The entry's plural or singular name; empty for an index out of range.
    std::u16string Name(int index, bool plural);

    const std::vector<SEntry>& Entries() {
        Fill();
        return m_entries;
    }

private:
    void Fill();
    // Appends the kind when listed is set or it needs fewer than kTooManyDiscs; the discs
    // needed, listed or not.
    std::int64_t AddEntry(std::int32_t discType, std::int32_t mediumClass, std::int64_t hint,
                          bool listed);
    const SEntry* EntryAt(int index);

    IEstimatedDiscListHost& m_host;
    std::int64_t m_totalBytes;
    bool m_filled = false;
    std::vector<SEntry> m_entries;
};
