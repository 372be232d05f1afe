#pragma once
// The decisions of the mobile-device backup that need no window: the six pages of its flow
// with their numbers and help topics, where Next and Back lead from each, whether a run starts
// by appending to the last disc of the previous backup, the verdict on the inserted disc for
// the insert-and-options page, the discs still needed of a disc type, whether a disc type has
// room, and how the insert-disc page judges the status file it found on a disc. Pure
// functions over the facts the manager and its pages gather; no thread of their own.

#include <cstdint>
#include <functional>
#include <optional>

namespace mobilebackup {

// The pages of the flow, by their index in the manager's page list (the host counts them from
// 1: number = index + 1).
enum class EPage : std::int32_t {
    kNone = -1,
    kSelectMode = 0,
    kInsertDisc = 1,
    kCommonSettings = 2,
    kScan = 3,
    kInsertAndOptions = 4,
    kWriteStatus = 5,
};
inline constexpr std::int32_t kPageCount = 6;

// The modes of the select-mode panel.
inline constexpr std::int32_t kModeNew = 1;
inline constexpr std::int32_t kModeUpdate = 2;

// The help topic of the page ("#210100" ...), empty for no page.
const char* helpTopicOf(EPage page);

// The 1-based number of the page Next leads to: 0 without a current page, -1 the host's
// default.
std::int32_t nextPageNumber(EPage current, std::int32_t mode);
// The 1-based number of the page Back leads to; -1 the host's default. itemsLeft: the
// splitter still has items to write.
std::int32_t previousPageNumber(EPage current, std::int32_t mode, bool itemsLeft);

// Whether the run starts by appending to the disc in the drive (the last disc of the
// previous backup): only in update mode, with the insert-disc page there, at least 30000 bytes
// free on that disc, an item smaller than the free space less 5000 bytes, and more free space
// than a tenth of the whole backup.
struct SContinueFacts {
    std::int32_t mode = kModeNew;
    bool hasInsertPage = false;
    std::int64_t freeSpace = -1;
    // The splitter answers whether it holds an item smaller than the size given.
    std::function<bool(std::int64_t)> itemSmallerThan;
    std::int64_t totalSize = 0;
};
inline constexpr std::int64_t kMinimumAppendSpace = 30000;
inline constexpr std::int64_t kAppendMargin = 5000;
bool continueOnInsertedDisc(const SContinueFacts& facts);

// The verdict on the inserted disc (1-9, 0 unknown) with the disc group and count it speaks
// of. The splitter's proposal and its counts are gathered by the caller beforehand.
struct SDiscChoiceFacts {
    bool hasProjectData = false;
    std::int64_t totalSize = 0;
    std::int32_t fileCount = 0;
    // The usable free capacity of the inserted disc (bytes; 0 or less: none inserted).
    std::int64_t insertedFree = 0;
    // Whether some item is smaller than insertedFree.
    bool itemSmallerThanInserted = false;
    // The splitter's proposal among the allowed disc types: the group (-1 none) and its count.
    std::int32_t proposedGroup = -1;
    std::int32_t proposedCount = 0;
    // The disc group of the inserted disc and the discs the splitter needs of its type.
    std::int32_t insertedGroup = -1;
    std::int32_t insertedCount = 0;
};
struct SDiscChoice {
    std::int32_t verdict = 0;
    std::int32_t discType = -1;
    std::int32_t discCount = 0;
};
// More discs of the inserted type than this earn the warning when another type is proposed.
inline constexpr std::int32_t kManyDiscs = 8;
SDiscChoice chooseDiscType(const SDiscChoiceFacts& facts);

// The discs still needed of a disc type whose largest capacity is capacity: the remaining
// bytes over capacity less 2 MiB, rounded up; 0 when nothing remains or the capacity is not
// above 2 MiB.
inline constexpr std::int64_t kRequiredFreeSpace = 0x200000;
std::int64_t discsNeeded(std::int64_t total, std::int64_t archived, std::int64_t capacity);

// Whether a disc type has room for the backup's largest item (wholeBackup: for all of it).
struct SRoomFacts {
    std::int64_t largestItem = 0;
    std::int64_t totalSize = 0;
    bool wholeBackup = false;
    // The rewriteable types and type 2 are measured at the type's maximum capacity, as is a
    // negative hint.
    bool rewriteable = false;
    std::int32_t discType = 0;
    std::int64_t capacityHint = -1;
    std::int64_t maximumCapacity = 0;
};
bool discTypeHasRoom(const SRoomFacts& facts);

// The insert-disc page's reasons beside the insert page's own.
inline constexpr std::int32_t kReasonLastDisc = 2;
inline constexpr std::int32_t kReasonNoStatusFile = -32003;
inline constexpr std::int32_t kReasonInvalidStatusFile = -32004;
inline constexpr std::int32_t kReasonNotLastDisc = -32005;
inline constexpr std::int32_t kReasonNoFreeSpace = -32006;

// What the status file on a disc said: none found, found but not valid, valid.
struct SStatusFileFacts {
    bool found = false;
    bool valid = false;
    bool isLast = false;
};
// The reason of a status file; kReasonLastDisc when the disc is the backup's last disc (its
// free space then decides between kReasonLastDisc and kReasonNoFreeSpace).
std::int32_t statusFileReason(const SStatusFileFacts& facts);
// The reason of a last disc with the free space measured (bytes; none: the disc is closed).
std::int32_t lastDiscReason(std::optional<std::int64_t> freeBytes);

}  // namespace mobilebackup
