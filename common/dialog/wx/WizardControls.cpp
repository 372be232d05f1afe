// The wizard's window layout: the bitmap and page row, the line and the button row, and the
// sizes of the page area.
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

#include "common/dialog/wx/Wizard.h"

namespace common::dialog::wx {

namespace {

// The toolkit orders its screen types by size, so the comparison also takes in those below the PDA
// type.
bool isPdaScreen() {
    return wxSystemSettings::GetScreenType() <= wxSYS_SCREEN_PDA;
}

}  // namespace

// The page area: at least the wizard's page size, the bitmap's height and its largest page.
class CWizard::CPageAreaSizer : public wxBoxSizer {
public:
    explicit CPageAreaSizer(CWizard& wizard) : wxBoxSizer(wxVERTICAL), m_wizard(wizard) {}

    // Pages join the sizer one by one through placePage, so the base minimum knows only those. The
    // wizard's own minimum adds every registered page, which keeps the area from growing as the
    // user moves on.
    wxSize CalcMin() override {
        wxSize size = wxBoxSizer::CalcMin();
        size.IncTo(m_wizard.minimumPageSize());
        return size;
    }

private:
    CWizard& m_wizard;
};

wxSizer* CWizard::GetPageAreaSizer() const {
    return m_pageAreaSizer;
}

// IncTo raises width and height separately. With a page size of 270x270, a bitmap 300 high and a
// page whose best size is 400x200, the result is 400x300.
wxSize CWizard::minimumPageSize() const {
    wxSize size = m_pageSize;
    // Half the screen replaces the configured page size here; the bitmap and the pages can still
    // enlarge it.
    if (isPdaScreen()) {
        size = wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 2,
                      wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) / 2);
    }
    if (m_bitmap.IsOk()) {
        // The width is 0 because the bitmap has a column of its own beside the page area.
        size.IncTo(wxSize(0, m_bitmap.GetHeight()));
    }
    for (const CWizardPageBase* page : m_pages) {
        size.IncTo(page->GetBestSize());
    }
    return size;
}

void CWizard::placePage(wxWizardPage* page) {
    // A window may be in a sizer only once, so a page that is shown again is not added again.
    if (m_pageAreaSizer->GetItem(page) == nullptr) {
        m_pageAreaSizer->Add(page, wxSizerFlags(1).Expand());
    }
}

void CWizard::createControls() {
    // The Next button doubles as the mark that the controls exist; a second call would otherwise
    // build a second set.
    if (m_nextButton != nullptr) {
        return;
    }
    auto* const windowSizer = new wxBoxSizer(wxVERTICAL);
    auto* const mainColumn = new wxBoxSizer(wxVERTICAL);
    // The border of 5 counts only with wxALL, so on a small screen the column reaches the window's
    // edges.
    windowSizer->Add(mainColumn, 1, isPdaScreen() ? wxEXPAND : wxALL | wxEXPAND, 5);
    addBitmapRow(mainColumn);
    if (!isPdaScreen()) {
        addStaticLine(mainColumn);
    }
    addButtonRow(mainColumn);
    // The window takes over the whole sizer tree here and deletes it.
    SetSizer(windowSizer);
}

void CWizard::addBitmapRow(wxBoxSizer* mainColumn) {
    m_bitmapAndPageSizer = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(m_bitmapAndPageSizer, 1, wxEXPAND);
    if (m_bitmap.IsOk()) {
        m_staticBitmap = new wxStaticBitmap(this, wxID_ANY, m_bitmap);
        m_bitmapAndPageSizer->Add(m_staticBitmap, 0, wxALL, 0);
        m_bitmapAndPageSizer->Add(5, 0, 0, wxEXPAND);
    }
    m_pageAreaSizer = new CPageAreaSizer(*this);
    m_bitmapAndPageSizer->Add(m_pageAreaSizer, 1, wxEXPAND);
    m_usingSizer = true;
}

void CWizard::addStaticLine(wxBoxSizer* mainColumn) {
    mainColumn->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    mainColumn->Add(0, 5, 0, wxEXPAND);
}

void CWizard::addBackNextPair(wxBoxSizer* buttonRow) {
    auto* const pair = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(pair, 0, wxALL, 5);
    pair->Add(m_backButton);
    pair->Add(0, 0, 0, wxEXPAND);
    pair->Add(m_nextButton);
}

// Extra style and texts are read once, so both must be set before this runs. The creation order is
// also the tab order.
void CWizard::createButtons() {
    const long exact = isPdaScreen() ? wxBU_EXACTFIT : 0;
    if (GetExtraStyle() & wxWIZARD_EX_HELPBUTTON) {
        m_helpButton =
            new wxButton(this, wxID_HELP, m_helpText, wxDefaultPosition, wxDefaultSize, exact);
    }
    m_backButton =
        new wxButton(this, wxID_BACKWARD, m_backText, wxDefaultPosition, wxDefaultSize, exact);
    m_nextButton = new wxButton(this, wxID_FORWARD, m_nextText);
    if (GetExtraStyle() & kWizardExFinishButton) {
        m_finishButton =
            new wxButton(this, wxID_APPLY, m_finishText, wxDefaultPosition, wxDefaultSize, exact);
    }
    m_cancelButton =
        new wxButton(this, wxID_CANCEL, m_cancelText, wxDefaultPosition, wxDefaultSize, exact);
    // With a separate Finish button, the update handler is bound to that one and not to Next.
    wxButton* const updated = m_finishButton != nullptr ? m_finishButton : m_nextButton;
    updated->Bind(wxEVT_UPDATE_UI, &CWizard::onUpdateNextButton, this);
}

void CWizard::addButtonRow(wxBoxSizer* mainColumn) {
    createButtons();
    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    mainColumn->Add(buttonRow, 0, wxEXPAND);
    if (m_helpButton != nullptr) {
        buttonRow->Add(m_helpButton, 0, wxALL, 5);
    }
    // Takes up the free width, so Help stays at the left and the other buttons at the right.
    buttonRow->AddStretchSpacer(1);
    addBackNextPair(buttonRow);
    if (m_finishButton != nullptr) {
        buttonRow->Add(m_finishButton, 0, wxALL, 5);
    }
    buttonRow->Add(m_cancelButton, 0, wxALL, 5);
}

}  // namespace common::dialog::wx
