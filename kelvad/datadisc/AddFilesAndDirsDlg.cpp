// The compilation page's core: construction, activation and leaving, the answers to Next and
// Quit, the emptiness and fit checks, and the refresh operations that keep tree, path combo,
// content list and buttons in step with the engine volume.
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SplitterBar.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/CapacityAppHost.h"
#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/ContentListView.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/DiscTreeCtrl.h"
#include "kelvad/datadisc/PathCombo.h"
#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"
#include "vorx/engine/LocatorText.h"

namespace ids = addfilesids;
using datadisc::localized;

namespace {

// Features of the build the page reads.
constexpr std::uint32_t kFeatureBreadCrumb = 32;
// When on, a compilation that is too large may lead to a question about an image file instead of a
// refusal, and OnActivatePage() no longer reports a missing recorder.
constexpr std::uint32_t kFeatureImageWhenTooLarge = 47;
// Has to be on together with the page's kImageCheck flag before CanGoNext() calls
// OfferToBurnImage().
constexpr std::uint32_t kFeatureImageCheck = 63;

}  // namespace

CAddFilesAndDirsDlg::CAddFilesAndDirsDlg(CKelvadApp& app,
                                         vorx::Ref<vorx::IPopulateDirectory> populator,
                                         SAddFilesPageArgs args, SAddFilesVariant variant)
    : CMainPage(wxSize(446, 250)),
      m_app(app),
      m_variant(variant),
      m_flags(args.flags),
      m_showPlayingTime(args.showPlayingTime),
      m_pageTitle(wxutil::toWxString(vanto::String::copyOf(args.title.c_str()))),
      m_addFilter(std::move(args.addFilter)),
      m_defaultMask(std::move(args.defaultMask)),
      m_typeFilter(std::move(args.typeFilter)),
      m_pEngineManager(app.GetEngineManager()),
      m_pPopulator(std::move(populator)) {
    // An empty title, filter or mask in the arguments stands for the page's default. The
    // placeholders in the title stay as they are here and are filled in by OnActivatePage(),
    // because the medium can differ from one activation to the next.
    if (m_pageTitle.empty()) {
        m_pageTitle = localized(u"CAddFilesAndDirsDlg.Description",
                                u"Add files and folders you want to record on %MEDIUMTYPE% to "
                                u"the list below.");
    }
    if (m_addFilter.empty()) {
        m_addFilter = datadisc::allFilesFilter();
    }
    if (m_defaultMask.empty()) {
        m_defaultMask = u"*.*";
    }
    m_openText = (m_flags & addfiles::kPlayButton)
                     ? localized(u"CPlaylistDlg.ctrlPlay", u"&Play")
                     : localized(u"CAddFilesAndDirsDlg.Open", u"&Open");
    m_emptyFolderTip = localized(u"CAddFilesAndDirsDlg.EmptyDirectoryText",
                                 u"To add files or folders to this folder use the \"Add\" "
                                 u"button. \r\nYou can also drag files and folders into the list");
    m_upTip = localized(u"CAddFileAndDirsDlg.DirUpText", u"Up");
    m_useBreadCrumb = app.IsFeatureEnabled(kFeatureBreadCrumb);
    // Turns the path into a file locator, builds a URI from it and has the desktop open that. The
    // result is false when no URI could be made or the desktop did not open it. The lambda
    // captures nothing, so it does not depend on the page.
    m_opener = [](const std::u16string& path) {
        vanto::P<vanto::IURI> uri;
        vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(vorx::engine::fileLocatorOf(
                                         vanto::String::copyOf(path.c_str()).toStdString())));
        return uri && vanto::win32::openWithDesktop(*uri);
    };
}

// The page takes down its splitter bar itself, through wxWidgets' Destroy() and not through
// delete.
CAddFilesAndDirsDlg::~CAddFilesAndDirsDlg() {
    if (m_pSplitter) {
        m_pSplitter->Destroy();
    }
}

CAddFilesAndDirsDlgEx::CAddFilesAndDirsDlgEx(CKelvadApp& app,
                                             vorx::Ref<vorx::IPopulateDirectory> populator,
                                             SAddFilesPageArgs args)
    : CAddFilesAndDirsDlg(app, std::move(populator), std::move(args),
                          SAddFilesVariant{.iconButtons = true, .fitsOnLineStep = 14}) {}

bool CAddFilesAndDirsDlg::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Falls back to the page itself when it has no parent, so the result is not null. The cast is
// needed because the method is const and the window it returns is not.
wxWindow* CAddFilesAndDirsDlg::HostWindow() const {
    return GetParent() ? GetParent() : const_cast<CAddFilesAndDirsDlg*>(this);
}

// Takes the project's volume over from the application and brings the controls in step with it.
// The order matters: converted files are reinserted before the folder is shown, the drive text is
// known before the buttons are updated, and the modified mark is cleared last. A refusal by the
// base class ends the activation before anything here has changed.
bool CAddFilesAndDirsDlg::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    // 1 means the tree has the focus and makes UpdateButtons() follow the tree; with 0 it follows
    // the content list.
    m_focusInTree = 0;
    CMainDlg* const host = GetHost();
    // The missing recorder is reported and a page message posted, yet the activation runs on to
    // its end, so the page is complete in the meantime.
    if (!App().IsFeatureEnabled(kFeatureImageWhenTooLarge) && !App().IsWritingToImage() &&
        m_pEngineManager && m_pEngineManager->GetRecorderCount() == 0) {
        App().ReportNoRecorderFound(1);
        if (host) {
            host->PostPageMessage(2, 0);
        }
    }
    if (host) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // The first page has index 0 and nothing to go back to.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        const wxString topic = datadisc::helpTopicOf(App().GetProjectType());
        // A project type without a topic leaves the topic that was set before.
        if (!topic.empty()) {
            host->SetHelpTopic(topic);
        }
    }
    if (App().GetProjectType() == 19) {
        App().ResetDriveState();
    }
    // May leave the page without a volume. The block below is then skipped, and the other methods
    // test m_pVolume before they use it.
    m_pVolume = vorx::query<vorx::IVolume>(App().GetProjectVolume().get(), vorx::kIdVolume);
    m_pPopulateSettings = App().GetTaskEngineObject();
    if (m_pVolume) {
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory());
        const bool converts = (m_flags & (addfiles::kConverting | addfiles::kConvertedAudio)) != 0;
        // True when the user came from a page with a lower index; coming back from a later page
        // does not reinsert anything.
        const bool fromEarlierPage =
            host && host->GetPreviouslyShownPage() < host->GetCurrentPageIndex();
        // TakeChangedFlag() stands last, so it is not called when another condition already fails
        // and the change then stays unclaimed.
        if (root && converts && fromEarlierPage && m_audio.conversion &&
            m_audio.conversion->TakeChangedFlag()) {
            CreatePopulateFeedback();
            // The page is disabled while the files are replaced, since input in between could
            // change the very folders being walked. The feedback object is dropped before the page
            // is enabled again.
            Disable();
            ReinsertFiles(root.get());
            m_pPopulateFeedback.reset();
            Enable();
        }
        // Comes after the reinsertion, so that list, path combo and tree are filled with the new
        // nodes and not with the ones just removed.
        SetCurrentDirectory(root);
    }
    // Emptied first, so that without a drive no text of an earlier one remains. The value is
    // passed on wherever a node's source path is worked out, for instance by UpdateButtons() for
    // the Open button.
    m_embedBase.clear();
    if (vorx::IDrive* const drive = App().GetMediumInfoProvider()) {
        m_embedBase = datadisc::driveTextOf(*drive);
    }
    // A title source, when there is one, wins over the title given at construction and is asked
    // again at each activation.
    const wxString title =
        m_audio.titleSource
            ? wxutil::toWxString(vanto::String::copyOf(m_audio.titleSource->GetTitle().c_str()))
            : m_pageTitle;
    SetPageTitle(datadisc::expanded(App(), title));
    m_labelCaption->SetLabel(
        datadisc::expanded(App(), localized(u"CAddFilesAndDirsDlg.Label", u"Title:")));
    UpdateCapacityBar();
    // Counts as a change of the content, because the volume may be another one than at the last
    // activation. The disc-spanning page plans its split from this call.
    UpdateControls(true);
    // Filling the list above may have set the mark through RefillContentList(). Cleared here at
    // the end, it covers just what happens after the activation.
    m_modified = false;
    return true;
}

// Returns true when the page is not to be shown, having reported the missing recorder and posted
// the page message. Writing to an image needs no recorder and is tested first. A missing engine
// manager counts as no recorder.
bool CAddFilesAndDirsDlg::GoBackWithoutRecorder() {
    if (App().IsWritingToImage()) {
        return false;
    }
    const vorx::Ref<vorx::IManager> manager = App().GetEngineManager();
    if (manager && manager->GetRecorderCount() > 0) {
        return false;
    }
    App().ReportNoRecorderFound(1);
    if (CMainDlg* const host = GetHost()) {
        host->PostPageMessage(2, 0);
    }
    return true;
}

bool CAddFilesAndDirsDlg::OnLeavePage(bool) {
    m_focusInTree = 0;
    // Without the volume the tree empties along with the list and the path combo.
    m_pVolume.reset();
    m_pPopulateSettings.reset();
    // The empty reference runs the refills without a folder and leaves out UpdateControls(), so
    // the references to the old volume's nodes are let go without refreshing the buttons and
    // sizes.
    SetCurrentDirectory({});
    App().GetSettings().WriteProjectProfileInt(vanto::String(u"AddFilesAndDirsDialog"),
                                               vanto::String(u"SplitterX"), m_splitPos);
    return true;
}

bool CAddFilesAndDirsDlg::CanGoNext() {
    const std::int64_t size = GetCompilationSize();
    // The image offer and the size questions belong to the case without a current drive; with one,
    // the method goes straight to the checks at the end.
    if (!App().GetCurrentDrive()) {
        if ((m_flags & addfiles::kImageCheck) && App().IsFeatureEnabled(kFeatureImageCheck) &&
            !OfferToBurnImage()) {
            return false;
        }
        // If the compilation fits, no question about its size is asked. If not, the image feature
        // and the image target decide between a question the user can answer with Yes and a plain
        // refusal.
        if (!FitsOnAnyDiscType(size, true)) {
            if (App().IsFeatureEnabled(kFeatureImageWhenTooLarge)) {
                if (!FitsOnAnyDiscType(size, false)) {
                    return App().ShowMessageNoCaption(
                               localized(u"CAddFilesAndDirsDlg.TooLarge.Image.new",
                                         u"The files and folders take too much space to fit on "
                                         u"any supported disc type.\nDo you still want to create "
                                         u"an image file?"),
                               0x24) == CKelvadApp::kIdYes;
                }
                if (m_pEngineManager && m_pEngineManager->GetRecorderCount() > 0) {
                    return App().ShowMessageNoCaption(
                               localized(u"CAddFilesAndDirsDlg.TooLargeForBuildInDrives.Image",
                                         u"The files and folders take too much space to fit on "
                                         u"any supported disc types.\nDo you want to create an "
                                         u"image file?"),
                               0x24) == CKelvadApp::kIdYes;
                }
            } else if (!App().IsWritingToImage()) {
                // Neither the image feature nor an image target offers a way out here, so the user
                // gets a message without a choice and the page stays.
                App().ShowMessageNoCaption(
                    localized(u"CAddFilesAndDirsDlg.TooLarge",
                              u"The files and folders take too much space to fit on any "
                              u"supported disc types.\nPlease remove some files or folders."),
                    0);
                return false;
            } else {
                return App().ShowMessageNoCaption(
                           localized(u"CAddFilesAndDirsDlg.TooLarge.Image",
                                     u"The files and folders take too much space to fit on any "
                                     u"supported disc types.\nDo you still want to create the "
                                     u"image?"),
                           0x24) == CKelvadApp::kIdYes;
            }
        }
    }
    // Evaluated from left to right up to the first failure, so the user deals with one problem at
    // a time. The cheap emptiness test comes before the walk that opens each file.
    return CheckCompilationNotEmpty() && CheckFileAccessRights() && CheckChangedNames();
}

// Collects the disc types for the given scope and leaves the comparison to the capacity display.
// CanGoNext() calls it with both values of allSupported.
bool CAddFilesAndDirsDlg::FitsOnAnyDiscType(std::int64_t bytes, bool allSupported) {
    std::vector<std::int32_t> types;
    GetDiscCapacities(types, allSupported);
    return m_capacity->FitsOnAnyDiscType(bytes, types);
}

bool CAddFilesAndDirsDlg::CanQuit() {
    // A page without a volume holds nothing that could be lost.
    const auto root = m_pVolume ? vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory())
                                : vorx::Ref<vorx::IDirectory>();
    if (!root || datadisc::childCount(root.get(), vorx::kEnumAll) == 0) {
        return true;
    }
    // The question is put just for a modified project; an unmodified one may be left at once
    // although it has content.
    return !App().IsProjectModified() || ConfirmDiscardChanges();
}

// Having nodes in the root is not enough to pass. The content also has to come from a change on
// this page or from a loaded project, and an audio page needs at least one file. One folder in the
// root, with m_modified false, node kind 0 and no loaded project, is still answered with the
// message.
bool CAddFilesAndDirsDlg::CheckCompilationNotEmpty() {
    const bool audio = (m_flags & addfiles::kAudioMask) != 0;
    const auto root = m_pVolume ? vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory())
                                : vorx::Ref<vorx::IDirectory>();
    bool empty = !root || datadisc::childCount(root.get(), vorx::kEnumAll) == 0;
    if (!empty) {
        // Two signs of a change are combined: the page's own mark and a root node whose kind in
        // the node state manager is not 0. Without that manager the page's mark decides alone.
        bool changed = m_modified;
        if (CNodeStateManager* const manager = NodeStates()) {
            const auto layered = vorx::query<IP2VNode>(root.get(), kIdP2VNode);
            const auto data = layered ? vorx::Ref<vorx::IDataNode>::adopt(layered->GetDataNode())
                                      : vorx::Ref<vorx::IDataNode>();
            changed = changed || (data && manager->GetNodeKind(data.get()) != 0);
        }
        // On an audio page a tree of empty folders fails here even when the user has just made it,
        // since containsFile() finds no file.
        empty = (audio && !datadisc::containsFile(root.get())) ||
                (!changed && !App().GetProjectState().loaded);
    }
    if (!empty) {
        return true;
    }
    App().ShowMessageNoCaption(
        audio ? localized(u"CAddFilesAndDirsDlg.EmptyAudioDataVolume",
                          u"Please add at least one audio file to the list.")
              : localized(u"CAddFilesAndDirsDlg.EmptyVolume",
                          u"Please add at least one file or folder to the list."),
        0x30);
    return false;
}

// -- Refresh operations --

void CAddFilesAndDirsDlg::SetCurrentDirectory(vorx::Ref<vorx::IDirectory> folder) {
    // Set before the refills, which take the folder from this member and not from a parameter.
    m_pCurrentDirectory = std::move(folder);
    RefillContentList();
    RefillPathCombo();
    RebuildTree();
    if (m_pCurrentDirectory) {
        // False, because showing another folder changes nothing in the volume; the disc-spanning
        // page would otherwise plan its split again at each click on a folder.
        UpdateControls(false);
    }
}

// Builds the entries in two parts: the way from the root down to the current folder, then the
// direct subfolders of the current folder one level deeper. For root/A/B the levels are 0, 1 and 2
// with B marked and selected, and the subfolders of B follow with level 3.
void CAddFilesAndDirsDlg::RefillPathCombo() {
    UpdateBreadCrumb();
    m_pathCombo->ClearFolders();
    if (!m_pCurrentDirectory) {
        return;
    }
    std::vector<vorx::Ref<vorx::IDirectory>> chain{m_pCurrentDirectory};
    // Climbs until there is no parent or the parent is the node itself. The second test is needed
    // because a root that names itself as its parent would keep the loop running forever.
    for (auto parent = datadisc::parentOf(m_pCurrentDirectory.get());
         parent && !datadisc::sameNode(parent.get(), chain.back().get());
         parent = datadisc::parentOf(parent.get())) {
        chain.push_back(parent);
    }
    // Collected from the bottom up; turned round, the index of each folder is also its depth.
    std::reverse(chain.begin(), chain.end());
    const wxString label =
        m_pVolume
            ? wxutil::toWxString(vanto::String::copyOf(datadisc::volumeLabel(*m_pVolume).c_str()))
            : wxString();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // The root is shown under the volume's label, so its node name is not asked for.
        const std::u16string name = i == 0 ? std::u16string() : datadisc::nodeName(chain[i].get());
        m_pathCombo->AppendFolder(
            i == 0 ? label : wxutil::toWxString(vanto::String::copyOf(name.c_str())), chain[i],
            static_cast<int>(i), i + 1 == chain.size());
    }
    // The chain was the first thing put into the cleared combo, so its last index is the entry of
    // the current folder.
    m_pathCombo->SetSelection(static_cast<int>(chain.size()) - 1);
    for (const auto& sub :
         datadisc::childrenOf(m_pCurrentDirectory.get(), vorx::kEnumDirectories)) {
        m_pathCombo->AppendFolder(
            wxutil::toWxString(vanto::String::copyOf(datadisc::nodeName(sub.get()).c_str())),
            datadisc::asDirectory(sub.get()), static_cast<int>(chain.size()), false);
    }
}

void CAddFilesAndDirsDlg::RefillContentList() {
    if (m_listView->Fill(m_pCurrentDirectory.get(), NodeStates())) {
        // Fill() reports a change in the content by its result. The mark is set and not assigned,
        // so a later refill without a change does not take it back.
        m_modified = true;
    }
    m_entries = m_listView->Nodes();
    // The map's keys are plain node pointers and its values are rows of m_entries, so it has to be
    // rebuilt whenever that list is replaced; an old entry would lead to the wrong row or to a
    // node that is gone.
    m_listIndexByNode.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_listIndexByNode[m_entries[i].get()] = static_cast<int>(i);
    }
}

// Null when the application has no node state manager or one of another class;
// CheckCompilationNotEmpty() tests for that before using it.
CNodeStateManager* CAddFilesAndDirsDlg::NodeStates() const {
    return dynamic_cast<CNodeStateManager*>(App().GetNodeStateManager().get());
}

void CAddFilesAndDirsDlg::UpdateControls(bool contentChanged) {
    UpdateButtons();
    UpdateSizeDisplay(contentChanged);
    const auto parent = m_pCurrentDirectory ? datadisc::parentOf(m_pCurrentDirectory.get())
                                            : vorx::Ref<vorx::IDirectory>();
    // Up is off at the top, which shows either as a missing parent or as a parent that is the
    // folder itself, the same test that ends the climb in RefillPathCombo().
    m_upButton->Enable(parent && !datadisc::sameNode(parent.get(), m_pCurrentDirectory.get()));
    if (m_pVolume) {
        // ChangeValue() sets the text without sending a text event, unlike SetValue(), so this
        // refresh is not mistaken for typing by the user.
        m_labelEdit->ChangeValue(
            wxutil::toWxString(vanto::String::copyOf(datadisc::volumeLabel(*m_pVolume).c_str())));
    }
}

// Follows the part of the page that has the focus. In the tree, Remove and Rename apply to the
// item and Open is off. In the list, Remove takes one or more rows, while Rename and Open need
// exactly one. The three buttons must already be in m_buttons, because GetButton() answers null
// for an id it does not find there.
void CAddFilesAndDirsDlg::UpdateButtons() {
    wxWindow* const open = GetButton(ids::kOpen);
    wxWindow* const rename = GetButton(ids::kRename);
    wxWindow* const remove = GetButton(ids::kRemove);
    if (m_focusInTree == 1) {
        // With neither a focused nor a selected tree item the buttons keep the state they had.
        if (m_treeCtrl->GetFocusedItem().IsOk() || m_treeCtrl->GetSelection().IsOk()) {
            remove->Enable(true);
            rename->Enable(true);
            open->Enable(false);
        }
        return;
    }
    const std::vector<long> selected = m_listView->GetSelectedRows();
    remove->Enable(!selected.empty());
    if (selected.size() != 1) {
        rename->Enable(false);
        open->Enable(false);
        return;
    }
    rename->Enable(true);
    const auto row = static_cast<std::size_t>(selected.front());
    // A row beyond the entries gives no node and so an empty source, which turns Open off instead
    // of reading past the end.
    vorx::INode* const node = row < m_entries.size() ? m_entries[row].get() : nullptr;
    const std::u16string source = node && !datadisc::isDirectory(node)
                                      ? datadisc::nodeSourcePath(node, m_embedBase)
                                      : std::u16string();
    // Open needs a file on a local path. Folders have an empty source here, and sources that begin
    // with "embobj:" are left out.
    open->Enable(!source.empty() && datadisc::isLocalFilePath(source) &&
                 source.rfind(u"embobj:", 0) != 0);
}

wxWindow* CAddFilesAndDirsDlg::GetButton(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// -- Reinserting converted files --

void CAddFilesAndDirsDlg::ReinsertFiles(vorx::IDirectory* folder) {
    struct SRecord {
        std::u16string source;
        std::u16string name;
        bool matched = false;
    };
    // Collected completely before anything is replaced, because removing and adding nodes changes
    // the folder's children. Subfolders are finished first, each with a list of its own.
    std::vector<SRecord> records;
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
        if (const auto sub = datadisc::asDirectory(child.get())) {
            ReinsertFiles(sub.get());
            continue;
        }
        // The text as the node gives it, without the embed base; the searches further down use the
        // same function, so the two sides can be compared.
        const std::u16string source = datadisc::nodeSourceText(child.get());
        // Files whose source cannot be added again (files of an earlier session) stay as
        // they are; so does everything once the user cancelled.
        if (source.empty() || !datadisc::isLocalFilePath(source) ||
            source.rfind(u"embobj:", 0) == 0) {
            continue;
        }
        records.push_back(SRecord{source, datadisc::nodeName(child.get())});
    }
    for (SRecord& record : records) {
        // Asked between two files, so a cancel does not stop a replacement halfway; the files not
        // yet reached keep their old nodes.
        if (m_pPopulateFeedback && m_pPopulateFeedback->IsCancelled()) {
            break;
        }
        // Searched again for each record, since the earlier rounds have already altered the
        // folder. Source and name must both agree, which tells apart two nodes made from one file
        // under different names. The reference also keeps the node alive after Remove(), for the
        // case that it has to go back.
        vorx::Ref<vorx::INode> old;
        for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumFiles)) {
            if (datadisc::nodeSourceText(child.get()) == record.source &&
                datadisc::nodeName(child.get()) == record.name) {
                old = child;
                break;
            }
        }
        if (!old) {
            continue;
        }
        folder->Remove(old.get());
        const datadisc::SPopulateSource populate =
            datadisc::populateSourceOf(datadisc::plainPath(record.source), false);
        const auto text = App().MakeEngineString(populate.text);
        // Without a populator this is false as well, so the old node returns to the folder.
        const bool added =
            m_pPopulator &&
            m_pPopulator->Populate(text.get(), folder, populate.flags, m_pPopulateFeedback.get(),
                                   datadisc::translatorOf(m_pPopulateSettings.get()).get(), false);
        if (!added) {
            // The new node could not be made: the old one goes back, so nothing is lost.
            datadisc::reattach(folder, old.get());
        }
        // The marks hold for one round: each round goes through the folder's files anew and needs
        // each record free again.
        for (SRecord& other : records) {
            other.matched = false;
        }
        for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumFiles)) {
            const std::u16string source = datadisc::nodeSourceText(child.get());
            for (SRecord& candidate : records) {
                // Compared without regard to case, unlike the search above. The mark hands out
                // each recorded name at most once in a round, so two files from the same source do
                // not both receive the first name.
                if (!candidate.matched && datadisc::equalNoCase(candidate.source, source)) {
                    candidate.matched = true;
                    // Puts the recorded name back on the node, so a file the user had renamed does
                    // not lose that name by being added again.
                    child->SetName(App().MakeEngineString(candidate.name).get());
                    break;
                }
            }
        }
    }
    // Runs at the end of each level of the recursion, so it refreshes the sizes without reporting
    // a change. OnActivatePage() reports the change once, through UpdateControls(true), when the
    // whole tree is done.
    UpdateSizeDisplay(false);
}
