#include "kelvad/backup/pages/TreeListTabPage.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/treectrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/exclusions/SimpleExclusionRulesDlg.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"

namespace {

namespace ids {
constexpr int kSelectionFrame = 1260;
constexpr int kNote = 1258;
constexpr int kNoteFrame = 1259;
constexpr int kExclusionRules = 1182;
constexpr int kList = 1036;
constexpr int kTree = 1037;
constexpr int kSplitter = 1038;
}  // namespace ids

// The tab's design size in dialog units.
const wxSize kTemplateSize(408, 221);
// The views inside the selection frame, at 96 DPI: below its caption, apart from its edges,
// and the width of the bar between them.
constexpr int kViewsTop = 18;
constexpr int kViewsMargin = 7;
constexpr int kSplitterWidth = 5;

wxRect dialogRect(const wxWindow& window, int x, int y, int width, int height) {
    return {window.ConvertDialogToPixels(wxPoint(x, y)),
            window.ConvertDialogToPixels(wxSize(width, height))};
}

}  // namespace

CTreeListTabPage::CTreeListTabPage(CKelvadApp& app, IBackupProjectHost& host)
    : m_app(app),
      m_host(host),
      m_selection(host),
      m_treeStates(m_selection, 0),
      m_listStates(m_selection, 1) {}

CTreeListTabPage::~CTreeListTabPage() {
    m_list.Destroy();
    m_tree.Destroy();
    m_splitter.Destroy();
}

bool CTreeListTabPage::CreatePage(wxWindow* parent) {
    return CreateFromTemplate(parent, kTemplateSize, "TreeList");
}

bool CTreeListTabPage::OnInitDialog() {
    wxRect r = dialogRect(*this, 0, 0, 408, 185);
    m_selectionFrame = new wxStaticBox(
        this, ids::kSelectionFrame,
        wxutil::lookupWxText(u"CTreeListTabePage.CheckToBackup",
                             u"Place a check mark next to the folders and files that you would "
                             u"like to backup"),
        r.GetPosition(), r.GetSize());
    r = dialogRect(*this, 0, 183, 408, 26);
    m_noteFrame = new wxStaticBox(this, ids::kNoteFrame, wxString(), r.GetPosition(), r.GetSize());
    r = dialogRect(*this, 5, 193, 275, 12);
    m_note = new CTransparentStatic(
        this, ids::kNote,
        wxutil::lookupWxText(u"CTreeListTabePage.SomeFilesWillBeExcluded",
                             u"Some files (usually certain system files) will be excluded "
                             u"automatically using exclusion rules."),
        r.GetPosition(), r.GetSize());
    r = dialogRect(*this, 284, 191, 120, 14);
    m_exclusionRules = new wxButton(
        this, ids::kExclusionRules,
        wxutil::lookupWxText(u"CTreeListTabePage.EditExclusionRules", u"Edit Exclusion Rules..."),
        r.GetPosition(), r.GetSize());

    m_layout.Attach(this);
    m_layout.AddWindow(m_noteFrame, anchor::kLeft | anchor::kRight | anchor::kBottom);
    m_layout.AddWindow(m_note, anchor::kLeft | anchor::kRight | anchor::kBottom);
    m_layout.AddWindow(m_exclusionRules, anchor::kRight | anchor::kBottom);
    m_layout.AddWindow(m_selectionFrame,
                       anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom);
    m_layout.OnSize();

    m_exclusionRules->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditExclusionRules(); });
    Bind(EVT_WINDOW_MESSAGE, &CTreeListTabPage::OnWindowMessage, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        m_layout.OnSize();
        LayoutViews();
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        event.Skip();
        OnKeyUp(event.GetKeyCode());
    });
    m_app.ExcludeWindowFromSkin(m_note);
    m_app.SkinWxWindow(this);
    return true;
}

void CTreeListTabPage::OnOwnerInit() {
    if (HasViews()) {
        return;
    }
    const wxRect frame = m_selectionFrame->GetRect();
    m_splitterX = frame.x + frame.width / 3;
    const wxRect none(0, 0, 1, 1);
    m_tree.Create(this, ids::kTree, none, kTreeMessage, &m_treeStates);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_splitter.Create(this, ids::kSplitter, SEdges{0, 0, 1, 1}, kSplitterMessage, face,
                      wxBrush(face));
    m_list.Create(this, ids::kList, none, kListMessage, &m_listStates);
    // Keys reach the focused view: the tree, or the list's inner window.
    std::vector<wxWindow*> views = {m_tree.GetWindow(), m_list.GetWindow()};
    for (wxWindow* const child : m_list.GetWindow()->GetChildren()) {
        views.push_back(child);
    }
    for (wxWindow* const view : views) {
        view->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
            event.Skip();
            OnKeyUp(event.GetKeyCode());
        });
    }
    LayoutViews();
    ShowSelectedFolder();
}

void CTreeListTabPage::OnOwnerReset() {
    m_selection.ForgetRules();
    m_list.Destroy();
    m_tree.Destroy();
    m_splitter.Destroy();
}

void CTreeListTabPage::OnOwnerRefresh() {
    ReloadViews();
    m_hasSelection = m_selection.HasSelection();
}

void CTreeListTabPage::OnOwnerApply() {
    ReloadViews();
    m_hasSelection = m_selection.HasSelection();
}

void CTreeListTabPage::ReloadViews() {
    m_selection.ShowHostRules();
    m_tree.RefreshRoot();
    m_tree.RefreshStates();
    ShowSelectedFolder();
}

void CTreeListTabPage::ShowSelectedFolder() {
    if (m_list.GetWindow() == nullptr) {
        return;
    }
    const wxTreeCtrl* const tree = m_tree.GetWindow();
    const SShellTreeNode* const node = m_tree.GetSelectedNode();
    if (tree == nullptr || node == nullptr || tree->GetSelection() == tree->GetRootItem()) {
        m_list.RemoveAll();
        return;
    }
    m_list.ShowFolder(*node->idList);
}

void CTreeListTabPage::LayoutViews() {
    if (!HasViews()) {
        return;
    }
    const wxRect frame = m_selectionFrame->GetRect();
    const int top = frame.y + wxutil::dpiScale(kViewsTop);
    const int bottom = frame.GetBottom() + 1 - wxutil::dpiScale(kViewsMargin);
    const int left = frame.x + wxutil::dpiScale(kViewsMargin);
    const int right = frame.GetRight() + 1 - wxutil::dpiScale(kViewsMargin);
    const int bar = wxutil::dpiScale(kSplitterWidth);
    const int height = std::max(bottom - top, 1);
    m_tree.GetWindow()->SetSize(left, top, std::max(m_splitterX - left, 1), height);
    m_splitter.SetPosition(SEdges{m_splitterX, top, m_splitterX + bar, top + height});
    m_list.GetWindow()->SetSize(m_splitterX + bar, top, std::max(right - m_splitterX - bar, 1),
                                height);
    Refresh();
}

void CTreeListTabPage::OnWindowMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case kTreeMessage:
            OnTreeMessage(event);
            break;
        case kListMessage:
            OnListMessage(event);
            break;
        case kSplitterMessage:
            OnSplitterMove(event.getLParam());
            break;
        default:
            event.Skip();
            break;
    }
}

void CTreeListTabPage::OnTreeMessage(const CWindowMessageEvent& event) {
    if (event.getWParam() == kShellTreeSelectionChanged) {
        ShowSelectedFolder();
        return;
    }
    if (event.getWParam() != kShellTreeButtonDown) {
        return;
    }
    const SShellTreeHitTest& hit = ShellMessageTreeHit(event);
    if (!hit.item.IsOk() || (hit.flags & wxTREE_HITTEST_ONITEMSTATEICON) == 0) {
        return;
    }
    try {
        ToggleItem(m_tree.GetItemPath(hit.item));
    } catch (...) {
        // A mark that cannot be set leaves the rules as they were.
    }
}

void CTreeListTabPage::OnListMessage(const CWindowMessageEvent& event) {
    switch (event.getWParam()) {
        case kShellListFolderOpened:
            m_tree.SelectChildByName(ShellMessageText(event));
            break;
        case kShellListRefreshed:
            m_tree.RefreshSelected();
            break;
        case kShellListStateClicked:
            if (const SShellListItem* const item =
                    m_list.GetItem(static_cast<int>(ShellMessageListHit(event).item))) {
                // The record goes when the states refresh: the path is copied first.
                const std::u16string path = item->path;
                ToggleItem(path);
            }
            break;
        default:
            break;
    }
}

void CTreeListTabPage::OnSplitterMove(std::int64_t distance) {
    if (distance == 0) {
        return;
    }
    const int widest = std::max(GetClientSize().x - wxutil::dpiScale(kSplitterWidth), 0);
    m_splitterX = static_cast<int>(
        std::clamp<std::int64_t>(m_splitterX + distance, 0, static_cast<std::int64_t>(widest)));
    LayoutViews();
}

void CTreeListTabPage::OnKeyUp(int keyCode) {
    if (keyCode == WXK_F5) {
        m_tree.RefreshStates();
    }
}

void CTreeListTabPage::ToggleItem(const std::u16string& path) {
    if (!m_selection.Toggle(path)) {
        return;
    }
    m_hasSelection = m_selection.HasSelection();
    RefreshStates();
    if (m_listener != nullptr) {
        m_listener->OnSelectionChanged();
        m_app.SetModified(true);
    }
}

void CTreeListTabPage::RefreshStates() {
    m_tree.RefreshStates();
    m_list.RefreshStates();
}

void CTreeListTabPage::OnEditExclusionRules() {
    if (CBackupRules* const rules = m_host.GetRules()) {
        CSimpleExclusionRulesDlg dialog(*rules, this);
        dialog.ShowModal();
    }
    RefreshStates();
}
