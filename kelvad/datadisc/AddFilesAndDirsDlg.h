#pragma once
// The data-disc compilation page: the folder tree of the engine's data volume on the left, the
// content list of the folder the user opened on the right, the path combo with Go Up and the
// volume label above them, the action buttons (Add, New Folder, Remove, Rename, Open or Play)
// and, at the bottom, the capacity bar and the "Data fit on:" panel. The page keeps no copy of
// the tree: every view is rebuilt from the engine volume after each change. Files and folders
// come in through the add dialog, which stays open while the user adds several selections,
// and by dropping; Next is allowed only for a compilation that is not empty, fits and can be
// read. Made once by the flow and kept by the application; a child of the main window's page
// area. Everything runs on the GUI thread; adding and checking pump events themselves.
//
// The page class is shared by both variants: CAddFilesAndDirsDlgEx shows skinned icon
// buttons with tool tips and steps the fits-on lines closer; everything else behaves alike.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "kelvad/datadisc/AddFilesAndDirsIds.h"
#include "kelvad/datadisc/AudioCompilation.h"
#include "kelvad/datadisc/ChangedName.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/taskpages/PopulateFeedback.h"
#include "vorx/FileSystem.h"
#include "vorx/Populate.h"

class CBreadCrumbCtrl;
class CCapacityDisplay;
class CDiscTreeCtrl;
class CFitsOnDisc;
class CKelvadApp;
class CKelvadCapacityHost;
class CNodeStateManager;
class CContentListView;
class CTimeOnCDCtrl;
class CPathCombo;
class CSplitterBar;
class wxButton;
class wxStaticBox;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxTreeEvent;
class wxTreeItemId;
class wxWindow;
class wxWindowMessageEvent;

namespace kelvat {
class IFileOpenDialogEx;
struct SFileRequest;
}  // namespace kelvat

// What distinguishes the two page classes.
struct SAddFilesVariant {
    // The five action buttons are skinned 24 x 24 icon buttons with tool tips.
    bool iconButtons = false;
    // Pixels per fits-on line at 96 dpi.
    int fitsOnLineStep = 16;
};

// What the flow hands the page (the constructor's arguments; texts may be empty).
struct SAddFilesPageArgs {
    bool showPlayingTime = false;
    std::u16string title;
    std::u16string instruction;
    std::u16string addFilter;
    std::u16string typeFilter;
    std::u16string defaultMask;
    std::uint32_t flags = 0;
};

// The flags of the page.
namespace addfiles {
inline constexpr std::uint32_t kConverting = 0x01;
inline constexpr std::uint32_t kMusicFiles = 0x02;
inline constexpr std::uint32_t kCheckAccess = 0x04;
inline constexpr std::uint32_t kConvertedAudio = 0x08;
inline constexpr std::uint32_t kImageCheck = 0x20;
inline constexpr std::uint32_t kPlayButton = 0x40;
// Any of the audio kinds.
inline constexpr std::uint32_t kAudioMask = 0x0B;
// Names shown are the sources' names.
inline constexpr std::uint32_t kConvertingMask = 0x09;
}  // namespace addfiles

class CAddFilesAndDirsDlg : public CMainPage, public INotifyOverwrite {
public:
    // The open dialog of Add for a request: the application's module-keyed dialog unless a
    // test gives its own.
    using AddDialogFactory = std::function<vanto::P<kelvat::IFileOpenDialogEx>(
        wxWindow* owner, const kelvat::SFileRequest& request,
        const vanto::P<kelvat::IFileDialogExListener>& listener)>;

    CAddFilesAndDirsDlg(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                        SAddFilesPageArgs args, SAddFilesVariant variant = {});
    ~CAddFilesAndDirsDlg() override;

    // -- Page operations --
    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;
    bool CanExit() override { return CanQuit(); }
    // Whether the program may be quit from this page: an empty compilation always, otherwise
    // only when unsaved changes may go.
    bool CanQuit();

    // -- Checks before Next --
    virtual bool CheckCompilationNotEmpty();
    // Whether the bytes fit on the largest disc of the types offered (allSupported: every
    // type the program writes, else those the recorders write).
    bool FitsOnAnyDiscType(std::int64_t bytes, bool allSupported);
    // False when the user chose to burn the one image file of the compilation instead.
    bool OfferToBurnImage();
    // True when the page may go on: every file's source can be read, or the user goes on all
    // the same, or the check is off.
    bool CheckFileAccessRights();
    // True when the page may go on: the file systems of the disc (the inserted one's type,
    // else those of an image file) keep every name, or the user goes on with the names they
    // give. The names found stay for GetChangedNames.
    bool CheckChangedNames();
    const std::vector<datadisc::SChangedName>& GetChangedNames() const { return m_changedNames; }

    // -- Capacity --
    virtual void GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported);
    virtual std::int64_t GetCompilationSize();
    virtual void UpdateSizeDisplay(bool contentChanged);
    virtual void UpdateCapacityBar();
    virtual std::int64_t EstimateSizeOnDisc(std::int64_t bytes);
    void LoadSkinImages() override;

    // -- Refresh operations --
    void SetCurrentDirectory(vorx::Ref<vorx::IDirectory> folder);
    void RefillPathCombo();
    void RefillContentList();
    void UpdateControls(bool contentChanged);
    void UpdateButtons();
    void RebuildTree();

    // -- Adding --
    void OnAdd();
    // The items the add dialog reports while it stays open; sets cancelled when the user
    // cancelled the wait.
    void OnItemsSelected(const std::vector<std::u16string>& paths, bool* cancelled);
    // Files and folders dropped on the page.
    void OnDropFiles(const std::vector<std::u16string>& paths);

    // -- Editing --
    void OnNewFolder();
    void OnRename();
    void OnRemove();
    void OnGoUp();
    void OnOpen();
    void RemoveSelectedListItems();
    void RemoveTreeItem(const wxTreeItemId& item);
    // Removes the rows (content-list indices) after one confirmation.
    void RemoveEntries(std::vector<int> rows);
    void EditListItemLabel(int row);
    // The end of a label edit in the list: false keeps the edit going (the name is refused).
    bool OnListEndLabelEdit(int row, const std::u16string& text);
    // The end of a label edit in the tree: false refuses the text.
    bool OnTreeEndLabelEdit(const wxTreeItemId& item, const std::u16string& text);
    void OnLabelKillFocus();
    void OnListDblClk();
    // The populate feedback replaced old by replacement (none when old was dropped).
    void OnNodeReplaced(vorx::INode* old, vorx::INode* replacement) override;
    // "Save items as text": the listing of the whole compilation into a file the user names
    // (a test gives the path).
    void OnExportTracksAsTXT(const std::u16string& path = {});

    // -- For the flow and the tests --
    void SetAddDialogFactory(AddDialogFactory factory) { m_addDialogFactory = std::move(factory); }
    void SetAudioServices(SAudioServices services) { m_audio = std::move(services); }
    // Open and Play: the desktop's opener by default.
    using FileOpener = std::function<bool(const std::u16string& path)>;
    void SetFileOpener(FileOpener opener) { m_opener = std::move(opener); }
    const vanto::P<kelvat::IFileOpenDialogEx>& GetAddDialog() const { return m_pAddDialog; }
    const vorx::Ref<vorx::IDirectory>& GetCurrentDirectory() const { return m_pCurrentDirectory; }
    const vorx::Ref<vorx::IVolume>& GetVolume() const { return m_pVolume; }
    const std::vector<vorx::Ref<vorx::INode>>& GetEntries() const { return m_entries; }
    std::uint32_t GetFlags() const { return m_flags; }
    bool IsModified() const { return m_modified; }
    int GetSplitPos() const { return m_splitPos; }
    int GetFocusPane() const { return m_focusInTree; }
    void SetFocusPane(int pane) { m_focusInTree = pane; }
    const SAddFilesVariant& GetVariant() const { return m_variant; }
    CDiscTreeCtrl* GetTree() const { return m_treeCtrl; }
    CTimeOnCDCtrl* GetSizeBar() const { return m_sizeBar; }
    const std::vector<wxStaticText*>& GetFitsOnLabels() const { return m_fitsOnLabels; }
    CContentListView* GetContentList() const { return m_listView.get(); }
    CPathCombo* GetPathCombo() const { return m_pathCombo; }
    // The skinned path bar (feature 32), null without it.
    CBreadCrumbCtrl* GetBreadCrumb() const { return m_breadCrumb; }
    wxTextCtrl* GetLabelEdit() const { return m_labelEdit; }
    wxWindow* GetButton(int id) const;
    // The tree item that shows the folder, or an invalid one.
    wxTreeItemId FindTreeItem(vorx::IDirectory* folder) const;
    // The path of the tree item as findDirectoryByPath reads it (components ending in "\").
    std::u16string GetTreeItemPath(const wxTreeItemId& item) const;
    // The drop target's entry, as a drop on the page reaches it.
    bool DropPaths(const std::vector<std::u16string>& paths);
    // The splitter's drag distance, as the splitter reports it.
    void OnSplitterDragged(int distance);

protected:
    void OnInitDialog() override;
    virtual void InsertListColumns();
    virtual void LayoutTreeAndList();
    virtual void LayoutFitsOnLabels();

    CKelvadApp& App() const { return m_app; }
    // For the pages whose job needs a recorder unless it writes an image file: without one the
    // no-recorder message is shown and the main window asked to go back (true: the page must
    // not activate).
    bool GoBackWithoutRecorder();
    // The fits-on rows the capacity display keeps; the page must have its window.
    CFitsOnDisc& FitsOnDisc() const;
    // Group 1152 ("Data fit on:"), null before the window exists.
    wxStaticBox* GetFitsOnGroup() const { return m_fitsOnGroup; }
    CNodeStateManager* NodeStates() const;

private:
    class CAddListener;
    class CDropTarget;
    struct SAddRun;

    // Layout and controls.
    void CreateControls();
    void CreateActionButtons();
    void CreateFitsOnPanel();
    void AnchorControls();
    void BindHandlers();
    void ApplySkin();
    void CreateSplitter();
    void AddToolTips();

    // Adding.
    void InstallDropTarget();
    void CreatePopulateFeedback();
    vorx::Ref<CPopulateDirectoryFeedback_Impl> MakeFeedback();
    std::vector<std::u16string> ResolvePaths(std::vector<std::u16string> paths, bool markEach);
    // The add loop of every entry point; false when it was cancelled.
    bool AddPaths(const std::vector<std::u16string>& paths, SAddRun& run);
    void AfterAdd();
    void ReinsertFiles(vorx::IDirectory* folder);

    // Checks.
    void CollectInaccessibleFiles(vorx::IDirectory* folder, std::vector<std::u16string>& list,
                                  class CPleaseWait& wait);

    // Editing.
    void OnListKeyDown(int key, bool control);
    void OnTreeKeyDown(int key);
    void OnListRightClick();
    void OnTreeRightClick(const wxTreeItemId& item);
    void OnTreeSelChanged(const wxTreeItemId& item);
    void OnPathComboSelChange();
    void EditTreeLabel(const wxTreeItemId& item);
    void OpenOrPlayFile(const std::u16string& path);
    int FirstSelectedRow() const;

    // Views.
    wxWindow* HostWindow() const;

    CKelvadApp& m_app;
    const SAddFilesVariant m_variant;
    const std::uint32_t m_flags;
    const bool m_showPlayingTime;
    wxString m_pageTitle;
    std::u16string m_addFilter;
    std::u16string m_defaultMask;
    std::u16string m_typeFilter;
    wxString m_openText;
    wxString m_emptyFolderTip;
    wxString m_upTip;

    vorx::Ref<vorx::IManager> m_pEngineManager;
    vorx::Ref<vorx::IPopulateDirectory> m_pPopulator;
    vorx::Ref<vorx::IVolume> m_pVolume;
    vorx::Ref<vorx::IDirectory> m_pCurrentDirectory;
    vorx::Ref<CPopulateDirectoryFeedback_Impl> m_pPopulateFeedback;
    vorx::Ref<vorx::IInterface> m_pPopulateSettings;
    vanto::P<kelvat::IFileOpenDialogEx> m_pAddDialog;
    SAudioServices m_audio;
    std::u16string m_embedBase;
    std::vector<datadisc::SChangedName> m_changedNames;

    std::vector<vorx::Ref<vorx::INode>> m_entries;
    std::map<vorx::INode*, int> m_listIndexByNode;
    bool m_modified = false;
    bool m_useBreadCrumb = false;
    int m_splitPos = 0;
    int m_focusInTree = 0;
    // The tree is being filled by the page: its selection changes are not the user's.
    bool m_fillingTree = false;

    AddDialogFactory m_addDialogFactory;
    FileOpener m_opener;
    std::unique_ptr<CSplitterBar> m_pSplitter;
    std::unique_ptr<CContentListView> m_listView;

    CPathCombo* m_pathCombo = nullptr;
    // The path bar in the place of the combo and the Up button when feature 32 is on; its
    // listener navigates the page.
    class CBreadCrumbBridge;
    CBreadCrumbCtrl* m_breadCrumb = nullptr;
    std::shared_ptr<CBreadCrumbBridge> m_breadCrumbBridge;
    void CreateBreadCrumb();
    void UpdateBreadCrumb();
    wxWindow* m_upButton = nullptr;
    wxStaticText* m_labelCaption = nullptr;
    wxTextCtrl* m_labelEdit = nullptr;
    wxStaticLine* m_line = nullptr;
    wxWindow* m_frame = nullptr;
    CDiscTreeCtrl* m_treeCtrl = nullptr;
    std::map<int, wxWindow*> m_buttons;
    wxStaticBox* m_fitsOnGroup = nullptr;
    wxWindow* m_sizeText = nullptr;
    std::vector<wxStaticText*> m_fitsOnLabels;
    wxStaticBox* m_capacityGroup = nullptr;
    CTimeOnCDCtrl* m_sizeBar = nullptr;
    std::unique_ptr<CKelvadCapacityHost> m_capacityHost;
    std::unique_ptr<CCapacityDisplay> m_capacity;
};

// The second page class: the icon buttons with tool tips.
class CAddFilesAndDirsDlgEx : public CAddFilesAndDirsDlg {
public:
    CAddFilesAndDirsDlgEx(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                          SAddFilesPageArgs args);
};
