#pragma once
// CBrowseFolder: picks a folder in a small modal dialog of our own (the title above a folder
// tree, an optional status line and edit box, OK and Cancel). While the dialog is open its two
// notifications go to OnInitialized and OnSelChanged, which subclasses override to check the
// selection and write into the status line (SetSelection, SetStatusText and EnableOk act on
// the open dialog and are for these notifications). Also gives the free space of a folder and
// its localized text. Lives on the caller's stack for one selection; GUI thread.

#include <cstdint>
#include <string>

class wxWindow;
class CBrowseFolderDialog;

// The dialog's flags that change what it shows (others are accepted and kept).
inline constexpr std::uint32_t kBrowseReturnOnlyFsDirs = 0x01;
inline constexpr std::uint32_t kBrowseStatusText = 0x04;
inline constexpr std::uint32_t kBrowseEditBox = 0x10;
inline constexpr std::uint32_t kBrowseNewDialogStyle = 0x40;

// Browse results.
inline constexpr int kBrowseChosen = 1;
inline constexpr int kBrowseCancelled = 2;

// An item of the folder tree: its file-system path (empty for a virtual item such as
// "Computer") and the name the tree shows.
struct SBrowseItem {
    std::u16string path;
    std::u16string displayName;
};

class CBrowseFolder {
public:
    CBrowseFolder() = default;
    virtual ~CBrowseFolder() = default;
    CBrowseFolder(const CBrowseFolder&) = delete;
    CBrowseFolder& operator=(const CBrowseFolder&) = delete;

    void SetTitle(const std::u16string& title) { m_title = title; }
    void SetPath(const std::u16string& path) { m_path = path; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    std::uint32_t GetFlags() const { return m_flags; }

    // Runs the dialog over the owner: kBrowseChosen with the chosen folder in GetPath (its
    // display name for an item without a path), kBrowseCancelled when it was cancelled or
    // closed (the path then must not be used).
    virtual int Browse(wxWindow* owner);
    const std::u16string& GetPath() const { return m_path; }

    // Once the dialog exists: selects the initial path.
    virtual void OnInitialized();
    // For every change of the selected item: OK is enabled exactly when the item may be chosen
    // (an existing folder, also a read-only one, or a file that is not read-only).
    virtual void OnSelChanged(const SBrowseItem& item);

    // Selects the folder in its long form (unchanged when that cannot be made).
    void SetSelection(const std::u16string& folder);
    void SetStatusText(const std::u16string& text);
    void EnableOk(bool enable);

    // "Free space in folder: ..." for the folder; empty when the free space is not known.
    static std::u16string FreeSpaceText(const std::u16string& folder);
    // The bytes free to the caller on the folder's volume, or -1.
    static std::int64_t GetFreeBytes(const std::u16string& folder);

    // The open dialog, null outside Browse.
    CBrowseFolderDialog* GetDialog() const { return m_dialog; }

private:
    std::u16string m_title;
    std::u16string m_path;
    std::uint32_t m_flags = 0;
    CBrowseFolderDialog* m_dialog = nullptr;
};
