/*
 * Reads shell children into the records that the list and the tree show. EnumerateShellChildren
 * gives the child ids of a bound folder; BuildShellListItem or ReadShellTreeChild then turns each
 * id into a record or refuses it. Both filter by attributes first and catch shell exceptions, so
 * one unreadable child costs only its own entry. An output record may be partly written when the
 * answer is false.
 */
#include "kelvad/shellviews/ShellItems.h"

#include "kelvad/shellviews/ShellItemStateProvider.h"
#include "kelvad/util/FileHelpers.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/Exception.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/ShellNamespace.h"

namespace {

namespace win32 = vanto::win32;

// Microseconds from 1601-01-01 (the FILETIME epoch) to 1900-01-01.
constexpr std::int64_t kMicros1601To1900 = 9435484800LL * 1000000;

constexpr std::uint32_t kListAttributes =
    win32::kShellAttrFolder | win32::kShellAttrFileSystem | win32::kShellAttrFileSystemAncestor;
// The tree also asks for the subfolder bit, which decides whether an item gets an expand button
// before it is read.
constexpr std::uint32_t kTreeAttributes = kListAttributes | win32::kShellAttrHasSubfolder;

std::u16string nameOf(const win32::CShellFolder& folder, const win32::CItemIDList& child,
                      std::uint32_t flags) {
    const vanto::String name = folder.getDisplayNameOf(child, flags);
    return name.isNull() ? std::u16string() : name.toStdU16String();
}

// The ancestor bit counts only together with the folder bit: a folder above the file system
// passes, a non-folder with that bit alone does not.
bool inFileSystem(std::uint32_t attributes) {
    return (attributes & win32::kShellAttrFileSystem) != 0 ||
           ((attributes & win32::kShellAttrFolder) != 0 &&
            (attributes & win32::kShellAttrFileSystemAncestor) != 0);
}

}  // namespace

// A drive root has exactly two items: the Computer special folder, then a location item. The type
// byte sits at offset 2, after the 16-bit size, and the folder id at offset 3. Hence the size
// checks of 4 and 3 before those bytes are read.
bool IsShellDriveRoot(const win32::CItemIDList& absolute) {
    const std::uint8_t* first = absolute.getFirstItem();
    if (first == nullptr || absolute.getItemCount() != 2 || win32::itemIDSize(first) < 4 ||
        first[2] != win32::kItemSpecialFolder || first[3] != win32::kCsidlDrives) {
        return false;
    }
    const std::uint8_t* second = win32::CItemIDList::nextItem(first);
    return second != nullptr && win32::itemIDSize(second) >= 3 && second[2] == win32::kItemLocation;
}

std::u16string ShellItemPath(const win32::CItemIDList& absolute) {
    const std::u16string path = pathFromIdList(absolute);
    // A path of one character skips the stripping, so "/" cannot lose its only character.
    return path.size() > 1 ? stripTrailingSeparator(path) : path;
}

FileTimeValue FileTimeFromMicros1900(std::int64_t micros) {
    if (micros <= 0) {
        return 0;
    }
    // Shifts to the 1601 epoch, then converts microseconds to units of 100 ns. For 1 microsecond:
    // (9435484800000000 + 1) * 10 = 94354848000000010.
    return static_cast<FileTimeValue>(micros + kMicros1601To1900) * 10;
}

bool EnumerateShellChildren(const win32::CShellFolder& folder,
                            std::vector<vanto::P<win32::CItemIDList>>& children) {
    try {
        children = folder.enumObjects();
        return true;
    } catch (const vanto::CException&) {
        children.clear();
        return false;
    }
}

// Leaves icon, index and seen as they were; those belong to the caller.
bool BuildShellListItem(const win32::CShellFolder& folder, const win32::CItemIDList& child,
                        CShellItemStateProvider* provider, SShellListItem& item) {
    try {
        item.idList = folder.absoluteOf(child);
        const std::uint32_t attributes = folder.getAttributesOf(child, kListAttributes);
        if (!inFileSystem(attributes)) {
            return false;
        }
        item.folder = (attributes & win32::kShellAttrFolder) != 0;
        item.path = ShellItemPath(*item.idList);
        if (item.path.empty()) {
            return false;
        }
        item.driveRoot = IsShellDriveRoot(*item.idList);
        // A volume root is not looked up as a file: its size and time are fixed at 0, so a failing
        // lookup cannot drop it from the list.
        if (item.driveRoot) {
            item.size = 0;
            item.created = 0;
        } else {
            win32::LocalFileEntry entry;
            const vanto::String path(item.path.c_str(),
                                     static_cast<std::int32_t>(item.path.size()));
            if (!win32::readLocalFileEntry(path.toStdString(), vanto::String(""), entry)) {
                return false;
            }
            item.size = entry.folder ? 0 : static_cast<std::uint64_t>(entry.size);
            item.created = FileTimeFromMicros1900(entry.createdMicros);
        }
        // Asked only after the checks above, so the provider never sees a child refused by them or
        // an empty path.
        item.state = provider != nullptr ? provider->GetState(item.path) : 0;
        item.displayName = nameOf(folder, child, win32::kShellNameInFolder);
        item.parsingName =
            nameOf(folder, child, win32::kShellNameInFolder | win32::kShellNameForParsing);
        const vanto::String type = folder.getTypeName(child);
        item.typeName = type.isNull() ? std::u16string() : type.toStdU16String();
        item.iconName = win32::shellItemIconName(*item.idList, false);
        return true;
    } catch (const vanto::CException&) {
        return false;
    }
}

bool ReadShellTreeChild(const win32::CShellFolder& folder, const win32::CItemIDList& child,
                        SShellTreeChild& out) {
    try {
        const std::uint32_t attributes = folder.getAttributesOf(child, kTreeAttributes);
        if ((attributes & win32::kShellAttrFolder) == 0 || !inFileSystem(attributes)) {
            return false;
        }
        out.idList = folder.absoluteOf(child);
        out.displayName = nameOf(folder, child, win32::kShellNameInFolder);
        out.parsingName =
            nameOf(folder, child, win32::kShellNameInFolder | win32::kShellNameForParsing);
        // Unlike in a list row, an empty path does not refuse the child: a folder above the file
        // system can still lead to ones within it.
        out.path = ShellItemPath(*out.idList);
        out.closedIcon = win32::shellItemIconName(*out.idList, false);
        out.openIcon = win32::shellItemIconName(*out.idList, true);
        out.hasSubfolders = (attributes & win32::kShellAttrHasSubfolder) != 0;
        out.driveRoot = IsShellDriveRoot(*out.idList);
        return true;
    } catch (const vanto::CException&) {
        return false;
    }
}
