#pragma once
// The order of the content list's rows: one comparator per column and the sort by three keys
// (primary, secondary, tertiary), each ascending or descending, with folders before files
// when asked. Every comparator is a strict weak order in both directions, as std::sort and
// std::stable_sort require: descending compares the same key with the rows swapped, so rows
// whose keys are equal stay equal either way. Stateless; any thread.

#include <array>
#include <vector>

#include "kelvad/datadisc/ContentListColumns.h"
#include "kelvad/datadisc/ContentListEntry.h"

// Whether a goes before b in the direction.
using ContentComparator = bool (*)(const SContentEntry& a, const SContentEntry& b, bool descending);

// Names without regard to case.
bool compareByName(const SContentEntry& a, const SContentEntry& b, bool descending);
bool compareBySize(const SContentEntry& a, const SContentEntry& b, bool descending);
// The UTC times of the last change.
bool compareByDate(const SContentEntry& a, const SContentEntry& b, bool descending);
// Type names by UTF-16 code units, with case.
bool compareByTypeName(const SContentEntry& a, const SContentEntry& b, bool descending);
// Files before everything else in both directions; files among themselves by their source
// paths (UTF-16 code units).
bool compareByOriginalFile(const SContentEntry& a, const SContentEntry& b, bool descending);
// Playing times; unknown ones (-1) first when ascending.
bool compareByPlayingTime(const SContentEntry& a, const SContentEntry& b, bool descending);
// A folder before a file.
bool directoriesFirst(const SContentEntry& a, const SContentEntry& b);

// The comparator of a column.
ContentComparator comparatorOfColumn(EContentColumn column);

struct SContentSortKey {
    bool descending = false;
    ContentComparator compare = compareByName;
    bool operator==(const SContentSortKey&) const = default;
};

// The three keys and whether folders go first, as a column click changes them.
struct SContentOrder {
    // Primary, secondary, tertiary: name, type, date, all ascending.
    std::array<SContentSortKey, 3> keys{
        {{false, compareByName}, {false, compareByTypeName}, {false, compareByDate}}};
    bool foldersFirst = true;
    bool operator==(const SContentOrder&) const = default;
};

// A click on a column: folders go first for every column but Size; the column's comparator
// toggles the primary key's direction when it is the primary key's, else it becomes the
// primary key, ascending, and the old primary and secondary keys move one down.
void clickContentColumn(SContentOrder& order, EContentColumn column);
// Orders the rows by the primary key, rows equal there by the secondary, then the tertiary;
// then, with foldersFirst, folders before files keeping that order among each.
void sortContentEntries(std::vector<SContentEntry>& entries, const SContentOrder& order);
