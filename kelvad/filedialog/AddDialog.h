#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/components/wx/FilesFoldersListeners.h"
#include "kelvad/filedialog/AddDialogNames.h"
#include "vanto/core/Ptr.h"

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace common::components::wx {
class CFilesFoldersListCtrl;
class CFilesFoldersTreeCtrl;
}  // namespace common::components::wx

namespace kelvat {

class CAddDialog;

// Told after each accepted OK of an add dialog; reads the chosen items from the dialog during
// the call. reserved is always 0. GUI thread.
class IOldFiledialogListener {
public:
    virtual ~IOldFiledialogListener() = default;
    virtual void OnItemsChosen(int reserved, CAddDialog* dialog) = 0;
};

// Option bits of the add dialog, the values the classic open requests pass.
inline constexpr std::uint32_t kOfnAllowMultiSelect = 0x200;
inline constexpr std::uint32_t kOfnPathMustExist = 0x800;
inline constexpr std::uint32_t kOfnFileMustExist = 0x1000;
// GetItemName's flag for the item's full path; without it the name within its folder.
inline constexpr std::uint32_t kItemNameFullPath = 0x8000;

// The classic add dialog: a folder tree and the suite's file list over the local file system,
// a name box and the type filter. In folder mode OK returns what is selected, files and
// folders alike (a selected folder is returned, not opened); the selection is shown in the
// name box, and names typed there are looked up in the folder the list shows. In finish mode
// OK reads "Add" and Cancel "Finish": every accepted OK hands the items to the listener,
// empties the name box and keeps the dialog open until Finish (or CloseWithOk).
//
// Without folder mode it is a plain open dialog: OK on a folder opens it, OK on files returns
// them. Every folder shown is remembered under the settings key, as the next dialog's start.
//
// The OK button's click is always taken; Enter in the name box and a double click on a file
// row are refused while they repeat the last accepted text within 4000 ms. The listener is
// not owned. Modal, GUI thread only.
class CAddDialog : public wxDialog,
                   private common::components::wx::IFilesFoldersListCtrlListener,
                   private common::components::wx::IFilesFoldersTreeCtrlListener,
                   private common::components::wx::IFilesFoldersFilter {
public:
    // Results of DoModal.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // fileName: a start folder and file name ("/a/b/name"), a name alone, or empty (the
    // folder remembered under the settings key, else the desktop). filter: pairs of
    // description and patterns separated by "|".
    CAddDialog(bool open, IOldFiledialogListener* listener, const std::u16string& defaultExtension,
               const std::u16string& fileName, std::uint32_t flags, const std::u16string& filter,
               wxWindow* parent, bool finishMode, const std::u16string& settingsKey);
    ~CAddDialog() override;

    CAddDialog(const CAddDialog&) = delete;
    CAddDialog& operator=(const CAddDialog&) = delete;

    void SetDetailsViewOnFolderChange(bool details) { m_detailsView = details; }
    void SetFoldersAllowed(bool allowed) { m_foldersAllowed = allowed; }
    void SetTitle(const wxString& title) override { wxDialog::SetTitle(title); }

    // kOk or kCancel; kOk after Finish when CloseWithOk was called.
    int DoModal();
    // Ends the running dialog as if OK had closed it: DoModal returns kOk.
    void CloseWithOk();

    // The items of the last accepted OK.
    int GetItemCount() const { return static_cast<int>(m_chosen.size()); }
    // Full path with kItemNameFullPath, else the name in its folder; empty for a bad index.
    std::u16string GetItemName(int index, std::uint32_t flags) const;

    // The folder the list shows (with a trailing "/"); the start folder before it shows one.
    std::u16string GetCurrentFolderPath() const;
    const std::u16string& GetStartFolder() const { return m_startFolder; }
    const std::u16string& GetStartFileName() const { return m_startFileName; }
    bool IsFinishMode() const { return m_finishMode; }

    // The parts, for the owner's layout checks and for tests that drive them by events.
    wxTextCtrl* GetNameBox() const { return m_nameBox; }
    wxButton* GetOkButton() const { return m_okButton; }
    wxButton* GetCancelButton() const { return m_cancelButton; }
    common::components::wx::CFilesFoldersListCtrl* GetFileList() const { return m_fileList; }
    common::components::wx::CFilesFoldersTreeCtrl* GetFolderTree() const { return m_folderTree; }
    // Shows the folder in the tree and the list.
    void ShowFolder(const std::u16string& folder);

private:
    // Where an OK comes from: the button is never a repeat, the others may be.
    enum class EOkSource { kButton, kNameBox, kActivation };

    void CreateControls(const std::u16string& filter);
    void ApplyInitialFolder();
    void OnOk(EOkSource source);
    // Collects the items of the name box's text; false when the OK is rejected.
    bool CollectSelection(EOkSource source);
    std::vector<std::filesystem::path> ResolveNames(const std::u16string& text);
    // The paths of the selected rows, in row order.
    std::vector<std::filesystem::path> SelectedPaths() const;
    void FillNameMap();
    void ShowSelection();
    void OnCancel();
    void OnFolderShown(const std::u16string& folder);
    void ApplyFilter();

    // IFilesFoldersListCtrlListener
    void onFolderOpened(vanto::P<vanto::IURI> folder) override;
    void onItemSelected(std::int32_t state, vanto::P<vanto::IURI> item) override;
    void onFolderCreated(vanto::P<vanto::IURI>) override {}
    void onItemRenamed(vanto::P<vanto::IURI>, vanto::P<vanto::IURI>) override {}
    void onFileActivated(vanto::P<vanto::IURI> file) override;
    bool canShowContextMenu(std::int32_t, std::int32_t, vanto::P<vanto::IArray>) override {
        return true;
    }
    // IFilesFoldersTreeCtrlListener
    void setFileSystem(vanto::P<vanto::IFileSystem>, vanto::P<vanto::IIconFactory>) override {}
    void onFolderSelected(vanto::P<vanto::IURI> folder) override;
    void onSelectionStatesChanged(vanto::P<vanto::IArray>) override {}
    void onSelectionPathChanged(vanto::P<vanto::IArray>) override {}
    bool canShowTreeContextMenu(std::int32_t, std::int32_t, vanto::IURI*) override { return true; }
    // IFilesFoldersFilter: folders always, files of the chosen type.
    bool accept(vanto::IFileObject& item) override;

    bool m_detailsView = true;
    std::u16string m_settingsKey;
    int m_resultOverride = -1;
    bool m_foldersAllowed = false;
    std::vector<std::filesystem::path> m_chosen;
    // Display name of a row -> its path, for typed names that are no file name; filled for the
    // folder it was made in.
    std::map<std::u16string, std::filesystem::path> m_nameMap;
    std::u16string m_nameMapFolder;
    bool m_nameMapFilled = false;
    CRepeatGuard m_repeatGuard;
    std::u16string m_startFolder;
    std::u16string m_startFileName;
    bool m_finishMode;
    std::uint32_t m_flags;
    std::u16string m_defaultExtension;
    IOldFiledialogListener* m_listener;
    std::vector<std::vector<std::u16string>> m_filterPatterns;
    bool m_showingSelection = false;

    common::components::wx::CFilesFoldersTreeCtrl* m_folderTree = nullptr;
    common::components::wx::CFilesFoldersListCtrl* m_fileList = nullptr;
    wxStaticText* m_nameCaption = nullptr;
    wxTextCtrl* m_nameBox = nullptr;
    wxStaticText* m_typeCaption = nullptr;
    wxChoice* m_typeChoice = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
};

}  // namespace kelvat
