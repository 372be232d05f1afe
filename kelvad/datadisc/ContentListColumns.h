#pragma once
// The columns of the compilation page's content list: which there are, their localised
// headings, alignment, the room added to each heading's width, and the order in which they
// are shown. Sub-item indices are those of EContentColumn. Any thread, as far as the
// localizer is.

#include <cstdint>
#include <string>
#include <vector>

class CListCtrlEx;

enum class EContentColumn : std::int32_t {
    name = 0,
    size = 1,
    date = 2,
    type = 3,
    originalFile = 4,
    playingTime = 5,
};

// The page flags that choose the "Estimated Size" heading (compilations converted while they
// are written).
inline constexpr std::uint32_t kContentConvertingFlags = 0x01 | 0x08;

struct SContentColumn {
    EContentColumn column = EContentColumn::name;
    std::u16string heading;
    // LVCFMT_LEFT or LVCFMT_RIGHT.
    std::int32_t format = 0;
    // Pixels at 96 DPI added to the heading's text width.
    std::int32_t margin = 0;
};

// The columns in sub-item order: Name, Size (headed "Estimated Size" when flags hold 0x01 or
// 0x08), Date Modified, Type, Original File, and Playing Time only with showPlayingTime.
std::vector<SContentColumn> contentListColumns(std::uint32_t flags, bool showPlayingTime);
// The display order of the columns: with the playing time it stands second.
std::vector<std::int32_t> contentListColumnOrder(bool showPlayingTime);
// Puts the columns into an empty list: each as wide as the list's font writes its heading plus
// the margin scaled to the list's DPI; then the display order.
void insertContentListColumns(CListCtrlEx& list, std::uint32_t flags, bool showPlayingTime);
