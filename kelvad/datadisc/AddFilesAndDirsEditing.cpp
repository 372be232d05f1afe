// Editing the disc layout on the compilation page: renaming in the list and the tree, the
// volume label, new folders, removing, moving between folders, opening a file's source, the
// context menus and the keys. Every change goes to the engine volume first; the views are
// then rebuilt from it.
#include <wx/button.h>
#include <wx/listbase.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/ContentListExport.h"
#include "kelvad/datadisc/ContentListView.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/DiscTreeCtrl.h"
#include "kelvad/datadisc/PathCombo.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "vanto/core/URI.h"
#include "vorx/engine/LocatorText.h"

namespace ids = addfilesids;
using datadisc::localized;

namespace {

// GetPopupMenuSelectionFromUser returns one of these ids for both context menus. A menu dismissed
// without a choice gives wxID_NONE, which is negative and matches none of them, so nothing
// happens.
constexpr int kMenuNewFolder = 1;
constexpr int kMenuRename = 2;
constexpr int kMenuRemove = 3;
constexpr int kMenuSaveAsText = 4;

}  // namespace

// Button clicks are command events that rise from the button to the page, so they are bound here
// by id. The other handlers bind on the controls themselves, so the path combo, label edit, list
// and tree must exist before this runs. Many handlers also record the pane the user last worked
// in, 1 for the tree and 2 for the list; OnRename and OnRemove read that value to choose their
// target.
void CAddFilesAndDirsDlg::BindHandlers() {
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, ids::kAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNewFolder(); }, ids::kNewFolder);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, ids::kRemove);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); }, ids::kRename);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); }, ids::kOpen);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGoUp(); }, ids::kGoUp);
    m_pathCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnPathComboSelChange(); });
    m_labelEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // Skipping lets the text control finish its own focus handling, which wxWidgets requires
        // for focus events.
        event.Skip();
        OnLabelKillFocus();
    });

    CPlaylistListCtrl* const list = m_listView->Window();
    const auto listActs = [this](wxListEvent& event) {
        event.Skip();
        m_focusInTree = 2;
        // The update waits until the list has finished its event, so the buttons are judged by the
        // settled selection. Moving the selection can send a deselect and a select, and each
        // queues its own update.
        CallAfter([this] { UpdateControls(false); });
    };
    list->Bind(wxEVT_LIST_ITEM_SELECTED, listActs);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, listActs);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnListDblClk(); });
    list->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [this](wxListEvent&) { m_focusInTree = 2; });
    list->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& event) {
        if (event.IsEditCancelled()) {
            return;
        }
        // OnListEndLabelEdit answers whether the text may stand. Without the veto the control
        // would keep showing a name that the engine volume did not take.
        if (!OnListEndLabelEdit(event.GetIndex(), datadisc::fromWx(event.GetLabel()))) {
            event.Veto();
        }
    });
    // The list's own key report carries no key: the keys are read where they arrive.
    if (wxWindow* const area = list->GetListArea()) {
        area->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            event.Skip();
            OnListKeyDown(event.GetKeyCode(), event.ControlDown());
        });
    }
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { OnListRightClick(); });
    list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { OnListRightClick(); });

    m_treeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        // Selection changes made while RebuildTree fills the tree must not navigate: they would
        // call SetCurrentDirectory from inside the refill and mark the tree as the pane in use.
        if (!m_fillingTree) {
            m_focusInTree = 1;
            OnTreeSelChanged(event.GetItem());
        }
    });
    // A click on the item that is already selected sends no selection change, so the pane is
    // recorded from the mouse press too. The buttons are updated later, once the tree has handled
    // the click.
    m_treeCtrl->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        m_focusInTree = 1;
        CallAfter([this] { UpdateButtons(); });
    });
    m_treeCtrl->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this](wxTreeEvent&) { m_focusInTree = 1; });
    m_treeCtrl->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& event) {
        if (event.IsEditCancelled()) {
            // The rebuild is deferred because the tree is still ending the edit; refilling its
            // items from inside that event would pull them from under the control.
            CallAfter([this] { RebuildTree(); });
            return;
        }
        if (!OnTreeEndLabelEdit(event.GetItem(), datadisc::fromWx(event.GetLabel()))) {
            event.Veto();
        }
    });
    m_treeCtrl->Bind(wxEVT_TREE_KEY_DOWN,
                     [this](wxTreeEvent& event) { OnTreeKeyDown(event.GetKeyCode()); });
    m_treeCtrl->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK,
                     [this](wxTreeEvent& event) { OnTreeRightClick(event.GetItem()); });
    InstallDropTarget();
}

// -- The tree --

void CAddFilesAndDirsDlg::RebuildTree() {
    // The selection the tree makes for the current folder is not the user's.
    m_fillingTree = true;
    m_treeCtrl->Refresh(m_pVolume.get(), m_pCurrentDirectory.get());
    m_fillingTree = false;
}

// Builds the folder's path from the bottom up and looks the item up by it. Each name goes in at
// index 1, just behind the leading backslash, so parents land before their children. For B inside
// A the path grows from "\" to "\B\" to "\A\B\". The root's own name is left out, and the root
// itself gives "\".
wxTreeItemId CAddFilesAndDirsDlg::FindTreeItem(vorx::IDirectory* folder) const {
    if (!folder) {
        return {};
    }
    std::u16string path = u"\\";
    for (auto at = vorx::Ref<vorx::IDirectory>::share(folder);;) {
        const auto parent = datadisc::parentOf(at.get());
        // The climb ends at a folder that has no parent or is reported as its own parent; without
        // the second test such a root would keep the loop running.
        if (!parent || datadisc::sameNode(parent.get(), at.get())) {
            break;
        }
        path.insert(1, datadisc::nodeName(at.get()) + u"\\");
        at = parent;
    }
    return m_treeCtrl->FindItemByPath(vanto::String::copyOf(path.c_str()));
}

// An item without a record gives an empty path. The path is the link between tree and engine:
// callers resolve it to a folder again each time and do not hold on to an engine pointer in the
// item.
std::u16string CAddFilesAndDirsDlg::GetTreeItemPath(const wxTreeItemId& item) const {
    const SDiscTreeItem* const record = m_treeCtrl->GetItemRecord(item);
    return record ? record->path.toStdU16String() : std::u16string();
}

void CAddFilesAndDirsDlg::OnTreeSelChanged(const wxTreeItemId& item) {
    if (!item.IsOk() || !m_pVolume) {
        return;
    }
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory());
    SetCurrentDirectory(datadisc::findDirectoryByPath(GetTreeItemPath(item), root.get()));
}

void CAddFilesAndDirsDlg::EditTreeLabel(const wxTreeItemId& item) {
    if (item.IsOk()) {
        m_focusInTree = 1;
        m_treeCtrl->EditLabel(item);
    }
}

// Stores the new text as the volume label when the item is the root, otherwise as the folder's
// name after a uniqueness check. The views are refreshed through CallAfter in every branch that
// needs it, because the tree is still inside its end-of-edit event here.
bool CAddFilesAndDirsDlg::OnTreeEndLabelEdit(const wxTreeItemId& item, const std::u16string& text) {
    if (text.empty() || !m_pVolume) {
        return false;
    }
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory());
    const auto folder = datadisc::findDirectoryByPath(GetTreeItemPath(item), root.get());
    // The path no longer leads to a folder, so the tree is out of step with the volume. The text
    // is refused and the tree is filled again.
    if (!folder) {
        CallAfter([this] { RebuildTree(); });
        return false;
    }
    const bool isRoot = datadisc::sameNode(folder.get(), root.get());
    const std::u16string current =
        isRoot ? datadisc::volumeLabel(*m_pVolume) : datadisc::nodeName(folder.get());
    // The tree's names compare without regard to case: a change of case alone is none.
    if (datadisc::equalNoCase(current, text)) {
        // Accepting the text leaves it in the tree as typed, so the rebuild brings the stored
        // spelling back: "PHOTOS" typed over "Photos" ends as "Photos" again.
        CallAfter([this] { RebuildTree(); });
        return true;
    }
    if (isRoot) {
        m_pVolume->SetLabel(App().MakeEngineString(text).get());
        App().SetModified(true);
        CallAfter([this] {
            RefillPathCombo();
            RebuildTree();
            UpdateControls(false);
        });
        return true;
    }
    const auto parent = datadisc::parentOf(folder.get());
    // The folder being renamed is passed along with the name, whereas OnNewFolder passes null
    // because its node does not exist yet. The mask picks out either converting flag: flags of
    // 0x05 give 0x01, flags of 0x06 give 0.
    if (!datadisc::isNameUnique(parent.get(), text, folder.get(),
                                m_flags & addfiles::kConvertingMask)) {
        App().ShowMessageNoCaption(
            localized(u"CAddFilesAndDirsDlg.NewNameNotUnique", u"Please enter a unique name"),
            0x10);
        // The editor can be opened again only after the refused edit has ended. The captured item
        // stays usable because this branch queues no rebuild of the tree.
        CallAfter([this, item] { EditTreeLabel(item); });
        return false;
    }
    m_modified = true;
    folder->SetName(App().MakeEngineString(text).get());
    App().SetModified(true);
    CallAfter([this] {
        RefillContentList();
        RefillPathCombo();
        RebuildTree();
        UpdateControls(false);
    });
    return true;
}

void CAddFilesAndDirsDlg::OnTreeKeyDown(int key) {
    const bool selected = m_treeCtrl->GetSelection().IsOk();
    // The pane is set before the command runs, so OnRemove and OnRename take their tree branch.
    m_focusInTree = 1;
    if (key == WXK_DELETE && selected) {
        OnRemove();
    } else if (key == WXK_F2 && selected) {
        OnRename();
    }
}

void CAddFilesAndDirsDlg::OnTreeRightClick(const wxTreeItemId& item) {
    if (!item.IsOk()) {
        return;
    }
    wxMenu menu;
    menu.Append(kMenuRename, localized(u"CAddFilesAndDirsDlg.PopupMenu.Rename", u"Rename"));
    menu.AppendSeparator();
    menu.Append(kMenuRemove, localized(u"CAddFilesAndDirsDlg.PopupMenu.Remove", u"Remove"));
    // The call returns once the menu has closed. Both commands act on the item that was clicked,
    // which need not be the selected one.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == kMenuRename) {
        CallAfter([this, item] { EditTreeLabel(item); });
    } else if (chosen == kMenuRemove) {
        RemoveTreeItem(item);
    }
}

// -- The list --

int CAddFilesAndDirsDlg::FirstSelectedRow() const {
    return static_cast<int>(m_listView->GetFirstSelected());
}

bool CAddFilesAndDirsDlg::OnListEndLabelEdit(int row, const std::u16string& text) {
    m_modified = true;
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size()) {
        return false;
    }
    vorx::INode* const node = m_entries[static_cast<std::size_t>(row)].get();
    // This comparison is exact, unlike the one in the tree. Changing "Photos" to "photos"
    // therefore goes on to the uniqueness check and can be stored here, while the tree treats it
    // as no change.
    if (text == datadisc::nodeName(node)) {
        m_listView->RedrawRow(row);
        return true;
    }
    if (!datadisc::isNameUnique(m_pCurrentDirectory.get(), text, node,
                                m_flags & addfiles::kConvertingMask)) {
        App().ShowMessageNoCaption(
            localized(u"CAddFilesAndDirsDlg.NewNameNotUnique", u"Please enter a unique name"),
            0x10);
        CallAfter([this, row] { EditListItemLabel(row); });
        return false;
    }
    // An empty name is refused without a message and the row goes back into editing, again after
    // the current edit has ended.
    if (text.empty()) {
        CallAfter([this, row] { EditListItemLabel(row); });
        return false;
    }
    node->SetName(App().MakeEngineString(text).get());
    App().SetModified(true);
    // Only this row is redrawn. The content list is not refilled, so the row numbers and m_entries
    // stay as they are; the combo and the tree follow later because the renamed node may be a
    // folder they show.
    m_listView->RedrawRow(row);
    CallAfter([this] {
        RefillPathCombo();
        RebuildTree();
    });
    return true;
}

void CAddFilesAndDirsDlg::EditListItemLabel(int row) {
    if (row < 0 || row >= m_listView->GetRowCount()) {
        return;
    }
    m_modified = true;
    m_focusInTree = 2;
    m_listView->EditLabel(row);
}

void CAddFilesAndDirsDlg::OnListKeyDown(int key, bool control) {
    const bool selected = FirstSelectedRow() >= 0;
    if (key == WXK_DELETE && selected) {
        OnRemove();
    } else if (key == WXK_F2 && selected) {
        OnRename();
    } else if ((key == 'A' || key == 'a') && control) {
        m_listView->SelectAll();
    } else if (key == WXK_BACK && m_pCurrentDirectory) {
        const auto parent = datadisc::parentOf(m_pCurrentDirectory.get());
        // At the root, Backspace does nothing, whether the root has no parent or reports itself as
        // one.
        if (parent && !datadisc::sameNode(parent.get(), m_pCurrentDirectory.get())) {
            SetCurrentDirectory(parent);
        }
    }
}

void CAddFilesAndDirsDlg::OnListRightClick() {
    const long hit = m_listView->GetFirstSelected();
    wxMenu menu;
    // New Folder is offered when no row is selected. With a selection it is left out, and without
    // one Rename and Remove are shown disabled.
    if (hit < 0) {
        menu.Append(kMenuNewFolder,
                    localized(u"CAddFilesAndDirsDlg.PopupMenu.New Folder", u"New Folder"));
        menu.AppendSeparator();
    }
    menu.Append(kMenuRename, localized(u"CAddFilesAndDirsDlg.PopupMenu.Rename", u"Rename"))
        ->Enable(hit >= 0);
    menu.AppendSeparator();
    menu.Append(kMenuRemove, localized(u"CAddFilesAndDirsDlg.PopupMenu.Remove", u"Remove"))
        ->Enable(hit >= 0);
    const auto root = m_pVolume ? vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory())
                                : vorx::Ref<vorx::IDirectory>();
    // The test looks at the root and not at the open folder, since the listing covers the whole
    // volume: an empty folder can be open while the export is still available.
    menu.Append(kMenuSaveAsText,
                localized(u"CAddFilesAndDirsDlg.PopupMenu.SaveAsTxt", u"Save items as text"))
        ->Enable(datadisc::childCount(root.get(), vorx::kEnumAll) > 0);
    switch (GetPopupMenuSelectionFromUser(menu)) {
        case kMenuNewFolder:
            OnNewFolder();
            break;
        case kMenuRename:
            EditListItemLabel(static_cast<int>(hit));
            break;
        case kMenuRemove:
            RemoveSelectedListItems();
            break;
        case kMenuSaveAsText:
            OnExportTracksAsTXT();
            break;
        default:
            break;
    }
}

void CAddFilesAndDirsDlg::OnListDblClk() {
    const int row = FirstSelectedRow();
    m_focusInTree = 2;
    if (row >= 0 && static_cast<std::size_t>(row) < m_entries.size()) {
        // The raw pointer is backed by the reference in m_entries. Once SetCurrentDirectory has
        // run, the entries may belong to another folder, so node must not be used after that call.
        vorx::INode* const node = m_entries[static_cast<std::size_t>(row)].get();
        if (auto folder = datadisc::asDirectory(node)) {
            SetCurrentDirectory(std::move(folder));
        } else {
            const std::u16string source = datadisc::nodeSourcePath(node, m_embedBase);
            if (!source.empty()) {
                OpenOrPlayFile(source);
            }
        }
    }
    UpdateControls(false);
}

// -- Commands --

void CAddFilesAndDirsDlg::OnNewFolder() {
    if (!m_pCurrentDirectory) {
        return;
    }
    const std::u16string base =
        datadisc::localized16(u"AddFilesAndDirsDlg.NewFolder", u"New Folder");
    const std::u16string postfix =
        datadisc::localized16(u"AddFilesAndDirsDlg.NewFolderPostfix", u" (%NUMBER%)");
    std::u16string candidate = base;
    // Tries the plain name first, then numbered ones: "New Folder", "New Folder (1)", "New Folder
    // (2)" and so on until one is free. A translated postfix must keep %NUMBER%, because the
    // placeholder is what makes each candidate differ from the last.
    for (std::int64_t n = 1; !datadisc::isNameUnique(m_pCurrentDirectory.get(), candidate, nullptr,
                                                     m_flags & addfiles::kConvertingMask);
         ++n) {
        wxString numbered = datadisc::toWx(postfix);
        numbered.Replace("%NUMBER%", wxutil::toWxString(App().FormatNumber(n)));
        candidate = base + datadisc::fromWx(numbered);
    }
    const auto made = vorx::Ref<vorx::IDirectory>::adopt(
        m_pCurrentDirectory->AddDirectory(App().MakeEngineString(candidate).get()));
    // Without a new directory nothing has changed, so the views and the modified marks are left
    // alone.
    if (!made) {
        return;
    }
    App().SetNodeState(made.get(), 2, 3);
    RefillContentList();
    RefillPathCombo();
    RebuildTree();
    UpdateControls(false);
    // The refill decides where the new folder is listed, so its row has to be looked up. It is
    // then selected and opened for renaming once the current event is over.
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        if (datadisc::sameNode(m_entries[row].get(), made.get())) {
            m_listView->Select(static_cast<long>(row), true);
            m_focusInTree = 2;
            CallAfter([this, row] { m_listView->EditLabel(static_cast<long>(row)); });
            break;
        }
    }
    UpdateControls(true);
    App().SetModified(true);
    m_modified = true;
}

void CAddFilesAndDirsDlg::OnRename() {
    // The remembered pane decides, not the keyboard focus, because clicking the Rename button can
    // take the focus away from both panes.
    if (m_focusInTree == 1) {
        const wxTreeItemId item = m_treeCtrl->GetSelection();
        if (item.IsOk()) {
            CallAfter([this, item] { EditTreeLabel(item); });
        }
        return;
    }
    const int row = FirstSelectedRow();
    if (row >= 0) {
        EditListItemLabel(row);
    }
}

void CAddFilesAndDirsDlg::OnRemove() {
    if (m_focusInTree == 1) {
        const wxTreeItemId item = m_treeCtrl->GetSelection();
        if (item.IsOk()) {
            RemoveTreeItem(item);
        }
        return;
    }
    RemoveSelectedListItems();
}

void CAddFilesAndDirsDlg::RemoveSelectedListItems() {
    std::vector<int> rows;
    for (const long row : m_listView->GetSelectedRows()) {
        rows.push_back(static_cast<int>(row));
    }
    RemoveEntries(std::move(rows));
}

// Turns a tree item into rows of the content list, so that RemoveEntries does the asking and the
// removing. For the root the rows are its whole content and the root itself stays; for another
// folder it is that folder's row in its parent. The page has already moved to that folder when the
// question appears, and stays there if the user declines.
void CAddFilesAndDirsDlg::RemoveTreeItem(const wxTreeItemId& item) {
    if (!item.IsOk() || !m_pVolume) {
        return;
    }
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(m_pVolume->GetRootDirectory());
    const auto folder = datadisc::findDirectoryByPath(GetTreeItemPath(item), root.get());
    if (!folder) {
        return;
    }
    std::vector<int> rows;
    if (datadisc::sameNode(folder.get(), root.get())) {
        SetCurrentDirectory(root);
        for (std::size_t row = 0; row < m_entries.size(); ++row) {
            rows.push_back(static_cast<int>(row));
        }
    } else {
        // Opening the parent must come before the search, since m_entries holds the rows of the
        // open folder. It also keeps the page from standing inside a folder that is about to be
        // removed.
        SetCurrentDirectory(datadisc::parentOf(folder.get()));
        for (std::size_t row = 0; row < m_entries.size(); ++row) {
            if (datadisc::sameNode(m_entries[row].get(), folder.get())) {
                rows.push_back(static_cast<int>(row));
            }
        }
    }
    RemoveEntries(std::move(rows));
}

void CAddFilesAndDirsDlg::RemoveEntries(std::vector<int> rows) {
    if (rows.empty() || !m_pCurrentDirectory) {
        return;
    }
    if (!ConfirmDeleteEntries(App(), addfilesids::kTemplate, HostWindow())) {
        return;
    }
    m_modified = true;
    // Row numbers stay valid during the loop because OnNodeReplaced empties a slot and does not
    // shorten m_entries. With rows 1 and 3, both slots become null and row 2 keeps its place. The
    // refill after the loop rebuilds the list without them. A row should not be given twice, as
    // the second pass would meet an empty slot.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row < 0 || static_cast<std::size_t>(*row) >= m_entries.size()) {
            continue;
        }
        // This is a reference of its own, not an alias of the entry: the next call clears the
        // slot, and the node must outlive that for Remove.
        const vorx::Ref<vorx::INode> node = m_entries[static_cast<std::size_t>(*row)];
        // This comes before Remove because it compares the node's parent with the open folder,
        // which needs the node still in place.
        OnNodeReplaced(node.get(), nullptr);
        m_pCurrentDirectory->Remove(node.get());
        App().SetModified(true);
    }
    RefillContentList();
    RefillPathCombo();
    RebuildTree();
    UpdateControls(true);
}

// Keeps m_entries, the index by node and the path combo in step when one node takes the place of
// another, without a full refill. Nodes outside the open folder are ignored, as the list does not
// show them. The caller must keep old alive for the whole call, since the slot's reference to it
// is given up before the combo is searched.
void CAddFilesAndDirsDlg::OnNodeReplaced(vorx::INode* old, vorx::INode* replacement) {
    if (!old || !m_pCurrentDirectory) {
        return;
    }
    const auto parent = datadisc::parentOf(old);
    if (!datadisc::sameNode(parent.get(), m_pCurrentDirectory.get())) {
        return;
    }
    const auto found = m_listIndexByNode.find(old);
    if (found == m_listIndexByNode.end()) {
        if (replacement) {
            // A replacement for a node without a row is appended. Its index is the size before the
            // push: with four entries, rows 0 to 3, it becomes row 4.
            m_listIndexByNode[replacement] = static_cast<int>(m_entries.size());
            m_entries.push_back(vorx::Ref<vorx::INode>::share(replacement));
        }
        return;
    }
    // The row is copied out first because erasing the map entry invalidates the iterator.
    const int row = found->second;
    m_listIndexByNode.erase(found);
    m_entries[static_cast<std::size_t>(row)] = vorx::Ref<vorx::INode>::share(replacement);
    if (replacement) {
        m_listIndexByNode[replacement] = row;
    }
    if (datadisc::isDirectory(old)) {
        for (unsigned i = 1; i < m_pathCombo->GetCount(); ++i) {
            if (datadisc::sameNode(m_pathCombo->GetFolder(static_cast<int>(i)).get(), old)) {
                const auto folder = datadisc::asDirectory(replacement);
                if (folder) {
                    // The new folder takes over part of the old one's state: 1 or 3 becomes 3,
                    // anything else becomes 2. So 0 turns into 2 and 1 turns into 3.
                    const std::int32_t mark = App().GetNodeState(old);
                    App().SetNodeState(folder.get(), mark == 1 || mark == 3 ? 3 : 2, 3);
                }
                // If the replacement is not a folder, the combo entry is left without one until
                // the combo is next refilled; RemoveEntries does that after its loop.
                m_pathCombo->SetFolder(static_cast<int>(i), folder);
            }
        }
    }
}

void CAddFilesAndDirsDlg::OnGoUp() {
    if (m_pCurrentDirectory) {
        SetCurrentDirectory(datadisc::parentOf(m_pCurrentDirectory.get()));
    }
}

void CAddFilesAndDirsDlg::OnPathComboSelChange() {
    const int selected = m_pathCombo->GetSelection();
    if (selected >= 0) {
        const auto folder = m_pathCombo->GetFolder(selected);
        // The folder is captured as a counted reference, so it lives until the deferred call.
        // Navigating at once could refill the combo while it is still sending this event.
        CallAfter([this, folder] { SetCurrentDirectory(folder); });
    }
}

void CAddFilesAndDirsDlg::OnLabelKillFocus() {
    // Without the test for a user edit, merely passing through the field would set the label and
    // mark the compilation as modified. An empty label is accepted here, while the tree refuses
    // empty text.
    if (!m_labelEdit->IsModified() || !m_pVolume) {
        return;
    }
    m_pVolume->SetLabel(App().MakeEngineString(datadisc::fromWx(m_labelEdit->GetValue())).get());
    App().SetModified(true);
    CallAfter([this] {
        RefillPathCombo();
        RebuildTree();
        UpdateControls(false);
    });
}

// Opens the source of the first selected row. Unlike a double click, it does not enter folders,
// and an entry with an empty source path is passed over.
void CAddFilesAndDirsDlg::OnOpen() {
    const int row = FirstSelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size()) {
        return;
    }
    const std::u16string source =
        datadisc::nodeSourcePath(m_entries[static_cast<std::size_t>(row)].get(), m_embedBase);
    if (!source.empty()) {
        OpenOrPlayFile(source);
    }
}

void CAddFilesAndDirsDlg::OpenOrPlayFile(const std::u16string& path) {
    // Without an opener, or for a path that is not a local file, nothing happens. The opener's
    // result is not looked at, so a failed start brings no message from here.
    if (m_opener && datadisc::isLocalFilePath(path)) {
        m_opener(datadisc::plainPath(path));
    }
}

void CAddFilesAndDirsDlg::OnExportTracksAsTXT(const std::u16string& given) {
    std::u16string path = given;
    if (path.empty()) {
        kelvat::SFileRequest request;
        request.defaultExtension = u"*.txt";
        // The filter is a list of name and pattern pairs closed by a double bar. With the default
        // texts it reads "Textfiles (*.txt)|*.txt|All Files|*.*||".
        request.filterText = datadisc::fromWx(datadisc::expanded(
                                 App(), localized(u"Global.FileType.TxtFiles", u"Textfiles"))) +
                             u" (*.txt)|*.txt|" +
                             datadisc::localized16(u"Global.Ext.AllFiles", u"All Files") +
                             u"|*.*||";
        request.moduleKey = u"OnExportTracksAsTXT";
        path = kelvat::runFileSaveDialog(request);
    }
    // An empty path at this point means the save dialog gave no file name, so the export ends
    // without a message.
    if (path.empty() || !m_pVolume) {
        return;
    }
    vanto::P<vanto::IURI> uri;
    vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(vorx::engine::fileLocatorOf(
                                     vanto::String::copyOf(path.c_str()).toStdString())));
    // Lines written before a failure stay in the file.
    try {
        exportContentListing(*uri, m_pVolume.get(), m_listView->Content().GetTextOptions(),
                             m_audio.playingTime);
    } catch (const std::exception&) {
        App().ShowMessageNoCaption(
            localized(u"CAddFilesAndDirsDlg.TracklistNotExported", u"Could not create filelist."),
            0x40);
        return;
    }
    App().ShowMessageNoCaption(
        localized(u"CAddFilesAndDirsDlg.TracklistExported",
                  u"The filelist was successfully exported to the selected file."),
        0x40);
}
