/*
 * Adapts the shared insert-and-options page to continuing a disc, to backups and to disc copies.
 * On activation the update and backup pages run the base page first and set up nothing of their
 * own if it refuses. The update and copy pages steer the drive list in OnBeforeDriveChange around
 * the drive that App() gives as medium info provider: one selects it, the other moves away from
 * it. The backup page keeps its estimate line current with a timer that runs from activation until
 * the page is left.
 */
#include "kelvad/taskpages/InsertAndOptionsVariants.h"

#include <wx/choice.h>
#include <wx/stattext.h>

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

constexpr int kEstimateRefreshMs = 1000;
// The estimate line of the backup page, in dialog units: the writer frame's last rows (the
// discs needed at the most take up to three lines).
constexpr int kEstimateX = 16;
constexpr int kEstimateY = 96;
constexpr int kEstimateWidth = 258;
constexpr int kEstimateHeight = 26;

// No selection gives an empty reference. The test must come before the cast, because wxNOT_FOUND
// is -1 and would become a huge unsigned index.
vorx::Ref<vorx::IDrive> selectedDrive(const wxChoice& list) {
    const int selected = list.GetSelection();
    return selected == wxNOT_FOUND
               ? vorx::Ref<vorx::IDrive>()
               : CKelvadApp::GetDriveOfEntry(list, static_cast<unsigned>(selected));
}

}  // namespace

// -- Continuing a disc --

CInsertAndOptionsForUpdate::CInsertAndOptionsForUpdate(CKelvadApp& app, std::int32_t mode,
                                                       std::int32_t mediaInfoFlags)
    : CInsertAndOptionsPage(app, mode, mediaInfoFlags, false) {}

bool CInsertAndOptionsForUpdate::OnActivatePage(bool forward) {
    if (!CInsertAndOptionsPage::OnActivatePage(forward)) {
        return false;
    }
    GetTrayButton()->Hide();
    GetDriveList()->Disable();
    return true;
}

// The base update runs first and the two calls are repeated after it, so whatever state it gives
// the button and the list, they end up hidden and disabled.
void CInsertAndOptionsForUpdate::UpdateControlStates() {
    CInsertAndOptionsPage::UpdateControlStates();
    GetTrayButton()->Hide();
    GetDriveList()->Disable();
}

void CInsertAndOptionsForUpdate::OnBeforeDriveChange() {
    vorx::IDrive* const continued = App().GetMediumInfoProvider();
    wxChoice* const list = GetDriveList();
    if (continued == nullptr || list == nullptr) {
        return;
    }
    // There is no break, so with the same drive at entries 1 and 3 the selection ends on 3;
    // without a match it stays as it was. SetSelection sends no choice event, so this loop does
    // not set off a handler for wxEVT_CHOICE.
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (isSameDrive(continued, CKelvadApp::GetDriveOfEntry(*list, i).get())) {
            list->SetSelection(static_cast<int>(i));
        }
    }
}

// -- Backups --

CInsertAndOptionsForBackup::CInsertAndOptionsForBackup(CKelvadApp& app, std::int32_t mode,
                                                       std::int32_t mediaInfoFlags)
    : CInsertAndOptionsPage(app, mode, mediaInfoFlags, false) {
    // A default-constructed wxTimer sends its events to itself, which is why the handler is bound
    // on the timer. It captures this, so the timer must not tick beyond the page's life.
    m_refresh.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateDiscCountInfo(); });
}

// Covers a page that is destroyed while still active, without OnLeavePage having run.
CInsertAndOptionsForBackup::~CInsertAndOptionsForBackup() {
    m_refresh.Stop();
}

void CInsertAndOptionsForBackup::OnInitDialog() {
    CInsertAndOptionsPage::OnInitDialog();
    const wxRect place = DialogRect(kEstimateX, kEstimateY, kEstimateWidth, kEstimateHeight);
    // Until this line has run m_estimate is null, which UpdateDiscCountInfo allows for. The fixed
    // size with wxST_NO_AUTORESIZE keeps the label's area steady when a longer or shorter text is
    // set.
    m_estimate = new wxStaticText(this, optionsids::kBackupEstimate, wxString(),
                                  place.GetPosition(), place.GetSize(), wxST_NO_AUTORESIZE);
    m_estimate->SetFont(GetFont());
    GetLayout().AddWindow(m_estimate, anchor::kProportionalTop | anchor::kProportionalBottom |
                                          anchor::kProportionalLeft | anchor::kProportionalRight);
}

bool CInsertAndOptionsForBackup::OnActivatePage(bool forward) {
    if (!CInsertAndOptionsPage::OnActivatePage(forward)) {
        return false;
    }
    SetRequiredSize(kMinimumFreeBytes, kFreeSpaceLimit, kFreeSpaceLimit);
    SetRecheck(true);
    m_refresh.Start(kEstimateRefreshMs);
    return true;
}

bool CInsertAndOptionsForBackup::OnLeavePage(bool forward) {
    m_refresh.Stop();
    return CInsertAndOptionsPage::OnLeavePage(forward);
}

void CInsertAndOptionsForBackup::UpdateDiscCountInfo() {
    CInsertAndOptionsPage::UpdateDiscCountInfo();
    if (m_estimate == nullptr) {
        return;
    }
    const wxString text = wxutil::toWxString(App().GetProgressDescriptionText());
    // The timer brings this method here every second, so the label is set only when its text
    // differs, which spares needless repaints.
    if (text != m_estimate->GetLabel()) {
        m_estimate->SetLabel(text);
    }
    // The writer's refusal takes the line while it is shown.
    m_estimate->Show(!GetHintLabel()->IsShown());
}

// -- Disc copies --

CInsertAndOptionsForCopy::CInsertAndOptionsForCopy(CKelvadApp& app, std::int32_t mode,
                                                   std::int32_t mediaInfoFlags)
    : CInsertAndOptionsPage(app, mode, mediaInfoFlags, false) {}

// Acts only when copying on the fly and the list shows the source drive or nothing. The first time
// it picks another drive silently; once m_driveIndex holds a value, it puts that entry back and
// asks whether to switch to normal copying.
void CInsertAndOptionsForCopy::OnBeforeDriveChange() {
    wxChoice* const list = GetDriveList();
    vorx::IDrive* const source = App().GetMediumInfoProvider();
    if (list == nullptr || source == nullptr) {
        return;
    }
    const int handChosen = list->GetSelection();
    // Taken before the selection is moved below, so it still names the drive picked in the list
    // when the question is built.
    const vorx::Ref<vorx::IDrive> chosen = selectedDrive(*list);
    // With no selection the destination counts as the source.
    if (chosen && !isSameDrive(source, chosen.get())) {
        return;
    }
    if (!App().IsCopyOnTheFly()) {
        return;
    }
    const bool chosenByHand = m_driveIndex != -1;
    if (!chosenByHand) {
        // The entry count serves as the mark for "no other drive". With source, A, B the loop
        // stops at 1; with the source alone the index stays at 1, equal to the count, and the page
        // message is posted.
        m_driveIndex = static_cast<std::int32_t>(list->GetCount());
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            if (!isSameDrive(source, CKelvadApp::GetDriveOfEntry(*list, i).get())) {
                m_driveIndex = static_cast<std::int32_t>(i);
                break;
            }
        }
        if (m_driveIndex == static_cast<std::int32_t>(list->GetCount())) {
            // Only the source can write: the flow goes back to copy the normal way.
            if (CMainDlg* const host = GetHost()) {
                host->PostPageMessage(2, 0);
            }
        }
    }
    // Keeps the "no other drive" mark, which is one past the last entry, out of SetSelection.
    // After a pick by hand this restores the earlier entry, so answering anything but Yes leaves
    // that one selected.
    if (m_driveIndex >= 0 && m_driveIndex < static_cast<std::int32_t>(list->GetCount())) {
        list->SetSelection(m_driveIndex);
    }
    if (!chosenByHand) {
        return;
    }
    const SDeviceRecord destination = readDeviceRecord(chosen ? chosen.get() : source);
    const vanto::String text =
        vanto::lookupText(
            vanto::String(u"CInsertPage.WrongDrive"),
            vanto::String(u"The drive %DRIVE% cannot be selected as the destination drive,\n "
                          u"because it is also the source drive.\n\nWould like to switch from "
                          u"the on-the-fly copy process to the normal copy process\n and then "
                          u"use this drive %DRIVE% as source and destination?"))
            .replaceAll(vanto::String(u"%DRIVE%"),
                        vanto::String::fromUTF8(trimmedDeviceName(destination).c_str()));
    const int answer = App().ShowMessageNoCaption(
        wxutil::toWxString(text), CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion);
    if (answer != CKelvadApp::kIdYes) {
        return;
    }
    App().GetSettings().WriteProjectProfileInt(GetSectionName(), vanto::String(u"Host"),
                                               destination.host);
    App().GetSettings().WriteProjectProfileInt(GetSectionName(), vanto::String(u"Tid"),
                                               destination.target);
    // The drive taken now is the one chosen, so that taking it keeps its host and target as
    // the remembered destination.
    if (handChosen != wxNOT_FOUND) {
        list->SetSelection(handChosen);
        m_driveIndex = handChosen;
    }
    // The flag is cleared before the message is posted, so whoever handles the message already
    // finds normal copying set.
    App().SetOnTheFly(false);
    if (CMainDlg* const host = GetHost()) {
        host->PostPageMessage(2, 0);
    }
}
