#pragma once
// The summary lines of the restore selection page, without a display: what the ticks of the
// restore tree select as a whole, and the totals of the ticked files, folders and bytes.

#include <cstdint>
#include <string>

// The line for the root's check state: nothing ticked, everything, or a part; empty for any
// other value.
std::u16string RestoreSelectionStateText(int rootCheckState);
// "Files: <n> Folders:<n> (<size>) to be restored.", the size in the suite's short form.
std::u16string RestoreSelectionStatsText(std::uint32_t files, std::uint32_t folders,
                                         std::uint64_t bytes);
// The splitter's new place after a drag: within 0 and the page's width less the bar.
int RestoreSplitterPosition(int current, std::int64_t distance, int pageWidth, int barWidth);
