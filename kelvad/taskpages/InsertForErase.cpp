/*
 * Adds a quick-erase check box to the insert page and keeps it in step with the medium. The stored
 * preference and the shown value are separate: OnQuickErase writes the preference only on a user's
 * click, while OnStateChanged may set the box to suit the recorder and disc type. OnLeavePage
 * hands over the box as it then stands, not the stored preference.
 */
#include "kelvad/taskpages/InsertForErase.h"

#include <array>
#include <mutex>

#include <wx/checkbox.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "wxutil/WxText.h"

namespace {

constexpr int kBoxHeight = 10;
const vanto::String kQuickEraseEntry(u"QuickErase");

}  // namespace

CInsertForErase::CInsertForErase(CKelvadApp& app) : CInsertPage(app, kInsertErase, true) {}

void CInsertForErase::OnInitDialog() {
    CInsertPage::OnInitDialog();
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"CInsertForErase.QuickErase"),
                         vanto::String(u"Quick Erase"));
    m_quickErase = new wxCheckBox(this, insertids::kQuickErase, text,
                                  ColumnRect(kBoxRowY, kBoxHeight).GetPosition());
    m_quickErase->SetFont(GetFont());
    GetLayout().AddWindow(m_quickErase, anchor::kCentreX | anchor::kCentreY);
    App().SkinWxWindow(m_quickErase);
    m_quickErase->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnQuickErase(); });
}

// The default of 1 makes quick erase the choice until the user has stored another.
bool CInsertForErase::StoredQuickErase() const {
    return App().GetSettings().GetProjectProfileInt(GetSectionName(), kQuickEraseEntry, 1) != 0;
}

bool CInsertForErase::OnActivatePage(bool forward) {
    const bool result = CInsertPage::OnActivatePage(forward);
    m_quickErase->SetValue(StoredQuickErase());
    return result;
}

// Reached only by a click, since SetValue raises no event. Unticking the box for one medium in
// code therefore leaves the stored preference intact.
void CInsertForErase::OnQuickErase() {
    App().GetSettings().WriteProjectProfileInt(GetSectionName(), kQuickEraseEntry,
                                               m_quickErase->GetValue() ? 1 : 0);
}

void CInsertForErase::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    CInsertPage::OnStateChanged(full);
    // A state change can arrive before OnInitDialog has created the box.
    if (m_quickErase == nullptr) {
        return;
    }
    if (!m_drive) {
        m_quickErase->Enable(false);
        return;
    }
    const auto recorder = vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder);
    if (!recorder) {
        return;
    }
    // With the type still unknown the capability cannot be asked, so the box is offered with the
    // stored preference for the time being.
    if (m_discType == -1) {
        m_quickErase->Enable(true);
        m_quickErase->SetValue(StoredQuickErase());
        return;
    }
    // Zero-filled, and its quick-erase byte is read only if the query succeeds, so a failed query
    // counts as not possible.
    std::array<std::uint8_t, vorx::writecaps::kSize> record{};
    const bool possible =
        recorder->GetWriteCapability(m_discType, record.data(), vorx::writecaps::kSize) &&
        record[vorx::writecaps::kQuickErase] != 0;
    const insertpages::SQuickEraseBox box = insertpages::QuickEraseForMedium(
        possible, {m_quickErase->IsEnabled(), m_quickErase->GetValue()}, StoredQuickErase());
    m_quickErase->Enable(box.enabled);
    m_quickErase->SetValue(box.checked);
}

bool CInsertForErase::OnLeavePage(bool forward) {
    CInsertPage::OnLeavePage(forward);
    App().SetEraseQuick(m_quickErase->GetValue());
    return true;
}
