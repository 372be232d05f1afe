#include "kelvad/backup/restore/RestoreBackupTreeList.h"

#include <algorithm>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/ArchiveItemTree.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/pages/WizardButtons.h"
#include "kelvad/backup/restore/RequiredPartPrompt.h"
#include "kelvad/backup/restore/RestoreCheckImages.h"
#include "kelvad/backup/restore/RestoreSelectionTexts.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"

namespace {

namespace ids = restoretreeids;

// The page's design size in dialog units.
const wxSize kTemplateSize(432, 213);
// The views inside the frame, at 96 DPI: below its caption, apart from its edges, and the
// width of the bar between them.
constexpr int kViewsTop = 18;
constexpr int kViewsMargin = 7;
constexpr int kSplitterWidth = 5;
// The tree opens the root, the computer or network node and the drives or shares.
constexpr int kOpenLevels = 3;
// The manager's steps and states.
constexpr int kStepReadIndex = CRestoreBackupManager::kStateReading;
constexpr int kStepRestore = CRestoreBackupManager::kStateRestore;
constexpr int kStepIndexRead = CRestoreBackupManager::kStateIndexRead;

constexpr std::int32_t kStretchWide = anchor::kLeft | anchor::kRight | anchor::kBottom;
constexpr std::int32_t kStretchBoth =
    anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom;
constexpr std::int32_t kBottomRight = anchor::kRight | anchor::kBottom;

wxString text(const std::u16string& value) {
    return wxutil::toWxString(
        vanto::String(value.c_str(), static_cast<std::int32_t>(value.size())));
}

}  // namespace

CRestoreBackupTreeList::CRestoreBackupTreeList(CKelvadApp& app)
    : CMainPage(kTemplateSize), m_app(app), m_prompt(&PromptForRequiredPart) {}

CRestoreBackupTreeList::~CRestoreBackupTreeList() {
    m_list.Destroy();
    m_tree.Destroy();
    m_splitter.Destroy();
}

bool CRestoreBackupTreeList::CreatePage(wxWindow* parent) {
    return Create(parent);
}

CRestoreBackupManager* CRestoreBackupTreeList::Manager() const {
    return &m_app.GetRestoreBackupManager();
}

void CRestoreBackupTreeList::CreateControls() {
    const auto group = [this](int id, const wxString& caption, const wxRect& place) {
        return new wxStaticBox(this, id, caption, place.GetPosition(), place.GetSize());
    };
    const auto line = [this](int id, const wxRect& place) {
        return new wxStaticText(this, id, wxString(), place.GetPosition(), place.GetSize(),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    };
    m_frame = group(ids::kFrame,
                    wxutil::lookupWxText(u"CRestoreBackupStatusPage.TreeListDescription",
                                         u"Please check the files that you would like to restore"),
                    DialogRect(0, 0, 431, 185));
    m_statsFrame = group(ids::kStatsFrame, wxString(), DialogRect(0, 183, 222, 28));
    m_stats = line(ids::kStats, DialogRect(7, 195, 210, 10));
    m_stateFrame = group(ids::kStateFrame, wxString(), DialogRect(225, 183, 206, 28));
    m_selectionState = line(ids::kSelectionState, DialogRect(232, 195, 194, 10));
}

void CRestoreBackupTreeList::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();
    m_images = MakeRestoreCheckImages();
    CreateViews();

    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_stats, kStretchWide);
    layout.AddWindow(m_statsFrame, kStretchWide);
    layout.AddWindow(m_frame, kStretchBoth);
    layout.AddWindow(m_selectionState, kBottomRight);
    layout.AddWindow(m_stateFrame, kBottomRight);

    wxFont bold = m_selectionState->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_selectionState->SetFont(bold);

    Bind(EVT_WINDOW_MESSAGE, &CRestoreBackupTreeList::OnWindowMessage, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        GetLayout().OnSize();
        LayoutViews();
    });
    LayoutViews();
    m_app.SkinWxWindow(this);
}

void CRestoreBackupTreeList::CreateViews() {
    const wxRect frame = m_frame->GetRect();
    m_splitterX = frame.x + frame.width / 3;
    const wxRect none(frame.x, frame.y, 1, 1);
    m_tree.Create(this, ids::kTree, none, kTreeMessage, m_images.get());
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_splitter.Create(this, ids::kSplitter, SEdges{frame.x, frame.y, frame.x + 1, frame.y + 1},
                      kSplitterMessage, face, wxBrush(face));
    m_list.Create(this, ids::kList, none, kListMessage, m_images.get());
}

void CRestoreBackupTreeList::LayoutViews() {
    if (m_tree.GetWindow() == nullptr || m_list.GetWindow() == nullptr) {
        return;
    }
    const wxRect frame = m_frame->GetRect();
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

bool CRestoreBackupTreeList::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    CRestoreBackupManager* const manager = Manager();
    if (manager == nullptr) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        backuppages::showWizardButtons(*host, std::nullopt);
    }
    if (manager->GetState() != CRestoreBackupManager::kStateRestore) {
        // The views hold no items of an index read before: the manager makes its tree anew.
        m_list.ShowFolder(nullptr);
        m_tree.SetRoot(nullptr);
        if (!manager->SetStep(kStepReadIndex)) {
            ShowLastError(false);
            return false;
        }
        if (!ReadIndexWithPrompts()) {
            return false;
        }
    }
    FillViews();
    UpdateSummary();
    return true;
}

bool CRestoreBackupTreeList::ReadIndexWithPrompts() {
    CRestoreBackupManager* const manager = Manager();
    if (manager == nullptr || !m_prompt(m_app, *manager)) {
        return false;
    }
    const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback();
    bool read = false;
    for (;;) {
        if (feedback) {
            feedback->ResetErrors();
            feedback->ClearDiscChangedFlag();
        }
        const int result = manager->ReadIndex();
        if (result == CRestoreBackupManager::kIndexComplete) {
            read = manager->SetStep(kStepIndexRead);
            break;
        }
        if (result != CRestoreBackupManager::kIndexNeedsPart) {
            break;
        }
        if (!m_prompt(m_app, *manager)) {
            // A cancelled prompt says nothing more.
            return false;
        }
    }
    if (!read) {
        ShowLastError(true);
    }
    return read;
}

void CRestoreBackupTreeList::ShowLastError(bool withLineBreak) {
    const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback();
    std::u16string message = feedback ? feedback->GetLastErrorText() : std::u16string();
    if (feedback && !withLineBreak) {
        feedback->ResetErrors();
    }
    if (withLineBreak) {
        message += u"\n";
    }
    m_app.ShowMessageNoCaption(text(message), 0);
}

void CRestoreBackupTreeList::FillViews() {
    CRestoreBackupManager* const manager = Manager();
    CArchiveItem* const root = manager != nullptr ? manager->GetRootItem() : nullptr;
    m_list.ShowFolder(nullptr);
    m_tree.SetRoot(root);
    m_tree.ExpandToDepth(kOpenLevels);
    if (wxTreeCtrl* const tree = m_tree.GetWindow(); tree != nullptr && root != nullptr) {
        if (!tree->GetSelection().IsOk()) {
            tree->SelectItem(tree->GetRootItem());
        }
    }
    ShowSelectedFolder();
}

void CRestoreBackupTreeList::ShowSelectedFolder() {
    m_list.ShowFolder(m_tree.GetSelectedItem());
}

bool CRestoreBackupTreeList::OnLeavePage(bool forward) {
    if (!CMainPage::OnLeavePage(forward)) {
        return false;
    }
    if (forward) {
        if (CRestoreBackupManager* const manager = Manager()) {
            manager->SetStep(kStepRestore);
        }
    }
    return true;
}

bool CRestoreBackupTreeList::CanGoNext() {
    CRestoreBackupManager* const manager = Manager();
    const CArchiveItem* const root = manager != nullptr ? manager->GetRootItem() : nullptr;
    if (root != nullptr && root->GetTickedFileCount() != 0) {
        return true;
    }
    m_app.ShowMessageNoCaption(wxutil::lookupWxText(u"CBackupProjectPage.NoItemsSelected",
                                                    u"Please select at least one file or folder."),
                               CKelvadApp::kMbIconError);
    return false;
}

void CRestoreBackupTreeList::ToggleCheck(CArchiveItem& item) {
    item.SetCheckState(item.GetCheckState() == 1 ? 0 : 1);
    UpdateSummary();
}

void CRestoreBackupTreeList::UpdateSummary() {
    m_tree.RefreshCheckImages();
    m_list.RefreshCheckImages();
    CRestoreBackupManager* const manager = Manager();
    const CArchiveItem* const root = manager != nullptr ? manager->GetRootItem() : nullptr;
    const int state = root != nullptr ? root->GetCheckState() : 0;
    m_selectionState->SetLabel(text(RestoreSelectionStateText(state)));
    m_stats->SetLabel(
        text(RestoreSelectionStatsText(root != nullptr ? root->GetTickedFileCount() : 0,
                                       root != nullptr ? root->GetTickedFolderCount() : 0,
                                       root != nullptr ? root->GetTickedSize() : 0)));
    if (CMainDlg* const host = GetHost()) {
        host->EnableButton(wizard::kNext, state != 0);
    }
}

void CRestoreBackupTreeList::OnWindowMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case kTreeMessage:
            OnTreeMessage(event);
            break;
        case kListMessage:
            OnListMessage(event);
            break;
        case kSplitterMessage:
            if (event.getLParam() != 0) {
                m_splitterX =
                    RestoreSplitterPosition(m_splitterX, event.getLParam(), GetClientSize().x,
                                            wxutil::dpiScale(kSplitterWidth));
                LayoutViews();
            }
            break;
        default:
            event.Skip();
            break;
    }
}

void CRestoreBackupTreeList::OnTreeMessage(const CWindowMessageEvent& event) {
    if (event.getWParam() == CArchiveItemTree::kSelectionChanged) {
        ShowSelectedFolder();
        return;
    }
    if (event.getWParam() != CArchiveItemTree::kButtonDown) {
        return;
    }
    const SShellTreeHitTest& hit = ShellMessageTreeHit(event);
    if ((hit.flags & wxTREE_HITTEST_ONITEMSTATEICON) == 0) {
        return;
    }
    if (CArchiveItem* const item = m_tree.GetItem(hit.item)) {
        ToggleCheck(*item);
    }
}

void CRestoreBackupTreeList::OnListMessage(const CWindowMessageEvent& event) {
    switch (event.getWParam()) {
        case CArchiveItemList::kFolderOpened:
            m_tree.SelectChild(reinterpret_cast<const CArchiveItem*>(
                static_cast<std::intptr_t>(event.getLParam())));
            break;
        case CArchiveItemList::kStateClicked: {
            const SArchiveListRow* const row =
                m_list.GetModel().GetRow(static_cast<int>(ShellMessageListHit(event).item));
            if (row != nullptr) {
                ToggleCheck(*row->item);
            }
            break;
        }
        default:
            break;
    }
}

std::unique_ptr<IMainPage> MakeRestoreBackupTreeList(CKelvadApp& app, const SPageArgs&) {
    return std::make_unique<CRestoreBackupTreeList>(app);
}
