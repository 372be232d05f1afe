#pragma once

#include <wx/tglbtn.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/components/wx/FilesFoldersListeners.h"
#include "common/components/wx/PreviewLoaderThread.h"
#include "common/dialog/wx/FileFoldersCtrlDialogBase.h"
#include "common/dialog/wx/FileFoldersCtrlDialogInterfaces.h"
#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/System.h"

class wxArrayString;

namespace common::components::wx {
class CFilesFoldersListCtrl;
class CFilesFoldersTreeCtrl;
class CQuickFileSystemNavigatorPanel;
}  // namespace common::components::wx

namespace graphics::components {
class CView;
}

namespace common::dialog::wx {

class CStatusDialog;

// The suite's own file and folder chooser over the framework's file systems: a folder tree and
// a file list that follow each other, a breadcrumb, categories of file systems switched by
// toggle buttons, a "File name:" field that navigates to typed locations or filters by a typed
// "*.ext", the "Files of type:" filters, an optional picture preview, and a local copy of
// chosen remote files with a progress window. Option bits chosen at construction pick single
// or several files, checks in the list (bit 0) or the tree (bit 1), opening folders on OK (bit
// 2), the preview (bits 4 and 5) and the expansion of chosen folders into their files by the
// file collector (bits 6 and 7; with 7 "file" URIs are passed on as chosen).
//
// showModal runs the dialog as a modal frame and answers kAccepted or kCancelled; the accepted
// URIs reach the listeners and getSelectedUris. The selection OK acts on is the one taken when
// the OK button got the focus.
//
// A wx frame owned by its caller through IFileFoldersCtrlDialog (deleting it ends the window)
// or by wx (Destroy). Holds its file systems, icon factories, filters, skin and favourites by
// reference; accept listeners by reference or frail pointer as added. GUI thread only; the
// preview loader's worker reaches the view only through the GUI thread. Framework errors of
// the file systems reach the caller of the operation that met them; removeFileSystem raises
// the tree's error for an icon factory the file system was not shown with.
class CFileFoldersCtrlDialog : public CFileFoldersCtrlDialogBase,
                               public IFileFoldersCtrlDialog,
                               public vanto::ICopyLocalProgessListener,
                               public common::components::wx::IFilesFoldersListCtrlListener,
                               public common::components::wx::IFilesFoldersTreeCtrlListener,
                               public common::components::wx::IFilesFoldersFilter,
                               public common::components::wx::IPreviewLoaderThreadListener {
public:
    // Option bits.
    static constexpr int kListChecks = 1;
    static constexpr int kTreeChecks = 2;
    static constexpr int kOpenFoldersOnOk = 4;
    static constexpr int kMultipleFiles = 8;
    static constexpr int kPreview = 16;
    static constexpr int kPreviewWhenFiltered = 32;
    static constexpr int kExpandFolders = 64;
    static constexpr int kExpandFoldersKeepFiles = 128;

    // The id of the first category toggle button; category n has kFirstCategoryId + n.
    static constexpr int kFirstCategoryId = 8144;
    // The preview loader's picture size, and the width the dialog grows to with a preview.
    static constexpr std::int32_t kPreviewSize = 300;
    static constexpr int kWidthWithPreview = 900;
    static constexpr int kSplitterPosition = 200;

    // One filter of the "Files of type:" choice: extensions such as ".mp3" or ".*" and the
    // description shown.
    class CExtension : public vanto::CObject {
    public:
        CExtension(std::vector<vanto::String> extensions, const vanto::String& description)
            : extensions(std::move(extensions)), description(description) {}
        std::vector<vanto::String> extensions;
        vanto::String description;
    };

    // A file system of a category with the label of its tree root and its icon factory.
    class SFileSystem : public vanto::CObject {
    public:
        SFileSystem(const vanto::String& name, vanto::P<vanto::IFileSystem> fileSystem,
                    vanto::P<vanto::IIconFactory> iconFactory)
            : name(name), fileSystem(std::move(fileSystem)), iconFactory(std::move(iconFactory)) {}
        vanto::String name;
        vanto::P<vanto::IFileSystem> fileSystem;
        vanto::P<vanto::IIconFactory> iconFactory;
    };

    CFileFoldersCtrlDialog(wxWindow* parent, int options,
                           vanto::P<vanto::gui::IBaseSkinProvider> skinProvider, long listStyle);
    ~CFileFoldersCtrlDialog() override;

    // IFileFoldersCtrlDialog
    void addFileSystem(const vanto::String& name, vanto::P<vanto::IFileSystem> fileSystem,
                       vanto::P<vanto::IIconFactory> iconFactory, bool expandRoots,
                       std::int32_t category) override;
    void removeFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                          vanto::P<vanto::IIconFactory> iconFactory,
                          std::int32_t category) override;
    void clearFileSystems() override;
    std::int32_t addFileSystemCategory(const vanto::String& name) override;
    void setCheckedUris(vanto::P<vanto::IArray> uris) override;
    void showUri(vanto::P<vanto::IURI> uri) override;
    vanto::P<vanto::IArray> getSelectedUris() override;
    void addFilter(const std::vector<vanto::String>& extensions,
                   const vanto::String& description) override;
    void addFilters(const vanto::String& filterText) override;
    void clearFilters() override;
    void addListener(IFileFoldersCtrlDialogListener* listener, bool holdReference) override;
    void removeListener(IFileFoldersCtrlDialogListener* listener) override;
    void selectTreeUri(vanto::P<vanto::IURI> uri) override;
    vanto::P<vanto::IURI> getTreeSelection() override;
    void setOkLabel(const vanto::String& label) override;
    void setCancelLabel(const vanto::String& label) override;
    int showModal() override;
    void setFavorites(const vanto::String& name, vanto::P<vanto::IValueStore> favorites) override;
    void setAlwaysGroupRoots(bool group) override;
    void setPosition(const wxPoint& position) override;
    wxPoint getPosition() override;
    void setSize(const wxSize& size) override;
    wxSize getSize() override;

    // Preview (FileFoldersCtrlDialogPreview.cpp).
    virtual void addPreviewExtension(const vanto::String& extension);
    virtual void setPreviewBackground(const wxBitmap& bitmap);
    void showPreviewPanel();
    void stopPreview();
    void requestPreview(vanto::P<vanto::IURI> uri, vanto::P<vanto::IFileSystem> fileSystem);

    // Local copy of chosen files, called by the owner after showModal in this order, with
    // copyToLocal once per file. copyToLocal answers the local copy, or null when the user
    // cancelled; it passes on the system's copy errors.
    void showCopyProgress();
    vanto::P<vanto::IURI> copyToLocal(vanto::P<vanto::IURI> localFolder,
                                      vanto::P<vanto::IURI> source);
    void hideCopyProgress();
    CStatusDialog* getCopyProgress() const { return m_copyProgress; }

    // vanto::ICopyLocalProgessListener
    bool onCopyLocalProgress(const vanto::IURI& target, std::uint64_t bytesRead,
                             std::uint64_t totalBytes) override;
    // Shows the file's name and the share done; false when Cancel was pressed.
    bool onCopyProgress(const vanto::String& name, std::int64_t done, std::int64_t total);

    // IFilesFoldersListCtrlListener
    void onFolderOpened(vanto::P<vanto::IURI> folder) override;
    void onItemSelected(std::int32_t state, vanto::P<vanto::IURI> item) override;
    void onFolderCreated(vanto::P<vanto::IURI> folder) override;
    void onItemRenamed(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri) override;
    void onFileActivated(vanto::P<vanto::IURI> file) override;
    bool canShowContextMenu(std::int32_t x, std::int32_t y,
                            vanto::P<vanto::IArray> selectedUris) override;

    // IFilesFoldersTreeCtrlListener
    void setFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                       vanto::P<vanto::IIconFactory> iconFactory) override;
    void onFolderSelected(vanto::P<vanto::IURI> folder) override;
    void onSelectionStatesChanged(vanto::P<vanto::IArray> states) override;
    void onSelectionPathChanged(vanto::P<vanto::IArray> path) override;
    bool canShowTreeContextMenu(std::int32_t x, std::int32_t y, vanto::IURI* uri) override;

    // IFilesFoldersFilter (FileFoldersCtrlDialogFilters.cpp)
    bool accept(vanto::IFileObject& item) override;

    // IPreviewLoaderThreadListener
    void onPreviewLoaded(wxBitmap* bitmap) override;
    vanto::P<vanto::IInStream> createPreviewStream(vanto::IFileObject* fileObject) override;

    // The filter the list is filtered by now: the typed one, else the chosen one; null for
    // none.
    vanto::P<CExtension> getCurrentFilter() const;
    const std::vector<vanto::P<CExtension>>& getFilters() const { return m_filters; }
    int getOptions() const { return m_options; }
    std::int32_t getCategoryCount() const { return static_cast<std::int32_t>(m_categories.size()); }
    std::int32_t getCurrentCategory() const { return m_currentCategory; }
    wxToggleButton* getCategoryButton(std::int32_t index) const;

    // The controls, for the owner's fine tuning and for tests.
    common::components::wx::CFilesFoldersListCtrl* getFileList() const { return m_fileList; }
    common::components::wx::CFilesFoldersTreeCtrl* getFolderTree() const { return m_folderTree; }
    common::components::wx::CQuickFileSystemNavigatorPanel* getNavigator() const {
        return m_navigator;
    }
    graphics::components::CView* getPreviewView() const { return m_previewView; }
    common::components::wx::CPreviewLoaderThread& getPreviewLoader() const {
        return *m_previewLoader;
    }
    wxTextCtrl* getFileNameField() const { return m_fileNameField; }
    // Entries whose names start with "." are left out of tree and list unless shown (Ctrl+H
    // switches).
    void setShowHidden(bool show);
    bool getShowHidden() const { return m_showHidden; }
    wxComboBox* getFilterChoice() const { return m_filterChoice; }
    wxButton* getOkButton() const { return m_okButton; }
    wxButton* getCancelButton() const { return m_cancelButton; }
    wxBitmapButton* getParentFolderButton() const { return m_parentFolderButton; }
    wxBitmapButton* getNewFolderButton() const { return m_newFolderButton; }
    wxPanel* getCategoryBar() const { return m_categoryBar; }
    wxPanel* getPreviewPanel() const { return m_previewPanel; }

protected:
    // CFileFoldersCtrlDialogBase
    void onParentFolderClicked(wxCommandEvent& event) override;
    void onParentFolderUpdate(wxUpdateUIEvent& event) override { onUpdateControls(event); }
    void onNewFolderClicked(wxCommandEvent& event) override;
    void onNewFolderUpdate(wxUpdateUIEvent& event) override { onUpdateControls(event); }
    void onFileNameEnter(wxCommandEvent& event) override;
    void onFileNameUpdate(wxUpdateUIEvent& event) override { onUpdateControls(event); }
    void onOk(wxCommandEvent& event) override;
    void onOkUpdate(wxUpdateUIEvent& event) override { onUpdateControls(event); }
    void onFilterSelected(wxCommandEvent& event) override;
    void onFilterUpdate(wxUpdateUIEvent& event) override { onUpdateControls(event); }
    void onCancel(wxCommandEvent& event) override;
    void onCancelUpdate(wxUpdateUIEvent& event) override { onUpdateControls(event); }
    void onUpdateControls(wxUpdateUIEvent& event);

    void onKeyDown(wxKeyEvent& event) override;

    // The steps of the OK button and of Enter in the file-name field, for the save variant.
    void acceptSelection();
    // The location the typed text led to (shown in tree and list), null when none.
    vanto::P<vanto::IURI> enterFileName();
    // A typed full path on OK: an existing folder is opened (true: OK is done) where OK opens
    // folders, else it becomes what OK acts on, as does an existing file; nothing of that name
    // leaves the selection as it is.
    bool takeTypedPath(const vanto::String& text);

    // Shows a modal message box with the dialog as parent; answers wxID_OK, wxID_YES or
    // wxID_NO. Tests answer it themselves.
    virtual int showMessageBox(const wxString& message, const wxString& caption, long style);
    // The file collector's run over the URIs; tests count the runs.
    virtual void collectFiles(const vanto::IArray& uris, const wxArrayString& extensions,
                              vanto::IArray& out);

private:
    void onCategoryToggled(wxCommandEvent& event);
    void onFocusChanged(wxFocusEvent& event);
    void onSizeChanged(wxSizeEvent& event);
    void onMoved(wxMoveEvent& event);
    void connectFocus(bool connect);
    void fillFilterChoice();
    void onListSelection(const vanto::P<vanto::IURI>& uri);
    void clearPreview();
    void showPreviewDocument(const wxBitmap* bitmap);
    bool showPreviewIfFiltered();
    vanto::P<vanto::IArray> expand(const vanto::IArray& uris);
    void reloadList();
    wxBitmap iconBitmap(std::int32_t stockIcon) const;
    int dpiScaled(int length) const;
    wxColour skinColour(vanto::gui::EColor color, const wxColour& fallback) const;

    std::vector<vanto::P<vanto::IURI>> m_revealUris;
    bool m_openFoldersOnOk;
    bool m_showHidden = false;
    std::vector<vanto::P<CExtension>> m_filters;
    CStatusDialog* m_copyProgress = nullptr;
    std::unique_ptr<wxBitmap> m_previewBackground;
    int m_options;
    common::components::wx::CFilesFoldersListCtrl* m_fileList = nullptr;
    common::components::wx::CFilesFoldersTreeCtrl* m_folderTree = nullptr;
    common::components::wx::CQuickFileSystemNavigatorPanel* m_navigator = nullptr;
    bool m_checkFolders;
    bool m_checkListItems;
    vanto::P<CExtension> m_typedFilter;
    vanto::P<vanto::TFrailArray<IFileFoldersCtrlDialogListener>> m_listeners;
    graphics::components::CView* m_previewView = nullptr;
    vanto::P<common::components::wx::CPreviewLoaderThread> m_previewLoader;
    vanto::P<vanto::IMutex> m_previewLock;
    bool m_treeHadFocus = false;
    bool m_listHadFocus = false;
    std::vector<vanto::P<vanto::IURI>> m_capturedSelection;
    wxPoint m_position{0, 0};
    wxSize m_size{-1, -1};
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    std::vector<std::vector<vanto::P<SFileSystem>>> m_categories;
    std::vector<wxToggleButton*> m_categoryButtons;
    std::int32_t m_currentCategory = 0;
    vanto::P<vanto::IValueStore> m_favorites;
    vanto::String m_favoritesName;
    // Tells a preview hand-over queued for the GUI thread whether the dialog still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Makes the file and folder dialog with the list style the options ask for: single selection
// with list or tree checks, several files with bit 3 alone, single selection otherwise.
IFileFoldersCtrlDialog* createFileFoldersCtrlDialog(
    wxWindow* parent, int options, vanto::P<vanto::gui::IBaseSkinProvider> skinProvider);

}  // namespace common::dialog::wx
