#include "common/dialog/wx/FileFoldersCtrlDialog.h"

#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/FolderIconBitmaps.h"
#include "common/components/wx/FolderLocation.h"
#include "common/components/wx/QuickFileSystemNavigatorPanel.h"
#include "common/components/wx/SplitterWindow.h"
#include "common/dialog/wx/StatusDialog.h"
#include "common/skin/SkinnedPainterBase.h"
#include "graphics/components/View.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/data/ValueStore.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/SystemImageList.h"
#include "wxutil/Localize.h"

namespace common::dialog::wx {

using common::components::wx::CFilesFoldersListCtrl;
using common::components::wx::CFilesFoldersTreeCtrl;
using common::components::wx::CPreviewLoaderThread;
using common::components::wx::CQuickFileSystemNavigatorPanel;
using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// The theme pictures of the two bitmap buttons, by the stock icon number they stand for: the
// parent folder (12) and a new folder (11).
const char* buttonIconName(std::int32_t stockIcon) {
    return stockIcon == 11 ? "folder-new" : "go-up";
}

wxString lookup(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, String(key), String(english));
    return text;
}

}  // namespace

CFileFoldersCtrlDialog::CFileFoldersCtrlDialog(wxWindow* parent, int options,
                                               P<vanto::gui::IBaseSkinProvider> skinProvider,
                                               long listStyle)
    : CFileFoldersCtrlDialogBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                 wxSize(770, 514), wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_openFoldersOnOk((options & kOpenFoldersOnOk) != 0),
      m_options(options),
      m_checkFolders((options & kTreeChecks) != 0),
      m_checkListItems((options & kListChecks) != 0),
      m_listeners(vanto::newObject<vanto::TFrailArray<IFileFoldersCtrlDialogListener>>()),
      m_previewLock(vanto::createMutex()),
      m_skinProvider(std::move(skinProvider)) {
    m_previewLoader = vanto::newObject<CPreviewLoaderThread>(this, kPreviewSize);

    m_folderTree = new CFilesFoldersTreeCtrl(
        m_treePanel, wxID_ANY, m_skinProvider, wxDefaultPosition, wxDefaultSize,
        wxTR_HAS_BUTTONS | wxBORDER_NONE, wxDefaultValidator, wxASCII_STR("treeCtrl"));
    m_fileList = new CFilesFoldersListCtrl(m_rightPane, wxID_ANY, m_skinProvider, wxDefaultPosition,
                                           wxDefaultSize, listStyle);
    m_fileList->setReloadingFlag(true);
    m_folderTree->addListener(m_fileList);
    m_fileList->addListener(m_folderTree);
    m_folderTree->setCheckBoxes(m_checkFolders);
    m_fileList->setCheckBoxMode(m_checkListItems);

    m_navigator = new CQuickFileSystemNavigatorPanel(m_breadcrumbPanel, wxID_ANY, m_skinProvider);
    m_navigator->addListener(m_folderTree);
    m_folderTree->addListener(m_navigator);

    m_treePanel->SetBackgroundColour(m_folderTree->GetBackgroundColour());
    m_treePanel->GetSizer()->Add(m_folderTree, 1, wxEXPAND | wxTOP | wxLEFT, 2);
    m_rightPane->GetSizer()->Add(m_fileList, 1, wxEXPAND, 0);
    m_breadcrumbPanel->GetSizer()->Add(m_navigator, 1, wxEXPAND, 0);

    m_folderTree->addListener(this);
    m_fileList->addListener(this);
    m_fileList->addFilter(this);

    const int side = dpiScaled(24);
    m_parentFolderButton->SetBitmap(iconBitmap(12));
    m_newFolderButton->SetBitmap(iconBitmap(11));
    for (wxBitmapButton* button : {m_parentFolderButton, m_newFolderButton}) {
        if (m_skinProvider) {
            button->SetWindowStyleFlag(button->GetWindowStyleFlag() & ~wxBU_AUTODRAW);
            button->SetBackgroundColour(
                skinColour(vanto::gui::EColor::FormBackground, GetBackgroundColour()));
        }
        // At least side x side; the toolkit's button frame may ask for more around the icon.
        const wxSize best = button->GetBestSize();
        const wxSize size(std::max(side, best.GetWidth()), std::max(side, best.GetHeight()));
        button->SetSize(size);
        button->SetMinSize(size);
    }
    Layout();

    connectFocus(true);
    m_previewView = nullptr;

    addFileSystemCategory(String::fromUTF8Bytes(
        lookup(u"common.dialog.wx.CFileFoldersCtrlDialog.CommonFilesystemCategory", u"Default")
            .utf8_string()));

    m_splitter->SetSashPosition(kSplitterPosition);
    if (m_skinProvider) {
        const wxColour bar = skinColour(vanto::gui::EColor::SplitterBar, *wxLIGHT_GREY);
        m_splitter->setSashColour(false, bar);
        m_splitter->setSashColour(true, bar);
    }

    m_previewPanel->Hide();
    if ((m_options & kPreview) != 0) {
        showPreviewPanel();
    }
    Layout();

    Bind(wxEVT_SIZE, &CFileFoldersCtrlDialog::onSizeChanged, this);
    Bind(wxEVT_MOVE, &CFileFoldersCtrlDialog::onMoved, this);
}

CFileFoldersCtrlDialog::~CFileFoldersCtrlDialog() {
    *m_alive = false;
    Unbind(wxEVT_SIZE, &CFileFoldersCtrlDialog::onSizeChanged, this);
    Unbind(wxEVT_MOVE, &CFileFoldersCtrlDialog::onMoved, this);
    m_previewBackground.reset();
    connectFocus(false);
    m_fileList->removeFilter(this);
    m_fileList->removeListener(this);
    m_folderTree->removeListener(this);
    m_folderTree->removeListener(m_fileList);
    m_fileList->removeListener(m_folderTree);
    m_folderTree->removeListener(m_navigator);
    m_navigator->removeListener(m_folderTree);
    m_previewLoader->cancel();
    m_previewLoader->waitUntilIdle();
    m_previewLoader = nullptr;
    if (m_copyProgress != nullptr) {
        m_copyProgress->Destroy();
        m_copyProgress = nullptr;
    }
}

IFileFoldersCtrlDialog* createFileFoldersCtrlDialog(wxWindow* parent, int options,
                                                    P<vanto::gui::IBaseSkinProvider> skinProvider) {
    const bool checks =
        (options & (CFileFoldersCtrlDialog::kListChecks | CFileFoldersCtrlDialog::kTreeChecks)) !=
        0;
    const bool several = !checks && (options & CFileFoldersCtrlDialog::kMultipleFiles) != 0;
    return new CFileFoldersCtrlDialog(parent, options, std::move(skinProvider),
                                      several ? 0 : wxLC_SINGLE_SEL);
}

// Look.

int CFileFoldersCtrlDialog::dpiScaled(int length) const {
    std::int32_t dpi = 96;
    try {
        dpi = vanto::getSystemInformation()->getPrimaryMonitorDpi();
    } catch (const vanto::CException&) {
        dpi = 96;
    }
    return length * (dpi > 0 ? dpi : 96) / 96;
}

wxColour CFileFoldersCtrlDialog::skinColour(vanto::gui::EColor color,
                                            const wxColour& fallback) const {
    if (!m_skinProvider) {
        return fallback;
    }
    try {
        return common::skin::toWxColour(m_skinProvider->getColor(color));
    } catch (const vanto::CException&) {
        return fallback;
    }
}

wxBitmap CFileFoldersCtrlDialog::iconBitmap(std::int32_t stockIcon) const {
    const int side = dpiScaled(16);
    const wxColour background = skinColour(vanto::gui::EColor::FormBackground,
                                           wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    try {
        const P<IURI> source = vanto::win32::makeSystemIconUri(
            vanto::win32::CSystemImageList::get().indexOf(String(buttonIconName(stockIcon))));
        const P<vanto::IIcon> icon =
            vanto::globalObject<vanto::IIconFactory>()->tryLoadIcon(*source, 16, 16);
        if (icon) {
            return common::components::wx::iconOnBackground(*icon, side, background);
        }
    } catch (const vanto::CException&) {
        // Drawn as the plain background below.
    }
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    dc.SetPen(wxPen(background, 1));
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, side, side);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Categories and file systems.

std::int32_t CFileFoldersCtrlDialog::addFileSystemCategory(const String& name) {
    const auto index = static_cast<std::int32_t>(m_categories.size());
    auto* const button =
        new wxToggleButton(m_categoryBar, kFirstCategoryId + index, wxutil::toWxString(name));
    m_categoryBar->GetSizer()->Add(button, 1, wxEXPAND, 0);
    // Every category button is routed, however many there are.
    button->Bind(wxEVT_TOGGLEBUTTON, &CFileFoldersCtrlDialog::onCategoryToggled, this);
    m_categoryButtons.push_back(button);
    if (m_categoryButtons.size() >= 2) {
        m_categoryButtons.front()->SetValue(true);
    }
    m_categories.emplace_back();
    m_categoryBar->Layout();
    m_categoryBar->GetSizer()->Layout();
    return index;
}

wxToggleButton* CFileFoldersCtrlDialog::getCategoryButton(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(m_categoryButtons.size())) {
        return nullptr;
    }
    return m_categoryButtons[static_cast<std::size_t>(index)];
}

void CFileFoldersCtrlDialog::onCategoryToggled(wxCommandEvent& event) {
    const int index = event.GetId() - kFirstCategoryId;
    if (index < 0 || index >= static_cast<int>(m_categories.size())) {
        return;
    }
    for (std::size_t i = 0; i < m_categoryButtons.size(); ++i) {
        m_categoryButtons[i]->SetValue(static_cast<int>(i) == index);
    }
    m_folderTree->removeFavorites();
    for (const P<SFileSystem>& entry : m_categories[static_cast<std::size_t>(m_currentCategory)]) {
        m_folderTree->removeFileSystem(entry->fileSystem.get(), entry->iconFactory.get());
    }
    const auto& shown = m_categories[static_cast<std::size_t>(index)];
    for (const P<SFileSystem>& entry : shown) {
        m_folderTree->addFileSystem(entry->name, entry->fileSystem.get(), entry->iconFactory.get(),
                                    false);
    }
    if (shown.empty()) {
        m_fileList->setFileSystem(nullptr, nullptr);
    } else {
        m_fileList->setFileSystem(shown.front()->fileSystem, shown.front()->iconFactory);
    }
    if (index == 0 && m_favorites) {
        m_folderTree->setFavorites(m_favoritesName, m_favorites);
    }
    m_currentCategory = index;
}

void CFileFoldersCtrlDialog::addFileSystem(const String& name, P<vanto::IFileSystem> fileSystem,
                                           P<vanto::IIconFactory> iconFactory, bool expandRoots,
                                           std::int32_t category) {
    if (category < 0 || category >= static_cast<std::int32_t>(m_categories.size())) {
        throw vanto::CInvalidArgError(String("category"), String("addFileSystem"));
    }
    if (category == m_currentCategory) {
        if (expandRoots) {
            for (P<IURI>& root : common::components::wx::rootUrisOf(*fileSystem)) {
                m_revealUris.push_back(std::move(root));
            }
        }
        m_folderTree->addFileSystem(name, fileSystem.get(), iconFactory.get(), false);
        m_fileList->setFileSystem(fileSystem, iconFactory);
    }
    m_categories[static_cast<std::size_t>(category)].push_back(
        vanto::newObject<SFileSystem>(name, fileSystem, iconFactory));
    Layout();
    GetSizer()->Layout();
}

void CFileFoldersCtrlDialog::removeFileSystem(P<vanto::IFileSystem> fileSystem,
                                              P<vanto::IIconFactory> iconFactory,
                                              std::int32_t category) {
    if (category < 0 || category >= static_cast<std::int32_t>(m_categories.size())) {
        return;
    }
    if (category == m_currentCategory) {
        m_folderTree->removeFileSystem(fileSystem.get(), iconFactory.get());
        m_fileList->setFileSystem(nullptr, nullptr);
    }
    auto& entries = m_categories[static_cast<std::size_t>(category)];
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const P<SFileSystem>& e) {
        return e->fileSystem.get() == fileSystem.get();
    });
    if (it != entries.end()) {
        entries.erase(it);
    }
}

void CFileFoldersCtrlDialog::clearFileSystems() {
    m_categories.clear();
    for (wxToggleButton* button : m_categoryButtons) {
        button->Destroy();
    }
    m_categoryButtons.clear();
    addFileSystemCategory(String::fromUTF8Bytes(
        lookup(u"common.dialog.wx.CFileFoldersCtrlDialog.CommonFilesystemCategory", u"Default")
            .utf8_string()));
    m_currentCategory = 0;
    m_folderTree->clear();
    m_fileList->setFileSystem(nullptr, nullptr);
}

void CFileFoldersCtrlDialog::setFavorites(const String& name, P<vanto::IValueStore> favorites) {
    m_folderTree->setFavorites(name, favorites);
    m_favorites = std::move(favorites);
    m_favoritesName = name;
}

void CFileFoldersCtrlDialog::setAlwaysGroupRoots(bool group) {
    m_folderTree->setAlwaysGroupRoots(group);
}

// Tree and list.

void CFileFoldersCtrlDialog::setCheckedUris(P<vanto::IArray> uris) {
    m_folderTree->setCheckedUris(uris);
}

void CFileFoldersCtrlDialog::showUri(P<IURI> uri) {
    if (!uri) {
        return;
    }
    // A file has no item of its own in the tree: its folder is selected there.
    if (!m_folderTree->selectUri(uri.get()) && !uri->isFolder()) {
        if (const P<IURI> folder = uri->getFolderURI(); folder) {
            m_folderTree->selectUri(folder.get());
        }
    }
    m_fileList->selectItem(uri);
}

void CFileFoldersCtrlDialog::selectTreeUri(P<IURI> uri) {
    m_folderTree->selectUri(uri.get());
}

P<IURI> CFileFoldersCtrlDialog::getTreeSelection() {
    return m_folderTree->getSelectedUri(true);
}

void CFileFoldersCtrlDialog::setOkLabel(const String& label) {
    m_okButton->SetLabel(wxutil::toWxString(label));
    Layout();
}

void CFileFoldersCtrlDialog::setCancelLabel(const String& label) {
    m_cancelButton->SetLabel(wxutil::toWxString(label));
    Layout();
}

void CFileFoldersCtrlDialog::addListener(IFileFoldersCtrlDialogListener* listener,
                                         bool holdReference) {
    m_listeners->add(listener, holdReference);
}

void CFileFoldersCtrlDialog::removeListener(IFileFoldersCtrlDialogListener* listener) {
    m_listeners->remove(listener);
}

void CFileFoldersCtrlDialog::onParentFolderClicked(wxCommandEvent& /*event*/) {
    m_fileList->goToParentFolder();
}

void CFileFoldersCtrlDialog::onNewFolderClicked(wxCommandEvent& /*event*/) {
    m_fileList->beginNewFolder();
}

void CFileFoldersCtrlDialog::onUpdateControls(wxUpdateUIEvent& event) {
    event.Enable(!m_fileList->isEditing());
}

void CFileFoldersCtrlDialog::onCancel(wxCommandEvent& /*event*/) {
    endModal(kCancelled);
}

void CFileFoldersCtrlDialog::onKeyDown(wxKeyEvent& event) {
    // Ctrl+H shows and hides the hidden entries, as the desktop's own file dialogs do.
    if (event.GetKeyCode() == 'H' && event.GetModifiers() == wxMOD_CONTROL) {
        setShowHidden(!m_showHidden);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        if (m_fileList->isEditing()) {
            event.Skip();
            return;
        }
        wxCommandEvent cancel(wxEVT_BUTTON, m_cancelButton->GetId());
        onCancel(cancel);
        return;
    }
    CFileFoldersCtrlDialogBase::onKeyDown(event);
}

void CFileFoldersCtrlDialog::onSizeChanged(wxSizeEvent& event) {
    m_size = event.GetSize();
    event.Skip();
}

void CFileFoldersCtrlDialog::onMoved(wxMoveEvent& event) {
    m_position = GetPosition();
    event.Skip();
}

void CFileFoldersCtrlDialog::setPosition(const wxPoint& position) {
    m_position = position;
}

wxPoint CFileFoldersCtrlDialog::getPosition() {
    return m_position;
}

void CFileFoldersCtrlDialog::setSize(const wxSize& size) {
    m_size = size;
}

wxSize CFileFoldersCtrlDialog::getSize() {
    return m_size;
}

int CFileFoldersCtrlDialog::showMessageBox(const wxString& message, const wxString& caption,
                                           long style) {
    wxMessageDialog dialog(this, message, caption, style);
    return dialog.ShowModal();
}

// The modal run.

int CFileFoldersCtrlDialog::showModal() {
    m_categoryBar->Show(m_categories.size() >= 2);
    m_leftPane->Layout();
    if (m_size.GetWidth() < 1 || m_size.GetHeight() < 1) {
        const wxSize current = GetSize();
        SetSize(current.GetWidth() - 1, current.GetHeight() - 1);
        m_size = GetSize();
    } else {
        SetSize(m_size);
    }
    if (m_position != wxPoint(0, 0)) {
        Move(m_position);
    } else {
        m_position = GetPosition();
    }
    m_typedFilter = nullptr;
    fillFilterChoice();
    for (const P<IURI>& uri : m_revealUris) {
        m_folderTree->expandUri(uri.get());
    }
    if ((m_options & kPreviewWhenFiltered) != 0) {
        showPreviewIfFiltered();
    }
    if (!m_folderTree->GetSelection().IsOk()) {
        m_folderTree->selectDefault();
    }
    Layout();
    m_fileList->fitColumns();
    const int code = CFileFoldersCtrlDialogBase::showModal();
    if (IsShown()) {
        Hide();
    }
    return code;
}

}  // namespace common::dialog::wx
