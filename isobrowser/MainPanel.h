#pragma once
// The disc-image browser as the user sees it: a panel that opens a disc image (ISO, CUE/BIN or
// the own image format), shows its data part in the common folder tree and file list with a
// breadcrumb, previews pictures, and extracts the entries marked in the tree into a folder of
// the computer with a progress dialog. GUI thread only; the preview loader's pictures arrive
// on the GUI thread.

#include <wx/timer.h>

#include <vector>

#include "common/components/wx/FilesFoldersListeners.h"
#include "common/components/wx/PreviewLoaderThread.h"
#include "isobrowser/MainPanelBase.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Ptr.h"
#include "wxutil/HostedPanel.h"

class wxListEvent;

namespace vanto::gui {
class IBaseSkinProvider;
}
namespace common::components::wx {
class CFilesFoldersTreeCtrl;
class CFilesFoldersListCtrl;
class CQuickFileSystemNavigatorPanel;
}  // namespace common::components::wx
namespace graphics::components {
class CView;
}

namespace isobrowser {

class IWizard;
namespace freeImagePreview {
class CFreeImagePreviewLoaderThread;
}

class CMainPanel : public CMainPanelBase,
                   public common::components::wx::IFilesFoldersListCtrlListener,
                   public common::components::wx::IFilesFoldersTreeCtrlListener,
                   public common::components::wx::IPreviewLoaderThreadListener,
                   public wxutil::IHostedPanel {
public:
    static constexpr int kOpenId = 6000;
    static constexpr int kPreviewTimerId = 7110;
    // How long a list selection rests before its preview loads.
    static constexpr int kPreviewDelayMs = 250;

    CMainPanel(wxWindow* parent, const vanto::P<vanto::gui::IBaseSkinProvider>& skinProvider);
    ~CMainPanel() override;

    // With a host the panel uses its file and folder dialogs; null runs without host.
    void setParentApplication(IWizard* host) { m_host = host; }
    // Shows the image's data part; false (after a message) when it cannot be shown.
    bool loadImage(const vanto::P<vanto::IURI>& image);
    bool clearTree();
    // The open dialog, then loadImage.
    void openImage();
    void setPreviewVisible(bool show);

    // Page operations of the host: nothing to do, no shortcuts.
    void pageShown() override {}
    void pageHidden() override {}
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>&) override {}

    common::components::wx::CFilesFoldersTreeCtrl* getTree() const { return m_tree; }
    common::components::wx::CSplitterWindow* getSplitter() const { return splitter; }
    common::components::wx::CFilesFoldersListCtrl* getList() const { return m_list; }
    graphics::components::CView* getPreviewView() const { return m_previewView; }
    vanto::P<vanto::IURI> getPendingPreview() const { return m_pendingPreview; }
    wxTimer& getPreviewTimer() { return m_previewTimer; }
    // The image shown, none while the tree is empty.
    bool hasImage() const { return static_cast<bool>(m_fileSystem); }

    // IFilesFoldersListCtrlListener
    void onFolderOpened(vanto::P<vanto::IURI> folder) override;
    void onItemSelected(std::int32_t state, vanto::P<vanto::IURI> item) override {}
    void onFolderCreated(vanto::P<vanto::IURI> folder) override {}
    void onItemRenamed(vanto::P<vanto::IURI> oldUri, vanto::P<vanto::IURI> newUri) override {}
    void onFileActivated(vanto::P<vanto::IURI> file) override {}
    bool canShowContextMenu(std::int32_t x, std::int32_t y,
                            vanto::P<vanto::IArray> selectedUris) override;
    // IFilesFoldersTreeCtrlListener
    void setFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                       vanto::P<vanto::IIconFactory> iconFactory) override;
    void onFolderSelected(vanto::P<vanto::IURI> folder) override;
    void onSelectionStatesChanged(vanto::P<vanto::IArray> states) override {}
    void onSelectionPathChanged(vanto::P<vanto::IArray> path) override {}
    bool canShowTreeContextMenu(std::int32_t x, std::int32_t y, vanto::IURI* uri) override;
    // IPreviewLoaderThreadListener
    void onPreviewLoaded(wxBitmap* bitmap) override;
    vanto::P<vanto::IInStream> createPreviewStream(vanto::IFileObject* fileObject) override;

protected:
    void onOpen(wxCommandEvent& event) override;
    void onExtract(wxCommandEvent& event) override;
    void onTogglePreview(wxCommandEvent& event) override;
    // A modal information box; tests replace it.
    virtual void showMessage(const wxString& caption, const wxString& text);
    // The folder to extract into; empty when the user cancels.
    virtual wxString chooseTargetFolder();

private:
    void onUpdateExtract(wxUpdateUIEvent& event);
    void onPreviewTimer(wxTimerEvent& event);
    void onListItemSelected(wxListEvent& event);
    void onMenuCommand(wxCommandEvent& event);
    void showContextMenu(wxWindow* window, std::int32_t x, std::int32_t y, bool any);
    void extractSelection(const std::vector<vanto::P<vanto::IURI>>& uris, const wxString& target);
    void requestPreview();
    void requestPreviewOf(long row);
    void stopPreview();
    void applyBitmaps();

    common::components::wx::CFilesFoldersTreeCtrl* m_tree = nullptr;
    common::components::wx::CFilesFoldersListCtrl* m_list = nullptr;
    // Whether the user moved the sash away from the first third.
    bool m_sashMoved = false;
    common::components::wx::CQuickFileSystemNavigatorPanel* m_navigator = nullptr;
    IWizard* m_host = nullptr;
    graphics::components::CView* m_previewView = nullptr;
    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    vanto::P<freeImagePreview::CFreeImagePreviewLoaderThread> m_previewThread;
    vanto::P<vanto::IMutex> m_previewLock;
    vanto::P<vanto::IURI> m_pendingPreview;
    vanto::P<vanto::IFileSystem> m_fileSystem;
    vanto::P<vanto::IIconFactory> m_iconFactory;
    wxTimer m_previewTimer;
};

}  // namespace isobrowser
