#include "common/dialog/wx/StatusDialog.h"

#include <wx/app.h>

namespace common::dialog::wx {

namespace {
// Rounds of pending events run after showing, so that the dialog is painted at once; a bound,
// since a handler that keeps posting events would otherwise hold the caller here for ever.
constexpr int kMaxPaintRounds = 100;
}  // namespace

CStatusDialog::CStatusDialog(wxWindow* parent, bool showGauge, bool cancellable)
    : CStatusDialogBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kWidth, kHeight),
                        0) {
    CentreOnScreen(wxBOTH);
    m_progressGauge->Show(showGauge);
    m_abortButton->Enable(cancellable);
    m_abortButton->Show(cancellable);
    m_statusBitmap->Hide();
    if (cancellable) {
        m_cancelSignal = vanto::createSignal();
    }
    Layout();
}

CStatusDialog::~CStatusDialog() {
    m_disabler.reset();
}

void CStatusDialog::setText(const wxString& text) {
    m_statusText->SetLabel(text);
    Layout();
}

bool CStatusDialog::Show(bool show) {
    if (show) {
        if (!m_disabler) {
            m_disabler = std::make_unique<wxWindowDisabler>(this);
        }
    } else {
        m_disabler.reset();
    }
    const bool changed = CStatusDialogBase::Show(show);
    if (wxTheApp) {
        for (int round = 0; round < kMaxPaintRounds && wxTheApp->HasPendingEvents(); ++round) {
            wxTheApp->ProcessPendingEvents();
        }
    }
    return changed;
}

void CStatusDialog::onAbort(wxCommandEvent&) {
    if (m_cancelSignal) {
        m_cancelSignal->set();
    }
}

}  // namespace common::dialog::wx
