#pragma once
// The rules of the video-CD compilation page that need no window: which buttons the selection
// enables, how a selection moves by a distance, and what leaving the page forward says and
// allows. No state; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace movielist {

// The most movies a video CD takes, and the longest disc title kept whole.
inline constexpr int kMaxMovies = 98;
inline constexpr int kMaxTitleLength = 16;

struct SButtonStates {
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
    bool play = false;

    bool operator==(const SButtonStates&) const = default;
};

// selected: the selected rows in ascending order; count: the rows of the list. Remove with
// any selection; Move up unless the first row is selected, Move down unless the last is;
// Play for exactly one row.
SButtonStates buttonStates(const std::vector<int>& selected, int count);

// A move of the selection: the distance after clamping (0: nothing moves) and the rows in the
// order they are moved, each to row + distance.
struct SMovePlan {
    int distance = 0;
    std::vector<int> order;

    bool operator==(const SMovePlan&) const = default;
};

// selected in ascending order; distance below 1 moves up (the first row stops at row 0),
// above moves down (the last selected row stops at the last row).
SMovePlan planMove(const std::vector<int>& selected, int count, int distance);

// What a message of the leave check says and how (the Win32 icon bits).
struct SLeaveMessage {
    std::u16string text;
    std::uint32_t style = 0;

    bool operator==(const SLeaveMessage&) const = default;
};

struct SLeaveFacts {
    // The title's length in characters.
    std::size_t titleLength = 0;
    int movies = 0;
    // The sectors the project needs and the capacity of the disc type (0: not writeable).
    std::int64_t neededSectors = 0;
    std::int64_t capacitySectors = 0;
};

struct SLeaveVerdict {
    bool mayLeave = true;
    // In the order they are shown; texts before the application's placeholders are expanded.
    std::vector<SLeaveMessage> messages;
};

inline constexpr std::uint32_t kIconExclamation = 0x30;
inline constexpr std::uint32_t kIconInformation = 0x40;

// Going forward: a long title is announced and the checks go on; no movie, more than 98, or
// a project larger than the disc keep the page, the first that holds is said.
SLeaveVerdict checkLeaveForward(const SLeaveFacts& facts);

// The number of characters (code points) of a UTF-16 text.
std::size_t characterCount(const std::u16string& text);

}  // namespace movielist
