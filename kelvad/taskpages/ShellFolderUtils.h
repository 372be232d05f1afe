#pragma once
// Small helpers over the system layer's shell namespace for the skinned controls that show
// shell folders and files: the owner of one item ID list with the strict order maps need, a
// shell folder that reports its failures to the run report instead of raising, and the
// program-wide small-icon list with the skin's three default icons.

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellFolder.h"

// Enumeration flags of CShellFolder::EnumObjects.
inline constexpr std::uint32_t kShcontfFolders = 0x20;
inline constexpr std::uint32_t kShcontfNonFolders = 0x40;
inline constexpr std::uint32_t kShcontfIncludeHidden = 0x80;
// GetIconIndex's flag for a folder's open icon.
inline constexpr std::uint32_t kGilOpenIcon = 0x1;

// Owns one raw item ID list (a block of vanto::win32::allocateItemIDList) or none. Raw lists
// given back by Detach, Append and Combine belong to the caller (freeItemIDList).
class CItemIdList {
public:
    CItemIdList() = default;
    CItemIdList(const CItemIdList& other);
    ~CItemIdList();
    CItemIdList& operator=(const CItemIdList& other);

    // Copies the list, then frees the old one.
    void Assign(const std::uint8_t* list);
    // Frees the old list and takes the given one.
    void Attach(std::uint8_t* list);
    // The list; the object forgets it.
    std::uint8_t* Detach();
    const std::uint8_t* Get() const { return m_list; }

    // Records plus the 2-byte terminator; 0 for null.
    static std::size_t GetSize(const std::uint8_t* list);
    // Equal sizes and bytes.
    bool IsEqual(const CItemIdList& other) const;
    // Shorter lists first; of equal sizes the lower bytes (unsigned) first. A strict order.
    bool IsLess(const CItemIdList& other) const;
    // a's records, b's records, the terminator; a null list counts as empty.
    static std::uint8_t* Append(const std::uint8_t* a, const std::uint8_t* b);
    // Every list's records in order, then the terminator.
    static std::uint8_t* Combine(const std::vector<const std::uint8_t*>& lists);

private:
    std::uint8_t* m_list = nullptr;
};

// A shell folder bound by its absolute item ID list that never raises: each failed call is
// reported once to the run report ("Error %ERRNUMB% in CShellFolder: ...") and answered with
// the neutral value, and from the first failure on every call gives the neutral value. A
// failed bind leaves it on the desktop folder with error kind 1. One thread at a time.
class CShellFolder {
public:
    enum EErrorKind : int {
        kNoError = 0,
        kBindToObject = 1,
        kEnumObjects = 2,
        kGetAttributes = 3,
        kGetDisplayName = 4,
        kParseDisplayName = 5,
        kNoDesktop = 6
    };

    explicit CShellFolder(const CItemIdList& list);
    ~CShellFolder();
    CShellFolder(const CShellFolder&) = delete;
    CShellFolder& operator=(const CShellFolder&) = delete;

    // The children the flags ask for (kShcontf*); none (nullopt) after an error or without
    // folder.
    std::optional<std::vector<vanto::P<vanto::win32::CItemIDList>>> EnumObjects(
        void* ownerWindow, std::uint32_t flags);
    // The child's attributes within the mask; the mask unchanged after an error.
    std::uint32_t GetAttributesOf(const vanto::win32::CItemIDList& child, std::uint32_t mask);
    // The child's name as the flags ask; empty after an error.
    std::u16string GetDisplayNameOf(const vanto::win32::CItemIDList& child, std::uint32_t flags);

    EErrorKind GetErrorKind() const { return m_errorKind; }
    const vanto::win32::CShellFolder* GetFolder() const { return m_folder.get(); }
    const CItemIdList& GetItemIdList() const { return m_list; }

    // The description of an error kind, as the report names it.
    static const char* DescribeErrorKind(int kind);

private:
    void Report(int kind, std::int64_t code, const std::uint8_t* item);

    vanto::P<vanto::win32::CShellFolder> m_folder;
    CItemIdList m_list;
    EErrorKind m_errorKind = kNoError;
};

// The program-wide 16 x 16 (scaled to the screen) image list of shell icons. Icons come from
// the icon theme through the system layer's icon URIs; the system image list's indexes and
// icon URIs are each added once. Icons that cannot be had fall back to the skin's
// "dirclosed.png", "diropened.png" and "genericf.png". GUI thread only.
class CShellIconCache {
public:
    enum EDefaultKind : int { kClosedFolder = 1, kOpenFolder = 2, kFile = 3 };

    static CShellIconCache& Instance();
    // Forgets the instance (the application calls it at start-up; tests between cases).
    static void ResetInstance();

    // The own index of the child's icon: its system icon, else its icon file, else the
    // default of its kind (open folder with kGilOpenIcon).
    std::int32_t GetIconIndex(const vanto::win32::CShellFolder& folder,
                              const vanto::win32::CItemIDList& child, std::uint32_t flags,
                              bool isFolder);
    // The icon of the URI ("handle": the same URI text gives the same index); -1 when it does
    // not load.
    std::int32_t AddIcon(const vanto::String& iconUri);
    // The system image list's icon; -1 when the index names none or it does not load.
    std::int32_t AddSystemIcon(std::int32_t systemIndex);
    // The skin icon of the kind (1-3) added once; 0 for another kind.
    std::int32_t GetDefaultIcon(int kind);

    wxImageList& GetImageList() { return *m_imageList; }
    std::int32_t GetClosedFolderIndex() const { return m_closedFolder; }
    std::int32_t GetOpenFolderIndex() const { return m_openFolder; }
    std::int32_t GetFileIndex() const { return m_file; }
    std::int32_t GetIconSize() const { return m_size; }

private:
    CShellIconCache();
    std::int32_t Append(const wxBitmap& bitmap);

    std::int32_t m_size;
    std::unique_ptr<wxImageList> m_imageList;
    std::int32_t m_closedFolder = -1;
    std::int32_t m_openFolder = -1;
    std::int32_t m_file = -1;
    std::map<std::u16string, std::int32_t> m_byIcon;
    std::map<std::int32_t, std::int32_t> m_bySystemIndex;
    std::map<int, vanto::String> m_defaultIcons;
};
