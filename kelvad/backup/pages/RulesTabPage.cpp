#include "kelvad/backup/pages/RulesTabPage.h"

#include "kelvad/backup/pages/BackupProjectHost.h"
#include "kelvad/backup/pages/BackupRulesHtml.h"
#include "kelvad/minihtml/HTMLControl.h"

namespace {

// The tab's design size in dialog units.
const wxSize kTemplateSize(368, 210);

}  // namespace

CRulesTabPage::CRulesTabPage(IBackupProjectHost& host) : m_host(host) {}

CRulesTabPage::~CRulesTabPage() = default;

bool CRulesTabPage::CreatePage(wxWindow* parent) {
    return CreateFromTemplate(parent, kTemplateSize, "Rules");
}

bool CRulesTabPage::OnInitDialog() {
    m_control = std::make_unique<tw::minihtml::CHTMLControl>(this, tw::minihtml::kBorderClientEdge);
    FitControl();
    m_control->Show(true);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitControl();
    });
    return true;
}

void CRulesTabPage::FitControl() {
    if (m_control == nullptr) {
        return;
    }
    m_control->SetPosition(wxRect(GetClientSize()));
    m_control->Layout(-1);
}

void CRulesTabPage::OnTabSelected() {
    m_html = backupRulesHtml(m_host.GetRuleList().get());
    if (m_control != nullptr) {
        m_control->SetHTML(m_html);
        m_control->Layout(-1);
    }
}
