#pragma once

#include <vector>

#include <wx/panel.h>

#include "common/components/wx/FilesFoldersListeners.h"
#include "common/components/wx/QuickFileSystemNavigatorItem.h"

class wxTextCtrl;
class wxFocusEvent;
class wxKeyEvent;

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace common::components::wx {

class CQuickFileSystemNavigatorWindow;

// The breadcrumb as a folder tree's companion: the drawn strip, and a text field that takes
// its place while the user types a location. It follows the tree's selected path (as a tree
// listener) and passes the user's choices to its listeners (not owned; the same listeners
// hear the strip directly). Holds the skin provider by reference. GUI thread only.
class CQuickFileSystemNavigatorPanel : public wxPanel,
                                       public IFilesFoldersTreeCtrlListener,
                                       public IQuickFileSystemNavigatorPanelListener {
public:
    CQuickFileSystemNavigatorPanel(wxWindow* parent, wxWindowID id,
                                   const vanto::P<vanto::gui::IBaseSkinProvider>& skinProvider);
    ~CQuickFileSystemNavigatorPanel() override;

    void addListener(IQuickFileSystemNavigatorPanelListener* listener);
    void removeListener(IQuickFileSystemNavigatorPanelListener* listener);

    CQuickFileSystemNavigatorWindow* getNavigatorWindow() const { return m_window; }
    wxTextCtrl* getTextField() const { return m_text; }
    bool isEditing() const;

    // IFilesFoldersTreeCtrlListener
    void setFileSystem(vanto::P<vanto::IFileSystem> fileSystem,
                       vanto::P<vanto::IIconFactory> iconFactory) override;
    void onFolderSelected(vanto::P<vanto::IURI> folder) override;
    void onSelectionStatesChanged(vanto::P<vanto::IArray> states) override;
    void onSelectionPathChanged(vanto::P<vanto::IArray> path) override;
    bool canShowTreeContextMenu(std::int32_t x, std::int32_t y, vanto::IURI* uri) override;

    // IQuickFileSystemNavigatorPanelListener
    void onNavigate(const vanto::P<vanto::IFileSystem>& fileSystem,
                    const vanto::P<vanto::IIconFactory>& iconFactory,
                    const vanto::P<vanto::IURI>& uri) override;
    void onEditRequested() override;

private:
    void endEditing();
    void onTextEnter(wxCommandEvent& event);
    void onTextKeyDown(wxKeyEvent& event);
    void onTextFocusLost(wxFocusEvent& event);

    vanto::P<vanto::gui::IBaseSkinProvider> m_skinProvider;
    CQuickFileSystemNavigatorWindow* m_window = nullptr;
    wxTextCtrl* m_text = nullptr;
    std::vector<IQuickFileSystemNavigatorPanelListener*> m_listeners;
};

}  // namespace common::components::wx
