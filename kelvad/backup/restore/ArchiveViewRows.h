#pragma once
// What the archive browsing views show of the restore tree's items, without a display: the
// node texts and icons of the folder tree, the row records of the file list with their column
// texts, and the sort of both. Names, types and icons come from the item's own name and kind
// (the desktop's MIME database and icon theme), never from the file system; the computer and
// network nodes ask the shell namespace of their ids.

#include <cstdint>
#include <string>

#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/Ptr.h"
#include "vanto/win32/ItemIDList.h"

class CArchiveItem;

// Columns of the file list.
enum EArchiveListColumn : int {
    kArchiveColumnName = 0,
    kArchiveColumnType = 1,
    kArchiveColumnSize = 2,
    kArchiveColumnCreated = 3,
};

// One row of the file list (owned by the list's model; the item belongs to the restore tree).
struct SArchiveListRow {
    CArchiveItem* item = nullptr;
    bool folder = false;
    // Column Name, and the item's leaf name that the sort compares.
    std::u16string displayName;
    std::u16string name;
    std::u16string typeName;
    std::uint64_t size = 0;
    FileTimeValue created = 0;
    // The icon-theme name and its index in the shell icon cache (-1 not yet known).
    std::string iconName;
    int icon = -1;
    // The item's check state as last read (0 none, 1 all, 2 some).
    int checkState = 0;
    // A drive or "/" below the computer node: sorted before other folders.
    bool driveRoot = false;
};

// The shell namespace's id list of the computer or network node the item stands for; null for
// every other item (the root included).
vanto::P<vanto::win32::CItemIDList> ArchiveShellIdList(const CArchiveItem& item);
// A leaf name that stands where a drive stands: "C:" (a letter and a colon) or "/".
bool IsArchiveDriveName(const std::string& leafName);

// The text of the item's tree node: the root (no parent) "Archive", the computer and network
// nodes their shell names, every other item its leaf name.
std::u16string ArchiveNodeText(const CArchiveItem& item);
// The icon-theme names of the item's tree node, closed or open.
std::string ArchiveNodeIcon(const CArchiveItem& item, bool open);

// The row of an item: kind, names, type, size, creation time, icon name and check state.
SArchiveListRow MakeArchiveListRow(CArchiveItem& item);
// Column Size: nothing for a folder; otherwise "%llu KB" of (size + 512) / 1024 in 64 bits,
// at least 1 for a non-empty file.
std::u16string ArchiveSizeText(const SArchiveListRow& row);
// Column Created: the local time as the short date, one blank and the time without seconds;
// empty for a time not after 1900-01-01 00:00.
std::u16string ArchiveCreatedText(const SArchiveListRow& row);
// The comparison of two rows by a column before the direction: Name puts folders before files
// and drives before other folders, then the leaf names without case in the user's locale; Type
// the type names the same way; Size the sizes; Created the creation times. -1, 0 or 1.
int CompareArchiveListRows(const SArchiveListRow& a, const SArchiveListRow& b, int column);
// The sort of sibling tree nodes: their texts without case in the user's locale.
int CompareArchiveTreeNodes(const std::u16string& a, const std::u16string& b);
