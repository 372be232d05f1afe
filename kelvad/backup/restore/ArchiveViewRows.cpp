/*
 * Turns the items of the restore tree into what the folder tree and the file list show.
 * MakeArchiveListRow gathers an item's texts, size, time and icon name once, and the column texts
 * and the row comparison then work from that record alone, so sorting asks neither the item nor
 * the desktop again. Computer and network nodes ask the shell first and fall back on plain item
 * data when it has no answer. File types and icons are kept in a static map without a lock, which
 * ties these calls to one thread.
 */
#include "kelvad/backup/restore/ArchiveViewRows.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <vector>

#include "kelvad/backup/ArchiveItemTree.h"
#include "kelvad/support/TextHelpers.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/ShellNamespace.h"

namespace {

namespace win32 = vanto::win32;

std::u16string folderTypeName() {
    // The type the shell views show for a folder, under the same key.
    return vanto::lookupText(vanto::String("vanto.win32.CShellFolder.Folder"),
                             vanto::String("Folder"))
        .toStdU16String();
}

// The type name and icon of a file by the extension of its name: the desktop's MIME database
// does not change while the program runs, so each extension is asked once (GUI thread).
struct SFileFacts {
    std::u16string typeName;
    std::string iconName;
};

// Returns a reference into the static map. It stays valid when later extensions are added, as a
// std::map does not move its entries and nothing here erases one. The first name seen with an
// extension settles the facts for all later names with it.
const SFileFacts& fileFactsOf(const std::string& name) {
    static std::map<std::string, SFileFacts> known;
    const std::string extension = win32::lowerExtensionOf(name);
    const auto found = known.find(extension);
    if (found != known.end()) {
        return found->second;
    }
    SFileFacts facts;
    facts.typeName = win32::fileTypeNameOfName(name).toStdU16String();
    facts.iconName = win32::fileIconNameOfName(name);
    return known.emplace(extension, std::move(facts)).first->second;
}

template <class T>
int compareValues(const T& a, const T& b) {
    // Compares instead of subtracting, because a difference of unsigned 64-bit sizes would wrap: 5
    // against 9 gives -1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The computer and network nodes: an id of their own below the root.
bool isShellNode(const CArchiveItem& item) {
    return item.GetShellId() != EArchiveShellId::kNone && item.GetParent() != nullptr;
}

}  // namespace

vanto::P<win32::CItemIDList> ArchiveShellIdList(const CArchiveItem& item) {
    // The root is turned away before its shell id is read, so it gets null whatever id it carries.
    if (item.GetParent() == nullptr) {
        return {};
    }
    switch (item.GetShellId()) {
        case EArchiveShellId::kComputer:
            return win32::specialFolderItemIDList(win32::kCsidlDrives);
        case EArchiveShellId::kNetwork:
            return win32::specialFolderItemIDList(win32::kCsidlNetwork);
        default:
            return {};
    }
}

// Looks at the length and the second byte: "D:" passes, while a longer name such as "D:x" does
// not.
bool IsArchiveDriveName(const std::string& leafName) {
    return leafName == "/" || (leafName.size() == 2 && leafName[1] == ':');
}

std::u16string ArchiveNodeText(const CArchiveItem& item) {
    if (item.GetParent() == nullptr) {
        return vanto::lookupText(vanto::String("CArchiveItemTree.RootName"),
                                 vanto::String("Archive"))
            .toStdU16String();
    }
    if (isShellNode(item)) {
        try {
            // A null id, a null name and an exception all end at the leaf name, so a node the
            // shell cannot name still has a text.
            if (const auto id = ArchiveShellIdList(item)) {
                const vanto::String name =
                    win32::shellItemDisplayName(*id, win32::kShellNameInFolder);
                if (!name.isNull()) {
                    return name.toStdU16String();
                }
            }
        } catch (const vanto::CException&) {
            // The leaf name below.
        }
    }
    return utf8ToWstring(item.GetLeafName());
}

std::string ArchiveNodeIcon(const CArchiveItem& item, bool open) {
    if (isShellNode(item)) {
        try {
            if (const auto id = ArchiveShellIdList(item)) {
                const std::string icon = win32::shellItemIconName(*id, open);
                if (!icon.empty()) {
                    return icon;
                }
            }
        } catch (const vanto::CException&) {
            // A folder's icon below.
        }
    }
    // Files leave here, so the drive test below sees folders only and a file that happens to be
    // named "C:" keeps the icon of its type.
    if (item.getKind() != zubarc::kItemFolder) {
        return fileFactsOf(item.GetLeafName()).iconName;
    }
    if (item.GetParent() != nullptr && IsArchiveDriveName(item.GetLeafName())) {
        return "drive-harddisk";
    }
    return open ? "folder-open" : "folder";
}

SArchiveListRow MakeArchiveListRow(CArchiveItem& item) {
    SArchiveListRow row;
    row.item = &item;
    row.folder = item.getKind() == zubarc::kItemFolder;
    row.name = utf8ToWstring(item.GetLeafName());
    // The default for both names. Only a shell node replaces displayName further down; name keeps
    // the leaf name, so the sort does not depend on the shell's wording.
    row.displayName = row.name;
    row.size = row.folder ? 0 : item.getSize();
    const std::uint64_t created = item.getCreationTime();
    // Zero means no creation time and stays zero. Converting it would turn it into the start of
    // 1900.
    row.created = created == 0 ? 0 : ns1900ToFileTime(static_cast<std::int64_t>(created));
    row.checkState = item.GetCheckState();
    row.iconName = ArchiveNodeIcon(item, false);
    row.driveRoot = row.folder && IsArchiveDriveName(item.GetLeafName());
    if (isShellNode(item)) {
        row.displayName = ArchiveNodeText(item);
        try {
            if (const auto id = ArchiveShellIdList(item)) {
                const vanto::String type = win32::shellItemTypeName(*id);
                row.typeName = type.isNull() ? std::u16string() : type.toStdU16String();
            }
        } catch (const vanto::CException&) {
            // A shell node whose type cannot be read shows an empty type, not the general folder
            // type.
            row.typeName.clear();
        }
    } else if (row.folder) {
        row.typeName = folderTypeName();
    } else {
        row.typeName = fileFactsOf(item.GetLeafName()).typeName;
    }
    return row;
}

std::u16string ArchiveSizeText(const SArchiveListRow& row) {
    if (row.folder) {
        return {};
    }
    // 64 bits throughout: files of 2 GiB and more keep their size.
    std::uint64_t kilobytes = row.size / 1024 + (row.size % 1024 >= 512 ? 1 : 0);
    // 100 bytes round down to 0 and are raised to 1, so "0 KB" stands for an empty file alone.
    if (row.size > 0 && kilobytes == 0) {
        kilobytes = 1;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64 " KB", kilobytes);
    return utf8ToWstring(text);
}

std::u16string ArchiveCreatedText(const SArchiveListRow& row) {
    // The bound covers both the zero of a row without a time and a time at the very start of 1900.
    if (row.created <= ns1900ToFileTime(0)) {
        return {};
    }
    return formatTimestamp(STimeValue{0, row.created * 100});
}

int CompareArchiveListRows(const SArchiveListRow& a, const SArchiveListRow& b, int column) {
    switch (column) {
        case kArchiveColumnName:
            if (a.folder != b.folder) {
                return a.folder ? -1 : 1;
            }
            if (a.driveRoot != b.driveRoot) {
                return a.driveRoot ? -1 : 1;
            }
            return compareTextLocale(a.name, b.name, false);
        case kArchiveColumnType:
            return compareTextLocale(a.typeName, b.typeName, false);
        case kArchiveColumnSize:
            // Folders carry size 0, so they compare equal to each other and to empty files in this
            // column.
            return compareValues(a.size, b.size);
        case kArchiveColumnCreated:
            return compareValues(a.created, b.created);
        default:
            return 0;
    }
}

int CompareArchiveTreeNodes(const std::u16string& a, const std::u16string& b) {
    return compareTextLocale(a, b, false);
}
