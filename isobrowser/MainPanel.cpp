/*
 * Shows the contents of a disc image as a folder tree and a file list, previews a selected picture
 * and copies marked entries to a folder. An image comes in through the button, a menu command or a
 * drop and ends in loadImage, which wraps its data disc in a file system for the tree. A list
 * selection passes through stopPreview, a pending URI, a short timer and the loader thread, and
 * returns in onPreviewLoaded. The view pointer doubles as the shown-or-hidden state, which the
 * timer and picture handlers read under m_previewLock. Extraction goes by the tree's check marks,
 * not by the selection.
 */
#include "isobrowser/MainPanel.h"

#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <filesystem>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/QuickFileSystemNavigatorPanel.h"
#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinnedPainterBase.h"
#include "graphics/GraphicDocument.h"
#include "graphics/GraphicImage.h"
#include "graphics/components/View.h"
#include "isobrowser/App.h"
#include "isobrowser/DataDiscFileObjectCursor.h"
#include "isobrowser/Discs.h"
#include "isobrowser/FreeImagePreviewLoaderThread.h"
#include "isobrowser/ProgressDialog.h"
#include "isobrowser/Project.h"
#include "isobrowser/Wizard.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/URI.h"
#include "wxutil/SkinManager.h"
#include "wxutil/WxText.h"

namespace isobrowser {

using vanto::IURI;
using vanto::P;

namespace {

wxString mainPanelText(const char16_t* key, const char16_t* english) {
    return wxutil::lookupWxText(key, english);
}

// Gives the skin's colour for the index. Without a provider, or when the provider throws for that
// index, the caller's fallback is used, so the panel can be built with no skin or an incomplete
// one.
wxColour mainPanelSkinColour(const P<vanto::gui::IBaseSkinProvider>& provider, int index,
                             const wxColour& fallback) {
    if (!provider) {
        return fallback;
    }
    try {
        return common::skin::toWxColour(provider->getColor(static_cast<vanto::gui::EColor>(index)));
    } catch (const vanto::CException&) {
        return fallback;
    }
}

// Callers have to check the result for null and IsOk() before use, because a skin need not hold
// the picture.
const wxBitmap* mainPanelBitmap(const wxString& name) {
    return vanto::globalObject<wxutil::CSkinManager>()->getBitmap(name);
}

// The states normal, hover, down and disabled of a button from "<prefix>_normal.png" ...
void setButtonBitmaps(common::components::wx::TBitmapControlBase<wxButton>& button,
                      const wxString& prefix) {
    // The numbers are the button's own state indices. They are not consecutive: 2 is left out, so
    // the position in this table must not be used as the state.
    static constexpr std::pair<int, const char*> kStates[] = {
        {0, "_normal.png"}, {1, "_hover.png"}, {3, "_down.png"}, {4, "_disabled.png"}};
    for (const auto& [state, suffix] : kStates) {
        if (const wxBitmap* bitmap = mainPanelBitmap(prefix + suffix); bitmap && bitmap->IsOk()) {
            // The button is handed a fresh copy, because the pointer from the lookup is to a const
            // bitmap that stays with the skin manager.
            button.setBackgroundImage(state, new wxBitmap(*bitmap), true, wxPoint(), wxPoint());
            // The normal picture alone sets the minimum size, replacing the width of 200 from the
            // base class. A missing picture leaves that state and the size as they were.
            if (state == 0) {
                button.SetMinSize(bitmap->GetSize());
            }
        }
    }
}

// A disc image dropped on the panel opens as if chosen in the open dialog.
class CImageDropTarget final : public wxFileDropTarget {
public:
    explicit CImageDropTarget(CMainPanel& panel) : m_panel(panel) {}
    bool OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& files) override {
        if (files.empty()) {
            return false;
        }
        // Several files may be dropped at once, but just the first is opened. The result of
        // loadImage goes back to wxWidgets as the answer whether the drop was accepted.
        return m_panel.loadImage(
            vanto::globalObject<vanto::IPathes>()->pathToUri(wxutil::fromWxString(files.front())));
    }

private:
    CMainPanel& m_panel;
};

}  // namespace

// The base class has already built the nested panels, sizers and buttons. This constructor fills
// the empty tree and list panels, connects the controls with each other, applies the skin and
// creates the preview loader.
CMainPanel::CMainPanel(wxWindow* parent, const P<vanto::gui::IBaseSkinProvider>& skinProvider)
    : CMainPanelBase(parent, wxID_ANY, wxDefaultPosition, wxSize(721, 493), wxTAB_TRAVERSAL),
      m_skinProvider(skinProvider),
      m_previewLock(vanto::createMutex()),
      m_previewTimer(this, kPreviewTimerId) {
    using namespace common::components::wx;
    m_tree = new CFilesFoldersTreeCtrl(treePanel, wxID_ANY, m_skinProvider, wxDefaultPosition,
                                       wxDefaultSize, wxTR_HAS_BUTTONS, wxDefaultValidator,
                                       wxASCII_STR("treeCtrl"));
    treePanel->GetSizer()->Add(m_tree, 1, wxEXPAND | wxLEFT | wxBOTTOM, 5);
    m_list = new CFilesFoldersListCtrl(listPanel, wxID_ANY, m_skinProvider, wxDefaultPosition,
                                       listPanel->GetSize(), 0);
    m_list->setReloadingFlag(true);
    listPanel->GetSizer()->Add(m_list, 1, wxEXPAND | wxRIGHT | wxBOTTOM, 5);
    m_navigator = new CQuickFileSystemNavigatorPanel(this, wxID_ANY, m_skinProvider);
    // At this point the main sizer holds the button row at 0, the separator at 1 and the splitter
    // at 2. Inserting at 2 puts the navigator between separator and splitter, so a new row above
    // it in the base class would shift this index.
    GetSizer()->Insert(2, m_navigator, 0, wxEXPAND | wxALL, 5);

    // The tree is the hub: list and navigator each exchange notices with it, and not directly with
    // one another. The panel listens to tree and list as well, to drop the preview on navigation
    // and to supply the context menus. The destructor undoes these six registrations.
    m_tree->addListener(m_list);
    m_list->addListener(m_tree);
    m_navigator->addListener(m_tree);
    m_tree->addListener(m_navigator);
    m_list->addListener(this);
    m_tree->addListener(this);
    m_tree->setCheckBoxes(true);
    m_list->setCheckBoxMode(true);

    Bind(wxEVT_MENU, &CMainPanel::onMenuCommand, this, kExtractId);
    Bind(wxEVT_MENU, &CMainPanel::onMenuCommand, this, kOpenId);
    // The Extract button and the context menu item share kExtractId, so this one handler decides
    // about the enabled state for that id.
    Bind(wxEVT_UPDATE_UI, &CMainPanel::onUpdateExtract, this, kExtractId);
    Bind(wxEVT_TIMER, &CMainPanel::onPreviewTimer, this, kPreviewTimerId);

    applyBitmaps();
    extractButton->setLabel(0, mainPanelText(u"isobrowser.CMainPanel.Buttons.Extract", u"Extract"));
    openButton->setLabel(0, mainPanelText(u"isobrowser.CMainPanel.Buttons.Open", u"Open"));
    for (auto* button : {extractButton, openButton}) {
        button->setForegroundColour(
            0, mainPanelSkinColour(m_skinProvider, 3,
                                   wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
        button->setLabelMargins(0, wxPoint(40, 5), wxPoint(5, 5));
    }
    if (m_skinProvider) {
        const wxColour background = mainPanelSkinColour(m_skinProvider, 2, GetBackgroundColour());
        extractButton->SetBackgroundColour(background);
        openButton->SetBackgroundColour(background);
        previewToggle->SetBackgroundColour(background);
        splitter->setSashColour(false, mainPanelSkinColour(m_skinProvider, 46, background));
    } else {
        splitter->setSashColour(false, splitter->GetBackgroundColour());
    }
    if (const wxBitmap* grip = mainPanelBitmap("splitter_grabber_dots.png"); grip && grip->IsOk()) {
        splitter->setGripBitmap(false, new wxBitmap(*grip), true);
    }
    splitter->SetSashGravity(0.5);
    // Integer division: with the initial panel width of 721 the sash starts at 240.
    splitter->SetSashPosition(GetSize().GetWidth() / 3);
    // Until the user moves the sash, it stands at the first third of the laid-out splitter.
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        event.Skip();
        m_sashMoved = true;
    });
    splitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!m_sashMoved) {
            // The skipped size event still has to reach the splitter's own handler, which can move
            // the sash by its gravity. CallAfter sets the position once that handling is over, so
            // the one-third rule has the last word.
            CallAfter([this] { splitter->SetSashPosition(splitter->GetSize().GetWidth() / 3); });
        }
    });
    for (wxStaticText* value : {filesValue, directoriesValue, fileSizeValue}) {
        value->SetLabel("0");
    }
    // The second argument makes the search recursive. It is needed because statsGrid sits inside
    // the button row's sizer and not directly in the main one.
    GetSizer()->Hide(statsGrid, true);

    // The panel passes itself as the listener, so the loader calls back into onPreviewLoaded and
    // createPreviewStream. The tree and list notices registered above end in stopPreview, which
    // uses this loader, so it has to exist before either control reports a change.
    m_previewThread = vanto::newObject<freeImagePreview::CFreeImagePreviewLoaderThread>(
        this, freeImagePreview::CFreeImagePreviewLoaderThread::kPreviewSize);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CMainPanel::onListItemSelected, this);

    // While the preview is hidden its side holds only the toggle, and the list takes the room.
    previewSidePanel->SetMinSize(wxSize(previewToggle->GetBestSize().GetWidth(), -1));
    // The window takes ownership of the drop target, so it is not deleted in the destructor.
    SetDropTarget(new CImageDropTarget(*this));
    vanto::globalObject<CApp>()->applySkin(this);
    Fit();
    Layout();
}

// Shuts down in dependency order. The timer stops first so that it can start no new request, then
// the loader is cancelled and waited for, because it holds this panel as its listener. The
// listeners are removed before m_previewThread is cleared, since their notices reach stopPreview,
// which uses it.
CMainPanel::~CMainPanel() {
    m_previewTimer.Stop();
    m_previewThread->cancel();
    m_previewThread->waitUntilIdle();
    m_list->Unbind(wxEVT_LIST_ITEM_SELECTED, &CMainPanel::onListItemSelected, this);
    Unbind(wxEVT_MENU, &CMainPanel::onMenuCommand, this, kExtractId);
    Unbind(wxEVT_MENU, &CMainPanel::onMenuCommand, this, kOpenId);
    m_tree->removeListener(this);
    m_list->removeListener(this);
    m_tree->removeListener(m_navigator);
    m_navigator->removeListener(m_tree);
    m_list->removeListener(m_tree);
    m_tree->removeListener(m_list);
    m_previewThread = nullptr;
    m_pendingPreview = nullptr;
}

void CMainPanel::applyBitmaps() {
    setButtonBitmaps(*extractButton, "extract_button");
    setButtonBitmaps(*openButton, "open_button");
    // The toggle has two groups of pictures, and the pressed group lies 5 above the released one:
    // hover is 1 for "show" and 1 + 5 = 6 for "hide". Within a group the states are numbered as in
    // setButtonBitmaps.
    static constexpr std::pair<int, const char*> kToggleStates[] = {
        {0, "preview_button_show_normal.png"}, {1, "preview_button_show_hover.png"},
        {3, "preview_button_show_down.png"},   {4, "preview_button_show_disabled.png"},
        {5, "preview_button_hide_normal.png"}, {6, "preview_button_hide_hover.png"},
        {8, "preview_button_hide_down.png"},   {9, "preview_button_hide_disabled.png"}};
    for (const auto& [state, name] : kToggleStates) {
        if (const wxBitmap* bitmap = mainPanelBitmap(name); bitmap && bitmap->IsOk()) {
            previewToggle->setBackgroundImage(state, new wxBitmap(*bitmap), true, wxPoint(),
                                              wxPoint());
            if (state == 0) {
                previewToggle->SetMinSize(bitmap->GetSize());
            }
        }
    }
    if (!mainPanelBitmap("preview_button_show_normal.png")) {
        // Without the skin's pictures the toggle says what it does.
        previewToggle->setLabel(0,
                                mainPanelText(u"isobrowser.CMainPanel.label.Preview", u"Preview"));
    }
    previewToggle->SetValue(false);
}

// Empties the tree first and then takes the file system out of it and releases it. If clearing
// throws, the result is false and m_fileSystem stays set, so hasImage() still reports an image.
// With no image loaded the call succeeds.
bool CMainPanel::clearTree() {
    try {
        m_tree->clear();
    } catch (const vanto::CException&) {
        return false;
    }
    if (m_fileSystem) {
        m_tree->removeFileSystem(m_fileSystem.get(), m_iconFactory.get());
    }
    m_fileSystem = nullptr;
    return true;
}

// Checks the file, has the engine recognise it and shows its data disc. The previous image is
// taken down before the new one is examined, so a load that fails later does not bring it back.
// m_fileSystem is set again just in the data disc branch, which is also the one that returns true.
bool CMainPanel::loadImage(const P<IURI>& image) {
    clearTree();
    // Shows the message and returns false, so that a failing branch can report and leave in one
    // statement.
    const auto info = [this](const char16_t* titleKey, const char16_t* title,
                             const char16_t* textKey, const char16_t* text) {
        showMessage(mainPanelText(titleKey, title), mainPanelText(textKey, text));
        return false;
    };
    const vanto::String local =
        image ? vanto::globalObject<vanto::IPathes>()->uriToPath(*image, false) : vanto::String();
    std::error_code ignored;
    // The error_code overload keeps a file system error from being thrown; such an error counts as
    // "not a regular file". A folder gets the same message as a missing file.
    if (!image || !std::filesystem::is_regular_file(local.toUTF8().toStdString(), ignored)) {
        return info(
            u"isobrowser.dialogs.fileNotExisting.title", u"Invalid file or folder selection",
            u"isobrowser.dialogs.fileNotExisting.message", u"The selected file does not exist.");
    }
    const P<pelk2::utils::CPELK> engine = vanto::globalObject<CApp>()->getPELK();
    const P<pelk2::utils::IProject> project = engine->createDiscImageProject();
    if (!project) {
        return false;
    }
    // Refusal here means that the file type is not supported. A file that is accepted may still
    // hold a kind of disc that cannot be shown, which the branches below tell apart.
    if (!project->setSourceDiscImageFile(image)) {
        return info(u"isobrowser.dialogs.unsupported_file.title", u"Unsupported file",
                    u"isobrowser.dialogs.unsupported_file.message",
                    u"The selected filetype is not supported.");
    }
    const P<pelk2::utils::IDisc> disc = project->getVirtualDisc();
    if (const P<pelk2::utils::IDataDisc> data(
            vanto::interfaceCast<pelk2::utils::IDataDisc>(disc.get()));
        data) {
        m_fileSystem = engine->createFileSystem(data);
        m_iconFactory = vanto::globalObject<vanto::IIconFactory>();
        // The image's name goes in as the title of its file system. The same file system and icon
        // factory objects are kept in the fields, because clearTree needs them to remove this
        // entry.
        m_tree->addFileSystem(image->getName(), m_fileSystem.get(), m_iconFactory.get());
        // The file system's roots (one: "/") are shown and the first is selected and opened.
        if (const P<vanto::IConstEnum> roots = m_fileSystem->getRootUris();
            roots && roots->hasMore()) {
            if (const auto* root = vanto::interfaceCast<IURI>(roots->nextConst().get())) {
                const P<IURI> first = root->clone();
                m_tree->selectUri(first.get());
                m_tree->expandUri(first.get());
            }
        }
        return true;
    }
    if (disc && vanto::interfaceCast<pelk2::utils::IAudioDisc>(disc.get())) {
        return info(u"isobrowser.dialogs.audio_disc_image_not_supported.title",
                    u"Unsupported disc image",
                    u"isobrowser.dialogs.audio_disc_image_not_supported.message",
                    u"Images of audio CDs are not supported.");
    }
    // A disc that is neither a data disc nor an audio disc ends here.
    return info(u"isobrowser.dialogs.unsupported_disc_image.title", u"Unsupported disc image",
                u"isobrowser.dialogs.unsupported_disc_image.message",
                u"The disc image is not supported.");
}

// Lets the host's dialog choose when there is a host, else the panel's own. Cancelling gives an
// empty string and returns before loadImage, so the image on show stays.
void CMainPanel::openImage() {
    const wxString title = mainPanelText(u"isobrowser.dialog.main.open_file.title", u"Open");
    const wxString wildcard =
        "All Supported|*.iso;*.cue;*.zubdisc|ISO Images (*.iso)|*.iso|CUE/BIN Images "
        "(*.cue)|*.cue|Quilmont ZubDisc Image (*.zubdisc)|*.zubdisc";
    wxString chosen;
    if (m_host != nullptr) {
        chosen = m_host->openFileDialog(title, wildcard, wxString(), 0);
    } else {
        wxFileDialog dialog(this, title, wxString(), wxString(), wildcard,
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK) {
            chosen = dialog.GetPath();
        }
    }
    if (chosen.empty()) {
        return;
    }
    const P<IURI> uri =
        chosen.StartsWith("/")
            ? vanto::globalObject<vanto::IPathes>()->pathToUri(wxutil::fromWxString(chosen))
            : P<IURI>(vanto::newObject<vanto::CURI>(wxutil::fromWxString(chosen)));
    loadImage(uri);
}

void CMainPanel::onOpen(wxCommandEvent& /*event*/) {
    openImage();
}

// Sends menu commands to the handlers the buttons use. The kOpenId case is tested and everything
// else counts as Extract, so binding a further id to this method needs a branch of its own.
void CMainPanel::onMenuCommand(wxCommandEvent& event) {
    if (event.GetId() == kOpenId) {
        onOpen(event);
    } else {
        onExtract(event);
    }
}

// wxWidgets asks again and again through this event, so the enabled state follows the loaded image
// and the tree without calls from loadImage or clearTree.
void CMainPanel::onUpdateExtract(wxUpdateUIEvent& event) {
    event.Enable(hasImage() && !m_tree->getTopItems().empty());
}

void CMainPanel::onExtract(wxCommandEvent& /*event*/) {
    const P<vanto::IArray> checked = m_tree->getCheckedUris();
    std::vector<P<IURI>> uris;
    // The loop condition covers a null array, which then counts as nothing checked. Entries that
    // are not URIs are skipped, and the vector's pointers hold the URIs while the folder dialog is
    // open.
    for (std::int32_t i = 0; checked && i < checked->getCount(); ++i) {
        if (IURI* uri = vanto::interfaceCast<IURI>(checked->get(i))) {
            uris.emplace_back(uri);
        }
    }
    if (uris.empty()) {
        showMessage(mainPanelText(u"isobrowser.dialogs.select_entries.title", u"Missing selection"),
                    mainPanelText(u"isobrowser.dialogs.select_entries.label",
                                  u"Please select a directory or individual files to extract."));
        return;
    }
    const wxString target = chooseTargetFolder();
    // An empty target means the user cancelled, and nothing is extracted.
    if (!target.empty()) {
        extractSelection(uris, target);
    }
}

wxString CMainPanel::chooseTargetFolder() {
    const wxString title = mainPanelText(
        u"isobrowser.dialog.main.choose_folder.browse_for_a_folder", u"Browse for a folder");
    if (m_host != nullptr) {
        return m_host->browseForFolder(this, title);
    }
    wxDirDialog dialog(this, title, wxString(), wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    dialog.SetMessage(mainPanelText(u"isobrowser.dialog.main.choose_folder.choose_a_directory",
                                    u"Choose a directory"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// Copies the given entries into the target folder while the progress dialog is up. The preview is
// stopped beforehand, so its timer cannot start a load in the middle of the extraction.
void CMainPanel::extractSelection(const std::vector<P<IURI>>& uris, const wxString& target) {
    if (!m_fileSystem) {
        return;
    }
    stopPreview();
    wxString folder = target;
    if (folder.StartsWith("file:")) {
        folder = wxutil::toWxString(vanto::globalObject<vanto::IPathes>()->uriToPath(
            vanto::CURI(wxutil::fromWxString(folder)), false));
    }
    CProgressDialog dialog(this);
    dialog.show();
    extractEntries(*vanto::globalObject<CApp>()->getPELK(), *m_fileSystem, uris,
                   std::filesystem::path(folder.utf8_string()), dialog);
    dialog.close();
}

// The panel puts up its own menu and answers false in either case, also when the selection is null
// or empty and no menu appears.
bool CMainPanel::canShowContextMenu(std::int32_t x, std::int32_t y, P<vanto::IArray> selected) {
    showContextMenu(m_list, x, y, selected && selected->getCount() > 0);
    return false;
}

bool CMainPanel::canShowTreeContextMenu(std::int32_t x, std::int32_t y, IURI* uri) {
    showContextMenu(m_tree, x, y, uri != nullptr);
    return false;
}

// Shows the Extract menu at x, y in the coordinates of the given window. PopupMenu returns after
// the menu has closed, which is why the menu can be a local object; the appended item belongs to
// it.
void CMainPanel::showContextMenu(wxWindow* window, std::int32_t x, std::int32_t y, bool any) {
    if (!any) {
        return;
    }
    wxMenu menu;
    auto* item = new wxMenuItem(&menu, kExtractId,
                                mainPanelText(u"isobrowser.popup.main.file.extract", u"Extract"));
    if (const wxBitmap* bitmap = mainPanelBitmap("16x16_extract.png"); bitmap && bitmap->IsOk()) {
        item->SetBitmap(*bitmap);
    }
    menu.Append(item);
    // Makes the panel receive the command, although the menu pops up over the tree or the list.
    menu.SetEventHandler(this);
    window->PopupMenu(&menu, x, y);
}

void CMainPanel::showMessage(const wxString& caption, const wxString& text) {
    wxMessageDialog(this, text, caption, wxOK | wxICON_INFORMATION).ShowModal();
}

// Preview.

void CMainPanel::onTogglePreview(wxCommandEvent& /*event*/) {
    // The view's existence decides, not the button's own state. setPreviewVisible then sets the
    // button to match.
    setPreviewVisible(m_previewView == nullptr);
}

// Creates the view to show the preview and destroys it to hide it, so a null m_previewView means
// hidden. Asking for the state already in force does nothing.
void CMainPanel::setPreviewVisible(bool show) {
    wxSizerItem* sideItem = rightPanel->GetSizer()->GetItem(previewSidePanel);
    if (!show && m_previewView != nullptr) {
        // stopPreview takes m_previewLock itself, so it runs before the scope below acquires it.
        stopPreview();
        {
            // Removing the view and clearing the pointer form one step under the lock.
            // onPreviewTimer and onPreviewLoaded test the pointer under the same lock, so they
            // find either a living view or null.
            const vanto::CScopedLock lock(m_previewLock);
            m_previewView->setDocument(nullptr);
            previewContainer->GetSizer()->Detach(m_previewView);
            m_previewView->Destroy();
            m_previewView = nullptr;
        }
        sideItem->SetProportion(0);
        previewSidePanel->SetMinSize(wxSize(previewToggle->GetBestSize().GetWidth(), -1));
        rightPanel->Layout();
        // The list changed its width: its columns share the new one.
        m_list->fitColumns();
        previewToggle->SetValue(false);
    } else if (show && m_previewView == nullptr) {
        m_previewView = new graphics::components::CView(previewContainer, wxID_ANY);
        m_previewView->setText(mainPanelText(u"isobrowser.CMainPanel.label.Preview", u"Preview"));
        m_previewView->setCaptionMode(1);
        vanto::globalObject<CApp>()->applySkin(m_previewView);
        if (m_skinProvider) {
            const wxColour fill = mainPanelSkinColour(m_skinProvider, 2, *wxWHITE);
            m_previewView->setTextColour(
                mainPanelSkinColour(m_skinProvider, 0, wxColour(140, 140, 140)));
            m_previewView->setBackground(
                graphics::CBackgroundFill(fill, fill, graphics::CBackgroundFill::Gradient));
        } else {
            m_previewView->setTextColour(wxColour(140, 140, 140));
            m_previewView->setBackground(
                graphics::CBackgroundFill(wxColour(255, 255, 255), wxColour(235, 235, 235),
                                          graphics::CBackgroundFill::Gradient));
        }
        previewContainer->GetSizer()->Add(m_previewView, 1, wxEXPAND | wxBOTTOM, 5);
        // The list has proportion 3, so the row is shared 3 to 2: of 1000 pixels, borders aside,
        // the list gets 600 and the preview 400. Hiding sets 0 again, which leaves the side at its
        // minimum width.
        sideItem->SetProportion(2);
        previewSidePanel->SetMinSize(wxSize(250, -1));
        rightPanel->Layout();
        m_list->fitColumns();
        // Must follow the creation of the view, because requestPreviewOf ignores requests without
        // one. A row selected while the preview was hidden gets its picture this way.
        requestPreview();
        previewToggle->SetValue(true);
    }
}

void CMainPanel::requestPreview() {
    // The row the user selected last holds the focus.
    long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    // The focus can rest on a row that is no longer selected, for example after a Ctrl+click. The
    // first selected row is taken then; with none, row becomes -1, which requestPreviewOf ignores.
    if (row < 0 || m_list->GetItemState(row, wxLIST_STATE_SELECTED) == 0) {
        row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    requestPreviewOf(row);
}

// Notes the URI and starts the delay if the row has one, the view exists and the loader accepts
// it. Otherwise an earlier pending request is left untouched, so a caller that replaces one has to
// call stopPreview first.
void CMainPanel::requestPreviewOf(long row) {
    const auto* data = row >= 0 ? m_list->itemDataAt(row) : nullptr;
    const P<IURI> uri = data != nullptr ? data->getUri() : nullptr;
    if (uri && m_previewView != nullptr && m_previewThread->canPreview(uri.get())) {
        m_pendingPreview = uri;
        // Starting a running timer again restarts the delay. With selections at 0 and 100 ms, one
        // load begins, at about 350 ms, for the second row.
        m_previewTimer.StartOnce(kPreviewDelayMs);
    }
}

void CMainPanel::onPreviewTimer(wxTimerEvent& /*event*/) {
    // The request is used up before the checks below, so one that cannot be served is dropped and
    // not retried. The explicit null empties the field whatever the move leaves in it.
    const P<IURI> uri = std::move(m_pendingPreview);
    m_pendingPreview = nullptr;
    const P<vanto::IFileSystem> files = m_list->getFileSystem();
    const vanto::CScopedLock lock(m_previewLock);
    if (m_previewView == nullptr || !uri || !files) {
        return;
    }
    // This text stands until onPreviewLoaded puts the normal caption back, either with a picture
    // or through stopPreview.
    m_previewView->setText(
        mainPanelText(u"isobrowser.CMainPanel.label.LoadPreview", u"Load Preview..."));
    m_previewThread->requestPreview(uri.get(), files.get(), true);
}

// Ends a preview at whichever stage it is: waiting for the timer, loading or on show. It may be
// called when there is none.
void CMainPanel::stopPreview() {
    m_previewTimer.Stop();
    m_pendingPreview = nullptr;
    {
        const vanto::CScopedLock lock(m_previewLock);
        m_previewThread->cancel();
    }
    // Clears the picture and resets the caption. The call stands outside the scope above because
    // onPreviewLoaded acquires the lock itself.
    onPreviewLoaded(nullptr);
}

void CMainPanel::onListItemSelected(wxListEvent& event) {
    event.Skip();
    // Needed even if the new row has no preview: requestPreviewOf would then leave the old timer
    // running, and the previous row's picture would appear.
    stopPreview();
    requestPreviewOf(event.GetIndex());
}

// After a change of folder the previewed row is no longer in the list, so its picture or pending
// load goes too.
void CMainPanel::onFolderOpened(P<IURI> /*folder*/) {
    stopPreview();
}

// Both arguments are ignored, because onPreviewTimer asks the list for its file system when it
// needs one.
void CMainPanel::setFileSystem(P<vanto::IFileSystem> /*fileSystem*/,
                               P<vanto::IIconFactory> /*iconFactory*/) {
    stopPreview();
}

void CMainPanel::onFolderSelected(P<IURI> /*folder*/) {
    stopPreview();
}

// Puts the loader's picture into the view; null or an invalid bitmap clears it. A picture that
// arrives after the preview was hidden finds no view and is dropped.
void CMainPanel::onPreviewLoaded(wxBitmap* bitmap) {
    const vanto::CScopedLock lock(m_previewLock);
    if (m_previewView == nullptr) {
        return;
    }
    m_previewView->setText(mainPanelText(u"isobrowser.CMainPanel.label.Preview", u"Preview"));
    if (bitmap == nullptr || !bitmap->IsOk()) {
        m_previewView->setDocument(nullptr);
        return;
    }
    const P<graphics::CGraphicDocument> document = graphics::CGraphicDocument::create();
    const P<graphics::CGraphicImage> image = graphics::CGraphicImage::create();
    // One pixel becomes one document unit, so a bitmap of 300 by 200 gives an image of that size
    // at the origin. The content box is taken from the image's bounds, so the view fits the
    // picture itself.
    image->setSizeRaw(graphics::CRealPoint(bitmap->GetWidth(), bitmap->GetHeight()));
    image->setTopLeft(0.0, 0.0);
    image->setBitmap(*bitmap);
    document->addElement(image);
    document->setContentBox(image->getBoundingRect());
    m_previewView->setDocument(document);
}

// Opens the content of a file for the loader through the engine. An object that is not one of the
// engine's own file objects gives null, which the loader treats as a preview to clear.
P<vanto::IInStream> CMainPanel::createPreviewStream(vanto::IFileObject* fileObject) {
    auto* entry = vanto::interfaceCast<pelk2::utils::IFileObject>(fileObject);
    if (entry == nullptr) {
        return nullptr;
    }
    return vanto::globalObject<CApp>()->getPELK()->createInStream(
        P<pelk2::utils::IFileObject>(entry));
}

}  // namespace isobrowser
