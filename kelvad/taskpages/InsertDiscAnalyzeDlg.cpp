/*
 * Runs a modal dialog in which an information tree and the insert animation take turns in one
 * area. The constructor moves the animation out of the base dialog's content sizer into a shared
 * sizer, where the tree starts hidden. Each state change then refills the tree from the held drive
 * and medium and shows whichever of the two fits. The instruction is composed from a text with a
 * placeholder, expanded by the application and written straight to the label.
 */
#include "kelvad/taskpages/InsertDiscAnalyzeDlg.h"

#include <mutex>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/DriveInfoTree.h"
#include "wxutil/WxText.h"

namespace {

// The area that the tree and the animation share, in dialog units; the animation keeps its
// aspect ratio at the area's height.
constexpr int kAreaWidthUnits = 250;
constexpr int kAreaHeightUnits = 150;

SInsertDialogOptions analyzeOptions() {
    SInsertDialogOptions options;
    options.cancel = false;
    return options;
}

}  // namespace

CInsertDiscAnalyzeDlg::CInsertDiscAnalyzeDlg(CKelvadApp& app, std::int32_t kind, wxWindow* parent)
    : CInsertWindowDialog(app, kind, parent, analyzeOptions(),
                          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    // The tree and the animation share the area under the drive row; the medium text is the
    // tree's to tell.
    m_controls.mediumText->Hide();
    // Detach takes a window out of its sizer without destroying it. The animation has to leave
    // this one before it joins the row below, since a window belongs to one sizer at a time.
    m_controls.content->Detach(m_controls.mediumText);
    m_controls.content->Detach(m_controls.animation);
    const wxSize area = ConvertDialogToPixels(wxSize(kAreaWidthUnits, kAreaHeightUnits));
    const wxSize old = m_controls.animation->GetSize();
    // Scales the width by the height ratio, multiplying first to keep precision: a 200 by 100
    // control in an area 300 high becomes 600 wide. A control without height gets a square and
    // avoids the division by zero.
    const int width = old.y > 0 ? old.x * area.y / old.y : area.y;
    m_controls.animation->SetMinSize(wxSize(width, area.y));
    m_controls.animation->SetSize(wxSize(width, area.y));
    m_tree = new kelvat::CAnalyzingCtrlEx(this, insertids::kAnalysisTree);
    m_tree->SetMinSize(area);
    auto* const row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(m_controls.animation, wxSizerFlags().CentreVertical());
    row->AddStretchSpacer();
    m_animationRow = row;
    auto* const shared = new wxBoxSizer(wxVERTICAL);
    shared->Add(m_tree, wxSizerFlags(1).Expand());
    shared->Add(row, wxSizerFlags(1).Expand());
    shared->Hide(m_tree);
    m_area = shared;
    m_controls.content->Add(shared, wxSizerFlags(1).Expand());
}

void CInsertDiscAnalyzeDlg::OnInitDialog() {
    CInsertWindowDialog::OnInitDialog();
    FinishInit(true);
}

bool CInsertDiscAnalyzeDlg::IsTreeShown() const {
    return m_tree->IsShown();
}

void CInsertDiscAnalyzeDlg::SetInstructionText(const vanto::String& text) {
    setDialogText(*this, *m_controls.instruction, wxutil::toWxString(text));
}

void CInsertDiscAnalyzeDlg::BuildInsertText() {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"AnalyzeDialog.InsertDiscMessage"),
                         vanto::String(u"Please insert the %IMPORTANTDTCS% you want to analyze."));
    SetInstructionText(App().ExpandString(wxutil::fromWxString(text), -1));
}

void CInsertDiscAnalyzeDlg::ShowAnimation(bool show) {
    m_area->Show(m_animationRow, show, true);
    Layout();
}

void CInsertDiscAnalyzeDlg::OnStateChanged(bool full) {
    bool showsTree = false;
    {
        // Held so that the tree, the visible pane and the tray state all describe the same drive
        // and medium while the monitor thread may be evaluating.
        std::lock_guard guard(m_lock);
        CInsertDisc::OnStateChanged(full);
        // Without a medium the reference stays empty, so the tree is updated with the drive and a
        // null disc.
        const auto disc = m_medium ? vorx::query<vorx::IDisc>(m_medium.get(), vorx::kIdDisc)
                                   : vorx::Ref<vorx::IDisc>();
        m_tree->UpdateInfo(m_drive.get(), disc.get());
        showsTree = static_cast<bool>(m_medium);
        m_area->Show(m_tree, showsTree);
        m_area->Show(m_animationRow, !showsTree, true);
        if (showsTree) {
            StopAnimation();
        } else {
            StartAnimation();
        }
        UpdateTrayState();
        Layout();
    }
    // Focus handlers can run inside SetFocus, so it waits until the lock's scope has ended;
    // showsTree carries the decision out.
    if (showsTree) {
        m_tree->SetFocus();
    }
}
