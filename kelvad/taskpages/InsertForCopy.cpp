/*
 * Adds a source label and an on-the-fly check box to the insert page, and lets the box decide
 * which page comes next. OnInitDialog creates both controls, OnActivatePage loads the stored
 * choice, and OnDriveChanged withdraws the box when the source is the only recorder. Each of these
 * changes ends in UpdateNextPage, which reads the box, as does OnLeavePage when it hands the
 * choice to the application. The box's value therefore counts even while it is hidden or disabled.
 */
#include "kelvad/taskpages/InsertForCopy.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "wxutil/WxText.h"

namespace {

// The box under the medium text and the label's share of the drive row, in dialog units.
constexpr int kBoxHeight = 10;
constexpr int kLabelWidth = 56;
constexpr std::int32_t kKeepCentred = anchor::kCentreX | anchor::kCentreY;

}  // namespace

CInsertForCopy::CInsertForCopy(CKelvadApp& app) : CInsertPage(app, kInsertCopySource, true) {}

// The base call comes first because it provides the drive list whose row is divided here.
void CInsertForCopy::OnInitDialog() {
    CInsertPage::OnInitDialog();
    // The drive row starts with its label.
    wxChoice* const list = GetDriveList();
    const wxRect row = list->GetRect();
    const int labelWidth = DialogRect(0, 0, kLabelWidth, 0).width;
    m_sourceLabel =
        new wxStaticText(this, insertids::kSourceDriveLabel, wxString(), wxPoint(row.x, row.y),
                         wxSize(labelWidth, row.height), wxST_NO_AUTORESIZE);
    // The list gives up the label's width on its left. With a row at x 10, width 200 and a label
    // 80 wide, the list moves to x 90 and keeps a width of 120.
    list->SetSize(wxRect(row.x + labelWidth, row.y, row.width - labelWidth, row.height));
    const int labelHeight = m_sourceLabel->GetBestSize().y;
    // Centres the label vertically in the row: a label 16 high in a row of 24 moves down by (24 -
    // 16) / 2 = 4.
    m_sourceLabel->SetSize(
        wxRect(row.x, row.y + (row.height - labelHeight) / 2, labelWidth, labelHeight));
    const wxRect box = ColumnRect(kBoxRowY, kBoxHeight);
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"CInsertForCopy.OnTheFly"),
                         vanto::String(u"Copy on the fly."));
    m_onTheFly = new wxCheckBox(this, insertids::kOnTheFly, text, box.GetPosition());
    m_sourceLabel->SetFont(GetFont());
    m_onTheFly->SetFont(GetFont());
    GetLayout().AddWindow(list, kKeepCentred);
    GetLayout().AddWindow(m_sourceLabel, kKeepCentred);
    GetLayout().AddWindow(m_onTheFly, kKeepCentred);
    App().SkinWxWindow(m_onTheFly);
    m_onTheFly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCopyOnTheFly(); });
}

bool CInsertForCopy::OnActivatePage(bool forward) {
    if (!CInsertPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic("#10690");
    }
    wxString label;
    wxutil::lookupWxText(label, vanto::String(u"CInsertForCopy.SourceDrive"),
                         vanto::String(u"Source drive"));
    m_sourceLabel->SetLabel(label + ":");
    const vorx::Ref<vorx::IManager>& manager = App().GetEngineManager();
    // A missing manager is treated like too few drives. The box is cleared as well as hidden,
    // since a tick left in it would still steer the next page and reach the application.
    if (!manager || manager->GetDriveCount() < 2) {
        m_onTheFly->Hide();
        m_onTheFly->SetValue(false);
    } else {
        m_onTheFly->Show();
        m_onTheFly->SetValue(App().GetSettings().GetProjectProfileInt(
                                 vanto::String(u"WriteOptions"), vanto::String(u"OnTheFly"), 0) !=
                             0);
    }
    UpdateNextPage();
    return true;
}

void CInsertForCopy::OnDriveChanged() {
    // The box exists only after OnInitDialog has made it, so a drive change before that ends here.
    if (m_onTheFly == nullptr) {
        return;
    }
    if (m_drive) {
        const auto recorder = vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder);
        const vorx::Ref<vorx::IManager>& manager = App().GetEngineManager();
        bool onlyRecorder = false;
        if (recorder && manager && manager->GetRecorderCount() == 1) {
            // The recorder count was just found to be 1, so index 0 is the sole recorder, and the
            // address comparison tells whether it is also the source.
            const auto first = vorx::Ref<vorx::IRecorder>::adopt(manager->GetRecorder(0));
            onlyRecorder = first.get() == recorder.get();
        }
        // Reading and writing in the one recorder cannot go on the fly.
        if (onlyRecorder) {
            m_onTheFly->Enable(false);
            m_onTheFly->SetValue(false);
        } else {
            // Only enables the box. After a switch away from the sole recorder it stays unticked
            // until it is ticked again.
            m_onTheFly->Enable(true);
        }
    }
    // Needed although the box has its own handler, because SetValue on a wxCheckBox raises no
    // wxEVT_CHECKBOX.
    UpdateNextPage();
}

void CInsertForCopy::OnCopyOnTheFly() {
    UpdateNextPage();
}

void CInsertForCopy::UpdateNextPage() {
    if (CMainDlg* const host = GetHost()) {
        SetDefaultNextPage(insertpages::NextPageAfterCopySource(host->GetCurrentPageIndex(),
                                                                m_onTheFly->GetValue()));
    }
}

bool CInsertForCopy::OnLeavePage(bool forward) {
    CInsertPage::OnLeavePage(forward);
    App().SetOnTheFly(m_onTheFly->GetValue());
    return true;
}
